// The race camera: weights, framing distance and shake from the pack around the player's runner, the
// lens cues, the photo finish's slow motion and its end, the end shot (through a real race, read from the
// camera brain's pose), and the intro fly-through.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/SceneRegistry.h"
#include "core/EventManager.h"
#include "platform/Audio.h"
#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "race/InitialCameraController.h"
#include "race/RaceCameraController.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "support/Harness.h"

namespace {

using namespace platform;

// A stage of its own: the player's runner at z 100, four others placed per case, and the race camera.
class RaceCameraStage : public ::testing::Test {
protected:
    void SetUp() override {
        driver::BootOptions options;
        options.firstScene = "CameraStage";
        game = std::make_unique<testing_support::GameHarness>(options);
        // The scene is registered before Boot because the boot options name it as the first scene
        // to enter.
        SceneManager::RegisterScene("CameraStage", [](SceneContext& c) { content::BuildSceneBase(c, content::SceneFlags{}); });
        game->Boot(false);
        game->Frames(2);
        player = GameObject::Create("player");
        player->transform.localPosition = {2.5f, 0, 100};
        auto* group = GameObject::Create("group")->AddComponent<TargetGroup>();
        // The player's runner and the four others all enter the group at weight 1, so the weights
        // the tests read later are the controller's work.
        group->members.push_back({player->Handle(), 1, 1});
        for (int i = 0; i < 4; ++i) {
            others.push_back(GameObject::Create("other" + std::to_string(i)));
            group->members.push_back({others.back()->Handle(), 1, 1});
        }
        camera = GameObject::Create("raceCamera")->AddComponent<VirtualCamera>();
        camera->targetGroup = group->Handle<TargetGroup>();
        camera->hasNoise = true;
        intro = GameObject::Create("intro")->AddComponent<VirtualCamera>();
        // The higher priority makes the intro camera the live one until the race starts.
        intro->priority = 20;
        controller = GameObject::Create("controller")->AddComponent<RaceCameraController>();
        controller->TargetGroup = group;
        controller->raceCamera = camera;
        controller->InitCamera = intro;
        // A runner's weight is 1 - |dz| / 8, not below 0. The weights are summed and the sum sets
        // the framing distance: sum * 1.5 + 6.
        controller->DistanceValue = 8;
        controller->CamDistanceMultiplier = 1.5f;
        controller->TweenDelay = 0.5f;
        // In order: sparse pack, medium pack, dense pack, speed skill.
        controller->NoiseValues = {0.2f, 0.5f, 0.8f, 1.4f};
        // The controller gets a frame to start before it is told which transform to follow.
        game->Frames(1);
        EventManager::setCameraTargetTransform.Raise(&player->transform);
    }
    void TearDown() override {
        // Time scale and volume are global and some tests change them, so they are restored here;
        // otherwise the next test would run slowed or muted.
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);
        game.reset();
    }
    // The list must hold an offset for each of the four runners. They stand at different x, up to
    // 2 from the player's runner, which must not affect the weights: only z counts.
    void PlaceOthers(std::vector<float> dz) {
        for (std::size_t i = 0; i < others.size(); ++i) others[i]->transform.localPosition = {0.5f + i, 0, 100 + dz[i]};
    }
    float WeightOf(GameObject* o) const {
        for (const auto& m : controller->TargetGroup->members)
            if (m.target.Get() == o) return m.weight;
        // A weight is never negative, so -1 marks an object that is not in the group and cannot be
        // taken for a runner of weight 0.
        return -1;
    }
    std::unique_ptr<testing_support::GameHarness> game;
    GameObject* player = nullptr;
    std::vector<GameObject*> others;
    VirtualCamera* camera = nullptr;
    VirtualCamera* intro = nullptr;
    RaceCameraController* controller = nullptr;
};

