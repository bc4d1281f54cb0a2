// The boosts on the treadmill (auto-run, double income, infinite stamina, a new treadmill), the pop-ups and
// panels that cover it, the offer countdown labels and the return from an interstitial.
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Time.h"
#include "training/TreadmillScene.h"

namespace training_test {
namespace {

using Boosts = TreadmillScene;

TEST_F(Boosts, AutoRunWithoutTouchSprintsPaysFasterWithoutWearAndWalksAgainAfter251Seconds) {
    Start();
    const float wearBefore = data().offerData.treadmillStamina;
    // The end is measured from this moment, so the presses and waits in between need not add up to
    // an exact number of frames.
    const float started = platform::Time::time();
    EventManager::autoRunStarted.Raise();
    EXPECT_TRUE(tap->sprint);
    EXPECT_TRUE(tap->staminaFreeze);
    EXPECT_TRUE(RunnerAnimator()->GetBool("Run"));
    EXPECT_EQ(tap->speedParticle->playCount(), 1);

    // Presses and taps change nothing while it runs.
    PressFor(1.0f);
    ReleaseNow();
    EXPECT_TRUE(tap->sprint);
    EXPECT_FLOAT_EQ(tap->stamina, 105);
    Advance(1.5f);
    EXPECT_FLOAT_EQ(BeltSpeed(), 3);

    const std::vector<float> paid = PaymentsDuring(10.0f);
    // Ten seconds at 1.15 per second is 11.5 payments, so 11 or 12 arrive depending on where the
    // window starts.
    EXPECT_GE(paid.size(), 11u) << "1.15 payments per second";
    EXPECT_LE(paid.size(), 12u);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, wearBefore) << "no wear while it runs";

