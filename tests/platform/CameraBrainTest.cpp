// The camera brain, stepped by the engine with no window: choice by priority, blends, follow and aim,
// the group composer, noise, live lens values and the pose's Euler angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/CameraBrain.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace platform;

namespace {
// Steps the engine a tenth of a second at a time and reads the pose the camera brain has worked
// out. Cameras, targets and groups are components on ordinary game objects; a test changes their
// fields, runs at least one frame so the brain takes the change in, and then compares the pose.
// The brain and the engine are single shared instances, so the fixture resets the engine around a
// test, and some tests also reset it between runs.
constexpr float kStep = 0.1f;

class Cameras : public ::testing::Test {
protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
    }
    static const CameraPose& Pose() { return CameraBrain::Instance().pose(); }
    // The default blend time of 1 s is ten frames of kStep, which the frame counts below rely on.
    // The time that counts in a blend is that of the camera coming in.
    static VirtualCamera* Camera(const std::string& name, Vector3 at, int priority, float blendTime = 1) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        auto* cam = o->AddComponent<VirtualCamera>();
        cam->priority = priority;
        cam->blendTime = blendTime;
        return cam;
    }
    static GameObject* Point(const std::string& name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        return o;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST_F(Cameras, HighestPriorityIsLiveAndATieGoesToTheOneActivatedLast) {
    VirtualCamera* low = Camera("low", {0, 1, 0}, 5);
    VirtualCamera* high = Camera("high", {0, 2, 0}, 20);
    Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), high);
    EXPECT_FLOAT_EQ(Pose().position.y, 2) << "the first camera of a scene cuts in";

    high->priority = 5;  // a tie between two seen first in the same frame: the one created first
    Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), low);
    high->gameObject().SetActive(false);
    // A frame passes while the camera is off, so the brain gets to see it gone and takes its
    // return as a fresh activation.
    Frames(1);
    high->gameObject().SetActive(true);  // activated again: now the most recent
    Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), high);

    low->gameObject().SetActive(false);
    high->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(CameraBrain::Instance().live(), nullptr);
}

TEST_F(Cameras, AChangeBlendsSmoothlyOverTheIncomingBlendTimeAndTimeScaleSlowsIt) {
    VirtualCamera* menu = Camera("menu", {0, 0, 0}, 10);
    VirtualCamera* main = Camera("main", {10, 0, 0}, 10, 1.0f);
    // Both cameras have priority 10, so this one stays off until the other is live; its activation
    // later is what starts the blend.
    main->gameObject().SetActive(false);
    Frames(1);
    ASSERT_EQ(CameraBrain::Instance().live(), menu);

    main->gameObject().SetActive(true);
    menu->gameObject().SetActive(false);
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        xs.push_back(Pose().position.x);
        // Ten float steps of 0.1 may add up to slightly less or more than 1, so whether the blend
        // is still running is not checked close to its end. The extra frame after the loop settles
        // it.
        if (i < 8) {
            EXPECT_TRUE(CameraBrain::Instance().blending());
        }
    }
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << "frame " << i;
    EXPECT_LT(xs.front(), 0.5f) << "eases in";
    // Index 4 is the fifth frame, 0.5 s into a 1 s blend. The easing is symmetric, so half the
    // time gives half the way from 0 to 10.
    EXPECT_NEAR(xs[4], 5.0f, 1e-3f) << "halfway at half the blend time";
    EXPECT_NEAR(xs.back(), 10.0f, 1e-3f);
    Frames(1);
    EXPECT_FALSE(CameraBrain::Instance().blending());
    EXPECT_FLOAT_EQ(Pose().position.x, 10.0f);

    // Back again under a time scale of 0.5: the blend takes twice the frames.
    menu->gameObject().SetActive(true);
    main->gameObject().SetActive(false);
    Time::SetTimeScale(0.5f);
    // Ten frames of 0.1 s at half speed are 0.5 s of blend time, half of the incoming camera's 1
    // s, so x is halfway back from 10.
    Frames(10);
    EXPECT_NEAR(Pose().position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(CameraBrain::Instance().blendProgress(), 0.5f, 1e-4f);
}

