// The tap mechanic's rules: stamina, income, walking and sprinting, exhaustion, the stamina colours and the
// release hint, in both input variants.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SaveJson.h"
#include "core/Database.h"
#include "platform/Files.h"
#include "platform/UI.h"
#include "training/TreadmillScene.h"

namespace training_test {
namespace {

using platform::Color;

// Drives the training scene with simulated presses and frames, then checks the mechanic's fields,
// the UI, the spied events and the saved file. Start loads the scene afresh and clears the spy,
// but the store survives, so a record set by one case stays until another setup overwrites it. A
// press lasts until ReleaseNow, so PressFor followed by Advance is one longer press. The TapTap
// tests set trainingMechanicType to 1 and rely on short taps instead of a hold. The last test
// calls the text formatters without a scene.
Data SavedData() {
    Data saved;
    std::vector<std::string> warnings;
    auto text = platform::Files::ReadAllText(Database::SavePath());
    EXPECT_TRUE(text.has_value());
    if (text) {
        EXPECT_TRUE(ReadJson(*text, saved, warnings));
    }
    return saved;
}

// Compares each channel, alpha included, within 0.001, so small float differences pass and a
// failure names the channel that is off.
void ExpectColour(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3);
    EXPECT_NEAR(actual.g, expected.g, 1e-3);
    EXPECT_NEAR(actual.b, expected.b, 1e-3);
    EXPECT_NEAR(actual.a, expected.a, 1e-3);
}

using TapMechanic = TreadmillScene;

// The rates fix the timings used throughout these tests: a full bar empties in 105 / 21 = 5 s of
// sprint and refills from empty in 105 / 15 = 7 s.
TEST_F(TapMechanic, DefaultRunnerHas105StaminaRefilling15AndDraining21PerSecond) {
    Start();
    EXPECT_FLOAT_EQ(tap->maxStamina, 105);
    EXPECT_FLOAT_EQ(tap->staminaUpSpeed, 15);
    EXPECT_FLOAT_EQ(tap->staminaDownSpeed, 21);
    EXPECT_FLOAT_EQ(tap->staminaSlider->maxValue, 105);
    EXPECT_FLOAT_EQ(tap->staminaSlider->value(), 105);

    // The first 0.5 s of a press is walking, so the reading below is taken once the drain has
    // begun and the next second is drain alone.
    PressFor(1.0f);  // past the walk, sprinting
    ASSERT_TRUE(tap->sprint);
    float before = tap->stamina;
    Advance(1.0f);
    EXPECT_NEAR(before - tap->stamina, 21, 0.01);
    // The store keeps a percentage of the bar, not points. After about 1.5 s of sprint, 105 - 31.5
    // = 73.5 points are stored as 70.
    EXPECT_NEAR(data().valuesData.trainingStamina, tap->stamina / 105 * 100, 1e-3);

    ReleaseNow();
    before = tap->stamina;
    Advance(1.0f);
    EXPECT_NEAR(tap->stamina - before, 15, 0.01);
}

// The saved value is a percentage: 90 gives 105 * 0.9 = 94.5, while 91 is over the threshold and
// gives the full 105 rather than 95.55.
TEST_F(TapMechanic, SavedStaminaAbove90StartsFullOtherwiseAtItsShare) {
    struct Case {
        float saved;
        float expected;
    };
    for (Case c : {Case{91, 105}, Case{90, 94.5f}, Case{50, 52.5f}, Case{0, 0}}) {
        SCOPED_TRACE(c.saved);
        Start([&](Data& d) { d.valuesData.trainingStamina = c.saved; }, false);
        game->Frames(1);
        // The first frame refills one step.
        EXPECT_NEAR(tap->stamina, std::min(105.0f, c.expected + (c.expected < 105 ? 0.5f : 0.0f)), 1e-3);
    }
}

// The level changes how many seconds a full bar lasts, not its size: 105 / 6 = 17.5 points per
// second in place of 21.
TEST_F(TapMechanic, StaminaUpgradeSlowsTheDrainButKeepsTheCapacity) {
    Start();
    data().teamData.characters[0].staminaLevel = 2;  // level 2: a full bar lasts 6 s
    // The record changed while the scene was running, so this event makes the mechanic work out
    // its rates again. They are checked with no frame in between, so the handler must do it at
    // once.
    EventManager::staminaUpdated.Raise();
    EXPECT_FLOAT_EQ(tap->maxStamina, 105);
    EXPECT_FLOAT_EQ(tap->staminaDownSpeed, 105.0f / 6.0f);
    EXPECT_FLOAT_EQ(tap->staminaUpSpeed, 15);
}

// Level 1 earns 10 and each further level in the table adds 2; treadmill levels 1 to 3 then add
// 15, 30 and 45 percent. Income level 3 on treadmill level 1 gives 14 * 1.15 = 16.1.
TEST_F(TapMechanic, IncomePerEarningFollowsRunnerZerosLevelAndTheTreadmillBonus) {
    struct Case {
        int incomeLevel;
        int selected;
        int treadmillLevel;
        float income;
        const char* shown;
    };
    const Case cases[] = {
        {1, 0, 0, 10, "10$"},   {2, 0, 0, 12, "12$"},   {1, 0, 1, 11.5f, "11.5$"}, {1, 0, 2, 13, "13$"},
        {1, 0, 3, 14.5f, "14.5$"}, {3, 0, 1, 16.1f, "16.1$"},
        {2, 1, 0, 12, "12$"},  // runner 0's income level counts whichever runner runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Every case writes all of these fields, because values left by the previous case would
        // otherwise still be in the store.
        Start([&](Data& d) {
            d.teamData.characters[0].incomeLevel = c.incomeLevel;
            d.teamData.selectedCharacterIndex = c.selected;
            d.offerData.treadmillLevel = c.treadmillLevel;
            d.offerData.treadmillStamina = 1300;
        });
        EXPECT_NEAR(tap->currentIncomeMoney, c.income, 1e-4);
        const float before = money();
        // The extra 0.05 s lets the payment due at one second land without coming near a second
        // one.
        PressFor(1.05f);  // the first walk pays at the earning interval
        EXPECT_NEAR(money() - before, c.income, 1e-4);
        EXPECT_EQ(tap->floatingMoneyText->text, c.shown);
        EXPECT_TRUE(tap->floatingMoneyText->gameObject().activeSelf());
        // Lifts the pointer so that the press does not carry over into the next case's scene.
        ReleaseNow();
    }
}

// Payments fall at about 1, 2 and 3 s of one press, the first second counting although it begins
// as a walk. At the default income of 10 that makes 30, and each payment must bring its own sound
// and event.
TEST_F(TapMechanic, SprintPaysEveryIntervalWithSoundTextAndSave) {
    Start();
    const float before = money();
    // Read before the first payment, this is the text's resting height, from which the rise of
    // each later payment is measured.
    const float textStart = tap->floatingMoneyText->transform().localPosition.y;
    PressFor(3.05f);
    EXPECT_NEAR(money() - before, 30, 1e-4);
    EXPECT_EQ(spy.Sounds("Collect_Money"), 3);
    EXPECT_EQ(spy.Count("moneyUpgraded"), 3);
    EXPECT_EQ(tap->trainingMoneyText->text, TrainingTapMechanic::MoneyText(money()));
    EXPECT_FLOAT_EQ(SavedData().gameplayData.money, money());

    // The text rises one unit over half the interval and is gone after two thirds of it.
    Advance(0.55f);
    // About 0.6 s after the third payment the rise has ended at 0.5 s but the text is not yet
    // hidden at 0.67 s. The next wait passes that point and still ends before the fourth payment.
    EXPECT_NEAR(tap->floatingMoneyText->transform().localPosition.y, textStart + 1.0f, 1e-3);
    Advance(0.2f);
    EXPECT_FALSE(tap->floatingMoneyText->gameObject().activeSelf());
    // The alpha is back at 1 while the text is hidden, so the next payment's text starts opaque.
    EXPECT_FLOAT_EQ(tap->floatingMoneyText->color.a, 1);
}

// Each press lasts 0.3 s, short of the 0.5 s walk, so the sprint must not start however many
// presses follow one another.
TEST_F(TapMechanic, ReleasingBeforeTheWalkTimePaysOnlyIdleAndNeverDrains) {
    Start([](Data& d) { d.valuesData.trainingStamina = 50; });
    game->Tap();  // the first stop ends the paying first walk
    Advance(0.3f);
    // The event count and the money baseline start at the same point, so the last check can match
    // the money gained to the payments counted.
    spy.Reset();
    const float startMoney = money();
    // Sampled at the end of each press and again after each release, so a drain in either half of
    // the cycle would show.
    float lowest = tap->stamina;
    for (int i = 0; i < 30; ++i) {  // 12 s of short presses
        PressFor(0.3f);
        lowest = std::min(lowest, tap->stamina);
        EXPECT_FALSE(tap->sprint);
        ReleaseNow();
        Advance(0.066f);
        lowest = std::min(lowest, tap->stamina);
    }
    EXPECT_EQ(spy.Count("accelerationStart"), 0);
    // A saved 50 is 52.5 points on the bar, so no reading may fall below the level the scene began
    // with.
    EXPECT_GE(lowest, 52.5f);
    // Idle pays every 4 s; the earning step would have paid about once per pressed second.
    EXPECT_GE(spy.Count("moneyUpgraded"), 2);
    EXPECT_LE(spy.Count("moneyUpgraded"), 3);
    EXPECT_NEAR(money() - startMoney, 10.0f * static_cast<float>(spy.Count("moneyUpgraded")), 1e-3);
}

// The press is still walking at 0.4 s. The further 0.2 s belongs to the same press and takes it
// past the 0.5 s mark into the sprint.
TEST_F(TapMechanic, WalkingPressedKeepsTheIdlePaymentAndTheFirstWalkPays) {
    Start();
    PressFor(0.4f);
    EXPECT_TRUE(tap->idleTraining);
    EXPECT_TRUE(tap->firstWalk);
    Advance(0.2f);
    EXPECT_FALSE(tap->idleTraining) << "the sprint ends the idle payment";
}

// An empty bar clears canRun, and refilling is not enough to sprint again: the pointer has to be
// lifted and pressed anew.
TEST_F(TapMechanic, ExhaustedRunnerIgnoresTheHeldPressUntilReleasedAndPressedAgain) {
    Start();
    PressFor(6.0f);  // 0.5 s walk + 5 s to empty a full bar
    EXPECT_FLOAT_EQ(tap->stamina, 0);
    EXPECT_FALSE(tap->canRun);
    EXPECT_FALSE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStop"), 1);
    EXPECT_TRUE(RunnerAnimator()->GetBool("TiredRun"));
    EXPECT_FALSE(RunnerAnimator()->GetBool("Run"));
    EXPECT_FLOAT_EQ(BeltSpeed(), 1.5f);

    const int paymentsBefore = spy.Count("moneyUpgraded");
    PressFor(4.0f);  // still held
    EXPECT_FLOAT_EQ(tap->stamina, 0);
    EXPECT_FALSE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStart"), 1);
    EXPECT_TRUE(tap->idleTraining) << "only the idle payment, from 0.2 s after exhaustion";
    // The bar empties about 5.5 s into the press and the idle timer starts near 5.7 s, so one 4 s
    // payment fits before the hold ends at 10 s. Sprint pay would have given about four.
    EXPECT_LE(spy.Count("moneyUpgraded") - paymentsBefore, 1);

    ReleaseNow();
    Advance(2.0f);
    // Two seconds at 15 per second give 30 points. The tolerance allows for a frame more or less,
    // as each frame adds 0.5.
    EXPECT_NEAR(tap->stamina, 30.5f, 0.6f);
    PressFor(0.6f);
    EXPECT_TRUE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStart"), 2);
}

// The belt gets 2.1 s to settle on its walking and sprinting speeds, but only 0.25 s to be back at
// 1.5 after the release.
TEST_F(TapMechanic, BeltWalksAt15SprintsAt3AndTheRunnerPosesFollow) {
    Start();
    Advance(2.1f);
    EXPECT_FLOAT_EQ(BeltSpeed(), 1.5f);
    PressFor(0.6f);
    ASSERT_TRUE(tap->sprint);
    EXPECT_TRUE(EventManager::getIsRuning.Ask());
    EXPECT_TRUE(RunnerAnimator()->GetBool("Run"));
    EXPECT_FALSE(RunnerAnimator()->GetBool("Walk"));
    Advance(2.1f);
    EXPECT_FLOAT_EQ(BeltSpeed(), 3);

    ReleaseNow();
    EXPECT_FALSE(EventManager::getIsRuning.Ask());
    Advance(0.25f);
    EXPECT_FLOAT_EQ(BeltSpeed(), 1.5f);
    EXPECT_TRUE(RunnerAnimator()->GetBool("Walk"));
    EXPECT_FALSE(RunnerAnimator()->GetBool("Run"));
    EXPECT_EQ(spy.Count("startTraining"), 1) << "the run starts once, with the scene";
}

// On a bar of 105, the values 75, 45 and 15 lie in the green, yellow and red bands. Yellow is
// entered once from above and once from below, so recovery is tested as well as decline.
TEST_F(TapMechanic, ColourBandsFollowStaminaOnTheHalfSecondCheck) {
    Start();
    ExpectColour(tap->staminaSliderFill->color, Color(0, 1, 0, 1));
    struct Case {
        float stamina;
        bool green, yellow, red;
        Color colour;
    };
    const Color yellow = tap->yellowColor, red = tap->redColor;
    for (Case c : {Case{45, false, true, false, yellow}, Case{15, false, false, true, red},
                   Case{45, false, true, false, yellow}, Case{75, true, false, false, Color(0, 1, 0, 1)}}) {
        SCOPED_TRACE(c.stamina);
        tap->stamina = c.stamina;
        tap->staminaUpBool = false;  // hold the value still
        // A check comes within the first 0.5 s, which leaves at least 0.8 s for the fill colour to
        // settle.
        Advance(1.3f);
        EXPECT_EQ(tap->setGreen, c.green);
        EXPECT_EQ(tap->setYellow, c.yellow);
        EXPECT_EQ(tap->setRed, c.red);
        ExpectColour(tap->staminaSliderFill->color, c.colour);
        // The tired pose goes with the red band, not just with an empty bar: it is on at 15 points
        // and off again at 45.
        EXPECT_EQ(RunnerAnimator()->GetBool("TiredRun"), c.red);
    }
}

// Runners 0 and 1 share a voice set with two variants; runner 2 has another set with three.
TEST_F(TapMechanic, RedBandBlinksTheWarningAndPlaysTheRunnersVoice) {
    struct Case {
        int runner;
        const char* voice;
        int variants;
    };
    for (Case c : {Case{0, "Player_Voice_Female_", 2}, Case{1, "Player_Voice_Female_", 2}, Case{2, "Player_Voice_Male_", 3}}) {
        SCOPED_TRACE(c.runner);
        Start([&](Data& d) { d.teamData.selectedCharacterIndex = c.runner; });
        tap->stamina = 15;
        tap->staminaUpBool = false;
        // Half a second holds a single stamina check, so exactly one voice line is expected.
        Advance(0.5f);
        ASSERT_EQ(spy.Sounds("Player_Voice_"), 1);
        EXPECT_EQ(spy.Sounds(c.voice), 1);
        // The assertion above guarantees a match, so the iterator can be dereferenced. The
        // reference points into the spy's vector and must not be used after further frames, since
        // a new sound may move the elements.
        const std::string& voice = *std::find_if(spy.sounds.begin(), spy.sounds.end(),
                                                  [](const std::string& s) { return s.rfind("Player_Voice_", 0) == 0; });
        const int variant = std::stoi(voice.substr(voice.rfind('_') + 1));
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, c.variants);

        // The warning blinks with a one-second period.
        float highest = 0, lowestAfterPeak = 1;
        // 45 frames are 1.5 s, longer than one blink period, so the loop sees a peak and the low
        // point after it.
        for (int i = 0; i < 45; ++i) {
            Frames(1);
            highest = std::max(highest, tap->warningImage->color.a);
            // Lows count only after a peak; otherwise the transparent image at the start would
            // pass for a blink.
            if (highest > 0.99f) lowestAfterPeak = std::min(lowestAfterPeak, tap->warningImage->color.a);
        }
        EXPECT_GT(highest, 0.99f);
        EXPECT_LT(lowestAfterPeak, 0.01f);

        tap->stamina = 45;
        Advance(1.2f);
        EXPECT_NEAR(tap->warningImage->color.a, 0, 1e-3) << "a yellow band closes the warning";
    }
}

