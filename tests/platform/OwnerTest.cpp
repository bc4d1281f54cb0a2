// Stored callbacks end with their owner: tweens, delayed calls, sequences and listeners stop calling back
// once the component or object they act for is destroyed or its scene unloads, and keep going while it
// is merely deactivated.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

namespace {
// With one-second callbacks, 4 frames reach 0.4 s, well before the end, and 20 more reach 2.4 s,
// well past it. The tests below rely on both margins.
constexpr float kStep = 0.1f;

// The count lives inside the component, so it can be read only while the component exists;
// callbacks that outlast their owner are counted in Calls or in locals instead.
struct Marker : Component {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// What one stored callback did: calls of its setter / update hook / step callbacks, and completions.
struct Calls {
    int updates = 0;
    int completes = 0;
};

void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
}

// Each kind starts a one-second callback owned by `owner` (a component on `object`).
struct Kind {
    const char* name;
    // False for the delayed calls: at 0.4 s they have not fired yet, so their completion count is
    // the only evidence a test has.
    bool updatesMidFlight;  // has called back before the owner ends
    // The stored callbacks keep a reference to `calls`, so it has to live for as long as they may
    // still run.
    std::function<void(GameObject& object, Marker& owner, Calls& calls)> start;
};

// Built once and used by several tests. The starters capture nothing themselves; owner and
// counters come in as arguments, so one entry can be started for two owners side by side.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"To with the owner first", true,
         [](GameObject&, Marker& owner, Calls& c) {
             Tween::To(&owner, [] { return 0.0f; }, [&c](float) { ++c.updates; }, 1.0f, 1.0f)
                 .OnComplete([&c] { ++c.completes; });
         }},
        {"To linked", true,
         [](GameObject&, Marker& owner, Calls& c) {
             // The setter and the update hook raise the same counter, so either of them running on
             // after the owner's end would change it.
             Tween::To([] { return Vector3{}; }, [&c](Vector3) { ++c.updates; }, Vector3{1, 1, 1}, 1.0f)
                 .SetLink(&owner)
                 .OnUpdate([&c] { ++c.updates; })
                 .OnComplete([&c] { ++c.completes; });
         }},
        {"delayed call with the owner first", false,
         [](GameObject&, Marker& owner, Calls& c) { Tween::DelayedCall(&owner, 1.0f, [&c] { ++c.completes; }); }},
        {"delayed call linked", false,
         [](GameObject&, Marker& owner, Calls& c) {
             Tween::DelayedCall(1.0f, [&c] { ++c.completes; }).SetLink(owner.Handle<Marker>());
         }},
        {"sequence linked", true,
         [](GameObject&, Marker& owner, Calls& c) {
             // The steps add up to one second: a callback at 0.2 s, the tween from 0.2 to 0.8 s, a
             // callback at 0.8 s and a closing wait to 1.0 s. At 0.4 s the sequence is therefore
             // inside its nested tween, and the link set on the whole must stop that tween as
             // well.
             Tween::Sequence()
                 .AppendInterval(0.2f)
                 .AppendCallback([&c] { ++c.updates; })
                 .Append(Tween::To([] { return 0.0f; }, [&c](float) { ++c.updates; }, 1.0f, 0.6f))
                 .AppendCallback([&c] { ++c.updates; })
                 .AppendInterval(0.2f)
                 .SetLink(&owner)
                 .OnComplete([&c] { ++c.completes; });
         }},
        {"scale of the owner's transform", true,
         [](GameObject& object, Marker&, Calls& c) {
             // No owner is named and no link is set here; the tween has to end with the object
             // whose transform it scales.
             Tween::Scale(object.transform, 2.0f, 1.0f)
                 .OnUpdate([&c] { ++c.updates; })
                 .OnComplete([&c] { ++c.completes; });
         }},
    };
    return kinds;
}

class Owners : public ::testing::Test {
protected:
    // The engine is one instance shared by all tests, so it is reset on both sides to keep objects
    // and tweens from leaking between them.
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }
    static Marker& NewOwner(const std::string& name) {
        return *GameObject::Create(name)->AddComponent<Marker>();
    }
};
}  // namespace

