// The offers of the training screen: the two pop-ups with their delayed "No thanks", the timed offer
// buttons, and what skipped, failed and finished rewarded videos do.
#include <gtest/gtest.h>

#include "RosterMenuScenes.h"
#include "platform/Audio.h"
#include "platform/UI.h"

using namespace platform;
using menu_test::Counter;
using menu_test::MenuPartsTest;
using menu_test::ScreenSetup;

namespace {

// Plays the rewarded offers on a training screen built by the MenuPartsTest fixture. A test opens
// the screen, watches the notifications it cares about, raises the one that shows an offer, waits
// for the pop-up or button to grow, clicks it and answers the video. Results are read from three
// places: the watched counters, the guard flags on the screen controller, and the ad and analytics
// records in the event log. The order matters, as an offer can only be clicked once it has grown,
// and a video can only be answered after the click has opened it.
ScreenSetup Training() {
    ScreenSetup s;
    s.type = sceneTypes::Training;
    s.offers = true;
    return s;
}

class Offers : public MenuPartsTest {
protected:
    // Counts over the whole log of the game, which is not cleared here, so a test that has already
    // asked for videos compares with a count taken just before. Both fields must be in the same
    // record.
    int RewardedRequests() {
        int n = 0;
        for (const LogRecord& r : game.events().Of("ad")) {
            bool rewarded = false, request = false;
            for (const auto& [k, v] : r.fields) {
                rewarded |= k == "ad" && v == "\"rewarded\"";
                request |= k == "action" && v == "\"request\"";
            }
            n += rewarded && request;
        }
        return n;
    }
    int Analytics(const std::string& name) { return game.events().CountContaining("analytics", name); }
    // Asks what a player could do rather than what the flags say: the object is active with its
    // parents, its button accepts input, and a ray at the centre of its rectangle hits this very
    // object. A button that is covered, or still at scale 0, fails the last part.
    bool Clickable(const std::string& name) {
        std::string error;
        GameObject* o = game.Find(name);
        if (!o || !o->activeInHierarchy()) return false;
        auto* b = o->GetComponent<Button>();
        // The checks run from left to right, so the hit is only dereferenced once it is known not
        // to be null.
        return b && b->IsInteractable() && EventSystem::Raycast(WorldRect(o->transform).Center()) != nullptr &&
               &EventSystem::Raycast(WorldRect(o->transform).Center())->gameObject() == o;
    }
    // Answers the open rewarded video and lets its callback run.
    void AdAnswers(const std::string& answer) {
        // The answers used here are finish, skip and fail. The two frames after it give the
        // callback time to run before the test looks.
        game.Run("ad " + answer);
        game.Frames(2);
    }
};

}  // namespace

TEST_F(Offers, InfiniteStaminaPopUpOffersNoThanksOnlyAfterTheLoseItDelay) {
    Open(Training());
    Counter& opened = Watch(EventManager::staminaPopUpActivity);
    EventManager::freezeStaminaShowed.Raise();
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(Active("staminaPopUp"));
    // The card has reached full size by 0.7 s. The next steps look at 2.7 s and 3.7 s, on either
    // side of the 3 s delay of the No thanks button.
    game.Advance(0.7f);
    EXPECT_NEAR(game.Find("staminaPopUp")->transform.localScale.x, 1.0f, 1e-3f);
    EXPECT_TRUE(Clickable("staminaFreezeButton"));
    EXPECT_FALSE(Clickable("loseItStaminaPopup"));  // still at scale 0 inside the card
    game.Advance(2.0f);
    EXPECT_FALSE(Clickable("loseItStaminaPopup"));
    game.Advance(1.0f);  // 3 s + half of its 0.5 s growth
    EXPECT_TRUE(Clickable("loseItStaminaPopup"));

    Counter& declined = Watch(EventManager::freezeStaminaLoseIt);
    game.Click("loseItStaminaPopup");
    EXPECT_EQ(declined.count, 1);
    EXPECT_EQ(Analytics("infinitestamina_nothanks_pressed"), 1);
    // Leaves the card time to close; it is only inactive after that.
    game.Advance(0.6f);
    EXPECT_FALSE(Active("staminaPopUp"));
}