TEST_F(RaceCameraStage, TheStartHandsTheShotToTheRaceCamera) {
    game->Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), intro);
    EXPECT_FALSE(controller->isRaceStarted);
    EventManager::StartRace.Raise();
    // The priority drops while the event is being raised, but the brain switches cameras in its
    // next frame, hence the frame before the last check.
    EXPECT_EQ(intro->priority, RaceCameraController::kHandOverPriority);
    EXPECT_TRUE(controller->isRaceStarted);
    game->Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), camera);
}

TEST_F(RaceCameraStage, WeightsFallWithDistanceAlongTheTrackAndSetFramingAndShake) {
    EventManager::StartRace.Raise();
    struct Case {
        std::vector<float> dz;     // the four others' z relative to the player's runner
        std::vector<float> weight;  // their weights
        int noise;                  // index into NoiseValues
    };
    // Each case asks for another noise level than the one before it, so that the easing can be
    // seen each time. In the first, 30 away would give 1 - 3.75 and is held at 0. In the third,
    // 0.4 / 8 = 0.05 gives 0.95 and 0.8 / 8 = 0.1 gives 0.9, a sum of 4.7 with the player's 1.
    const std::vector<Case> cases = {
        {{8, -8, 12, -30}, {0, 0, 0, 0}, 0},             // exactly DistanceValue away: 0
        {{4, -4, 9, 20}, {0.5f, 0.5f, 0, 0}, 1},         // half of it: 0.5 (sum 2: medium pack)
        {{0.4f, -0.4f, 0.8f, -0.8f}, {0.95f, 0.95f, 0.9f, 0.9f}, 2},  // bunched: sum near 5, dense pack
        {{2, 20, 30, 40}, {0.75f, 0, 0, 0}, 0},          // sum 1.75: still sparse
    };
    for (const Case& c : cases) {
        PlaceOthers(c.dz);
        game->Frames(1);
        float sum = 1;  // the player's own runner always weighs 1
        EXPECT_FLOAT_EQ(WeightOf(player), 1);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(WeightOf(others[i]), c.weight[i], 1e-5f) << "dz " << c.dz[i];
            sum += c.weight[i];
        }
        EXPECT_NEAR(controller->sumWeight, sum, 1e-5f);
        // For the second case this is 2 * 1.5 + 6 = 9: a fuller pack pushes the camera further
        // back. Unlike the shake, the distance is there after one frame.
        EXPECT_NEAR(camera->composer.minimumDistance, sum * 1.5f + 6, 1e-4f);
        // 0.2 s is well short of the 0.5 s ease, so the value must still be on its way; the 0.4 s
        // below take it past the end.
        game->Advance(0.2f);
        const float target = controller->NoiseValues[static_cast<std::size_t>(c.noise)];
        EXPECT_GT(std::fabs(controller->value - target), 0.01f) << "eases, does not jump";
        game->Advance(0.4f);  // TweenDelay (0.5 s) after the level changed
        EXPECT_NEAR(controller->value, target, 1e-4f) << "sum " << sum;
        EXPECT_FLOAT_EQ(camera->noise.amplitudeGain, controller->value);
        EXPECT_FLOAT_EQ(camera->noise.frequencyGain, controller->value);
    }
    // The speed skill shakes hardest whatever the pack.
    EventManager::SkillACtiveness.Raise(true);
    game->Advance(0.6f);
    EXPECT_NEAR(controller->value, 1.4f, 1e-4f);
    // With the skill over, the shake goes back to the level of the pack, which still stands as in
    // the last case: sum 1.75, sparse, 0.2.
    EventManager::SkillACtiveness.Raise(false);
    game->Advance(0.6f);
    EXPECT_NEAR(controller->value, 0.2f, 1e-4f);
}

