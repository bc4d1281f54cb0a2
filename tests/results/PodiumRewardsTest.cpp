// What a results scene awards: experience and levels, the race counters and reports for each place and
// race type, the prize label, the multiplier's texts, and the claimed or plain payout.
#include <gtest/gtest.h>

#include "ResultsScene.h"
#include "core/EventManager.h"
#include "platform/ClipTable.h"
#include "platform/SceneData.h"
#include "results/PodiumManager.h"

using namespace results_test;

namespace {

// One row of the levelling table. Starting experience plus the gain is split by the limit:
// levelsGained counts the whole limits and expLeft is what remains, so 90 + 40 = 130 against a
// limit of 100 means one level and 30 left.
struct ExpCase {
    const char* scene;
    int place;
    int runner;
    float startExp;
    float gained;  // what the race's table gives for the place (set into the tuning)
    float limit;
    int levelsGained;
    float expLeft;
    const char* levelUpReport;  // "" when none is due
};

// Writes the gain into one field of the table that the scene reads, so a row controls exactly the
// value its place earns. The three arrays hold pointers into the live tuning data, which is why
// storing through them changes what the scene sees when it opens.
void SetGain(Data& d, const std::string& scene, int place, float value) {
    float* free[5] = {&d.valuesData.expOne, &d.valuesData.expTwo, &d.valuesData.expThree, &d.valuesData.expFour,
                      &d.valuesData.expFive};
    RaceRequirementData& r = d.raceRequirementData;
    float* paid[5] = {&r.expOnePaid, &r.expTwoPaid, &r.expThreePaid, &r.expFourPaid, &r.expFivePaid};
    float* rw[5] = {&r.expOneRw, &r.expTwoRw, &r.expThreeRw, &r.expFourRw, &r.expFiveRw};
    // Must come before the indexing below, since place - 1 would leave the five-element arrays.
    // For such a place nothing is stored, so the 999 in the row for place 7 never reaches the
    // tuning.
    if (place < 1 || place > 5) return;
    // Compares the text of the scene name; a name that is neither the paid nor the rewarded scene
    // uses the free table.
    float** table = scene == kPaid ? paid : scene == kRewarded ? rw : free;
    *table[place - 1] = value;
}

class Experience : public ResultsScene, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(Experience, LevelsTheRunnerInUseUpByWholeLimitsAndKeepsTheRest) {
    const ExpCase& c = GetParam();
    data().teamData.selectedCharacterIndex = c.runner;
    CharacterData& runner = Runner();
    runner.isUnlocked = true;
    runner.characterExp = c.startExp;
    // Copied before the scene opens, because runner is a reference to live data. The check is then
    // on the change in level, whatever level the runner starts with.
    const int level = runner.characterLevel;
    data().valuesData.expLimit = c.limit;
    // The limit and the gain have to be in place before Open, as the award is expected to be
    // complete one frame after it.
    SetGain(data(), c.scene, c.place, c.gained);
    Open(c.scene, c.place);
    game.Frames(1);

    EXPECT_EQ(Runner().characterLevel, level + c.levelsGained);
    EXPECT_NEAR(Runner().characterExp, c.expLeft, 1e-4f);
    // Looks at all three reports, so one sent for another runner fails too. An empty levelUpReport
    // equals none of the names, which makes every expected count 0.
    for (const char* report : {"first_char_level", "second_char_level", "third_char_level"})
        EXPECT_EQ(Analytics(report), std::string(report) == c.levelUpReport ? 1 : 0) << report;
}

// The rows cover no level, one and two: 220 + 30 = 250 holds two limits of 100 and leaves 50, and
// 12.25 + 60 = 72.25 holds two of 25 and leaves 22.25. Reaching the limit exactly counts as a
// level, since 49 + 1 = 50 leaves 0. The paid row stays below its limit with 10 + 25.5 = 35.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Experience,
    ::testing::Values(ExpCase{kFree, 2, 1, 90, 40, 100, 1, 30, "second_char_level"},
                      ExpCase{kFree, 1, 0, 220, 30, 100, 2, 50, "first_char_level"},
                      ExpCase{kPaid, 3, 2, 10, 25.5f, 50, 0, 35.5f, ""},
                      ExpCase{kRewarded, 5, 0, 49, 1, 50, 1, 0, "first_char_level"},
                      ExpCase{kFree, 4, 0, 12.25f, 60, 25, 2, 22.25f, "first_char_level"},
                      // A place outside 1 to 5 earns 10.
                      ExpCase{kFree, 7, 0, 0, 999, 50, 0, 10, ""}));