TEST_F(Cameras, ABlendFromACameraThatStaysActiveFollowsItsLivePose) {
    VirtualCamera* intro = Camera("intro", {0, 0, 0}, 20);
    VirtualCamera* race = Camera("race", {10, 0, 0}, 10, 1.0f);
    Frames(1);
    intro->priority = 8;  // hands over, and keeps moving during the blend
    // Priority 8 is now below the other camera's 10, so five frames bring the blend halfway, with
    // x near 5. This is the reference for the moving run below.
    Frames(5);
    const float withStill = Pose().position.x;
    Engine::Instance().Reset();

    // The reset ended the first scene, so both cameras are built again and the old pointers are
    // replaced before they are used.
    intro = Camera("intro", {0, 0, 0}, 20);
    race = Camera("race", {10, 0, 0}, 10, 1.0f);
    Frames(1);
    intro->priority = 8;
    for (int i = 0; i < 5; ++i) {
        // After five frames the outgoing camera stands at -20, and halfway from there to 10 is -5.
        // A blend from a pose frozen at the start would give about 5 again and fail the check.
        intro->transform().localPosition.x -= 4;
        Frames(1);
    }
    EXPECT_LT(Pose().position.x, withStill - 1) << "the outgoing camera's movement shows in the blend";
    (void)race;
}

TEST_F(Cameras, FollowKeepsTheOffsetAndLookAtAimsWithTheTrackedObjectOffset) {
    GameObject* runner = Point("runner", {0, 0, 20});
    VirtualCamera* cam = Camera("cam", {0, 50, 0}, 10);
    cam->follow = runner->Handle();
    cam->lookAt = runner->Handle();
    cam->followOffset = {0, 3, -6};
    Frames(1);
    // The offset is added to the runner's position: z is 20 - 6 = 14 and y is 3. The camera's own
    // height of 50 plays no part while it follows.
    ExpectNear(Pose().position, {0, 3, 14});
    ExpectNear(Pose().forward, Normalized({0, -3, 6}));

    runner->transform.localPosition.z = 40;
    cam->composer.trackedObjectOffset = {0, 3, 0};  // aim at head height: level view
    Frames(1);
    ExpectNear(Pose().position, {0, 3, 34});
    ExpectNear(Pose().forward, {0, 0, 1});
}

