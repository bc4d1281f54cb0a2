// The offer timers: four countdowns ticked once a second on the training screen without a pop-up.
#include "ServiceFixture.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "services/ADHandler.h"

namespace services_test {
namespace {

// Gives the four timers known lengths and hangs a counter on the event each one raises. Tests then
// move time in whole ticks and read both the counters and the timers in TempData.
class OfferTimers : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The database is brought up before data() is written to. The lengths must be in place
        // before Start, whose first step makes the handler pick its countdowns. The start values
        // 20, 10, 15 and 25 all differ, so timers that got mixed up would show.
        Database::Instance();
        OfferData& offers = data().offerData;
        offers.infiniteStaminaStartCountdown = 20;
        offers.infiniteStaminaDelay = 40;
        offers.autoRunStartCountdown = 10;
        offers.autoRunDelay = 60;
        offers.autoRunOfferTimer = 10;
        offers.doubleIncomeStartCountdown = 15;
        offers.doubleIncomeDelay = 30;
        offers.doubleIncomeOfferTimer = 5;
        data().interstitialData.interstitialStartCountdown = 25;
        data().interstitialData.interstitialInterval = 45;
        data().interstitialData.dismissDelay = 5;
        EventManager::freezeStaminaReady.Add(&stamina_, &Count::On);
        EventManager::autoRunShowed.Add(&autoRun_, &Count::On);
        EventManager::doubleIncomeShowed.Add(&doubleIncome_, &Count::On);
        EventManager::showInter.Add(&inter_, &Count::On);
    }
    // Creates the handler, runs one frame so its countdowns are chosen, and only then reports the
    // scene, because nothing ticks until the training screen is announced.
    ADHandler& Start(bool training = true) {
        ADHandler& handler = ADHandler::Instance();
        Step(1.0f / 30);  // Start runs before the first update
        EventManager::setTrainingSceneType.Raise(training);
        return handler;
    }
    // Whole ticks: the first comes 0.5 s after the start, then one a second.
    void Ticks(int n) { Step(static_cast<float>(n)); }
    TempData& temp() { return data().tempData; }

    Count stamina_, autoRun_, doubleIncome_, inter_;
};

TEST_F(OfferTimers, FirstStartUsesTheStartCountdownsLaterStartsTheIntervals) {
    Start();
    EXPECT_FLOAT_EQ(temp().staminaFreezeTimer, 20);
    EXPECT_FLOAT_EQ(temp().autoRunTimer, 10);
    EXPECT_FLOAT_EQ(temp().doubleIncomeTimer, 15);
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 25);

    // Run by hand to get a second start inside one test.
    TearDown();
    SetUp();
    // These flags decide between start countdown and interval, so they must be set before Start.
    // With them the stamina timer begins at 40 instead of 20.
    temp().staminaOfferShowedForFirstTime = temp().autoRunShowedForFirstTime = true;
    temp().doubleIncomeShowedForFirstTime = temp().interstitialShowedForFirstTime = true;
    Start();
    EXPECT_FLOAT_EQ(temp().staminaFreezeTimer, 40);
    EXPECT_FLOAT_EQ(temp().autoRunTimer, 60);
    EXPECT_FLOAT_EQ(temp().doubleIncomeTimer, 30);
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 45);
}

// Once shown, the offer returns after its button time plus its delay, 10 + 60 = 70 ticks. Closing
// it drops the button time and leaves 60.
TEST_F(OfferTimers, AutoRunComesBackAfterButtonTimePlusIntervalOrTheBareInterval) {
    Start();
    Ticks(10);
    ASSERT_EQ(autoRun_.n, 1);
    EXPECT_TRUE(temp().autoRunShowedForFirstTime);
    // One tick short of the 70, so the next single tick pins the exact moment.
    Ticks(69);
    EXPECT_EQ(autoRun_.n, 1);
    Ticks(1);
    EXPECT_EQ(autoRun_.n, 2);  // 70 ticks later
    EventManager::autoRunClosed.Raise();  // declined
    Ticks(59);
    EXPECT_EQ(autoRun_.n, 2);
    Ticks(1);
    EXPECT_EQ(autoRun_.n, 3);  // 60 ticks after declining
}