    while (platform::Time::time() < started + 25.0f - 1.5f * kFrame) Frames(1);
    // The loop above stops between 1.5 and 0.5 frames before the 25 s mark, so the boost must
    // still be on. The next two frames end 0.5 to 1.5 frames after it, clear of rounding on either
    // side.
    EXPECT_EQ(spy.Count("autoRunEnd"), 0);
    Frames(2);
    EXPECT_EQ(spy.Count("autoRunEnd"), 1);
    EXPECT_FALSE(tap->autoRun);
    EXPECT_TRUE(tap->sprint) << "the walk returns 0.1 s after the end";
    const int stopsBefore = spy.Count("accelerationStop");
    // Long enough to pass the 0.1 s delay, so the runner is back to walking about 25.1 s after the
    // start.
    Advance(0.15f);
    EXPECT_FALSE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStop"), stopsBefore + 1);
    Advance(0.25f);
    EXPECT_TRUE(RunnerAnimator()->GetBool("Walk"));
    EXPECT_LT(data().offerData.treadmillStamina, wearBefore) << "the treadmill wears again";
}

TEST_F(Boosts, AutoRunStartedWhileHeldKeepsSprintingAfterwardsAndDrainsAgain) {
    Start();
    PressFor(1.0f);
    ASSERT_TRUE(tap->sprint);
    EventManager::autoRunStarted.Raise();
    const float frozen = tap->stamina;
    // The pointer stays down through all these calls. 24.9 s ends just inside the boost, and the
    // next 0.2 s crosses its 25 s end.
    PressFor(24.9f);
    EXPECT_NEAR(tap->stamina, frozen, 1e-3) << "no drain while auto-run runs";
    PressFor(0.2f);
    EXPECT_FALSE(tap->autoRun);
    PressFor(1.0f);
    EXPECT_TRUE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStop"), 0) << "no stop was scheduled";
    // Draining costs 21 a second, so a little over one second takes more than 15; the loose bound
    // leaves room for the exact frame of the end.
    EXPECT_LT(tap->stamina, frozen - 15);
}

TEST_F(Boosts, AutoRunStartedDuringTheWalkOfAPressDrainsOnceItEnds) {
    Start();
    // Short enough that the press is still in its walking phase, so the boost takes over before
    // the press itself has begun to sprint.
    PressFor(0.2f);
    ASSERT_FALSE(tap->sprint);
    EventManager::autoRunStarted.Raise();
    PressFor(25.1f);
    ASSERT_FALSE(tap->autoRun);
    // Sampled after the boost has ended, so the following second is all drain and costs exactly
    // one second's 21.
    const float atEnd = tap->stamina;
    PressFor(1.0f);
    EXPECT_TRUE(tap->sprint);
    EXPECT_NEAR(atEnd - tap->stamina, 21, 0.01);
}

TEST_F(Boosts, DoubleIncomeDoublesEveryPaymentUntilItsEndThenPaysSingleAgain) {
    Start();
    EventManager::doubleMoneyStarted.Raise();
    // Idle payments every 4 s: six of them fall in the 25 s of the boost.
    const std::vector<float> paid = PaymentsDuring(29.0f);
    // Payments fall at 4, 8 and so on up to 28 s. The six up to 24 s are inside the boost and the
    // one at 28 s is after it. The size is asserted because the indexes below depend on it.
    ASSERT_EQ(paid.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(paid[i], 20) << "payment " << i;
    EXPECT_FLOAT_EQ(paid[6], 10);
    EXPECT_EQ(spy.Count("doubleMoneyEnd"), 1);
    EXPECT_FALSE(tap->doubleInc);
}

TEST_F(Boosts, IncomeBoughtDuringDoubleIncomePaysDoubleUntilTheEndThenTheNewSingleAmount) {
    Start();
    EventManager::doubleMoneyStarted.Raise();
    std::vector<float> paid = PaymentsDuring(4.5f);
    ASSERT_EQ(paid, std::vector<float>{20});

    data().teamData.characters[0].incomeLevel = 2;
    // Has the new level taken up in the middle of the boost. The single amount becomes 12, so 24
    // is paid while the boost lasts.
    EventManager::incomeCalculator.Raise();
    paid = PaymentsDuring(24.5f);
    // 4.5 s have passed already, so this window runs to 29 s and holds the payments at 8 to 28 s.
    // Five are doubled and the last is single.
    ASSERT_EQ(paid.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(paid[i], 24) << "payment " << i;
    EXPECT_FLOAT_EQ(paid[5], 12);
}

TEST_F(Boosts, DoubleIncomeStartedAgainBeforeAnyPaymentRestoredItDoublesTheSingleAmount) {
    Start();
    EventManager::doubleMoneyStarted.Raise();
    ASSERT_EQ(PaymentsDuring(4.5f), std::vector<float>{20});
    EventManager::racePanelOpened.Raise();  // no payments while the panel is open
    // The boost runs out while payments are stopped, so no payment has put the single amount back
    // when the second boost starts.
    Advance(26.0f);
    ASSERT_FALSE(tap->doubleInc);
    EventManager::doubleMoneyStarted.Raise();
    EventManager::racePanelClosed.Raise();
    std::vector<float> paid = PaymentsDuring(4.5f);
    ASSERT_EQ(paid.size(), 1u);
    // 20 is twice the single amount; doubling the leftover doubled amount would pay 40.
    EXPECT_FLOAT_EQ(paid[0], 20);
    paid = PaymentsDuring(26.0f);
    ASSERT_FALSE(paid.empty());
    // The second boost is over by now, about 30 s after its start, so the last payment is single
    // again.
    EXPECT_FLOAT_EQ(paid.back(), 10);
}

TEST_F(Boosts, RedStaminaOpensTheReadyInfiniteStaminaOfferAndTheBoostKeepsTheBarFull) {
    Start();
    EventManager::freezeStaminaReady.Raise();
    // A hold of 5.3 s from a full bar is enough to turn the stamina red, which is what triggers
    // the offer.
    PressFor(5.3f);
    ASSERT_EQ(spy.Count("freezeStaminaShowed"), 1);
    EXPECT_TRUE(tap->popUpOpen);
    EXPECT_FALSE(tap->canPopFreeze);
    EXPECT_EQ(spy.popUpActivity, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0);
    EXPECT_FALSE(tap->sprint) << "the offer stops the run";

    // The pop-up covers the treadmill: presses are not seen, no wear.
    const float wear = data().offerData.treadmillStamina;
    ReleaseNow();
    PressFor(1.0f);
    // Only the first press is counted; the one made under the pop-up raised no start.
    EXPECT_EQ(spy.Count("accelerationStart"), 1);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, wear);

    EventManager::infinityStaminaStarted.Raise();
    EXPECT_FALSE(tap->popUpOpen);
    EXPECT_EQ(spy.popUpActivity, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), tap->audioVolume);
    ReleaseNow();
    // The earlier press was made under the pop-up, so a release and a new press are needed to get
    // the runner going.
    PressFor(8.0f);  // sprints and refills at the same time
    EXPECT_TRUE(tap->sprint);
    EXPECT_FLOAT_EQ(tap->stamina, 105);

    EventManager::infinityStaminaEnd.Raise();
    PressFor(1.0f);
    // One second of drain from the full bar leaves 84.
    EXPECT_NEAR(tap->stamina, 105 - 21, 0.01) << "drains again";
    EXPECT_EQ(spy.Count("freezeStaminaShowed"), 1);
}

TEST_F(Boosts, RedStaminaOpensNoOfferUnlessReadyAndNotOverTheRacePanel) {
    Start();
    PressFor(5.3f);
    ASSERT_TRUE(tap->setRed);
    EXPECT_EQ(spy.Count("freezeStaminaShowed"), 0);

    Start();
    EventManager::freezeStaminaReady.Raise();
    EventManager::racePanelOpened.Raise();
    PressFor(5.3f);
    ASSERT_TRUE(tap->setRed);
    EXPECT_EQ(spy.Count("freezeStaminaShowed"), 0);
    // An offer held back by the race panel does not use up its readiness.
    EXPECT_TRUE(tap->canPopFreeze);
}

TEST_F(Boosts, DecliningInfiniteStaminaClosesThePopUpAndRestoresTheSound) {
    Start();
    EventManager::freezeStaminaReady.Raise();
    PressFor(5.3f);
    ASSERT_TRUE(tap->popUpOpen);
    EventManager::freezeStaminaLoseIt.Raise();
    EXPECT_FALSE(tap->popUpOpen);
    // Declining closes the pop-up without granting the boost.
    EXPECT_FALSE(tap->staminaFreeze);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), tap->audioVolume);
    EXPECT_EQ(spy.popUpActivity, (std::vector<bool>{true, false}));
}