TEST_F(Cameras, TheGroupComposerFramesTheGroupWithinTheMinimumDistance) {
    GameObject* a = Point("a", {-2, 0, 10});
    GameObject* b = Point("b", {2, 0, 10});
    auto* group = GameObject::Create("group")->AddComponent<TargetGroup>();
    // The numbers after the handle are the member's weight and its radius.
    group->members = {{a->Handle(), 1, 0.5f}, {b->Handle(), 1, 0.5f}};
    VirtualCamera* cam = Camera("cam", {0, 0, 0}, 10);
    cam->fieldOfView = 60;
    cam->targetGroup = group->Handle<TargetGroup>();
    cam->composer.framingSize = 1;
    cam->composer.minimumDistance = 0;
    Frames(1);
    // Radius 2.5 filling the whole width of the portrait view at 60 degrees vertical, on the same bearing.
    const float tanHalfWidth = std::tan(30.0f * 3.14159265f / 180.0f) * kViewAspect;
    // At distance d the view is d * tanHalfWidth wide to each side. The group's centre is at z 10,
    // each member is 2 away from it and has a radius of 0.5, so 2.5 has to fit into that half
    // width.
    const float framed = 2.5f / tanHalfWidth;
    ExpectNear(Pose().position, {0, 0, 10 - framed}, 1e-3f);
    ExpectNear(Pose().forward, {0, 0, 1});

    // The minimum wins over the shorter framing distance: 11 back from the centre at z 10 puts the
    // camera at z -1.
    cam->composer.minimumDistance = 11;  // what the race raises as the pack gets denser
    Frames(1);
    ExpectNear(Pose().position, {0, 0, -1}, 1e-3f);

    // A member tweened to weight 0 leaves the centre and the frame smoothly.
    cam->composer.minimumDistance = 0;
    std::vector<float> distances;
    for (float w : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        // As the weight falls, the centre slides from x 0 to the first member at x -2 and the
        // framed radius shrinks from 2.5 to 0.5. A jump at any weight, or a member still counted
        // at weight 0, would break the checks after the loop.
        group->members[1].weight = w;
        Frames(1);
        distances.push_back(Distance(Pose().position, group->Center()));
    }
    for (std::size_t i = 1; i < distances.size(); ++i) EXPECT_LT(distances[i], distances[i - 1]);
    EXPECT_NEAR(distances.back(), 0.5f / tanHalfWidth, 1e-3f);
    ExpectNear(group->Center(), {-2, 0, 10});
    ExpectNear(Pose().forward, Normalized(Vector3{-2, 0, 10} - Pose().position));

    // Following the group's own object takes the bearing from its weighted centre: from the side, framed.
    group->members[1].weight = 1;
    cam->follow = group->gameObject().Handle();
    // The offset gives the direction here, not the distance: the camera ends up at the framing
    // distance along x rather than 20 away. It is measured from the weighted centre at z 10,
    // although the group's own object was never moved from the origin.
    cam->followOffset = {20, 0, 0};
    Frames(1);
    ExpectNear(Pose().position, {framed, 0, 10}, 1e-3f);

    // The group is a weak handle: destroyed, the camera keeps its own pose.
    GameObject::Destroy(&group->gameObject());
    // Both `follow` and `targetGroup` pointed at the destroyed object, so the camera falls back to
    // its own transform at the origin.
    Frames(1);
    ExpectNear(Pose().position, {0, 0, 0});
}