TEST_F(TapMechanic, ReleaseHintShowsOnceEverAndHidesOnTheNextRelease) {
    Start();
    // Takes 0.5 s of walking and 4.8 s of sprint, draining 4.8 * 21 = 100.8 points. About 4
    // remain, so the bar is red but the runner is not yet exhausted.
    PressFor(5.3f);  // drains into the red band
    ASSERT_TRUE(tap->setRed);
    EXPECT_EQ(spy.releaseText, std::vector<bool>{true});
    EXPECT_TRUE(data().trainData.releaseTutorialShow);
    // The flag must be in the save file too, not just in memory, for the hint to stay hidden in
    // later sessions.
    EXPECT_TRUE(SavedData().trainData.releaseTutorialShow);
    ReleaseNow();
    EXPECT_EQ(spy.releaseText, (std::vector<bool>{true, false}));

    Advance(7.5f);  // full again
    ASSERT_TRUE(tap->setGreen);
    PressFor(5.3f);
    ASSERT_TRUE(tap->setRed);
    ReleaseNow();
    EXPECT_EQ(std::count(spy.releaseText.begin(), spy.releaseText.end(), true), 1);

    // Without a setup, the flag left in the store is what keeps the hint away. Start has also
    // emptied the spy, so the list covers this session alone.
    Start();  // a later session: the hint was shown for good
    PressFor(5.3f);
    ReleaseNow();
    EXPECT_TRUE(spy.releaseText.empty());
}

