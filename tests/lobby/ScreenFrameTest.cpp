// The screen frame: first appearance, the race-button countdown, navigation guards, the periodic saver,
// interstitial requests, the coming-soon notice and the developer keys.
#include <gtest/gtest.h>

#include "MenuScreen.h"
#include "core/LaunchOptions.h"
#include "platform/Files.h"
#include "platform/Input.h"

using namespace platform;
using menu_screen::kLobby;
using menu_screen::kTraining;
using menu_screen::MenuScreen;

namespace {

// Each test puts the live save data into a known state, opens a scene, then moves simulated time
// on or raises events, and reads the data, the widgets and the event counts back. Tests that use
// Settled() call it first and Open() the scene after changing the data, so that the starting
// screen meets the new values. A Watch() has to be in place before the action it counts. Time
// passes only as the tests ask for it, so waits are chosen just below or just above the duration
// under test.
class ScreenFrame : public MenuScreen {
protected:
    // A missing file reads as an empty string, so a check that a value is not saved yet also holds
    // before the first save.
    std::string SavedFile() { return Files::ReadAllText(Database::SavePath()).value_or(""); }
    // Runs frames until the race button's countdown is over (interstitials are switched off meanwhile).
    void RunOutTheRaceCountdown() {
        game.Run("ad unavailable interstitial");
        // The 120 steps of one second outlast the full 90 of the countdown, and the bound makes a
        // countdown that is stuck end in a failed check instead of an endless loop.
        for (int i = 0; i < 120 && data().tempData.tempRaceButtonActivateDuration > 0; ++i) game.Advance(1);
    }
};

// Turns the developer keys on for one test.
struct DeveloperKeysOn {
    DeveloperKeysOn() { LaunchOptions::developerKeys = true; }
    // The flag is global and would stay on for the tests that follow; the destructor also runs
    // when a test returns early.
    ~DeveloperKeysOn() { LaunchOptions::developerKeys = false; }
};

TEST_F(ScreenFrame, TheFirstAppearanceGivesTheStartMoneyAndArmsTheRaceButtonOnce) {
    // The boot of a new save has shown the training screen once.
    EXPECT_FLOAT_EQ(gameplay().money, 300);
    EXPECT_FLOAT_EQ(gameplay().lastFinalAmountMoney, 300);
    // The frames run since the boot have already taken a little off the 90, hence a range of one
    // second instead of an exact value.
    EXPECT_GT(data().tempData.tempRaceButtonActivateDuration, 89);
    EXPECT_LE(data().tempData.tempRaceButtonActivateDuration, 90);
    EXPECT_FALSE(Active("raceButtonObj"));

    // A second start changes neither (the treadmill may pay a little meanwhile).
    game.Advance(10);
    // 50 is far from the start money: a second grant would give at least 300, while the
    // treadmill's small pay stays below the limit of 100.
    gameplay().money = 50;
    gameplay().lastFinalAmountMoney = 7;
    const float left = data().tempData.tempRaceButtonActivateDuration;
    Open(kTraining);
    EXPECT_LT(gameplay().money, 100);
    EXPECT_FLOAT_EQ(gameplay().lastFinalAmountMoney, 7);
    // Opening may use up some frames, so the rest may shrink; arming again would lift it back to
    // about 90, above the roughly 80 left after the ten seconds.
    EXPECT_LE(data().tempData.tempRaceButtonActivateDuration, left);

    RunOutTheRaceCountdown();
    game.Frames(2);
    // The countdown has to stop at zero exactly, not at the small negative rest that the last
    // frame's step could leave.
    EXPECT_FLOAT_EQ(data().tempData.tempRaceButtonActivateDuration, 0);
    EXPECT_TRUE(data().tempData.raceButtonActivity);
    EXPECT_FALSE(ui->isRaceShowable);
    EXPECT_TRUE(Active("raceButtonObj"));
    EXPECT_EQ(ui->raceButAnimator->currentState(), "RaceButShine");
    // From now on the button is always there.
    Open(kTraining);
    EXPECT_TRUE(Active("raceButtonObj"));
}

TEST_F(ScreenFrame, AnOpenPopUpHoldsTheRaceButtonCountdown) {
    const float before = data().tempData.tempRaceButtonActivateDuration;
    EventManager::SetpopUpActivity.Raise(true);
    game.Advance(3);
    // The match has to be exact: under an open pop-up not a single frame may be taken off.
    EXPECT_FLOAT_EQ(data().tempData.tempRaceButtonActivateDuration, before);
    EventManager::SetpopUpActivity.Raise(false);
    game.Advance(3);
    // Three seconds have passed; asking for a drop of 2.5 leaves half a second for rounding to
    // whole frames.
    EXPECT_LT(data().tempData.tempRaceButtonActivateDuration, before - 2.5f);
}

TEST_F(ScreenFrame, TheMainButtonsUnlockWithRaces) {
    const struct {
        int races;
        bool skills, lobby;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.races);
        Settled();
        // The rows share one game, so both flags are cleared to make each row prove its own unlock
        // and not inherit the one before.
        data().tempData.skillButtonActivity = false;
        data().tempData.lobbyButtonActivity = false;
        gameplay().totalRaceCounter = c.races;
        Open(kTraining);
        EXPECT_EQ(data().tempData.skillButtonActivity, c.skills);
        EXPECT_EQ(data().tempData.lobbyButtonActivity, c.lobby);
        // The flags are right as soon as the screen is open, but the buttons are checked after 0.6
        // s, when the lobby button has also reached its full scale.
        game.Advance(0.6f);
        EXPECT_EQ(Active("skillButtonObj"), c.skills);
        EXPECT_EQ(Active("lobbyButton"), c.lobby);
        if (c.lobby) {
            EXPECT_NEAR(game.Find("lobbyButton")->transform.localScale.x, 1, 1e-4);
        }
    }
}