// Runs each row from a fresh visit to the training scene and compares the state after the results
// open with copies taken before. Places 1 to 3 count as finished and 4 or 5 as failed, while place
// 0 stands for no result and must move and report nothing.
TEST_F(ResultsScene, EachPlaceAndRaceTypeMovesItsCountersAndReportsItsOutcome) {
    struct Case {
        const char* scene;
        int place;
        int raceCounter, teamRankRaceLevel, rewardedRaceLevel;  // changes
        const char* finished;                                   // RaceType of race_finished, or ""
        const char* failed;                                     // RaceType of race_failed, or ""
        int levelCompleted, levelFailed;
        const char* sound;
        bool levelEvent;  // the next training screen starts a level
    };
    // Only free races move raceCounter and send the level_ reports. A paid or rewarded win moves
    // its own race level instead. The level event is armed by every free result and by every lost
    // race, but not by a paid or rewarded win.
    const Case cases[] = {
        {kFree, 1, 1, 0, 0, "Normal", "", 1, 0, "Applause", true},
        {kFree, 3, 1, 0, 0, "Normal", "", 1, 0, "Applause", true},
        {kFree, 4, 0, 0, 0, "", "Normal", 0, 1, "Stinger_Win", true},
        {kPaid, 2, 0, 1, 0, "Paid", "", 0, 0, "Applause", false},
        {kPaid, 5, 0, 0, 0, "", "Paid", 0, 0, "Stinger_Win", true},
        {kRewarded, 1, 0, 0, 1, "RW", "", 0, 0, "Applause", false},
        {kRewarded, 4, 0, 0, 0, "", "RW", 0, 0, "Stinger_Win", true},
        {kFree, 0, 0, 0, 0, "", "", 0, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " place " + std::to_string(c.place));
        // Rows share one game, so each begins by leaving the previous results scene; the log is
        // cleared afterwards, so the counts below belong to this row alone.
        game.LoadScene("TrainingHC");
        game.Frames(2);
        // Reset for each row, because a true left by the row before would hide a result that fails
        // to set it, or break a row that expects false.
        data().tempData.levelEventAvaible = false;
        data().gameplayData.raceCounter = 6;
        game.events().Clear();
        // Whole structs copied by value, so they keep the old counters while the scene changes the
        // live ones.
        const GameplayData before = data().gameplayData;
        const RaceRequirementData req = data().raceRequirementData;
        Open(c.scene, c.place);
        game.Frames(1);
        EXPECT_EQ(data().gameplayData.raceCounter - before.raceCounter, c.raceCounter);
        EXPECT_EQ(data().raceRequirementData.teamRankRaceLevel - req.teamRankRaceLevel, c.teamRankRaceLevel);
        EXPECT_EQ(data().raceRequirementData.rewardedRaceLevel - req.rewardedRaceLevel, c.rewardedRaceLevel);
        const std::string order = "\"RaceOrder\":\"" + std::to_string(c.place) + "\"";
        // *c.finished reads the first character, which is zero for an empty string, so the count
        // expected is 0 when no such report is due.
        EXPECT_EQ(game.events().CountContaining("analytics", "race_finished"), *c.finished ? 1 : 0);
        EXPECT_EQ(game.events().CountContaining("analytics", "race_failed"), *c.failed ? 1 : 0);
        // At most one of the two texts is non-empty, so joining them yields the race type either
        // way, for example "Paid" + "" or "" + "Paid".
        const std::string type = std::string("\"RaceType\":\"") + c.finished + c.failed + "\"";
        if (*c.finished || *c.failed) {
            EXPECT_EQ(game.events().CountContaining("analytics", type), 1);
            EXPECT_EQ(game.events().CountContaining("analytics", order), 1);
        }
        EXPECT_EQ(Analytics("level_completed"), c.levelCompleted);
        EXPECT_EQ(Analytics("level_failed"), c.levelFailed);
        for (const char* sound : {"Applause", "Stinger_Win"})
            EXPECT_EQ(Sounds(sound), std::string(sound) == c.sound ? 1 : 0) << sound;
        // The crowd loop accompanies the applause and must stay silent for the lose stinger and
        // for place 0.
        EXPECT_EQ(Sounds("Track_Crowd_Loop"), std::string(c.sound) == "Applause" ? 1 : 0);
        EXPECT_EQ(data().tempData.levelEventAvaible, c.levelEvent);
        // Reported before the free race's counter moves: the level the player has just played.
        for (const platform::LogRecord& r : game.events().Of("analytics")) {
            // Field values are compared as they are logged: texts keep their quotes, as in
            // "economy", while numbers have none. With raceCounter at 6 the level must read 7; a
            // report sent after a free win had moved the counter would not. Economy records are
            // left out of this check.
            std::string type, level;
            for (const auto& [k, v] : r.fields) {
                if (k == "type") type = v;
                if (k == "level") level = v;
            }
            if (type != "\"economy\"") {
                EXPECT_EQ(level, "7") << type;
            }
        }
    }
}

