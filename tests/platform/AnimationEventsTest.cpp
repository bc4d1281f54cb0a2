// Animation events: clips chosen by the controller's bools, events once per cycle at the clip's pace, and
// delivery to the animated object and its parents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnimationEvents.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Time.h"

using namespace platform;

namespace {
constexpr float kStep = 1.0f / 30;

struct Listener : Component, AnimationEventReceiver {
    std::vector<std::pair<std::string, int>> heard;
    std::vector<float> at;
    void OnAnimationEvent(const AnimationEvent& e) override {
        heard.push_back({e.functionName, e.intParameter});
        at.push_back(Time::time());
    }
};

class AnimationEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        root = GameObject::Create("root");
        rootListener = root->AddComponent<Listener>();
        body = GameObject::Create("body", &root->transform);
        animator = body->AddComponent<Animator>();
        bodyListener = body->AddComponent<Listener>();
        clips = body->AddComponent<ClipEvents>();
        EventClip run{"Run", {"Run"}, 0.6f, {{0, {"StepSFX", 1}}, {0.3f, {"StepSFX", 2}}}};
        EventClip tired{"Tired", {"Run", "isTired"}, 1.0f, {{0.5f, {"StepSFX", 7}}}};
        clips->clips = {tired, run};
        Engine::Instance().Step(kStep);  // builder-created objects wake
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Engine::Instance().Reset();
    }
    static void Advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) Engine::Instance().Step(kStep);
    }
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    ClipEvents* clips = nullptr;
    Listener* rootListener = nullptr;
    Listener* bodyListener = nullptr;
};

TEST_F(AnimationEvents, NoClipNoEventsThenFootfallsAlternateAtTheClipsPace) {
    Advance(1);
    EXPECT_TRUE(bodyListener->heard.empty());
    EXPECT_EQ(clips->playingClip(), "");

    animator->SetBool("Run", true);
    Advance(1.2f);  // two cycles of 0.6 s: feet 1, 2, 1, 2 (and the third cycle's first foot at 1.2 s)
    ASSERT_GE(bodyListener->heard.size(), 4u);
    EXPECT_EQ(clips->playingClip(), "Run");
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bodyListener->heard[i].first, "StepSFX");
        EXPECT_EQ(bodyListener->heard[i].second, i % 2 == 0 ? 1 : 2) << i;
    }
    EXPECT_NEAR(bodyListener->at[1] - bodyListener->at[0], 0.3f, kStep + 1e-4f);
    EXPECT_NEAR(bodyListener->at[2] - bodyListener->at[0], 0.6f, kStep + 1e-4f);
    EXPECT_EQ(rootListener->heard, bodyListener->heard) << "the parent hears the body's events too";
}

TEST_F(AnimationEvents, SpeedParameterAndAnimatorSpeedScaleThePace) {
    clips->speedParameter = "SpeedMultiplier";
    animator->SetBool("Run", true);
    struct Case {
        float parameter, speed;
        int expectedSteps;  // over 1.1 s: one at the start, then one every 0.3 s at pace 1
    };
    for (Case c : {Case{1, 1, 4}, Case{2, 1, 8}, Case{1, 0.5f, 2}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.parameter * c.speed);
        animator->SetFloat("SpeedMultiplier", c.parameter);
        animator->speed = c.speed;
        animator->SetBool("Run", false);
        Engine::Instance().Step(kStep);
        animator->SetBool("Run", true);
        bodyListener->heard.clear();
        Advance(1.1f);
        EXPECT_EQ(static_cast<int>(bodyListener->heard.size()), c.expectedSteps);
    }
}

