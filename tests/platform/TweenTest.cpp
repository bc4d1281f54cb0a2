// Tweens: timing, eases, loops, identifiers, targets, sequences, shakes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

namespace {
constexpr float kStep = 0.1f;

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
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
    Frames(5);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, StartValueIsReadAfterTheDelayAndRelativeAddsToIt) {
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 0.5f).SetDelay(0.5f).SetRelative().SetEase(Ease::Linear);
    Frames(3);
    v = 100;  // changed during the delay: the tween starts from here
    Frames(10);
    EXPECT_FLOAT_EQ(v, 105.0f);
}

TEST_F(Tweens, YoyoLoopsReturnToTheStart) {
    float v = 0;
    auto h = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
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
    EXPECT_EQ(Tween::Complete(&o->transform), 1);
    EXPECT_EQ(o->transform.localScale, (Vector3{3, 3, 3}));
    EXPECT_EQ(completions, 1);
    float aAtKill = a;
    Frames(10);
    EXPECT_FLOAT_EQ(a, aAtKill);
    EXPECT_GT(b, 0.0f);
}

TEST_F(Tweens, DestroyedTargetEndsTheTweenSilently) {
    GameObject* o = GameObject::Create("o");
    auto* img = GameObject::CreateUI("img", &o->transform)->AddComponent<Image>();
    bool called = false;
    auto h = Tween::Fade(*img, 0.0f, 1.0f).OnComplete([&] { called = true; }).OnUpdate([&] { called = true; });
    GameObject::Destroy(o);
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
    Frames(3);
    EXPECT_NE(o->transform.localScale, (Vector3{1, 1, 1}));
    Frames(10);
    EXPECT_EQ(o->transform.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(o->transform.localEulerAngles, (Vector3{0, 0, 0}));
}

TEST_F(Tweens, EasesStartAtZeroAndEndAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}