// Opens the results once for each place with the third runner selected, and checks that only this
// runner is visible, which cup it has and which pose it takes.
TEST_F(ResultsScene, TheRunnerInUseStandsOnThePodiumWithTheCupOfItsPlace) {
    const struct {
        int place;
        const char* cup;  // "" for none
    } cases[] = {{1, "cup1"}, {2, "cup2"}, {3, "cup3"}, {4, ""}, {5, ""}};
    data().teamData.selectedCharacterIndex = 2;
    Runner().isUnlocked = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        Open(kFree, c.place);
        game.Frames(1);
        platform::GameObject* shown = game.Find("Characters2");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        for (const char* other : {"Characters0", "Characters1"}) EXPECT_FALSE(Active(other)) << other;
        for (const char* cup : {"cup1", "cup2", "cup3"}) {
            platform::Transform* t = shown->transform.Find(cup);
            ASSERT_NE(t, nullptr) << cup;
            // Each cup is checked, not just the expected one, so a cup left on from another place
            // fails. The empty name used for places 4 and 5 matches none, so all three must be
            // off.
            EXPECT_EQ(t->gameObject().activeSelf(), std::string(cup) == c.cup) << cup;
        }
        // The pose is read after 1.1 s instead of on the first frame, to give the runner's
        // animator time to settle into it.
        game.Advance(1.1f);
        const platform::ClipChoice pose = shown->GetComponent<platform::Animator>()->clips.Resolve(
            *shown->GetComponent<platform::Animator>());
        EXPECT_EQ(pose.clip, *c.cup ? "cheer" : "sad");
    }
}

// Follows the state of one choice through a pending claim, a skipped video and an accepted leave,
// counting how often the main menu event is raised. The steps depend on each other, so their order
// matters.
TEST_F(ResultsScene, LeavingWorksOnlyBeforeAnyChoiceWhileGoingToTheLobbyAlwaysDoes) {
    struct Spy {
        int hits = 0;
        void Hit() { ++hits; }
    } spy;
    OpenToPanel(kFree, 1);
    auto* podium = platform::FindObjectOfType<PodiumManager>();
    game.Click("claimButton");  // a video is pending: the choice is made
    // The handler is bound to a local object, so it has to be removed with the same object and
    // method before the test ends; otherwise the event would keep a pointer to a dead spy.
    EventManager::backToMainMenu.Add(&spy, &Spy::Hit);
    podium->NextButtonClick();
    EXPECT_EQ(spy.hits, 0);
    AdAnswers("skip");  // given back
    // The skipped video released the choice, so leaving now succeeds and takes it again. The
    // second click below is then ignored, and the count stays at 1.
    podium->NextButtonClick();
    EXPECT_EQ(spy.hits, 1);
    EXPECT_TRUE(podium->buttonClicked);
    podium->NextButtonClick();
    EXPECT_EQ(spy.hits, 1);
    EventManager::backToMainMenu.Remove(platform::HandlerKey::Of(&spy, &Spy::Hit));

    // Going to the lobby is not one of the exclusive choices.
    EventManager::backToMainMenu.Add(&spy, &Spy::Hit);
    // buttonClicked was set by the accepted leave and nothing has released it, yet this call still
    // raises the event, bringing the count from 1 to 2.
    podium->ClickedOnGoLobby();
    EXPECT_EQ(spy.hits, 2);
    EventManager::backToMainMenu.Remove(platform::HandlerKey::Of(&spy, &Spy::Hit));
}

