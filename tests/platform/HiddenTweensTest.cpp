// Endless tweens of hidden objects rest while the object is hidden. Whatever comes into view or reads the
// fields through the engine sees exactly what it would have seen had they run on every frame: each case plays
// the same tween on two twins, one always shown, and compares the rested twin with it at the moment of truth.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

namespace {
constexpr float kStep = 1.0f / 30;

// Runs a hook from a chosen point of the frame.
struct Hook : Component {
    std::function<void()> onUpdate, onLateUpdate, onEnable;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
    void OnEnable() override {
        if (onEnable) onEnable();
    }
};

// Three leaves under a folder, each with one endless tween: a bob, a pulse, a fade.
struct Twin {
    GameObject* folder = nullptr;  // hidden in the cases, or left shown for the reference
    GameObject* item = nullptr;    // bobs
    GameObject* pulse = nullptr;
    Image* image = nullptr;        // fades
};

class HiddenTweens : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Instance().Reset();
        hooks = GameObject::Create("hooks")->AddComponent<Hook>();
        shown = MakeTwin("shown");
        hidden = MakeTwin("hidden");
        Engine::Instance().Step(kStep);
    }
    void TearDown() override { Engine::Instance().Reset(); }

    static Twin MakeTwin(const std::string& name) {
        Twin t;
        t.folder = GameObject::Create(name);
        t.item = GameObject::Create(name + "Item", &t.folder->transform);
        t.pulse = GameObject::Create(name + "Pulse", &t.folder->transform);
        t.image = GameObject::Create(name + "Fade", &t.folder->transform)->AddComponent<Image>();
        return t;
    }
    // The same endless tweens on both twins.
    static void Animate(const Twin& t) {
        Tween::LocalMoveY(t.item->transform, 40.0f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Tween::Scale(t.pulse->transform, 1.2f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Tween::Fade(*t.image, 0.25f, 0.3f).SetLoops(-1, LoopType::Restart);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
    }
    void ExpectSame(const char* when) const {
        SCOPED_TRACE(when);
        const Transform& a = shown.item->transform;
        const Transform& b = hidden.item->transform;
        EXPECT_EQ(a.localPosition, b.localPosition);
        EXPECT_EQ(shown.pulse->transform.localScale, hidden.pulse->transform.localScale);
        EXPECT_EQ(shown.image->color, hidden.image->color);
        EXPECT_EQ(a.position(), b.position());
    }

    Hook* hooks = nullptr;
    Twin shown, hidden;
};

TEST_F(HiddenTweens, AnObjectShownAtAnyPointOfTheFrameShowsWhatItWouldHaveShown) {
    struct Case {
        const char* when;
        std::function<void(HiddenTweens&, std::function<void()>)> at;  // runs `show` at that point
    };
    const Case cases[] = {
        {"between frames", [](HiddenTweens&, std::function<void()> show) { show(); }},
        {"in an update, before the tweens move",
         [](HiddenTweens& f, std::function<void()> show) { f.hooks->onUpdate = show; }},
        {"in a late update, after the tweens moved",
         [](HiddenTweens& f, std::function<void()> show) { f.hooks->onLateUpdate = show; }},
        {"in a delayed call the tweens run",
         [](HiddenTweens&, std::function<void()> show) { Tween::DelayedCall(0.01f, show); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SetUp();
        Animate(shown);
        Animate(hidden);
        hidden.folder->SetActive(false);
        Frames(17);
        bool seenOnEnable = false;
        // What the leaves' own components see as they come into view.
        auto* watcher = hidden.pulse->AddComponent<Hook>();
        watcher->onEnable = [&] {
            if (!hidden.pulse->activeInHierarchy()) return;
            seenOnEnable = true;
            ExpectSame("as it comes into view");
        };
        c.at(*this, [&] {
            hidden.folder->SetActive(true);
            ExpectSame("right after");
        });
        Frames(2);
        EXPECT_TRUE(seenOnEnable);
        hooks->onUpdate = hooks->onLateUpdate = nullptr;
        ExpectSame("at the end of the frame");
        Frames(5);
        ExpectSame("frames later");
    }
}

TEST_F(HiddenTweens, WhatReadsOrEndsTheFieldsOfAHiddenObjectSeesThemUpToDate) {
    struct Case {
        const char* what;
        // Acts on each leaf of a twin; returns a world position read right after, from the leaf's fields.
        std::function<Vector3(GameObject&)> act;
    };
    const Case cases[] = {
        {"a new tween of the same field starts from the value shown",
         [](GameObject& leaf) {
             Tween::LocalMoveY(leaf.transform, 0.0f, 1.0f);
             Tween::Scale(leaf.transform, 2.0f, 1.0f);
             if (auto* image = leaf.GetComponent<Image>()) Tween::Fade(*image, 1.0f, 1.0f);
             return Vector3{};
         }},
        {"killed: the fields stay where the tween had them",
         [](GameObject& leaf) {
             Tween::Kill(&leaf.transform);
             if (auto* image = leaf.GetComponent<Image>()) Tween::Kill(image);
             return Vector3{};
         }},
        {"completed: the fields go to the loop's end",
         [](GameObject& leaf) {
             Tween::Complete(&leaf.transform);
             if (auto* image = leaf.GetComponent<Image>()) Tween::Complete(image);
             return Vector3{};
         }},
        {"moved to another parent, keeping its place in the world",
         [](GameObject& leaf) {
             leaf.transform.SetParent(nullptr, /*worldPositionStays*/ true);
             return leaf.transform.localPosition;
         }},
        {"given a child, whose place is built from the leaf's",
         [](GameObject& leaf) {
             GameObject* child = GameObject::Create("child", &leaf.transform);
             child->transform.localPosition = {0, 1, 0};
             return child->transform.position() + child->transform.lossyScale();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Animate(shown);
        Animate(hidden);
        hidden.folder->SetActive(false);
        Frames(11);
        for (auto leaf : {&Twin::item, &Twin::pulse}) EXPECT_EQ(c.act(*(shown.*leaf)), c.act(*(hidden.*leaf)));
        c.act(shown.image->gameObject());
        c.act(hidden.image->gameObject());
        // From here on nothing of the leaves rests: each act made its fields current for good or for the
        // tweens it started, which begin on the frame after next.
        Frames(2);
        ExpectSame("once the new tweens began");
        Frames(7);
        ExpectSame("frames later, still hidden");
        hidden.folder->SetActive(true);
        ExpectSame("as it is shown");  // the newer tween's value, not the endless one's, as on every frame
        Frames(3);
        ExpectSame("shown");
    }
}

TEST_F(HiddenTweens, AHandleThatChangesARestingTweenActsAsOnAShownOne) {
    struct Case {
        const char* what;
        std::function<void(TweenHandle&, int& updates)> change;
        bool endsBy1_7s;
    };
    const Case cases[] = {
        {"given an end", [](TweenHandle& h, int&) { h.SetLoops(3, LoopType::Yoyo); }, true},
        {"given an update callback", [](TweenHandle& h, int& updates) { h.OnUpdate([&updates] { ++updates; }); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto bob = [](const Twin& t) {
            return Tween::LocalMoveY(t.item->transform, 40.0f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        };
        TweenHandle shownBob = bob(shown), hiddenBob = bob(hidden);
        hidden.folder->SetActive(false);
        Frames(11);  // 0.37 s: resting, within the first loop
        int shownUpdates = 0, hiddenUpdates = 0;
        c.change(shownBob, shownUpdates);
        c.change(hiddenBob, hiddenUpdates);
        Frames(40);
        EXPECT_EQ(hiddenBob.IsActive(), !c.endsBy1_7s);
        EXPECT_EQ(shownBob.IsActive(), hiddenBob.IsActive());
        EXPECT_EQ(shownUpdates, hiddenUpdates);
        EXPECT_EQ(shown.item->transform.localPosition, hidden.item->transform.localPosition);
    }
}

TEST_F(HiddenTweens, AHiddenObjectsTweensStillEndWithItsOwner) {
    Animate(hidden);
    hidden.folder->SetActive(false);
    Frames(5);
    EXPECT_EQ(Tween::ActiveCount(), 3);
    GameObject::Destroy(hidden.folder);
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}


TEST_F(HiddenTweens, ALongRestWithUnevenFramesAndTwoClocksEndsOnTheSameBits) {
    // Frames of three lengths under a slowed clock, far more of them than a rest keeps apart, and a tween
    // on real time beside the ones on game time.
    auto unscaledLeaf = [](const Twin& t) {
        GameObject* leaf = GameObject::Create("realTime", &t.folder->transform);
        Tween::LocalMoveX(leaf->transform, 7.0f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
        return leaf;
    };
    GameObject* shownLeaf = unscaledLeaf(shown);
    GameObject* hiddenLeaf = unscaledLeaf(hidden);
    Animate(shown);
    Animate(hidden);
    hidden.folder->SetActive(false);
    Time::SetTimeScale(0.5f);
    const float steps[] = {1.0f / 30, 1.0f / 60, 0.05f};
    for (int i = 0; i < 2500; ++i) Engine::Instance().Step(steps[i % 3]);
    hidden.folder->SetActive(true);
    Time::SetTimeScale(1);
    ExpectSame("after 2,500 uneven frames");
    EXPECT_EQ(shownLeaf->transform.localPosition, hiddenLeaf->transform.localPosition);
    Frames(3);
    ExpectSame("shown");
    EXPECT_EQ(shownLeaf->transform.localPosition, hiddenLeaf->transform.localPosition);
}

TEST_F(HiddenTweens, ATweenShownByTheCallbackOfAnOlderOrANewerTweenShowsWhatItWouldHaveShown) {
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "an older tween's callback" : "a newer tween's callback");
        SetUp();
        auto show = [this] {
            hidden.folder->SetActive(true);
            ExpectSame("right after");
        };
        // Steps visit tweens in the order they were made: the show comes before or after the resting ones.
        if (older) Tween::DelayedCall(0.55f, show);
        Animate(shown);
        Animate(hidden);
        if (!older) Tween::DelayedCall(0.55f, show);
        hidden.folder->SetActive(false);
        Frames(20);
        ASSERT_TRUE(hidden.folder->activeSelf());
        ExpectSame("at the end of the frame");
        Frames(4);
        ExpectSame("frames later");
    }
}

TEST_F(HiddenTweens, ARestingTweenPausedOrReadKeepsTheTimeOfAShownOne) {
    auto bob = [](const Twin& t) {
        return Tween::LocalMoveY(t.item->transform, 40.0f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    };
    TweenHandle shownBob = bob(shown), hiddenBob = bob(hidden);
    hidden.folder->SetActive(false);
    Frames(9);
    EXPECT_EQ(shownBob.Elapsed(), hiddenBob.Elapsed());
    shownBob.Pause();
    hiddenBob.Pause();
    Frames(6);
    EXPECT_EQ(shownBob.Elapsed(), hiddenBob.Elapsed());
    shownBob.Play();
    hiddenBob.Play();
    Frames(13);
    EXPECT_EQ(shownBob.Elapsed(), hiddenBob.Elapsed());
    hidden.folder->SetActive(true);
    EXPECT_EQ(shown.item->transform.localPosition, hidden.item->transform.localPosition);
}

TEST_F(HiddenTweens, AnOwnerDestroyedByATweensCallbackEndsARestingTweenWhenItEndsAShownOne) {
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "destroyed by an older tween's callback" : "destroyed by a newer tween's callback");
        SetUp();
        auto destroy = [this] {
            GameObject::Destroy(shown.folder);
            GameObject::Destroy(hidden.folder);
        };
        if (older) Tween::DelayedCall(0.3f, destroy);
        TweenHandle shownBob = Tween::LocalMoveY(shown.item->transform, 40.0f, 0.45f).SetLoops(-1, LoopType::Yoyo);
        TweenHandle hiddenBob = Tween::LocalMoveY(hidden.item->transform, 40.0f, 0.45f).SetLoops(-1, LoopType::Yoyo);
        if (!older) Tween::DelayedCall(0.3f, destroy);
        // What the rest of the frame sees of both, on every frame around the destruction: a newer tween's
        // callback in the same step, and a late update.
        std::vector<std::pair<bool, bool>> seen;
        auto look = [&] { seen.emplace_back(shownBob.IsActive(), hiddenBob.IsActive()); };
        Tween::DelayedCall(0.3f, look);
        hidden.folder->SetActive(false);
        hooks->onLateUpdate = look;
        Frames(14);
        ASSERT_EQ(seen.size(), 15u);
        for (const auto& [shownActive, hiddenActive] : seen) EXPECT_EQ(shownActive, hiddenActive);
        EXPECT_FALSE(seen.back().second);
        EXPECT_EQ(Tween::ActiveCount(), 0);
        hooks->onLateUpdate = nullptr;
    }
}

}  // namespace