// A true isFirstTrain means the tutorial is done: the press raises the closing event while it is
// false and raises nothing once it is true.
TEST_F(TapMechanic, FirstPressClosesTheTrainingTutorialUntilItIsDone) {
    Start([](Data& d) { d.trainData.isFirstTrain = false; });
    game->Tap();
    EXPECT_EQ(spy.Count("firstTutorialClosed"), 1);
    Start([](Data& d) { d.trainData.isFirstTrain = true; });
    game->Tap();
    EXPECT_EQ(spy.Count("firstTutorialClosed"), 0);
}

using TapTap = TreadmillScene;

// Each tap opens a window of one second. Taps 0.8 s apart renew it in time, so the four rounds
// form one unbroken sprint with a single start event.
TEST_F(TapTap, TapsWithinOneSecondKeepTheRunnerGoingAndAPauseStopsIt) {
    Start([](Data& d) { d.offerData.trainingMechanicType = 1; });
    game->Tap();
    spy.Reset();
    for (int i = 0; i < 4; ++i) {
        Advance(0.8f);
        EXPECT_TRUE(tap->mouseDowned);
        game->Tap();
    }
    EXPECT_TRUE(tap->sprint);
    EXPECT_EQ(spy.Count("accelerationStart"), 1);
    EXPECT_EQ(spy.Count("accelerationStop"), 0);
    const float drained = tap->stamina;
    EXPECT_LT(drained, 105);

    // 0.9 s after the last tap is inside the window and the next step, to 1.1 s, is outside it, so
    // the two checks bracket the one-second limit.
    Advance(0.9f);
    EXPECT_TRUE(tap->sprint) << "still inside the window of the last tap";
    Advance(0.2f);
    EXPECT_FALSE(tap->sprint);
    EXPECT_FALSE(tap->mouseDowned);
    EXPECT_GE(spy.Count("accelerationStop"), 1);
    const float closed = tap->stamina;
    Advance(1.0f);
    EXPECT_NEAR(tap->stamina - closed, 15, 0.01) << "refills once the window has closed";
}