// All three marks are raised first, so finding them false afterwards proves that opening the scene
// cleared them.
TEST_F(ResultsScene, RewardedUpgradeMarksAreClearedWhenTheResultsOpen) {
    data().rewardedData.playerIncSpeedWatchRewarded = true;
    data().rewardedData.playerIncStaminaWatchRewarded = true;
    data().rewardedData.playerIncIncomeWatchRewarded = true;
    Open(kFree, 2);
    game.Frames(1);
    EXPECT_FALSE(data().rewardedData.playerIncSpeedWatchRewarded);
    EXPECT_FALSE(data().rewardedData.playerIncStaminaWatchRewarded);
    EXPECT_FALSE(data().rewardedData.playerIncIncomeWatchRewarded);
}

TEST_F(ResultsScene, FourthInAFreeRaceReportsTheFailureAtOnceAndOffersOnlyTheLoseButton) {
    data().tempData.levelEventAvaible = false;
    Open(kFree, 4);
    // Reported as the scene opens, before the podium's first frame has run its routine.
    EXPECT_EQ(Analytics("race_failed"), 1);
    EXPECT_EQ(game.events().CountContaining("analytics", "\"RaceOrder\":\"4\""), 1);
    EXPECT_EQ(Analytics("level_failed"), 1);
    EXPECT_TRUE(data().tempData.levelEventAvaible);
    EXPECT_EQ(TextOf("CoinText"), "0");
    game.Frames(1);
    EXPECT_EQ(Sounds("Stinger_Win"), 1);

    // Runs four seconds past the time the panel would open, so its absence below means that it
    // never comes for fourth place and not that it is merely late.
    game.Advance(kToPanel + 4);
    EXPECT_FALSE(Active("multiplierPanel"));
    EXPECT_TRUE(Active("loseButton"));
    EXPECT_TRUE(Active("needMore"));
    EXPECT_TRUE(Active("flagOrderImage"));
    EXPECT_EQ(TextOf("flagOrderText"), "4TH");
    EXPECT_FALSE(Active("confettiLeft"));
    EXPECT_EQ(game.Widget<platform::Image>("flagOrderImage")->sprite.name, "card_place_4");
}

// Reads the prize from the label instead of setting it, so the test holds for any tuning that pays
// fifth place.
TEST_F(ResultsScene, TheLoseButtonTakesThePaidRacesPrizeForFifthPlace) {
    Open(kPaid, 5);
    const int prize = std::stoi(TextOf("CoinText"));
    // Without a positive prize the balance check below would pass even if the button paid nothing.
    ASSERT_GT(prize, 0);  // paid races pay every place
    data().gameplayData.money = 10;
    game.Advance(kToPanel);
    game.Click("loseButton");
    EXPECT_FLOAT_EQ(data().gameplayData.money, 10.0f + static_cast<float>(prize));
    EXPECT_EQ(Analytics("get_button"), 1);
}

// Walks through a whole claim: the press, the video, the payout and the return to training. The
// balance of 57.25 is rounded up to 58 before the prize is added, giving 58 + 3 x 120 = 418.
TEST_F(ResultsScene, ClaimingTripleOfA120PrizePays360OnTopOfTheRoundedUpBalance) {
    FreeFirstPrize(120);
    data().gameplayData.money = 57.25f;
    OpenToPanel(kFree, 1);
    EXPECT_EQ(TextOf("CoinText"), "120");
    // The multiplier keeps changing while the bar runs, so the click must wait for x3; what is
    // claimed is the value shown at that moment.
    WaitForMultiplier(3);
    EXPECT_EQ(TextOf("claimMoneyText"), "+360");
    EXPECT_EQ(TextOf("getMoneyText"), "Get 120");

    game.Click("claimButton");
    EXPECT_EQ(Analytics("rw_claim_pressed"), 1);
    // The bar stops on the claimed multiplier while the video plays.
    game.Frames(20);
    EXPECT_EQ(TextOf("claimValueText"), "CLAIM X3");
    // Pressing the button alone pays nothing; the money moves only once the video has been watched
    // to its end.
    EXPECT_FLOAT_EQ(data().gameplayData.money, 57.25f);

    AdAnswers("finish");
    EXPECT_FLOAT_EQ(data().gameplayData.money, 58.0f + 360.0f);
    EXPECT_EQ(Analytics("rw_claim_success"), 1);
    // The report uses the unrounded balance and cuts the fractions: 57.25 becomes 57, and 57.25 +
    // 360 = 417.25 becomes 417, one less than the 418 really held.
    EXPECT_EQ(EconomyReports(), "57>417");
    EXPECT_FALSE(game.Widget<platform::Button>("claimButton")->interactable);
    EXPECT_EQ(Sounds("Booster_Stamina"), 1);

    // The coins fly, the balance is shown in full, and the game returns to the training screen.
    game.Advance(2.2f);
    EXPECT_EQ(Sounds("Collect_Money"), 9);
    EXPECT_EQ(TextOf("moneyText"), "418");
    EXPECT_TRUE(game.session().WaitForScene("TrainingHC", 3));
}