// Starts each kind twice, for an owner that is destroyed and for one that lives. The survivor
// proves that 24 frames are enough to complete, so a zero for the other means stopped and not
// merely late.
TEST_F(Owners, DestroyedOwnerMidFlightRunsNoFurtherCallback) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Engine::Instance().Reset();
        Marker& doomed = NewOwner("doomed");
        Marker& survivor = NewOwner("survivor");
        Calls gone, kept;
        kind.start(doomed.gameObject(), doomed, gone);
        kind.start(survivor.gameObject(), survivor, kept);
        Frames(4);
        if (kind.updatesMidFlight) {
            EXPECT_GT(gone.updates, 0) << "the callback was running before its owner ended";
        }
        // Taken with no frame between it and Destroy, so even one further update in the next
        // frames would make the counts differ.
        const int updatesBefore = gone.updates;
        GameObject::Destroy(&doomed.gameObject());
        Frames(20);
        EXPECT_EQ(gone.updates, updatesBefore);
        EXPECT_EQ(gone.completes, 0);
        EXPECT_EQ(kept.completes, 1) << "the same callback with a living owner completes";
        // Zero covers both copies: the survivor's has finished, and the destroyed owner's must
        // have been removed, not just silenced.
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

// The same comparison with a scene change in place of Destroy. Nothing destroys the doomed object
// by name; it goes because it was built by the scene being replaced.
TEST_F(Owners, UnloadedSceneEndsTheCallbacksOfItsObjects) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Engine::Instance().Reset();
        SceneManager::RegisterScene("first", [](SceneContext&) { GameObject::Create("doomed")->AddComponent<Marker>(); });
        SceneManager::RegisterScene("second", [](SceneContext&) {});
        SceneManager::LoadSceneNow("first");
        Marker& doomed = *GameObject::Find("doomed")->GetComponent<Marker>();
        Marker& survivor = NewOwner("survivor");
        // Without this the survivor would go with the first scene too, and there would be no
        // living owner to compare with.
        GameObject::DontDestroyOnLoad(&survivor.gameObject());
        Calls gone, kept;
        kind.start(doomed.gameObject(), doomed, gone);
        kind.start(survivor.gameObject(), survivor, kept);
        Frames(4);
        const int updatesBefore = gone.updates;
        SceneManager::LoadSceneNow("second");
        Frames(20);
        EXPECT_EQ(gone.updates, updatesBefore);
        EXPECT_EQ(gone.completes, 0);
        EXPECT_EQ(kept.completes, 1);
    }
}

// Deactivation falls at 0.4 s; updates must go on past the count taken there and the completion
// must still come, exactly once, within the next 2 s.
TEST_F(Owners, DeactivatedOwnerKeepsItsCallbacksRunning) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Engine::Instance().Reset();
        Marker& owner = NewOwner("blinking");
        Calls calls;
        kind.start(owner.gameObject(), owner, calls);
        Frames(4);
        const int updatesBefore = calls.updates;
        owner.gameObject().SetActive(false);
        Frames(20);
        if (kind.updatesMidFlight) {
            EXPECT_GT(calls.updates, updatesBefore);
        }
        EXPECT_EQ(calls.completes, 1);
    }
}

