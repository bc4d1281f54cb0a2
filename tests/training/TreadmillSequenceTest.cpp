// The treadmill's presentation (treadmill animation, speed lines, dust, wind) and the training camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "training/TreadmillScene.h"

namespace training_test {
namespace {

using TreadmillSequence = TreadmillScene;

// Drives the training scene with simulated presses and checks what the player sees in answer:
// animator speed and blend, particle alphas, wind sway, camera shake and the runner on show. A
// press held for half a second becomes a sprint, which starts every ramp; a release starts the
// ramps back. Ramp lengths are whole-number fractions of the training process tp, so a small tp
// can give a length of zero and an immediate jump. Each test calls Start first, then moves time on
// and samples values partway through and after a ramp.
float MachineSpeed(const TrainingBase* base) { return base->animator->GetFloat("TMacachineSpeed"); }
float Blend(const TrainingBase* base) { return base->animator->GetFloat("Blend"); }

TEST_F(TreadmillSequence, SprintSpinsTheTreadmillUpAndFadesTheSpeedLinesAndDustIn) {
    Start([](Data& d) { d.teamData.characters[0].staminaLevel = 10; });  // a 14 s sprint
    ASSERT_NE(base->animator, nullptr);
    EXPECT_EQ(base->animator, base->treadmilAnimators[0]);
    EXPECT_FLOAT_EQ(base->speedLineParticle->startColor.a, 0);

    // The extra frame carries the press past the half-second hold, so the sprint has only just
    // begun and the times below count from here.
    PressFor(0.5f + kFrame);
    ASSERT_EQ(spy.Count("accelerationStart"), 1);
    EXPECT_TRUE(base->speedLineParticle->isPlaying());
    for (platform::ParticleSystem* dust : base->Dusts()) EXPECT_TRUE(dust->isPlaying());
    PressFor(1.0f);
    EXPECT_GT(MachineSpeed(base), 1);
    EXPECT_LT(MachineSpeed(base), 3);
    // 1.0 + 1.05 = 2.05 s of sprint, just past the 2 s ramp, while the 5 s fade of the speed lines
    // is still under way.
    PressFor(1.05f);  // tp / 5 = 2 s
    EXPECT_FLOAT_EQ(MachineSpeed(base), 3);
    EXPECT_FLOAT_EQ(Blend(base), 1);
    EXPECT_LT(base->speedLineParticle->startColor.a, 1);
    PressFor(3.0f);  // tp / 2 = 5 s
    EXPECT_FLOAT_EQ(base->speedLineParticle->startColor.a, 1);
    for (platform::ParticleSystem* dust : base->Dusts()) EXPECT_FLOAT_EQ(dust->startColor.a, 0.085f);
}

TEST_F(TreadmillSequence, ReleaseStopsTheEffectsAtOnceAndFadesTheDustOverTwoSeconds) {
    Start();
    // Half a second of hold and about 3.5 s of sprint, so the dust has visible alpha to fade from
    // when the release comes.
    PressFor(4.0f);
    ReleaseNow();
    Frames(1);
    EXPECT_FALSE(base->speedLineParticle->isPlaying()) << "tp / 12 = 0: at once";
    EXPECT_FLOAT_EQ(base->speedLineParticle->startColor.a, 0);
    for (platform::ParticleSystem* dust : base->Dusts()) EXPECT_FALSE(dust->isPlaying());
    // The fade starts from whatever alpha the dust had reached, so the halfway check is relative
    // to this sample and not to the full 0.085.
    const float dustAtStop = base->dustRearLeft->startColor.a;
    EXPECT_GT(dustAtStop, 0);
    Advance(1.0f);
    EXPECT_NEAR(base->dustRearLeft->startColor.a, dustAtStop * 0.5f, 0.01) << "linear over tp / 4 = 2 s";
    Advance(1.1f);
    EXPECT_FLOAT_EQ(base->dustRearLeft->startColor.a, 0);
    EXPECT_FLOAT_EQ(MachineSpeed(base), 1);
    EXPECT_FLOAT_EQ(Blend(base), 0);
}

// With tp = 3 the whole-number division 3 / 5 gives 0, so speed and blend must take their end
// values at once, both when the sprint starts and on release.
TEST_F(TreadmillSequence, ShortTrainingProcessJumpsTheTreadmillAnimation) {
    Start([](Data& d) { d.trainData.trainingProcess = 3; });
    PressFor(0.5f + kFrame);
    ASSERT_EQ(spy.Count("accelerationStart"), 1);
    EXPECT_FLOAT_EQ(MachineSpeed(base), 3) << "tp / 5 = 0";
    EXPECT_FLOAT_EQ(Blend(base), 1);
    ReleaseNow();
    EXPECT_FLOAT_EQ(MachineSpeed(base), 1);
    EXPECT_FLOAT_EQ(Blend(base), 0);
}

TEST_F(TreadmillSequence, ASprintDuringTheFadeOutCancelsItAndFadesInFromZero) {
    Start();
    PressFor(4.0f);
    ReleaseNow();
    // Stops a quarter of the way into the 2 s fade-out, so the next sprint begins while the dust
    // is still fading.
    Advance(0.5f);
    ASSERT_GT(base->dustFrontRight->startColor.a, 0);
    PressFor(0.5f + kFrame);
    ASSERT_EQ(spy.Count("accelerationStart"), 2);
    EXPECT_TRUE(base->dustFrontRight->isPlaying());
    EXPECT_TRUE(base->speedLineParticle->isPlaying());
    const float dustAtSprint = base->dustFrontRight->startColor.a;
    PressFor(1.0f);
    EXPECT_GT(base->dustFrontRight->startColor.a, dustAtSprint) << "fading in, not out";
    EXPECT_GT(base->speedLineParticle->startColor.a, 0);
    // One second into a 4 s fade (tp / 2 with tp = 8) is about 0.25. Carrying on from the first
    // sprint's level, about 0.87, would break the 0.6 limit.
    EXPECT_LT(base->speedLineParticle->startColor.a, 0.6f) << "from zero again";
}

TEST_F(TreadmillSequence, WindSwingsFasterWhileSprinting) {
    Start();
    auto swing = [&](float seconds) {
        // Both start outside the wind's range, so the first sample replaces them.
        float lowest = 10, highest = -10;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            lowest = std::min(lowest, base->backWind->transform.localPosition.z);
            highest = std::max(highest, base->backWind->transform.localPosition.z);
        }
        return std::pair{lowest, highest};
    };
    // One way takes 0.35 s when walking, so there and back is 0.7 s and one second is sure to
    // reach both ends.
    auto [low, high] = swing(1.0f);
    EXPECT_NEAR(low, 1.253f, 0.01);
    EXPECT_NEAR(high, 1.35f, 0.01);
    EXPECT_GE(base->frontWind->transform.localPosition.z, 1.76f - 1e-4);
    EXPECT_LE(base->frontWind->transform.localPosition.z, 1.79f + 1e-4);