TEST_F(TapTap, ExhaustionClosesTheWindowAndTheBarRefillsAtOnce) {
    Start([](Data& d) { d.offerData.trainingMechanicType = 1; });
    game->Tap();
    spy.Reset();
    // The bound of 240 frames, about 8 s, leaves room for the 5 s drain and ends the loop if the
    // stop event never comes.
    for (int frame = 1; frame < 240 && spy.Count("accelerationStop") == 0; ++frame) {
        // A tap every 0.8 s keeps the window open, so the first stop is the exhaustion.
        if (frame % 24 == 0) platform::Input::FeedPointerDown({360, 640});
        // Lifts the pointer one frame after each press, so that it counts as a tap and not a hold.
        if (frame % 24 == 1) platform::Input::FeedPointerUp({360, 640});
        Frames(1);
    }
    ASSERT_EQ(spy.Count("accelerationStop"), 1);
    // A timer of -1 is a closed window. If the last tap's window stayed open, the refill would
    // have to wait for it to run out.
    EXPECT_FLOAT_EQ(tap->tapTimer, -1);
    EXPECT_FLOAT_EQ(tap->stamina, 0);
    EXPECT_TRUE(RunnerAnimator()->GetBool("TiredRun"));
    // The loop can end on the very frame of a press, before its release was fed, so the pointer is
    // lifted here.
    platform::Input::FeedPointerUp({360, 640});
    Advance(1.0f);
    EXPECT_NEAR(tap->stamina, 15, 0.6);
    EXPECT_FALSE(tap->sprint);
}