TEST(OfferCountdown, ShowsWholeSecondsWithALeadingZeroFrom945Down) {
    struct Case {
        float left;
        const char* shown;
    };
    // The leading zero depends on the exact time left and not on the rounded number: 9.46 and 9.45
    // both show nine seconds, as "9" and "09". Time below zero stays at "00".
    for (Case c : {Case{15, "15"}, Case{10.4f, "10"}, Case{9.46f, "9"}, Case{9.45f, "09"}, Case{9.4f, "09"},
                   Case{0.4f, "00"}, Case{-0.7f, "00"}}) {
        EXPECT_EQ(TrainingTapMechanic::CountdownText(c.left), c.shown) << c.left;
    }
}

TEST_F(Boosts, OfferCountdownLabelsCountDownAndPauseUnderAPopUp) {
    Start();
    EventManager::autoRunShowed.Raise();
    EventManager::doubleIncomeShowed.Raise();
    Frames(1);
    EXPECT_EQ(tap->autoRunTimerText->text, "15");
    EXPECT_EQ(tap->doubleIncTimerText->text, "15");
    Advance(5.6f);
    // 15 s less 5.6 s leaves 9.4, which is below 9.45, so the label now has its leading zero.
    EXPECT_NEAR(tap->autoRunTemp, 9.4f, 1e-3);
    EXPECT_EQ(tap->autoRunTimerText->text, "09");

    EventManager::treadmillShowed.Raise(0);
    Advance(2.0f);
    // The two seconds under the pop-up are not counted, so one second after it closes the value is
    // 8.4 and not 6.4.
    EXPECT_NEAR(tap->autoRunTemp, 9.4f, 1e-3);
    EventManager::treadmillLoseIt.Raise();
    Advance(1.0f);
    EXPECT_NEAR(tap->autoRunTemp, 8.4f, 1e-3);

    EventManager::autoRunClosed.Raise();
    EXPECT_FALSE(tap->autoRunButtonOpen);
    EXPECT_EQ(tap->autoRunTimerText->text, "");
    // Starting the boost closes its own offer label, with no separate closing event.
    EventManager::doubleMoneyStarted.Raise();
    EXPECT_FALSE(tap->doubleIncButtonOpen);
    EXPECT_EQ(tap->doubleIncTimerText->text, "");

    // Shown again later: the count starts over.
    EventManager::autoRunShowed.Raise();
    Frames(1);
    EXPECT_EQ(tap->autoRunTimerText->text, "15");
}