TEST_F(RaceCameraStage, LeaderAndLastPlaceCuesWidenTheLensAndShiftTheAimAndAlwaysReturn) {
    // The cues are measured from these values, and both must be back exactly when a cue is
    // switched off.
    camera->fieldOfView = 60;
    camera->composer.trackedObjectOffset.z = 1;
    struct Case {
        void (*cue)(bool);
        bool on;
        float fov, offsetZ;
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    auto first = [](bool v) { EventManager::firstCamera.Raise(v); };
    auto last = [](bool v) { EventManager::lastCamera.Raise(v); };
    // The order matters: each case starts from the lens the previous one left, so an "off" undoes
    // the "on" before it. Both cues widen the lens by 10, but the leader's moves the aim back
    // along z and the last place's moves it forward.
    for (Case c : {Case{first, true, 70, -0.25f}, Case{first, false, 60, 1}, Case{last, true, 70, 1.25f},
                   Case{last, false, 60, 1}}) {
        c.cue(c.on);
        game->Advance(0.5f);
        EXPECT_GT(std::fabs(camera->fieldOfView - c.fov) + std::fabs(camera->composer.trackedObjectOffset.z - c.offsetZ), 0)
            << "still on the way after half a second";
        game->Advance(0.55f);
        EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-4f);
        EXPECT_NEAR(camera->composer.trackedObjectOffset.z, c.offsetZ, 1e-4f);
    }
}

TEST_F(RaceCameraStage, PhotoFinishSlowsAndMutesUnlessTheSceneSaysNot) {
    EventManager::nearMiss.Raise();
    EXPECT_FLOAT_EQ(Time::timeScale(), RaceCameraController::kSlowMotion);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EventManager::EndTrigger.Raise();  // without the setting, the runner's own finish restores them
    EXPECT_FLOAT_EQ(Time::timeScale(), RaceCameraController::kSlowMotion);

    Time::SetTimeScale(1);
    // A volume of 0.5 is neither the muted nor the full value, so any write to it would show.
    AudioListener::SetVolume(0.5f);
    // With this setting the roles are swapped: nearMiss leaves time and sound alone, and
    // EndTrigger puts both back to 1.
    controller->isNearMiss = true;
    EventManager::nearMiss.Raise();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // A slowed clock is set by hand so that the restoring can be seen.
    Time::SetTimeScale(0.3f);
    EventManager::EndTrigger.Raise();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

// --- Through a real race ------------------------------------------------------------------------------

class RaceCameraInARace : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<testing_support::GameHarness>();
        game->Boot();
        game->data().gameplayData.isFirstPlay = false;
        game->LoadScene("Race_HC");
        game->Advance(7.5f);  // joining panel, countdown: racing
        manager = FindObjectOfType<RaceManager>();
        controller = FindObjectOfType<RaceCameraController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->isRaceStarted);
        player = manager->myPlayer;
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);
        game.reset();
    }
    std::unique_ptr<testing_support::GameHarness> game;
    RaceManager* manager = nullptr;
    RaceCameraController* controller = nullptr;
    RaceCharacterMovement* player = nullptr;
};

TEST_F(RaceCameraInARace, TheCameraFollowsThePlayersRunnerFromBehindAndAbove) {
    EXPECT_EQ(controller->TargetTransform, &player->transform());
    for (int step = 0; step < 3; ++step) {
        // The pose is read at three moments four seconds apart, so the bounds have to hold while
        // the runner moves: the camera stays between 4 and 20 behind and more than 2 up.
        game->Advance(4);
        const CameraPose& pose = CameraBrain::Instance().pose();
        const float z = player->transform().position().z;
        EXPECT_EQ(CameraBrain::Instance().live(), controller->raceCamera);
        EXPECT_LT(pose.position.z, z - 4) << "behind the runner at " << z;
        EXPECT_GT(pose.position.z, z - 20);
        EXPECT_GT(pose.position.y, 2);
        EXPECT_GT(pose.forward.z, 0.8f) << "looking down the track";
    }
}