TEST_F(AnimationEvents, FirstClipWhoseBoolsAllHoldPlaysAndAChangeRestartsTheCycle) {
    animator->SetBool("Run", true);
    animator->SetBool("isTired", true);
    Advance(0.45f);
    EXPECT_EQ(clips->playingClip(), "Tired");
    EXPECT_TRUE(bodyListener->heard.empty()) << "the tired clip's step sits at 0.5 s";
    Advance(0.1f);
    ASSERT_EQ(bodyListener->heard.size(), 1u);
    EXPECT_EQ(bodyListener->heard[0].second, 7);

    animator->SetBool("isTired", false);
    Engine::Instance().Step(kStep);
    EXPECT_EQ(clips->playingClip(), "Run");
    ASSERT_EQ(bodyListener->heard.size(), 2u) << "the run's step at 0 fires on the frame of the change";
    EXPECT_EQ(bodyListener->heard[1].second, 1);
}

TEST_F(AnimationEvents, ScaledTimeSlowsStepsAndDisabledReceiversHearNothing) {
    animator->SetBool("Run", true);
    Engine::Instance().Step(kStep);
    bodyListener->heard.clear();
    Time::SetTimeScale(0.05f);
    Advance(1.0f);  // 0.05 s of game time: no footfall due
    EXPECT_TRUE(bodyListener->heard.empty());
    Time::SetTimeScale(1);
    rootListener->SetEnabled(false);
    rootListener->heard.clear();
    Advance(0.6f);
    EXPECT_FALSE(bodyListener->heard.empty());
    EXPECT_TRUE(rootListener->heard.empty());
}

// A receiver of its own type that changes the receivers around it while it handles an event.
struct Meddler : Component, AnimationEventReceiver {
    std::function<void()> onEvent;
    int heard = 0;
    void OnAnimationEvent(const AnimationEvent&) override {
        ++heard;
        if (onEvent) std::exchange(onEvent, nullptr)();
    }
};

TEST_F(AnimationEvents, ReceiversChangedDuringADeliveryAreAskedAsTheirTurnComes) {
    // body: Animator, Listener, ClipEvents, two meddlers, then a Listener added below; root: Listener.
    auto* meddler = body->AddComponent<Meddler>();
    auto* later = body->AddComponent<Meddler>();  // freed at the end of the frame: counted from outside
    int laterHeard = 0;
    later->onEvent = [&] { laterHeard = later->heard; };
    Listener* added = nullptr;
    meddler->onEvent = [&] {
        added = body->AddComponent<Listener>();  // comes after this delivery
        body->DestroyComponent(later);           // not yet asked: hears nothing
        rootListener->SetEnabled(false);          // the parent's turn comes after the body's
    };
    animator->SetBool("Run", true);
    Engine::Instance().Step(kStep);  // the clip's first footfall, at time 0
    EXPECT_EQ(meddler->heard, 1);
    EXPECT_EQ(bodyListener->heard.size(), 1u) << "asked before the meddler";
    EXPECT_EQ(laterHeard, 0);
    EXPECT_TRUE(rootListener->heard.empty());
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->heard.empty()) << "added during the delivery";
    rootListener->SetEnabled(true);
    Advance(0.6f);
    EXPECT_EQ(added->heard.size(), 2u) << "two receiver types and a new one all hear the next footfalls";
    EXPECT_EQ(meddler->heard, 3);
    EXPECT_EQ(rootListener->heard.size(), 2u);
}

}  // namespace

TEST_F(AnimationEvents, AReplacedAnimatorIsTheOneFollowed) {
    animator->SetBool("Run", true);
    Advance(0.5f);
    ASSERT_FALSE(bodyListener->heard.empty());
    body->DestroyComponent(animator);
    Advance(0.1f);  // the destroyed one leaves at the end of the frame
    const std::size_t heardWithoutAnimator = bodyListener->heard.size();
    Advance(1);
    EXPECT_EQ(bodyListener->heard.size(), heardWithoutAnimator) << "no Animator, no clip";

    Animator* replacement = body->AddComponent<Animator>();
    replacement->SetBool("Run", true);
    replacement->SetBool("isTired", true);
    Advance(1.1f);
    EXPECT_EQ(clips->playingClip(), "Tired");
    ASSERT_GT(bodyListener->heard.size(), heardWithoutAnimator);
    EXPECT_EQ(bodyListener->heard.back().second, 7);
}