TEST_F(Boosts, NewTreadmillPopUpPausesTheTreadmillAndTheClaimRaisesTopLevelRunners) {
    Start();
    PressFor(1.0f);
    EventManager::treadmillShowed.Raise(0);
    EXPECT_TRUE(tap->popUpOpen);
    EXPECT_FALSE(tap->sprint);
    EXPECT_EQ(spy.popUpActivity, std::vector<bool>{true});
    const float wear = data().offerData.treadmillStamina;
    Advance(1.0f);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, wear);

    // Set to silence by hand, so that the check after the claim shows the volume really being
    // restored.
    platform::AudioListener::SetVolume(0);  // the pop-up side mutes
    // Has to be set before the claim is raised, because the claim places the runners by the level
    // it finds.
    data().offerData.treadmillLevel = 3;
    EventManager::treadmillClaimed.Raise();
    EXPECT_FALSE(tap->popUpOpen);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), tap->audioVolume);
    // An empty list would let the loop below pass without checking a runner.
    ASSERT_FALSE(tap->characters.empty());
    for (platform::Transform* runner : tap->characters) EXPECT_FLOAT_EQ(runner->localPosition.y, -2.79f);
}

TEST_F(Boosts, RunnersStandAt279BelowTheStandOnlyOnTheTopTreadmill) {
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        Start([&](Data& d) {
            d.offerData.treadmillLevel = level;
            d.offerData.treadmillStamina = 100;
        });
        // The two heights differ by 0.11, far more than the tolerance, so a runner at the wrong
        // one cannot pass.
        const float expected = level == 3 ? -2.79f : -2.9f;
        ASSERT_FALSE(tap->characters.empty());
        for (platform::Transform* runner : tap->characters) EXPECT_NEAR(runner->localPosition.y, expected, 1e-5);
    }
}

TEST_F(Boosts, RacePanelMutesStopsEveryPaymentButLeavesInputAndStamina) {
    Start();
    EventManager::racePanelOpened.Raise();
    EXPECT_TRUE(EventManager::racePanelActivity.Ask());
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0);
    const float before = money();
    PressFor(3.0f);
    EXPECT_TRUE(tap->sprint);
    // At 21 a second, losing more than 40 takes about two seconds of sprinting, which fits in the
    // hold after its walking start.
    EXPECT_LT(tap->stamina, 105 - 40);
    ReleaseNow();
    // Longer than the 4 s between idle payments. Together with the hold before it and the auto-run
    // after it, this covers payments while pressed, idle and boosted.
    Advance(5.0f);
    EventManager::autoRunStarted.Raise();
    Advance(3.0f);
    EXPECT_FLOAT_EQ(money(), before);

    EventManager::racePanelClosed.Raise();
    EXPECT_FALSE(EventManager::racePanelActivity.Ask());
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), tap->audioVolume);
    Advance(1.0f);
    // Auto-run is still on, with payments about 0.87 s apart, so one second is enough; an idle
    // payment could take up to four.
    EXPECT_GT(money(), before);
}

TEST_F(Boosts, SkillShopStopsTheRunAndSkipsInputUntilClosed) {
    Start();
    PressFor(1.0f);
    EventManager::skillPanelOpened.Raise();
    EXPECT_FALSE(tap->sprint);
    EXPECT_TRUE(tap->staminaUpBool);
    ReleaseNow();
    PressFor(1.0f);
    EXPECT_FALSE(tap->sprint);
    // Still the count from the first press, so the press made while the shop was open went unseen.
    EXPECT_EQ(spy.Count("accelerationStart"), 1);
    // Released before the shop closes, so the next PressFor is a new press and not a held one
    // carried over.
    ReleaseNow();
    EventManager::skillPanelClosed.Raise();
    PressFor(1.0f);
    EXPECT_TRUE(tap->sprint);
}

TEST_F(Boosts, ATouchTheInterstitialSwallowedCountsAsARelease) {
    Start();
    PressFor(1.0f);
    ASSERT_TRUE(tap->sprint);
    // Still held when the advertisement closes: nothing changes.
    EventManager::returnFromInterstitial.Raise();
    PressFor(0.2f);
    EXPECT_TRUE(tap->sprint);

    // Drops the held touch without a release, so the return event is the only sign the treadmill
    // gets that the finger is gone.
    platform::Input::Reset();  // the advertisement took the touch; no release reaches the game
    EventManager::returnFromInterstitial.Raise();
    Frames(2);
    EXPECT_TRUE(tap->sprint) << "waits 0.1 s first";
    Advance(0.1f);
    EXPECT_FALSE(tap->sprint);
    EXPECT_TRUE(tap->up);
    EXPECT_TRUE(tap->staminaUpBool);
    // The lost touch ends the run like an ordinary release, with a single stop event. The first
    // return, made with the finger still down, added none.
    EXPECT_EQ(spy.Count("accelerationStop"), 1);
}

}  // namespace
}  // namespace training_test
