// Tweens: timing, eases, loops, identifiers, targets, sequences, shakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

namespace {
// Frame counts in these tests follow from this step: ten advancing frames make one second. A new
// tween also sits out its first frame, so a tween of 1 s needs eleven frames after its creation.
constexpr float kStep = 0.1f;

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        // A fixed seed makes the random part of a shake the same on each run.
        Random::InitState(3);
    }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
    }
};
}  // namespace

TEST_F(Tweens, FloatTweenStartsNextFrameReachesItsEndAndCompletesOnce) {
    float v = 0;
    int completed = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_FLOAT_EQ(v, 0.0f) << "created this frame: first advances next frame";
    // Five advancing frames are 0.5 s of 1 s, and the linear ease gives 10 * 0.5 = 5.
    Frames(5);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completed, 1);
    // More frames after the end show that the callback does not fire again and that the finished
    // tween has left the active ones.
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, StartValueIsReadAfterTheDelayAndRelativeAddsToIt) {
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 0.5f).SetDelay(0.5f).SetRelative().SetEase(Ease::Linear);
    // One frame is skipped and two advance, so 0.2 s of the 0.5 s delay has passed and the start
    // value has not been read yet.
    Frames(3);
    v = 100;  // changed during the delay: the tween starts from here
    // This brings the total to 1.2 s, past the delay and the duration (1.0 s). A relative end is
    // 100 + 5 = 105; an absolute one would be 5.
    Frames(10);
    EXPECT_FLOAT_EQ(v, 105.0f);
}