    // Crossings of the middle per second: 1 / 0.35 s walking, 1 / 0.2 s sprinting.
    auto crossings = [&](float seconds) {
        // Counts changes of side between frames. The wind passes the middle once per one-way
        // swing, so the count measures its pace without depending on where in the swing counting
        // begins.
        int n = 0;
        bool above = base->backWind->transform.localPosition.z > 1.3f;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            const bool now = base->backWind->transform.localPosition.z > 1.3f;
            n += now != above;
            above = now;
        }
        return n;
    };
    const int walking = crossings(3.0f);
    PressFor(0.6f);
    // The count runs on plain frames, so the pointer is put down first to keep the sprint going
    // meanwhile.
    platform::Input::FeedPointerDown({360, 640});
    const int sprinting = crossings(3.0f);
    // 3 / 0.35 is about 8.6 and 3 / 0.2 is 15. A margin of 1.5 allows for a crossing more or less
    // at the ends, yet the two accepted ranges do not overlap.
    EXPECT_NEAR(walking, 3.0 / 0.35, 1.5);
    EXPECT_NEAR(sprinting, 3.0 / 0.2, 1.5);
}

TEST_F(TreadmillSequence, CameraTakesTheTreadmillViewAndShakesWhileSprinting) {
    Start();
    EXPECT_TRUE(camera->vCamMain->gameObject().activeSelf());
    EXPECT_FALSE(camera->vCamMenu->gameObject().activeSelf());
    EXPECT_TRUE(camera->vCamMain->hasNoise);
    EXPECT_FLOAT_EQ(camera->vCamMain->noise.amplitudeGain, 0);

    PressFor(0.5f + kFrame);
    PressFor(0.15f);
    EXPECT_GT(camera->camNoise, 0.3f);
    EXPECT_LT(camera->camNoise, 1);
    PressFor(0.15f);  // 0.25 s in
    EXPECT_FLOAT_EQ(camera->camNoise, 1);
    EXPECT_FLOAT_EQ(camera->vCamMain->noise.amplitudeGain, 1);
    EXPECT_FLOAT_EQ(camera->vCamMain->noise.frequencyGain, 1);

    ReleaseNow();
    Advance(0.25f);
    EXPECT_GT(camera->camNoise, 0);
    // 0.55 s after the release in all: the shake outlasts the first 0.25 s and must be gone by
    // now.
    Advance(0.3f);
    EXPECT_FLOAT_EQ(camera->camNoise, 0);
    EXPECT_FLOAT_EQ(camera->vCamMain->noise.frequencyGain, 0);

    EventManager::endTraining.Raise("TMachineSpeed");
    EXPECT_FALSE(camera->vCamMain->gameObject().activeSelf());
    EXPECT_TRUE(camera->vCamMenu->gameObject().activeSelf());
}

TEST_F(TreadmillSequence, PeakMarksTheRunnerInUseTrainedAndPlaysTheEffect) {
    Start([](Data& d) { d.teamData.selectedCharacterIndex = 1; });
    // A copy, because the peak changes the character in place; a reference would show the new
    // counts on both sides of the comparison.
    const CharacterData before = data().teamData.characters[1];
    EventManager::accelerationPeak.Raise();
    EXPECT_EQ(base->trainingUpFX->playCount(), 1);
    const CharacterData& after = data().teamData.characters[1];
    EXPECT_TRUE(after.isTrained);
    EXPECT_EQ(after.repeatTrains, before.repeatTrains + 1);
    EXPECT_EQ(after.trainSession, before.trainSession + 1);
    EXPECT_FALSE(data().teamData.characters[0].isTrained);
}

TEST_F(TreadmillSequence, OnlyTheRunnerInUseStandsOnTheTreadmill) {
    for (int selected = 0; selected < 3; ++selected) {
        // Starts the scene again for each selection, since the test looks at which runner a fresh
        // start puts on show.
        Start([&](Data& d) { d.teamData.selectedCharacterIndex = selected; });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(base->characters[i]->activeSelf(), i == selected);
        EXPECT_EQ(RunnerAnimator(), base->characters[selected]->GetComponent<platform::Animator>());
    }
}

}  // namespace
}  // namespace training_test