TEST_F(RaceCameraInARace, APhotoFinishEndsWhenThePlayersRunnerCrossesTheLine) {
    EventManager::nearMiss.Raise();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    game->Advance(2);  // a tenth of a second of game time
    player->transform().localPosition.z = 302.9f;  // its box reaches into the end trigger
    game->Frames(2);
    // The sound is back at once, while the time scale is still near its slow value and eases up.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_LT(Time::timeScale(), 0.2f) << "eased back over a second of real time";
    // The harness advances in real time. An ease in game time would crawl at a scale of 0.05 and
    // not be finished after 1.1 s.
    game->Advance(1.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(RaceCameraInARace, TheEndShotSettlesOnThePlayersRunnerWithoutShake) {
    player->transform().localPosition.z = 302.9f;
    game->Frames(1);
    ASSERT_TRUE(player->isEndRace);
    // The runner raises EndRace after a random 0.5 to 1.75 s; the results scene follows 1.4 s later.
    for (int i = 0; i < 90 && controller->isRaceStarted; ++i) game->Frames(1);
    ASSERT_FALSE(controller->isRaceStarted);
    // The distance is set as soon as the race ends, while the weights and the shake take
    // TweenDelay to settle and are checked after it.
    EXPECT_FLOAT_EQ(controller->raceCamera->composer.minimumDistance, RaceCameraController::kBaseDistance);
    // The effect is found by its position as first child, so its name is checked too: another
    // child placed before it would break the lookup.
    GameObject* finishEffect = &player->transform().GetChild(0)->gameObject();
    EXPECT_EQ(finishEffect->name, "FinishEffect");
    EXPECT_TRUE(finishEffect->activeSelf());
    game->Advance(controller->TweenDelay + 0.1f);
    for (const auto& m : controller->TargetGroup->members)
        EXPECT_FLOAT_EQ(m.weight, m.target.Get() == &player->gameObject() ? 1 : 0) << m.target->name;
    // The shake ends at 0, below even the sparse level of NoiseValues.
    EXPECT_FLOAT_EQ(controller->value, 0);
    EXPECT_FLOAT_EQ(controller->raceCamera->noise.amplitudeGain, 0);
    // Framed on the runner alone: the camera stands the minimum distance from the aim point.
    const CameraPose& pose = CameraBrain::Instance().pose();
    // The offset is added along the world axes, without turning it with the runner.
    const Vector3 aim = player->transform().position() + controller->raceCamera->composer.trackedObjectOffset;
    EXPECT_NEAR(Distance(pose.position, aim), RaceCameraController::kBaseDistance, 0.3f);
}

// --- The intro fly-through ----------------------------------------------------------------------------

TEST(IntroFlyThrough, TurnsTheShortWayRound) {
    struct Case {
        Vector3 from, to, want;
    };
    // The result is the target angle shifted by whole turns to lie within half a turn of the
    // start, so a plain interpolation takes the short way. From 350 to 10 that is 370, a turn of
    // +20 rather than -340; from 0 to 270 it is -90. The result may leave the range 0 to 360, and
    // axes are treated one by one: 400 becomes 40 and 725 becomes 5.
    for (Case c : {Case{{0, 350, 0}, {0, 10, 0}, {0, 370, 0}}, Case{{0, 10, 0}, {0, -10, 0}, {0, -10, 0}},
                   Case{{20, 0, 0}, {0, 270, 0}, {0, -90, 0}}, Case{{0, 0, 0}, {-30, 400, 725}, {-30, 40, 5}}}) {
        const Vector3 got = InitialCameraController::ShortWayTo(c.from, c.to);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f);
        EXPECT_NEAR(got.y, c.want.y, 1e-3f);
        EXPECT_NEAR(got.z, c.want.z, 1e-3f);
    }
}

// The event takes an object and a method, so counting the raises needs a small object. It lives on
// the test's stack and must be removed from the event before the test returns.
struct StartCounter {
    int starts = 0;
    void OnStart() { ++starts; }
};

TEST_F(RaceCameraStage, TheIntroFliesItsTwoLegsHandsOverAndStartsTheRaceOnce) {
    StartCounter counter;
    EventManager::StartRace.Add(&counter, &StartCounter::OnStart);
    GameObject* introCam = GameObject::Create("introCam");
    GameObject* raceCam = GameObject::Create("raceCam");
    // The race camera's object starts inactive, so that the hand-over can be seen to switch it on.
    raceCam->SetActive(false);
    std::vector<Transform*> points;
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 5, 0}, Vector3{10, 5, 20}}) {
        points.push_back(&GameObject::Create("wayPoint")->transform);
        points.back()->localPosition = p;
    }
    // The last point alone is turned, so the rotation belongs to the second leg.
    points[2]->localEulerAngles = {0, 90, 0};
    auto* fly = GameObject::Create("intro")->AddComponent<InitialCameraController>();
    fly->InitCamTransform = &introCam->transform;
    fly->RaceCamTransform = &raceCam->transform;
    fly->TweenDelays = {1, 2};
    // The pauses come before leg 1, before leg 2, before the hand-over and, as the last entry,
    // before the start of the race. If the 99 counted, the race would not start within this test.
    fly->TargetDelays = {0.5f, 0.5f, 0.5f, 99, 1};  // the fourth pause is not used
    fly->FirstCamTargets = points;
    game->Frames(1);
    game->Advance(0.45f);
    EXPECT_EQ(introCam->transform.position(), Vector3{}) << "waits the first pause";
    // About 1.55 s have passed: 0.5 of pause and 1 of flight end at 1.5, and the second pause has
    // just begun.
    game->Advance(1.1f);  // leg 1 (1 s) done
    EXPECT_NEAR(Distance(introCam->transform.position(), {10, 5, 0}), 0, 1e-3f);
    // Leg 2 runs from about 2.0 to 4.0 s and the time is now about 3.9 s. The turn ends before the
    // move, so the camera flies the last stretch already facing its final direction.
    game->Advance(0.5f + 1.85f);  // the second pause and 0.9 of leg 2 (2 s): the turn is done, the move is not
    EXPECT_NEAR(introCam->transform.localEulerAngles.y, 90, 1e-3f);
    EXPECT_GT(Distance(introCam->transform.position(), {10, 5, 20}), 1e-3f);
    game->Advance(0.2f);
    EXPECT_NEAR(Distance(introCam->transform.position(), {10, 5, 20}), 0, 1e-3f);
    EXPECT_NEAR(introCam->transform.localEulerAngles.y, 90, 1e-3f);
    EXPECT_TRUE(introCam->activeSelf());
    // This passes 4.5 s, the end of the third pause: the cameras change over, but the race waits
    // for the last pause of 1 s.
    game->Advance(0.5f);
    EXPECT_FALSE(introCam->activeSelf());
    EXPECT_TRUE(raceCam->activeSelf());
    EXPECT_EQ(counter.starts, 0);
    game->Advance(1.05f);
    EXPECT_EQ(counter.starts, 1);
    // Further time must not raise the start again.
    game->Advance(3);
    EXPECT_EQ(counter.starts, 1);
    // The event outlives this test, so a handler left in it would point at a counter that no
    // longer exists. The key is built from the same object and method as the registration.
    EventManager::StartRace.Remove(platform::HandlerKey::Of(&counter, &StartCounter::OnStart));
}

TEST_F(RaceCameraStage, AnIntroWithTooFewWayPointsWarnsAndNeverStartsTheRace) {
    StartCounter counter;
    EventManager::StartRace.Add(&counter, &StartCounter::OnStart);
    auto* fly = GameObject::Create("intro")->AddComponent<InitialCameraController>();
    fly->InitCamTransform = &GameObject::Create("introCam")->transform;
    fly->TweenDelays = {1, 1};
    fly->TargetDelays = {0, 0, 0, 0, 0};
    // Two points make one leg, while the fly-through needs three points for its two.
    fly->FirstCamTargets = {&GameObject::Create("a")->transform, &GameObject::Create("b")->transform};
    // The log is emptied so that warnings from the set-up are not counted.
    game->events().Clear();
    game->Frames(1);
    EXPECT_EQ(game->events().CountContaining("warning", "InitialCameraController"), 1);
    // Two legs of 1 s without pauses would be over after 2 s, so a start would have been seen by
    // now.
    game->Advance(3);
    EXPECT_EQ(counter.starts, 0);
    EventManager::StartRace.Remove(platform::HandlerKey::Of(&counter, &StartCounter::OnStart));
}

}  // namespace
