// Team level, the race requirements, the race-types panel and its three races, the championship tracks
// and the race-number map.
#include <gtest/gtest.h>

#include "MenuScreen.h"
#include "core/ExtensionMethods.h"

using namespace platform;
using menu_screen::kLobby;
using menu_screen::kTraining;
using menu_screen::MenuScreen;

namespace {

// Each test writes runner, money and championship records into the game data, opens a menu scene,
// and then reads widget texts, sprites and active flags or counts the raises of a watched bus
// event. The records have to be in place before the scene opens, because the widgets are filled
// from them. A test that changes money afterwards has to ask for the refresh itself. Race presses
// go either through a clicked widget or straight to the screen controller, which also reaches
// handlers whose button is locked.
class RaceSelection : public MenuScreen {
protected:
    // Both money fields get the same amount after Settled() and before Open(), so the screen
    // starts with a balance and a last final amount that agree.
    void OpenTraining(float money) {
        Settled();
        gameplay().money = money;
        gameplay().lastFinalAmountMoney = money;
        Open(kTraining);
    }
    // Team level `level` on runner 0 alone.
    void TeamLevel(int level) { runner(0).characterLevel = level; }
    // The paid race's first prize is 1000 with the default prices: free first prize 200, times 5.
    void PaidPrizeOfAThousand() { data().offerData.paidRaceMultiplier = 5; }
};

// Runners 0 and 1 give 3 + 2 = 5. Runner 2 is not unlocked, so its level 5 stays out; counting it
// would give 10. The two level labels beside the bar follow runner 0 alone: its level 3 and the
// next one, 4.
TEST_F(RaceSelection, TeamLevelCountsOnlyOwnedRunners) {
    runner(0).characterLevel = 3;
    runner(1).characterLevel = 2;
    runner(1).isUnlocked = true;
    runner(2).characterLevel = 5;
    OpenTraining(0);
    EXPECT_EQ(data().valuesData.teamLevel, 5);
    EXPECT_EQ(TextOf("teamRank"), "LVL 5");
    EXPECT_EQ(TextOf("currentLevelText"), "LVL 3");
    EXPECT_EQ(TextOf("nextLevelText"), "LVL 4");
}

TEST_F(RaceSelection, TheLevelBarShowsTheRunnersExperience) {
    runner(0).characterExp = 20;  // of 50 per level
    OpenTraining(0);
    auto* bar = game.Widget<Image>("levelProgressImage");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
}

TEST_F(RaceSelection, ThePaidRaceOpensAtTeamLevelThreeTheRewardedRaceAtOne) {
    const struct {
        int level;
        bool paidLocked;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TeamLevel(c.level);
        // A balance far above the price leaves the team level as the only thing that can lock the
        // paid race.
        OpenTraining(100000);
        EXPECT_EQ(TextOf("paidRaceRequireText"), "UNLOCK AT TEAM LEVEL 3");
        EXPECT_EQ(game.Find("paidUnlock")->activeSelf(), c.paidLocked);
        EXPECT_EQ(game.Widget<Button>("openPaidButton")->interactable, !c.paidLocked);
        EXPECT_FALSE(game.Find("rewardedUnlock")->activeSelf());
        EXPECT_TRUE(game.Widget<Button>("openRwButton")->interactable);
        EXPECT_FALSE(game.Find("freeUnlock")->activeSelf());
        EXPECT_FALSE(game.Find("freeRaceRequireText")->activeSelf());
        EXPECT_EQ(TextOf("rewardedRaceCostText"), "FREE");
    }
}

TEST_F(RaceSelection, BelowTheLevelThePaidRaceIsIgnored) {
    TeamLevel(2);
    OpenTraining(100000);
    auto& paid = Watch(EventManager::loadPaidRace);
    // The handler is called directly, past the disabled button, so it has to check the level
    // itself and take no money.
    ui->OpenPaidRace();
    EXPECT_EQ(paid.count, 0);
    EXPECT_FLOAT_EQ(gameplay().money, 100000);
}

TEST_F(RaceSelection, APaidPrizeOfAThousandCostsAThirdOfIt) {
    TeamLevel(3);
    PaidPrizeOfAThousand();
    // The price is 1000 / 3 = 333.33..., which the label shows as 333. A balance equal to the
    // label is therefore still a third of a unit short, since the comparison uses the unrounded
    // price.
    OpenTraining(333);
    ASSERT_EQ(ExtensionMethods::GetPaidRacePrize(1), 1000);
    EXPECT_EQ(TextOf("paidRaceRewardText"), "1000");
    EXPECT_EQ(TextOf("paidRaceCostText"), "333");
    // 333 does not pay 333.33...
    EXPECT_FALSE(game.Widget<Button>("openPaidButton")->interactable);
    auto& paid = Watch(EventManager::loadPaidRace);
    // This refused press must leave nothing blocked: the affordable press further down is made on
    // the same screen and has to go through.
    ui->OpenPaidRace();
    EXPECT_EQ(paid.count, 0);
    EXPECT_FLOAT_EQ(gameplay().money, 333);

    gameplay().money = 1000;
    // The balance was changed behind the screen's back, so the button stays locked until the
    // requirements are worked out again.
    ui->RaceRequirementUpdate();
    EXPECT_TRUE(game.Widget<Button>("openPaidButton")->interactable);
    ui->OpenPaidRace();
    EXPECT_EQ(paid.count, 1);
    EXPECT_FLOAT_EQ(gameplay().money, 1000 - 1000.0f / 3.0f);
    EXPECT_EQ(EconomyReports("paid_race_entered"), 1);
    // 1000 - 333.33 = 666.67 is shown rounded to the nearest whole number, while the record keeps
    // the fraction.
    EXPECT_EQ(TextOf("raceRequierments.moneyText"), "667");
}

TEST_F(RaceSelection, APaidRaceIsPaidOnceWhilstTheSceneChanges) {
    TeamLevel(3);
    PaidPrizeOfAThousand();
    OpenTraining(5000);
    auto& paid = Watch(EventManager::loadPaidRace);
    auto& free = Watch(EventManager::loadRaceMenu);
    ui->OpenPaidRace();
    // No frame runs between the three presses, so the first has to block the others at once, the
    // free race included. 5000 would pay for several entries, so a shortage of money cannot be
    // what stops the second.
    ui->OpenPaidRace();
    ui->OpenFreeRace();
    EXPECT_EQ(paid.count, 1);
    EXPECT_EQ(free.count, 0);
    EXPECT_FLOAT_EQ(gameplay().money, 5000 - 1000.0f / 3.0f);
}

TEST_F(RaceSelection, TheFirstRacePressStartsAFreeRaceWithoutThePanel) {
    Settled();
    // False means that the first press is still to come; the press itself sets the flag to true.
    // It is cleared after Settled() and before the scene opens.
    data().tempData.isFirstRaceButton = false;
    Open(kTraining);
    auto& free = Watch(EventManager::loadRaceMenu);
    auto& opened = Watch(EventManager::racePanelOpened);
    game.Click("raceButtonObj");
    EXPECT_EQ(free.count, 1);
    EXPECT_EQ(opened.count, 0);
    EXPECT_FALSE(ui->IsRacePanelActive);
    EXPECT_FALSE(Active("racePanel"));
    EXPECT_TRUE(Active("firstRaceBlocker"));
    EXPECT_TRUE(data().tempData.isFirstRaceButton);
    EXPECT_TRUE(data().tutorialData.trainingTutorialSecond);
    game.Advance(4);
    EXPECT_NE(game.Scene(), kTraining);
    // A search limited to position 0 makes this a prefix test: any scene whose name starts with
    // "Race_" will do.
    EXPECT_EQ(game.Scene().rfind("Race_", 0), 0u) << game.Scene();
}

TEST_F(RaceSelection, TheSecondPressOpensThePanelAndCloseFoldsItAway) {
    OpenTraining(1000);
    auto& opened = Watch(EventManager::racePanelOpened);
    auto& closed = Watch(EventManager::racePanelClosed);
    game.Click("raceButtonObj");
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(ui->IsRacePanelActive);
    EXPECT_TRUE(EventManager::racePanelActive.Ask());
    EXPECT_FALSE(Active("settingsPanel"));
    game.Advance(2);
    // The panel and its buttons are scaled into place, so sizes are read only after two seconds.
    // The paid button comes to rest at 0.7, not at full size.
    EXPECT_NEAR(game.Find("racePanel")->transform.localScale.x, 1, 1e-4);
    EXPECT_NEAR(game.Find("paidRaceButton")->transform.localScale.x, 0.7f, 1e-4);
    EXPECT_NEAR(game.Find("closeButton")->transform.localScale.x, 1, 1e-4);
    EXPECT_EQ(TextOf("teamRankText"), "LVL 1");
    EXPECT_EQ(TextOf("raceRequierments.moneyText"), "1000");

    game.Click("closeButton");
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(ui->IsRacePanelActive);
    game.Advance(2);
    EXPECT_NEAR(game.Find("racePanel")->transform.localScale.x, 0, 1e-4);
    // Closing shrinks the panel to nothing but leaves its object active. The active state
    // therefore cannot tell open from closed; IsRacePanelActive can.
    EXPECT_TRUE(game.Find("racePanel")->activeSelf());
    EXPECT_TRUE(Active("settingsPanel"));
    // Folded away, the panel takes no presses meant for the screen below it.
    game.Click("staminaButton");
    EXPECT_EQ(runner(0).staminaLevel, 2);
}

TEST_F(RaceSelection, TheRewardedRaceNeedsAWatchedAdvertisement) {
    OpenTraining(0);
    auto& rewarded = Watch(EventManager::loadRewardedRace);
    ui->OpenRewardedRace();
    game.Run("ad skip");
    game.Frames(2);
    EXPECT_EQ(rewarded.count, 0);
    // A skipped advertisement has to release the click flag, or the second press would be ignored.
    // Both presses are reported, but only the finished advertisement counts as a success.
    EXPECT_FALSE(ui->buttonClicked);
    ui->OpenRewardedRace();
    game.Run("ad finish");
    game.Frames(2);
    EXPECT_EQ(rewarded.count, 1);
    EXPECT_EQ(AnalyticsNamed("rw_rewarded_race_button_pressed"), 2);
    EXPECT_EQ(AnalyticsNamed("rw_rewarded_race_button_success"), 1);
}

TEST_F(RaceSelection, WithoutAReadyAdvertisementTheRewardedRaceIsOnlyReported) {
    OpenTraining(0);
    game.Run("ad unavailable rewarded");
    auto& rewarded = Watch(EventManager::loadRewardedRace);
    ui->OpenRewardedRace();
    game.Frames(2);
    EXPECT_EQ(rewarded.count, 0);
    // The flag is released here too, so the button is not left dead when there was nothing to
    // show.
    EXPECT_FALSE(ui->buttonClicked);
    EXPECT_EQ(AnalyticsNamed("rw_rewarded_race_button_pressed"), 1);
}

TEST_F(RaceSelection, TheChampionshipTracksMarkTheStages) {
    data().offerData.championshipStateIndex = 3;
    OpenTraining(0);
    // Index 3 counts from one, so outline2 is the current stage. On this track the finished stages
    // are green, the current one is purple and the outlines after it are hidden.
    EXPECT_EQ(SpriteOf("arPanel.outline0"), "stage_green");
    EXPECT_EQ(SpriteOf("arPanel.outline1"), "stage_green");
    EXPECT_EQ(SpriteOf("arPanel.outline2"), "stage_purple");
    EXPECT_TRUE(Active("arPanel.outline2"));
    EXPECT_FALSE(Active("arPanel.outline3"));
    EXPECT_FALSE(Active("arPanel.outline4"));
    EXPECT_FLOAT_EQ(game.Widget<Slider>("arPanel.barSlider")->value(), 3);
    // In the race panel, finished stages are purple and the current one green, enlarged.
    EXPECT_EQ(SpriteOf("raceArPanel.outline0"), "stage_purple");
    EXPECT_EQ(SpriteOf("raceArPanel.outline1"), "stage_purple");
    EXPECT_EQ(SpriteOf("raceArPanel.outline2"), "stage_green");
    EXPECT_EQ(SpriteOf("raceArPanel.outline3"), "stage_gray");
    EXPECT_NEAR(game.Find("raceArPanel.outline2")->transform.localScale.x, 1.25f, 0.04f);
}

TEST_F(RaceSelection, TheFinalStagePulses) {
    data().offerData.championshipStateIndex = 5;
    OpenTraining(0);
    // Index 5 is the last stage, outline4, on both tracks.
    EXPECT_EQ(SpriteOf("arPanel.outline4"), "stage_purple");
    EXPECT_EQ(SpriteOf("raceArPanel.outline4"), "stage_gray");  // the final keeps its own picture
    Transform& stage = game.Find("arPanel.stage4")->transform;
    game.Advance(0.5f);
    // Only growth above the resting size is checked, so the strength and timing of the pulse may
    // change without breaking this.
    EXPECT_GT(stage.localScale.x, 1.001f);
}

TEST_F(RaceSelection, TheRaceNumberMapShowsTheCurrentBlockOfFive) {
    gameplay().raceCounter = 7;
    data().offerData.championshipStateIndex = 3;
    OpenTraining(0);
    // Counter 7 lies in the block 6 to 10. All five labels are written, even those hidden below.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf("sliderMap" + std::to_string(i)), std::to_string(6 + i));
    // With stage index 3 the first two places, races 6 and 7, show an image instead of their
    // number. Race 8 is the first to keep its number.
    EXPECT_FALSE(Active("sliderMap0"));
    EXPECT_FALSE(Active("sliderMap1"));
    EXPECT_TRUE(Active("sliderMap2"));
    EXPECT_TRUE(Active("sliderMapImage0"));
    EXPECT_TRUE(Active("sliderMapImage1"));
    EXPECT_FALSE(Active("sliderMapImage2"));
}

TEST_F(RaceSelection, ADamagedStageIndexStaysOnTheTrack) {
    data().offerData.championshipStateIndex = 42;
    OpenTraining(0);
    // An index of 42 is held to the last of the five stages, so no outline beyond outline4 is
    // looked up.
    EXPECT_EQ(SpriteOf("arPanel.outline4"), "stage_purple");
    data().offerData.championshipStateIndex = 1;
}

TEST_F(RaceSelection, TheLobbyHasTheRacePanelButNoTracks) {
    TeamLevel(3);
    Settled();
    Open(kLobby);
    EXPECT_EQ(TextOf("paidRaceRequireText"), "UNLOCK AT TEAM LEVEL 3");
    // The lobby scene has no such object at all, so the screen's start-up has to cope without this
    // track.
    EXPECT_EQ(game.Find("arPanel"), nullptr);
    EXPECT_EQ(SpriteOf("raceArPanel.outline0"), "stage_gray");  // arLobby: not drawn
    game.Click("raceButtonObj");
    EXPECT_TRUE(ui->IsRacePanelActive);
}

}  // namespace