TEST_F(ScreenFrame, OnlyTheFirstNavigationPressOfAScreenCounts) {
    Settled();
    Open(kTraining);
    // Despite its name, this event is the one OpenTrainingMenu() raises, and it leads to the lobby
    // scene, as the last check of the test shows.
    auto& lobby = Watch(EventManager::loadTrainMenu);
    auto& race = Watch(EventManager::loadRaceMenu);
    auto& skills = Watch(EventManager::loadSkillMenu);
    auto& notSwipe = Watch(EventManager::notSwipe);
    // Four different presses follow each other with no frame between them, so the lock must be set
    // within the first press itself.
    ui->OpenTrainingMenu();
    ui->OpenRaceMenu();
    ui->OpenSkillsMenu();
    ui->OpenFreeRace();
    EXPECT_EQ(lobby.count, 1);
    EXPECT_EQ(race.count, 0);
    EXPECT_EQ(skills.count, 0);
    EXPECT_EQ(notSwipe.count, 1);
    game.Advance(3);
    EXPECT_EQ(game.Scene(), kLobby);
}

TEST_F(ScreenFrame, NavigationWaitsForButtonActivity) {
    Settled();
    Open(kTraining);
    auto& lobby = Watch(EventManager::loadTrainMenu);
    EventManager::buttonActivity.Raise(false);
    ui->OpenTrainingMenu();
    ui->OpenRaceMenu();
    EXPECT_EQ(lobby.count, 0);
    // A refused press must not count as the screen's one press, or the buttons would stay dead
    // after activity returns.
    EXPECT_FALSE(ui->isPressed);
    EventManager::buttonActivity.Raise(true);
    ui->OpenTrainingMenu();
    EXPECT_EQ(lobby.count, 1);
}

TEST_F(ScreenFrame, BackToTrainingIsRequestedOnceThoughTheControllerHearsItsOwnEvent) {
    Settled();
    Open(kLobby);
    auto& back = Watch(EventManager::backToMainMenu);
    game.Click("trainingButton");
    // The direct call comes on top of the click, so the request has to be held back in the
    // operation and not just by the button.
    ui->MainMenuButton();
    EXPECT_EQ(back.count, 1);
    EXPECT_EQ(AnalyticsNamed("training_button"), 1);
    game.Advance(3);
    EXPECT_EQ(game.Scene(), kTraining);
}

TEST_F(ScreenFrame, TheNextButtonWinsOnce) {
    Open(kLobby);
    auto& win = Watch(EventManager::winGame);
    ui->NextButtonClicked();
    ui->NextButtonClicked();
    EXPECT_EQ(win.count, 1);
}

TEST_F(ScreenFrame, InterstitialRequestsAreServedOnTheTrainingScreenOnly) {
    Settled();
    Open(kLobby);
    auto& back = Watch(EventManager::returnFromInterstitial);
    // Ads from before this point are in the log too, so the test compares against this count and
    // not against zero.
    const int ads = game.events().CountContaining("ad", "interstitial");
    EventManager::showInter.Raise();
    game.Advance(7);
    EXPECT_EQ(game.events().CountContaining("ad", "interstitial"), ads);
    EXPECT_EQ(back.count, 0);

    Open(kTraining);
    EventManager::showInter.Raise();
    game.Run("ad close");
    game.Advance(7);
    // The total over both screens is one, which would also show a lobby request that was kept and
    // served late.
    EXPECT_EQ(back.count, 1);
}