TEST_F(Tweens, YoyoLoopsReturnToTheStart) {
    float v = 0;
    auto h = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    // After the skipped frame, 0.5 s completes the first of the two loops. The loop count includes
    // the way back, so five more frames end at 0 and the handle goes inactive.
    Frames(6);
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens, KillAndCompleteByIdentifierAndTarget) {
    float a = 0, b = 0;
    int completions = 0;
    Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 5.0f).SetId(107);
    GameObject* o = GameObject::Create("o");
    Tween::Scale(o->transform, 3.0f, 5.0f).OnComplete([&] { ++completions; });
    Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 5.0f).SetId("other");
    Frames(2);
    EXPECT_EQ(Tween::Kill(107), 1);
    // Completing jumps to the end value and fires OnComplete, while the kill above leaves its
    // value where it stood. Here the tween is found by its target's address, without an identifier
    // having been set.
    EXPECT_EQ(Tween::Complete(&o->transform), 1);
    EXPECT_EQ(o->transform.localScale, (Vector3{3, 3, 3}));
    EXPECT_EQ(completions, 1);
    float aAtKill = a;
    Frames(10);
    EXPECT_FLOAT_EQ(a, aAtKill);
    EXPECT_GT(b, 0.0f);
    EXPECT_EQ(Tween::Complete("other"), 1) << "a text literal names an identifier, not a target";
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(Tweens, CallbacksThatKillStartOrResetTweensMidStep) {
    // The step walks the tweens it had at its start: one killed by an earlier callback stops where it was,
    // one started by a callback waits a frame like any new tween, and a reset ends the rest of the step.
    float a = 0, b = 0, c = 0, bAtKill = -1;
    int frame = 0, startedAt = -1;
    // This tween must be created before "b": its setter then runs first in the step and can kill
    // "b" before that one has had its turn.
    Tween::To([&] { return a; }, [&](float x) {
        a = x;
        // The body below runs once, on the first value above 0. That is frame 1, since frame 0 is
        // the skipped one.
        if (startedAt >= 0 || x <= 0) return;
        startedAt = frame;
        bAtKill = b;
        Tween::Kill("b");
        Tween::To([&] { return c; }, [&](float y) { c = y; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("b");
    std::vector<float> cByFrame;
    for (frame = 0; frame < 6; ++frame) {
        Frames(1);
        cByFrame.push_back(c);
    }
    ASSERT_GE(startedAt, 0);
    // With startedAt at 1 the checks read entries 1, 2 and 3 of six. The assertion keeps those
    // indexes inside the vector.
    ASSERT_LT(startedAt + 2, static_cast<int>(cByFrame.size()));
    EXPECT_FLOAT_EQ(b, bAtKill) << "killed before its turn in that step";
    EXPECT_FLOAT_EQ(cByFrame[startedAt], 0.0f);
    EXPECT_FLOAT_EQ(cByFrame[startedAt + 1], 0.0f) << "started by a callback: skips its first frame";
    EXPECT_GT(cByFrame[startedAt + 2], 0.0f);

    Engine::Instance().Reset();
    float d = 0, e = 0;
    Tween::To([&] { return d; }, [&](float x) {
        d = x;
        // The reset comes from inside the step, while the tween of e still waits for its turn in
        // the same frame.
        TweenRunner::Reset();
    }, 1.0f, 1.0f);
    Tween::To([&] { return e; }, [&](float x) { e = x; }, 1.0f, 1.0f);
    Frames(3);
    EXPECT_GT(d, 0.0f);
    EXPECT_FLOAT_EQ(e, 0.0f) << "after the reset nothing else of that step moves";
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, CallbacksOfAKillThatKillStartOrResetTweens) {
    // A kill acts on the tweens it had at its start, as a step does.
    float v[5] = {};
    // The index is captured by value because the tween's getter and setter outlive this call,
    // while the array is captured by reference so that the test sees the values.
    auto make = [&v](int i, const char* id) {
        return Tween::To([&v, i] { return v[i]; }, [&v, i](float x) { v[i] = x; }, 1.0f, 1.0f).SetId(id);
    };
    int nestedKills = -1;
    make(0, "x").OnKill([&] {
        nestedKills = Tween::Kill("y");
        make(3, "x");
    });
    make(1, "y");
    make(2, "x");
    // One skipped and one advancing frame: slots 0 and 1 have moved by the same amount before the
    // kill, which the later comparison of the two relies on.
    Frames(2);
    // Slots 0 and 2 are counted. The nested kill of "y" reports its own count, and slot 3, started
    // during the kill under the same identifier, is the one tween left.
    EXPECT_EQ(Tween::Kill("x"), 2) << "the tween its callback started is not part of that kill";
    EXPECT_EQ(nestedKills, 1);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Frames(3);
    EXPECT_GT(v[3], 0.0f);
    EXPECT_FLOAT_EQ(v[1], v[0]) << "both stopped by the same kill";

    Engine::Instance().Reset();
    make(0, "z").OnKill([] { TweenRunner::Reset(); });
    make(1, "z");
    make(4, "z");
    EXPECT_EQ(Tween::Kill("z"), 1) << "a reset ends the rest of the kill";
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, DestroyedTargetEndsTheTweenSilently) {
    GameObject* o = GameObject::Create("o");
    auto* img = GameObject::CreateUI("img", &o->transform)->AddComponent<Image>();
    bool called = false;
    // Both callbacks set the same flag, so either of them firing fails the test.
    auto h = Tween::Fade(*img, 0.0f, 1.0f).OnComplete([&] { called = true; }).OnUpdate([&] { called = true; });
    // The Image sits on a child of this object, so the target goes away together with its parent.
    GameObject::Destroy(o);
    // Two seconds are twice the duration, so a completion would have shown by now.
    Frames(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens, SequencePlaysItsPartsInOrderWithJoinsAndCallbacks) {
    GameObject* o = GameObject::Create("o");
    std::vector<std::string> log;
    auto seq = Tween::Sequence();
    seq.Append(Tween::Scale(o->transform, 1.1f, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::LocalMoveX(o->transform, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("between"); })
        .Append(Tween::Scale(o->transform, 1.0f, 0.1f).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    // Five advancing frames reach exactly 0.5 s: both joined parts are at their ends and the
    // callback between the parts has already fired.
    Frames(6);
    EXPECT_NEAR(o->transform.localScale.x, 1.1f, 1e-4f);
    EXPECT_NEAR(o->transform.localPosition.x, 2.0f, 1e-4f);
    EXPECT_EQ(log, std::vector<std::string>{"between"});
    Frames(2);
    EXPECT_NEAR(o->transform.localScale.x, 1.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"between", "done"}));
}

TEST_F(Tweens, ShakesAndPunchesMoveAndComeBackToTheStart) {
    GameObject* o = GameObject::Create("o");
    ShakeParams p;
    p.duration = 0.7f;
    p.strength = 0.1f;
    p.vibrato = 10;
    Tween::ShakeScale(o->transform, p);
    Tween::PunchRotation(o->transform, {0, 0, 20}, 0.5f);
    // At 0.2 s both effects are in progress. Ten more frames make 1.2 s, past the 0.7 s shake and
    // the 0.5 s punch.
    Frames(3);
    EXPECT_NE(o->transform.localScale, (Vector3{1, 1, 1}));
    Frames(10);
    // The comparison is exact, so the start value itself has to be put back, not a value near it.
    EXPECT_EQ(o->transform.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(o->transform.localEulerAngles, (Vector3{0, 0, 0}));
}

TEST_F(Tweens, EasesStartAtZeroAndEndAtOne) {
    // The loop depends on the declared order of the enumerators: an ease placed outside Linear to
    // InOutBounce would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    // One inner point pins the shape of the curve: 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}