TEST_F(Offers, SkippedAndFailedVideosGrantNothingAndLeaveTheOfferToPressAgain) {
    // Both answers run in the same game, and the screen is opened anew for each so that the second
    // starts from a fresh offer.
    for (const char* answer : {"skip", "fail"}) {
        SCOPED_TRACE(answer);
        Open(Training());
        Counter& started = Watch(EventManager::infinityStaminaStarted);
        EventManager::freezeStaminaShowed.Raise();
        game.Advance(0.7f);
        game.Click("staminaFreezeButton");
        // The click sets this guard, which holds back further requests until the video is
        // answered. Skip and fail must both clear it, or the offer could not be pressed again.
        EXPECT_TRUE(ui->staminaButtonClicked);
        AdAnswers(answer);
        EXPECT_EQ(started.count, 0);
        EXPECT_FALSE(ui->staminaButtonClicked);
        EXPECT_TRUE(Active("staminaPopUp"));
        // Still true because no infinite stamina began; the finished video in the next test turns
        // it off for as long as the effect lasts.
        EXPECT_TRUE(ui->isStaminaIncrementalCheckable);
        EXPECT_EQ(Analytics("rw_infinitestamina_claim_success"), 0);
        // Pressable again: a new video is asked for.
        const int before = RewardedRequests();
        game.Click("staminaFreezeButton");
        EXPECT_EQ(RewardedRequests(), before + 1);
        // Answers the second video too, so that the next round does not begin with one still open.
        AdAnswers("skip");
    }
}

TEST_F(Offers, AFinishedVideoGivesInfiniteStaminaForItsDurationThenEndsIt) {
    // Shortens the effect to 10 s before the screen opens, so the test can wait for its end.
    data().offerData.infiniteStaminaTimer = 10;
    Open(Training());
    Counter& started = Watch(EventManager::infinityStaminaStarted);
    Counter& ended = Watch(EventManager::infinityStaminaEnd);
    EventManager::freezeStaminaShowed.Raise();
    game.Advance(0.7f);
    game.Click("staminaFreezeButton");
    AdAnswers("finish");
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(Analytics("rw_infinitestamina_claim_success"), 1);
    EXPECT_FALSE(ui->isStaminaIncrementalCheckable);
    EXPECT_FALSE(ui->staminaButtonClicked);
    game.Advance(0.6f);
    EXPECT_FALSE(Active("staminaPopUp"));

    // With the 0.6 s above this makes 9.6 s of the 10 s, so the effect must still run; the 0.6 s
    // that follow bring it to 10.2 s and past its end.
    game.Advance(9.0f);
    EXPECT_EQ(ended.count, 0);
    game.Advance(0.6f);
    EXPECT_EQ(ended.count, 1);
    EXPECT_TRUE(ui->isStaminaIncrementalCheckable);

    // The next offer has its claim button again.
    EventManager::freezeStaminaShowed.Raise();
    game.Advance(0.7f);
    EXPECT_TRUE(Clickable("staminaFreezeButton"));
}

TEST_F(Offers, ASecondPressWhileTheVideoIsOpenAndAPressWithoutAVideoAreIgnored) {
    Open(Training());
    EventManager::freezeStaminaShowed.Raise();
    game.Advance(0.7f);
    // From here a video opens but sends no answer, so the guard stays set between the two presses.
    game.Run("ad noreply");
    // Calls the handler directly instead of clicking, so that only its own guard can stop the
    // second request.
    ui->FreezeStamina();
    ui->FreezeStamina();
    EXPECT_EQ(RewardedRequests(), 1);
    EXPECT_EQ(Analytics("rw_infinitestamina_claim_pressed"), 2);  // both presses are reported
    game.Run("ad close");
    game.Frames(2);

    ui->staminaButtonClicked = false;  // the unanswered video left its guard set
    game.Run("ad unavailable rewarded");
    const int before = RewardedRequests();
    game.Click("staminaFreezeButton");
    // With no video to show, the press must neither ask for one nor leave the guard set, and the
    // pop-up stays for another try.
    EXPECT_EQ(RewardedRequests(), before);
    EXPECT_FALSE(ui->staminaButtonClicked);
    EXPECT_TRUE(Active("staminaPopUp"));
}