// Every way of naming an owner, and a component that ends while its object lives on.
TEST_F(Owners, EachFormOfOwnerEndsTheTween) {
    struct Form {
        const char* name;
        std::function<Owner(Marker&)> owner;
        // How the owner ends is part of the case: four forms destroy the whole object, while the
        // last removes just the component and leaves its object alive.
        std::function<void(Marker&)> end;
    };
    const auto destroyObject = [](Marker& m) { GameObject::Destroy(&m.gameObject()); };
    const std::vector<Form> forms = {
        {"component", [](Marker& m) { return Owner(&m); }, destroyObject},
        {"object", [](Marker& m) { return Owner(&m.gameObject()); }, destroyObject},
        {"component handle", [](Marker& m) { return Owner(m.Handle<Marker>()); }, destroyObject},
        {"object handle", [](Marker& m) { return Owner(m.gameObject().Handle()); }, destroyObject},
        {"component alone", [](Marker& m) { return Owner(&m); },
         [](Marker& m) { m.gameObject().DestroyComponent(&m); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        Engine::Instance().Reset();
        Marker& owner = NewOwner("owner");
        float v = 0;
        bool completed = false;
        // Getter and setter share `v`, so it holds the last value written. The tween heads for 1
        // over one second, and after 4 frames it is under way but not done, so `v` standing still
        // afterwards shows that it stopped.
        auto tween = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                         .SetLink(form.owner(owner))
                         .OnComplete([&] { completed = true; });
        Frames(4);
        ASSERT_GT(v, 0.0f);
        const float atEnd = v;
        form.end(owner);
        Frames(20);
        EXPECT_FLOAT_EQ(v, atEnd);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(tween.IsActive());
    }
}

// No frame is stepped, so the tween is finished by hand right after Destroy, before the engine has
// had a step to clean up. Completing by id and killing through the handle must both skip the
// setter, the completion and the kill callback, which share one counter.
TEST_F(Owners, TweenCompletedByHandAfterItsOwnerIsGoneRunsNoCallback) {
    Marker& owner = NewOwner("owner");
    int calls = 0;
    auto tween = Tween::To(&owner, [] { return 0.0f; }, [&](float) { ++calls; }, 1.0f, 1.0f)
                     .SetId("panel")
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    GameObject::Destroy(&owner.gameObject());
    Tween::Complete("panel");
    tween.Kill(true);
    EXPECT_EQ(calls, 0);
}

// The two callbacks have no interval between them and so fall due in the same step. The owner's
// end has to be noticed between them, not only at the start of the next step, or "second" would be
// logged.
TEST_F(Owners, SequenceCallbackThatDestroysTheOwnerStopsTheRestOfTheStep) {
    Marker& owner = NewOwner("owner");
    std::vector<std::string> log;
    Tween::Sequence()
        .AppendCallback([&] {
            log.push_back("first");
            GameObject::Destroy(&owner.gameObject());
        })
        .AppendCallback([&] { log.push_back("second"); })
        .SetLink(&owner)
        .OnComplete([&] { log.push_back("done"); });
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(Owners, ButtonListenersEndWithTheirOwnerAndTheOthersStillRun) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.isRect = true;
    canvas->AddComponent<Canvas>();
    GameObject::DontDestroyOnLoad(canvas);
    GameObject* buttonObject = GameObject::CreateUI("button", &canvas->transform);
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();

    Marker& panel = NewOwner("panel");
    Marker& other = NewOwner("other");
    std::vector<std::string> log;
    // A member function is called on the panel itself, so running this listener after the panel is
    // freed would touch dead memory; the lambdas below only write to the local log.
    button->AddListener(&panel, &Marker::OnClick);
    button->AddListener(&panel, [&] { log.push_back("panel lambda"); });
    button->AddListener(&panel.gameObject(), [&] { log.push_back("panel object"); });
    button->AddListener(&other, [&] { log.push_back("other"); });
    // Has no owner, so the panel's destruction must not affect it.
    button->AddListener([&] { log.push_back("free"); });

    // Listeners run in the order they were added, which the expected log depends on.
    button->Click();
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"panel lambda", "panel object", "other", "free"}));

    log.clear();
    GameObject::Destroy(&panel.gameObject());
    // Clicked before any frame is stepped: the panel's listeners must fall silent at Destroy
    // itself, not once its memory is freed.
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "free"}));
    Frames(1);  // the panel's memory is freed: the member listener must not touch it
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "free", "other", "free"}));
}

TEST_F(Owners, ListenerOfAnObjectInAnUnloadedSceneEnds) {
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    auto* toggle = keeper->AddComponent<Toggle>();
    auto* slider = keeper->AddComponent<Slider>();
    SceneManager::RegisterScene("first", [](SceneContext&) { GameObject::Create("screen")->AddComponent<Marker>(); });
    SceneManager::RegisterScene("second", [](SceneContext&) {});
    SceneManager::LoadSceneNow("first");
    // Points into the first scene, so it must not be used after "second" is loaded.
    Marker* screen = GameObject::Find("screen")->GetComponent<Marker>();
    int toggles = 0, slides = 0;
    toggle->AddListener(screen, [&](bool) { ++toggles; });
    slider->AddListener(screen->Handle<Marker>(), [&](float) { ++slides; });
    // Flipping the current value makes a real change whatever the toggle starts as; the slider
    // likewise moves to 0.5 and later to a different 0.8, so silence after the unload cannot come
    // from an unchanged value.
    toggle->SetIsOn(!toggle->isOn);
    slider->SetValue(0.5f);
    ASSERT_EQ(toggles, 1);
    ASSERT_EQ(slides, 1);
    SceneManager::LoadSceneNow("second");
    toggle->SetIsOn(!toggle->isOn);
    slider->SetValue(0.8f);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(slides, 1);
}