TEST_F(ScreenFrame, TempDataIsSavedOneSecondAfterTheStartAndAgainWithinFiveSeconds) {
    Open(menu_screen::kSkills);  // no treadmill here, whose own saver would blur the first second
    data().tempData.popupDelayTimer = 77;
    // The two steps of 0.6 s stand around the one-second mark: nothing is saved at 0.6 s, and the
    // value is in the file at 1.2 s.
    game.Advance(0.6f);
    EXPECT_EQ(SavedFile().find("\"popupDelayTimer\":77"), std::string::npos);
    game.Advance(0.6f);
    EXPECT_NE(SavedFile().find("\"popupDelayTimer\":77"), std::string::npos);
    data().tempData.popupDelayTimer = 78;
    // The wait is a little longer than the five-second period, so at least one periodic save falls
    // inside it wherever the period began.
    game.Advance(5.1f);
    EXPECT_NE(SavedFile().find("\"popupDelayTimer\":78"), std::string::npos);
}

TEST_F(ScreenFrame, TheComingSoonNoticePopsAndGoes) {
    Settled();
    Open(kLobby);
    game.Click("eventsButton");
    EXPECT_NE(game.Find("comingSoonPanel"), nullptr);
    EXPECT_GE(game.events().CountContaining("haptic", "Failure"), 1);
    game.Advance(2);
    EXPECT_EQ(game.Find("comingSoonPanel"), nullptr);
}

TEST_F(ScreenFrame, DeveloperKeysAreOffUnlessSwitchedOn) {
    Settled();
    Open(kTraining);
    // The same key is pressed before and after the switch, so the flag that stays true here shows
    // that the press was ignored.
    game.Run("key A");
    EXPECT_TRUE(ui->isSpeedIncrementalCheckable);

    DeveloperKeysOn on;
    game.Run("key A");
    EXPECT_FALSE(ui->isSpeedIncrementalCheckable);
    EXPECT_TRUE(Active("speedTimer"));
    game.Run("key S");
    EXPECT_TRUE(ui->isSpeedIncrementalCheckable);
    // Two keys in one frame: the first of the list wins.
    Input::FeedKeyDown(KeyCode::Q);
    // Q switches the stamina check off and would lose to W if the later key were also handled,
    // leaving the flag true.
    Input::FeedKeyDown(KeyCode::W);
    game.Frames(1);
    // Both keys are released, with a frame to take that in, so neither is still held during the
    // presses below.
    Input::FeedKeyUp(KeyCode::Q);
    Input::FeedKeyUp(KeyCode::W);
    game.Frames(1);
    EXPECT_FALSE(ui->isStaminaIncrementalCheckable);
    game.Run("key X");
    game.Run("key Z");
    EXPECT_FALSE(ui->isIncomeIncrementalCheckable);
    game.Run("key X");
    EXPECT_TRUE(ui->isIncomeIncrementalCheckable);
}

TEST_F(ScreenFrame, ADamagedRunnerIndexWarnsAndBreaksNothing) {
    Settled();
    // No runner has this index, so each of the three calls below has to stop at the lookup and not
    // reach into the team's list.
    data().teamData.selectedCharacterIndex = 9;
    Open(kTraining);
    ui->SpeedUpgrade();
    ui->LearnSkill();
    ui->CheckIncrementals();
    EXPECT_GE(game.events().CountContaining("warning", "no runner 9"), 1);
    EXPECT_FALSE(Active("speedButton"));
    // The index is valid again before the fixture is torn down.
    data().teamData.selectedCharacterIndex = 0;
}

TEST_F(ScreenFrame, TheUpgradeTutorialFollowsThePanelAndTheRacePresses) {
    Settled();
    data().offerData.hardTutorialType = 0;
    // The tutorial starts only from unfinished progress, so the flag and the counter are set back
    // before the screen opens.
    data().tutorialData.trainingTutorialSecond = false;
    data().tutorialData.tutorialCounter = 0;
    gameplay().money = 1000;
    Open(kTraining);
    EXPECT_TRUE(Active("step1"));
    EXPECT_TRUE(Interactable("speedButton"));
    // The race button is locked until the upgrade is bought; after the purchase the two buttons
    // swap roles, so the player has one way forward at each step.
    EXPECT_FALSE(Interactable("raceButtonObj"));

    game.Click("speedButton");  // the refresh after the purchase moves the tutorial on
    EXPECT_FALSE(Active("step1"));
    EXPECT_TRUE(Active("step2"));
    EXPECT_TRUE(Interactable("raceButtonObj"));
    EXPECT_FALSE(Interactable("speedButton"));

    game.Click("raceButtonObj");  // so does opening the race types
    EXPECT_TRUE(Active("step3"));
    // The tutorial counts as done once the race types are open, before any race is chosen.
    EXPECT_TRUE(data().tutorialData.trainingTutorialSecond);
    game.Advance(1.5f);
    auto& free = Watch(EventManager::loadRaceMenu);
    game.Click("openFreeButton");
    EXPECT_EQ(free.count, 1);
    EXPECT_EQ(data().tutorialData.tutorialCounter, 2);
}

}  // namespace