TEST_F(Offers, AutoRunClaimStartsTheRunAfterAFifthOfASecondAndWithdrawsTheButton) {
    Open(Training());
    Counter& started = Watch(EventManager::autoRunStarted);
    Counter& accelerating = Watch(EventManager::accelerationStart);
    Counter& closed = Watch(EventManager::autoRunClosed);
    EventManager::autoRunShowed.Raise();
    game.Advance(0.3f);
    EXPECT_NEAR(game.Find("autoRunButton")->transform.localScale.x, 1.0f, 1e-3f);
    game.Click("autoRunButton");
    AdAnswers("finish");
    EXPECT_EQ(Analytics("rw_autorun_button_success"), 1);
    // Right after the answer the success is reported but the run has not begun. The 0.25 s that
    // follow pass the fifth of a second it waits for.
    EXPECT_EQ(started.count, 0);
    game.Advance(0.25f);
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(accelerating.count, 1);
    // Withdrawn once by the claim. The claim does not stop the offer's own countdown, which is why
    // the count reaches 2 at the end.
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(ui->isSpeedIncrementalCheckable);
    EXPECT_FALSE(ui->autoRunButtonClicked);
    game.Advance(0.3f);
    EXPECT_FALSE(Active("autoRunButton"));
    // The offer countdown still runs out later and withdraws once more.
    game.Advance(15);
    EXPECT_EQ(closed.count, 2);
}

TEST_F(Offers, TheAutoRunOfferCountdownPausesWhileAPopUpIsOpen) {
    Open(Training());
    Counter& closed = Watch(EventManager::autoRunClosed);
    EventManager::autoRunShowed.Raise();
    game.Advance(5);
    // The 6 s between these two raises must not count. The offer lasts 15 s, and without the pause
    // it would have closed long before the check at 5 + 6 + 9.5 = 20.5 s.
    EventManager::SetpopUpActivity.Raise(true);
    game.Advance(6);
    EventManager::SetpopUpActivity.Raise(false);
    game.Advance(9.5f);  // 14.5 s without a pop-up
    EXPECT_EQ(closed.count, 0);
    EXPECT_TRUE(Active("autoRunButton"));
    // Brings the time without a pop-up from 14.5 s to 16 s, past the limit.
    game.Advance(1.5f);
    EXPECT_EQ(closed.count, 1);
    game.Advance(0.3f);
    EXPECT_FALSE(Active("autoRunButton"));
}

TEST_F(Offers, ASkippedDoubleIncomeVideoLeavesTheButtonAndItsTimeUnchanged) {
    Open(Training());
    Counter& closed = Watch(EventManager::doubleIncomeClosed);
    Counter& started = Watch(EventManager::doubleMoneyStarted);
    EventManager::doubleIncomeShowed.Raise();
    game.Advance(5);
    game.Click("doubleMoneyButton");
    AdAnswers("skip");
    EXPECT_EQ(started.count, 0);
    EXPECT_TRUE(Active("doubleMoneyButton"));
    EXPECT_FALSE(ui->doubleIncomeButtonClicked);
    // 5 s before the click and 9.5 s after it make 14.5 s of the 15 s. The next 1.2 s pass the
    // end, so a skip that restarted the countdown would leave the offer open and fail the last
    // check.
    game.Advance(9.5f);
    EXPECT_EQ(closed.count, 0);
    game.Advance(1.2f);
    EXPECT_EQ(closed.count, 1);
}

