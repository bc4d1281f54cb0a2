// Timed animator states: a state with a length calls its end once and moves on to its next state, whichever
// way the state was entered and whenever the table was written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneData.h"

using namespace platform;

namespace {
constexpr float kStep = 1.0f / 30;

// Public: the cases below set the fixture up through a reference to it.
class AnimatorStates : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Instance().Reset();
        animator = GameObject::Create("body")->AddComponent<Animator>();
        Engine::Instance().Step(kStep);
    }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
    }
    Animator* animator = nullptr;
    int ends = 0;
};

TEST_F(AnimatorStates, AStateEndsOnceAndMovesOnHoweverItWasEnteredOrWritten) {
    struct Case {
        const char* what;
        std::function<void(AnimatorStates&)> setUp;  // leaves the animator in "Jump", 0.2 s long, then "Land"
    };
    const Case cases[] = {
        {"written, then played",
         [](AnimatorStates& s) {
             s.animator->AddState("Jump", 0.2f, "Land", [&s] { ++s.ends; });
             s.animator->Play("Jump");
         }},
        {"played while untimed, then given a length",
         [](AnimatorStates& s) {
             s.animator->Play("Jump");
             Frames(3);
             s.animator->AddState("Jump", 0.2f + 3 * kStep, "Land", [&s] { ++s.ends; });
         }},
        {"played after another timed state was running",
         [](AnimatorStates& s) {
             s.animator->AddState("Duck", 5.0f, "Stand");
             s.animator->AddState("Jump", 0.2f, "Land", [&s] { ++s.ends; });
             s.animator->Play("Duck");
             Frames(2);
             s.animator->Play("Jump");
         }},
        {"entered through a trigger",
         [](AnimatorStates& s) {
             s.animator->AddState("Jump", 0.2f, "Land", [&s] { ++s.ends; });
             s.animator->AddTransition("jump", "Jump");
             s.animator->SetTrigger("jump");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ends = 0;
        c.setUp(*this);
        Frames(4);  // 0.13 s of 0.2
        EXPECT_EQ(animator->currentState(), "Jump");
        EXPECT_EQ(ends, 0);
        Frames(4);
        EXPECT_EQ(animator->currentState(), "Land");
        EXPECT_EQ(ends, 1);
        Frames(10);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(AnimatorStates, AnEndThatPlaysAnotherStateWinsOverNextAndThatStateKeepsItsOwnLength) {
    animator->AddState("Fall", 0.1f, "Lie", [this] { ++ends; });
    animator->AddState("Jump", 0.2f, "Land", [this] { animator->Play("Fall"); });
    animator->Play("Jump");
    Frames(7);
    EXPECT_EQ(animator->currentState(), "Fall");
    EXPECT_EQ(ends, 0);
    Frames(4);
    EXPECT_EQ(animator->currentState(), "Lie");
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorStates, EveryEntryIntoAStateHasItsOwnNumber) {
    // A watcher that saw an entry's number skips comparing the state's name while the number stays.
    Animator* other = GameObject::Create("other")->AddComponent<Animator>();
    EXPECT_EQ(animator->stateEntry(), other->stateEntry()) << "neither has entered a state: both are Idle";
    animator->AddState("Wave", 0.5f, "Idle");
    animator->Play("Wave");
    const auto wave = animator->stateEntry();
    Frames(3);
    EXPECT_EQ(animator->stateEntry(), wave) << "time in a state is not an entry";
    other->Play("Wave");
    EXPECT_NE(other->stateEntry(), wave) << "the same state entered by another animator";
    animator->Play("Wave");
    EXPECT_NE(animator->stateEntry(), wave) << "the same state entered again";
    const auto again = animator->stateEntry();
    Frames(20);  // past the length: moves on to Idle by itself
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NE(animator->stateEntry(), again);
}

}  // namespace