TEST_F(OfferTimers, NothingCountsWhileAPopUpIsOpenOrOffTheTrainingScreen) {
    Start();
    Ticks(3);
    EventManager::SetpopUpActivity.Raise(true);
    // A copy of the whole record, so a change in any of its compared fields is noticed. After
    // three ticks the timers stand at 17, 7, 12 and 22; the 20 + 20 ticks that follow would run
    // all four out if they counted.
    const TempData before = temp();
    Ticks(20);
    EXPECT_EQ(temp(), before);
    EventManager::SetpopUpActivity.Raise(false);
    EventManager::setTrainingSceneType.Raise(false);
    Ticks(20);
    EXPECT_EQ(temp(), before);
    EXPECT_EQ(stamina_.n + autoRun_.n + doubleIncome_.n + inter_.n, 0);
}

TEST_F(OfferTimers, InterstitialWaitsWhileTheScreenIsTouched) {
    Start();
    // With the screen held, the timer goes 2, 1, 0, and since the interstitial may not show it is
    // set back to 1 for another try on the next tick.
    temp().interstitialTimer = 2;
    // Keep the offers out of the way.
    temp().staminaFreezeTimer = temp().autoRunTimer = temp().doubleIncomeTimer = 1000;
    platform::Input::FeedPointerDown({360, 640});
    Ticks(2);
    EXPECT_EQ(inter_.n, 0);
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 1);  // retried one tick later
    platform::Input::FeedPointerUp({360, 640});
    Ticks(1);
    EXPECT_EQ(inter_.n, 1);
    EXPECT_TRUE(temp().interstitialShowedForFirstTime);
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 45);
}

// The handler deals with the stamina offer before the interstitial within one tick. Both timers
// run out together, the opener reports a pop-up from inside the offer's event, and the
// interstitial then finds it open and waits the dismiss delay of 5.
TEST_F(OfferTimers, AnOfferPopUpOpenedInTheTickHoldsTheInterstitial) {
    Start();
    temp().staminaFreezeTimer = 1;
    temp().interstitialTimer = 1;
    struct Opener {
        void Open() { EventManager::SetpopUpActivity.Raise(true); }
    } opener;
    EventManager::freezeStaminaReady.Add(&opener, &Opener::Open);
    Ticks(1);
    EXPECT_EQ(stamina_.n, 1);
    EXPECT_EQ(inter_.n, 0);
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 5);  // the dismiss delay
}

// The video raises the timer to the interval but never shortens it: 5 becomes 45, while 50 stays
// 50.
TEST_F(OfferTimers, AFinishedVideoPushesTheInterstitialBackToAFullInterval) {
    Start();
    temp().interstitialTimer = 5;
    EventManager::rwWatched.Raise();
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 45);
    temp().interstitialTimer = 50;
    EventManager::rwWatched.Raise();
    EXPECT_FLOAT_EQ(temp().interstitialTimer, 50);
}

TEST_F(OfferTimers, CountdownsAreSavedEveryFiveSeconds) {
    Start();
    // Six ticks take the stamina countdown from 20 to 14, the number looked for in the saved text.
    Ticks(6);
    const auto text = platform::Files::ReadAllText(Database::SavePath());
    ASSERT_TRUE(text);
    // Saved at 1 s and 6 s; six ticks (0.5 s ... 5.5 s) had run by then.
    EXPECT_NE(text->find("\"staminaFreezeTimer\":14"), std::string::npos) << *text;
}

// Coming back must not choose a countdown again: four ticks leave the stamina timer at 16, and the
// first tick after the return makes it 15 rather than restarting from 20 or 40.
TEST_F(OfferTimers, LeavingTheTrainingSceneKeepsTheCountdowns) {
    Start();
    Ticks(4);
    EventManager::setTrainingSceneType.Raise(false);
    const TempData before = temp();
    Ticks(10);
    EventManager::setTrainingSceneType.Raise(true);
    EXPECT_EQ(temp(), before);
    Ticks(1);
    EXPECT_FLOAT_EQ(temp().staminaFreezeTimer, before.staminaFreezeTimer - 1);
}

}  // namespace
}  // namespace services_test