TEST_F(Offers, AFinishedDoubleIncomeVideoStartsItAndLocksTheIncomeButton) {
    Open(Training());
    Counter& started = Watch(EventManager::doubleMoneyStarted);
    Counter& closeShop = Watch(EventManager::closeSkillShop);
    EventManager::doubleIncomeShowed.Raise();
    game.Advance(0.3f);
    game.Click("doubleMoneyButton");
    AdAnswers("finish");
    EXPECT_EQ(started.count, 1);
    // The finished video closes the skill shop as well as starting the double income, and each is
    // raised once.
    EXPECT_EQ(closeShop.count, 1);
    EXPECT_FALSE(ui->isIncomeIncrementalCheckable);
    EXPECT_EQ(Analytics("rw_doubleincome_button_success"), 1);
    game.Advance(0.3f);
    EXPECT_FALSE(Active("doubleMoneyButton"));
}

// A claim raises the stored level by one and stops at 3: 0 becomes 1, 2 becomes 3, and 3 stays 3
// although the claim itself is still raised.
TEST_F(Offers, ANewTreadmillIsClaimedUpToLevelThree) {
    const struct {
        int level, after;
    } cases[] = {{0, 1}, {2, 3}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data().offerData.treadmillLevel = c.level;
        Open(Training());
        Counter& claimed = Watch(EventManager::treadmillClaimed);
        EventManager::treadmillShowed.Raise(c.level);
        // The pop-up mutes the game as soon as it is shown. The volume is static and not part of
        // the screen, so the tests that show this pop-up set it back to 1 at their end.
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
        // The picture is chosen by the level given with the raise, so level 2 shows treadmill_2.
        EXPECT_EQ(ui->popUpImage->sprite.name, "treadmill_" + std::to_string(c.level));
        game.Advance(0.7f);
        game.Click("treadmillClaimButton");
        AdAnswers("finish");
        EXPECT_EQ(claimed.count, 1);
        EXPECT_EQ(data().offerData.treadmillLevel, c.after);
        game.Advance(0.6f);
        EXPECT_FALSE(Active("popUpObject"));
        AudioListener::SetVolume(1);
    }
}

TEST_F(Offers, DecliningTheNewTreadmillClosesThePopUp) {
    Open(Training());
    Counter& declined = Watch(EventManager::treadmillLoseIt);
    EventManager::treadmillShowed.Raise(1);
    // Waits for the late No thanks button to appear and grow before clicking it.
    game.Advance(3.6f);
    game.Click("loseItTreadmillPopup");
    EXPECT_EQ(declined.count, 1);
    EXPECT_EQ(Analytics("newtreadmill_nothanks_pressed"), 1);
    // The raise carried level 1, but only a claim stores a level, so the record keeps its 0.
    EXPECT_EQ(data().offerData.treadmillLevel, 0);
    game.Advance(0.6f);
    EXPECT_FALSE(Active("popUpObject"));
    AudioListener::SetVolume(1);
}

TEST_F(Offers, ATreadmillLevelWithoutAPictureKeepsThePopUpAndWarns) {
    Open(Training());
    // There is no picture for level 9. The pop-up must open all the same, with a warning in the
    // log in place of a failure.
    EventManager::treadmillShowed.Raise(9);
    EXPECT_TRUE(Active("popUpObject"));
    EXPECT_GE(game.events().CountContaining("warning", "treadmill picture"), 1);
    AudioListener::SetVolume(1);
}

TEST_F(Offers, OffersShowNothingOutsideTheTrainingScreen) {
    // Offers stay switched on in the setup and only the scene type differs, so it must be the type
    // that keeps them away.
    ScreenSetup lobby = Training();
    lobby.type = sceneTypes::Lobby;
    Open(lobby);
    Counter& activity = Watch(EventManager::staminaPopUpActivity);
    EventManager::freezeStaminaShowed.Raise();
    EventManager::autoRunShowed.Raise();
    EventManager::doubleIncomeShowed.Raise();
    EventManager::treadmillShowed.Raise(1);
    // Longer than the 0.3 s to 0.7 s the offers need to appear on the training screen, so a late
    // one would be seen.
    game.Advance(1);
    EXPECT_EQ(activity.count, 0);
    for (const char* name : {"staminaPopUp", "autoRunButton", "doubleMoneyButton", "popUpObject"})
        EXPECT_FALSE(Active(name)) << name;
    // Full volume shows that the treadmill notification did not mute the lobby either.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}