TEST_F(Cameras, LensValuesAreReadEveryFrameSoTweensDriveThem) {
    VirtualCamera* cam = Camera("cam", {0, 0, 0}, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(Pose().fieldOfView, 60);
    // The tween writes the camera's field and not the pose, so the value reaches the pose only if
    // the brain reads the lens again in each frame.
    Tween::To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, 70.0f, 1.0f)
        .SetEase(Ease::Linear);
    // Six frames, yet 65 is what five steps of a 10 degree, 1 s linear tween give: the pose is one
    // step behind the frames run.
    Frames(6);
    EXPECT_NEAR(Pose().fieldOfView, 65, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(Pose().fieldOfView, 70);
    cam->fieldOfView = 500;
    Frames(1);
    EXPECT_FLOAT_EQ(Pose().fieldOfView, 150) << "clamped";
}

TEST_F(Cameras, NoiseIsAFunctionOfSeedAndTimeAndFollowsItsGains) {
    auto run = [&](unsigned seed, float amplitude, float frequency) {
        // Each run starts from a reset engine and a new camera, so frame i falls at the same time
        // in all of them and positions can be compared index by index.
        Engine::Instance().Reset();
        VirtualCamera* cam = Camera("cam", {0, 2, 0}, 10);
        cam->hasNoise = true;
        cam->noise = {amplitude, frequency, seed};
        std::vector<Vector3> positions;
        for (int i = 0; i < 12; ++i) {
            Frames(1);
            positions.push_back(Pose().position);
        }
        return positions;
    };
    const std::vector<Vector3> first = run(7, 1, 1);
    EXPECT_EQ(run(7, 1, 1), first) << "same seed, same frames: the same shake";
    EXPECT_NE(run(8, 1, 1), first);
    bool moved = false;
    for (const Vector3& p : first) moved = moved || Distance(p, {0, 2, 0}) > 1e-3f;
    EXPECT_TRUE(moved);
    for (const Vector3& p : run(7, 0, 1)) EXPECT_EQ(p, Vector3(0, 2, 0)) << "no amplitude, no shake";
    // Amplitude is still 1, so the camera may stand off its own position; what must hold is that
    // the offset does not change from the first frame to the last.
    const std::vector<Vector3> frozen = run(7, 1, 0);
    EXPECT_EQ(frozen.front(), frozen.back()) << "no frequency: the shake stands still";
    // Doubling the amplitude doubles the offset.
    const std::vector<Vector3> strong = run(7, 2, 1);
    // The offset is measured from the camera's own position. Seed, frequency and frame are the
    // same in both runs, so amplitude is the one difference.
    EXPECT_NEAR(Distance(strong[5], {0, 2, 0}), 2 * Distance(first[5], {0, 2, 0}), 1e-4f);
}

TEST_F(Cameras, PoseEulerAnglesMatchTheTransformConvention) {
    const Vector3 cases[] = {{0, 0, 0}, {20, 0, 0}, {0, 45, 0}, {-30, 135, 0}, {15, -60, 10}, {0, 180, 0}};
    for (const Vector3& e : cases) {
        Engine::Instance().Reset();
        VirtualCamera* cam = Camera("cam", {1, 2, 3}, 10);
        cam->transform().localEulerAngles = e;
        Frames(1);
        Vector3 got = Pose().EulerAngles();
        EXPECT_NEAR(got.x, e.x, 1e-3f) << e.x << " " << e.y << " " << e.z;
        // A half turn may come back as -180 instead of 180. The remainder by 360 turns that
        // difference of -360 into 0, while a plain comparison would fail. The x and z angles used
        // here stay far from a half turn and are compared directly.
        EXPECT_NEAR(std::remainder(got.y - e.y, 360.0f), 0, 1e-3f) << e.y;
        EXPECT_NEAR(got.z, e.z, 1e-3f) << e.z;
    }
}

TEST_F(Cameras, ASceneLoadedInAFrameIsSeenThroughItsOwnCameraInThatFrame) {
    SceneManager::RegisterScene("a", [](SceneContext&) { Camera("aCam", {1, 0, 0}, 10); });
    // With a blend time of 5 s, a blend would have covered a fiftieth of its time after one frame
    // and x would still be close to 1, so reading 2 proves the cut.
    SceneManager::RegisterScene("b", [](SceneContext&) { Camera("bCam", {2, 0, 0}, 10, 5); });
    SceneManager::LoadSceneNow("a");
    Frames(1);
    EXPECT_FLOAT_EQ(Pose().position.x, 1);
    // Unlike LoadSceneNow, this is followed by a frame before anything is checked: the load
    // happens within that step, and the pose of the same step must already come from the new
    // camera.
    SceneManager::LoadScene("b");
    Frames(1);
    EXPECT_FLOAT_EQ(Pose().position.x, 2) << "a new scene's first camera cuts in, whatever its blend time";
}

TEST_F(Cameras, CamerasOfANewSceneTieAsNewcomersWhateverTheOldOnesWere) {
    // The new scene's objects may take the memory of the old scene's cameras; they still count as new.
    SceneManager::RegisterScene("a", [](SceneContext&) {
        for (int i = 0; i < 4; ++i) Camera("old" + std::to_string(i), {0, 0, 0}, 10);
    });
    SceneManager::RegisterScene("b", [](SceneContext&) {
        // Four equal priorities first seen in one frame leave creation order to decide, and x
        // tells the cameras apart. A brain that knew cameras by address alone could take some of
        // these for old ones and rank them below the others, so that "new0" would lose.
        for (int i = 0; i < 4; ++i) Camera("new" + std::to_string(i), {static_cast<float>(i), 0, 0}, 10);
    });
    SceneManager::LoadSceneNow("a");
    Frames(1);
    SceneManager::LoadScene("b");
    Frames(1);
    ASSERT_NE(CameraBrain::Instance().live(), nullptr);
    EXPECT_EQ(CameraBrain::Instance().live()->name(), "new0") << "seen first in the same frame: the one created first";
}