// With no tap yet there is no open window to hold the refill back, so a full second brings the
// whole 15 points.
TEST_F(TapTap, StaminaRefillsFromTheSceneStartBeforeTheFirstTap) {
    Start([](Data& d) {
        d.offerData.trainingMechanicType = 1;
        d.valuesData.trainingStamina = 50;
    });
    const float start = tap->stamina;
    Advance(1.0f);
    EXPECT_NEAR(tap->stamina - start, 15, 0.01);
}

TEST(TapMechanicText, IncomeShowsOneDecimalOnlyWithAFraction) {
    EXPECT_EQ(TrainingTapMechanic::IncomeText(10), "10$");
    EXPECT_EQ(TrainingTapMechanic::IncomeText(11.5f), "11.5$");
    // The sum comes from float arithmetic, as a treadmill bonus does, and must still print as a
    // whole number.
    EXPECT_EQ(TrainingTapMechanic::IncomeText(10.0f + 10.0f * 0.3f), "13$");
    EXPECT_EQ(TrainingTapMechanic::IncomeText(23), "23$");
    // MoneyText keeps the decimal on whole amounts and adds no currency sign, unlike IncomeText.
    EXPECT_EQ(TrainingTapMechanic::MoneyText(300), "300.0");
    EXPECT_EQ(TrainingTapMechanic::MoneyText(311.5f), "311.5");
}

}  // namespace
}  // namespace training_test
