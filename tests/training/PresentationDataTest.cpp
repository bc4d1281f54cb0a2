// What the renderer is handed on the training screen, headless: the runner's and the treadmill's clips
// follow the sprint, and the training camera's pose blends to the treadmill camera and shakes while the
// runner sprints.
#include <gtest/gtest.h>

#include "platform/CameraBrain.h"
#include "training/TreadmillScene.h"

namespace training_test {
namespace {

using Presentation = TreadmillScene;

platform::ClipChoice TreadmillClip(const TrainingBase* base) { return base->animator->CurrentClip(); }

TEST_F(Presentation, RunnerAndTreadmillClipsFollowTheSprintAndTheExhaustion) {
    Start();
    EXPECT_EQ(RunnerAnimator()->CurrentClip().clip, "walk");
    EXPECT_EQ(TreadmillClip(base).clip, "hum");
    EXPECT_FLOAT_EQ(TreadmillClip(base).weight, 0) << "walking: the machine is calm";

    PressFor(3.0f);  // 0.5 s of walking, then 2.5 s of sprint: the treadmill animation is done after 2 s
    EXPECT_EQ(RunnerAnimator()->CurrentClip().clip, "run");
    EXPECT_FLOAT_EQ(TreadmillClip(base).weight, 1);
    EXPECT_FLOAT_EQ(TreadmillClip(base).pace, 3);

    PressFor(3.0f);  // the bar runs dry
    EXPECT_EQ(RunnerAnimator()->CurrentClip().clip, "tired");
    ReleaseNow();
    Advance(2.5f);
    EXPECT_FLOAT_EQ(TreadmillClip(base).weight, 0);
    EXPECT_FLOAT_EQ(TreadmillClip(base).pace, 1);
}

TEST_F(Presentation, TheCameraPoseBlendsToTheTreadmillCameraAndShakesWhileSprinting) {
    // Loaded as the game loads it, at the end of a frame: the menu shot is live before the run starts.
    data().gameplayData.isFirstPlay = false;
    platform::SceneManager::LoadScene(kTreadmillScene);
    Frames(1);
    camera = platform::FindObjectOfType<TrainingCameraController>();
    ASSERT_NE(camera, nullptr);
    const auto& brain = platform::CameraBrain::Instance();
    ASSERT_EQ(brain.live(), camera->vCamMenu);
    const platform::CameraPose menu = brain.pose();

    Frames(1);  // the run starts with the scene: the treadmill camera takes over, blending
    ASSERT_EQ(brain.live(), camera->vCamMain);
    const platform::CameraPose target = platform::CameraBrain::ComposedPose(*camera->vCamMain);
    float last = platform::Distance(menu.position, target.position);
    ASSERT_TRUE(brain.blending());
    while (brain.blending()) {
        const float left = platform::Distance(brain.pose().position, target.position);
        EXPECT_LT(left, last);
        last = left;
        Frames(1);
    }
    EXPECT_NEAR(brain.blendProgress(), 1, 1e-6f);

    PressFor(1.5f);  // sprinting
    EXPECT_FALSE(brain.blending());
    const platform::CameraPose composed = platform::CameraBrain::ComposedPose(*camera->vCamMain);
    EXPECT_FLOAT_EQ(brain.pose().fieldOfView, camera->vCamMain->fieldOfView);
    EXPECT_GT(camera->camNoise, 0.99f) << "sprinting";
    const float shake = platform::Distance(brain.pose().position, composed.position);
    EXPECT_GT(shake, 1e-4f);
    EXPECT_LT(shake, 0.05f);

    ReleaseNow();
    Advance(1.0f);  // the shake fades out over 0.5 s
    EXPECT_FLOAT_EQ(camera->camNoise, 0);
    EXPECT_EQ(brain.pose().position, platform::CameraBrain::ComposedPose(*camera->vCamMain).position);
}

}  // namespace
}  // namespace training_test