TEST_F(ResultsScene, ALateGamePrizeClaimedMultipliedPaysInFullInsteadOfWrappingIntoADebt) {
    // Ten game hours of grinding bring the first prize near the top of an int.
    FreeFirstPrize(1.5e9f);
    data().gameplayData.money = 0;
    OpenToPanel(kFree, 1);
    // Read as long long because the tripled value has to be worked out here as well: three times a
    // prize above one billion is more than 2147483647, the largest 32-bit int.
    const long long prize = std::stoll(TextOf("CoinText"));
    ASSERT_GT(prize, 1'000'000'000LL);
    WaitForMultiplier(3);
    EXPECT_EQ(TextOf("claimMoneyText"), "+" + std::to_string(3 * prize));
    game.Click("claimButton");
    AdAnswers("finish");
    // The balance is a float, which near 4.5 billion can only hold multiples of 512, so the
    // comparison is with the product converted to float.
    EXPECT_FLOAT_EQ(data().gameplayData.money, static_cast<float>(3 * prize));
}

// Three figures come from one payout of 50 onto 100.4: the balance becomes 101 + 50 = 151, the
// remembered amount is the unrounded 150.4, and the report shows 100 and 150.
TEST_F(ResultsScene, ThePlainPrizeIsAddedToTheBalanceRoundedUpAndReportedWithoutFractions) {
    FreeFirstPrize(50);
    data().gameplayData.money = 100.4f;
    OpenToPanel(kFree, 1);
    EXPECT_FALSE(Interactable("getMoneyButton"));
    game.Advance(3.3f);  // the get button's animation starts 3 s after the panel and makes it usable 0.5 s in
    EXPECT_FALSE(Interactable("getMoneyButton"));
    game.Advance(0.3f);
    ASSERT_TRUE(Interactable("getMoneyButton"));
    EXPECT_EQ(TextOf("getMoneyText"), "Get 50");
    game.Click("getMoneyButton");
    EXPECT_FLOAT_EQ(data().gameplayData.money, 151.0f);
    EXPECT_EQ(EconomyReports(), "100>150");
    EXPECT_FLOAT_EQ(data().gameplayData.lastFinalAmountMoney, 150.4f);
    EXPECT_EQ(Analytics("get_button"), 1);
    // The choices are exclusive: the claim does nothing now.
    game.Click("claimButton");
    EXPECT_EQ(Analytics("rw_claim_pressed"), 0);
}

// In the first row 100.4 + 50 equals the remembered 150.4, so the report is left out although the
// balance still becomes 151. In the second, 7.999 is paid as 8 + 50 = 58 but reported as 7 and 57.
TEST_F(ResultsScene, ThePlainPrizeIsReportedOnlyWhenTheNewBalanceDiffersFromTheLastOneReported) {
    const struct {
        float money, lastReported;
        float after;
        const char* reports;
    } cases[] = {
        {100.4f, 150.4f, 151, ""},  // the same final balance as last time: no report, the money still moves
        {7.999f, 0, 58, "7>57"},    // the balance is rounded up before the prize, the report cuts fractions
    };
    FreeFirstPrize(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        game.LoadScene("TrainingHC");
        game.Frames(2);
        game.events().Clear();
        data().gameplayData.money = c.money;
        data().gameplayData.lastFinalAmountMoney = c.lastReported;
        OpenToPanel(kFree, 1);
        // The get button becomes usable 3.5 s after the panel opens, so a click before this wait
        // would not be accepted.
        game.Advance(3.6f);
        game.Click("getMoneyButton");
        EXPECT_FLOAT_EQ(data().gameplayData.money, c.after);
        EXPECT_EQ(EconomyReports(), c.reports);
        EXPECT_FLOAT_EQ(data().gameplayData.lastFinalAmountMoney, c.money + 50);
    }
}

// The label rounds differently from the payout, which rounds up: 57.25 is shown as 57. Values
// ending in .5 are exact in a float, so these are real ties, and 2.5 goes to 2 while 3.5 goes to
// 4.
TEST_F(ResultsScene, TheBalanceFirstShowsToTheNearestWholeNumberWithHalvesToTheEvenOne) {
    const struct {
        float money;
        const char* shown;
    } cases[] = {{57.25f, "57"}, {57.75f, "58"}, {2.5f, "2"}, {3.5f, "4"}, {100.5f, "100"}, {0.4f, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        data().gameplayData.money = c.money;
        Open(kFree, 2);
        game.Frames(1);
        EXPECT_EQ(TextOf("moneyText"), c.shown);
    }
}

TEST_F(ResultsScene, EveryAcceptedChoiceClicksAndBuzzesAndEveryBarReportBuzzes) {
    struct Case {
        const char* scene;
        int place;
        const char* button;
        const char* answer;  // the video's end after a claim, else ""
        int clicks;          // "UI_Click_General" sounds, each with a selection haptic
    };
    const Case cases[] = {
        {kFree, 1, "claimButton", "finish", 2},  // the press, then the watched video
        {kFree, 2, "claimButton", "skip", 1},
        {kRewarded, 3, "getMoneyButton", "", 1},
        {kPaid, 4, "loseButton", "", 1},
    };
    struct Spy {
        int reports = 0;
        void Hit(int) { ++reports; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        game.LoadScene("TrainingHC");
        game.Frames(2);
        game.events().Clear();
        Spy spy;
        // Added before the scene opens, so the report made at the panel's opening is counted along
        // with the later ones.
        EventManager::multiplierValueChanged.Add(&spy, &Spy::Hit);
        Open(c.scene, c.place);
        // The extra 3.6 s make the get button usable. Claim and lose rows wait equally long, which
        // also shows that no click sound comes without a press.
        game.Advance(kToPanel + 3.6f);
        EXPECT_EQ(Sounds("UI_Click_General"), 0);
        game.Click(c.button);
        if (*c.answer) AdAnswers(c.answer);
        EXPECT_EQ(Sounds("UI_Click_General"), c.clicks);
        EXPECT_EQ(Haptics("Selection"), c.clicks);
        // Both sides cover the whole row, so each bar report must give one buzz and nothing else
        // may give that kind.
        EXPECT_EQ(Haptics("MediumImpact"), spy.reports);
        // Only places 1 to 3 have a multiplier bar; for the lost race both counts must be 0.
        EXPECT_EQ(spy.reports > 0, c.place <= 3);
        EventManager::multiplierValueChanged.Remove(platform::HandlerKey::Of(&spy, &Spy::Hit));
    }
}

// With a first prize of 120, second place gets 96, which is 80 percent of it, and the opening x2
// makes the claim 192.
TEST_F(ResultsScene, ThePanelReportsItsFirstMultiplierTheMomentItOpens) {
    FreeFirstPrize(120);
    Open(kFree, 2);
    // Advances one frame at a time to stop on the very frame the panel appears; a longer step
    // would let the bar move on. The limit of 300 frames turns a missing panel into a failure and
    // not an endless loop.
    for (int frame = 0; frame < 300 && !Active("multiplierPanel"); ++frame) game.Frames(1);
    ASSERT_TRUE(Active("multiplierPanel"));
    // Same frame: the texts already carry the bar's first value, so a claim is never for 0.
    EXPECT_EQ(TextOf("claimValueText"), "CLAIM X2");
    EXPECT_EQ(TextOf("claimMoneyText"), "+192");
    EXPECT_EQ(TextOf("getMoneyText"), "Get 96");
}

// When no rewarded video is available the press must leave no trace: no report, no payout, and a
// claim button that can still be used.
TEST_F(ResultsScene, AClaimWithoutAVideoToShowChangesNothing) {
    FreeFirstPrize(120);
    data().gameplayData.money = 5;
    OpenToPanel(kFree, 1);
    game.Run("ad unavailable rewarded");
    game.Click("claimButton");
    game.Frames(10);
    EXPECT_EQ(Analytics("rw_claim_pressed"), 0);
    EXPECT_FLOAT_EQ(data().gameplayData.money, 5.0f);
    EXPECT_TRUE(Interactable("claimButton"));
    EXPECT_NE(TextOf("claimValueText"), "");
}

}  // namespace
