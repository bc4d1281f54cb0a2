// The order in which the engine calls components, and how objects end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"

using namespace platform;

namespace {
// Records engine callbacks as "tag.Method" strings in one shared log and compares that log with
// the exact sequence expected. Probes write to it from their overrides, and some scene builders
// and helper components add entries of their own. Whole vectors are compared, so an extra call
// fails a test just as a missing or misplaced one does. The log outlives a single test: the
// fixture empties it at the start, and tests empty it again midway to drop the calls of their own
// preparation.
std::vector<std::string> calls;

struct Probe : Component {
    // Tells the probes of one test apart in the log.
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { calls.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { calls.push_back(tag + ".Quit"); }
};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        // Cleared after the reset, so that anything leftover probes log while the engine drops
        // them does not reach the test.
        calls.clear();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frame() { Engine::Instance().Step(1.0f / 30); }
};
}  // namespace

TEST_F(LifeCycle, RuntimeComponentAwakesAndEnablesAtOnceThenStartsBeforeItsFirstUpdate) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Frame();
    // The second frame shows that Start is not repeated.
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifeCycle, SceneBuilderSetsFieldsBeforeAwakeAndEveryObjectAwakesBeforeAnyStart) {
    SceneManager::RegisterScene("S", [](SceneContext&) {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Probe>("a");
        // Marks how far the builder has got. Both marks come before a.Awake in the log, so inside
        // a builder AddComponent leaves Awake for later, whereas at run time it calls it at once.
        calls.push_back("built a");
        GameObject* b = GameObject::Create("b");
        b->AddComponent<Probe>("b");
        calls.push_back("built b");
    });
    SceneManager::LoadSceneNow("S");
    Frame();
    // Awake and OnEnable run as a pair, object by object; Start, Update and LateUpdate are each a
    // pass over both objects before the next one begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"built a", "built b", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                               "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(LifeCycle, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>("a");
    EXPECT_TRUE(calls.empty()) << "nothing runs on an inactive object";
    // Disabled before the object was ever active, so activation brings Awake alone, without
    // OnEnable.
    p->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
    Frame();
    // Still just the Awake: a disabled component gets neither Start nor Update.
    EXPECT_EQ(calls.size(), 1u);
    // Enabling makes up for what was held back: OnEnable, then Start ahead of the first Update.
    // Awake does not come a second time.
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifeCycle, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThemAgain) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    child->AddComponent<Probe>("c");
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The child's own active flag was never touched; the parent's change alone reaches it. Awake
    // is not repeated on the way back.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifeCycle, DestroyStopsAtOnceAndFreesAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>("a");
    // Taken while the component is alive. The raw pointer p would dangle after the frame that
    // frees the object, and cannot tell that the object is gone.
    Ref<Probe> handle = p->Handle<Probe>();
    Frame();
    calls.clear();
    GameObject::Destroy(o);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_FALSE(handle) << "a handle reads as gone as soon as the object is destroyed";
    EXPECT_EQ(GameObject::Find("o"), nullptr);
    Frame();
    // OnDestroy waits for the end of the frame, and the absence of a.Update and a.LateUpdate shows
    // that the destroyed object took no part in that frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifeCycle, SceneChangeEndsTheOldSceneButKeepsSurvivors) {
    SceneManager::RegisterScene("One", [](SceneContext&) {
        GameObject::Create("stays")->AddComponent<Probe>("stays");
        // Marked while its scene is still being built, this object outlives the change to scene
        // Two.
        GameObject::DontDestroyOnLoad(GameObject::FindIncludingInactive("stays"));
        GameObject::Create("goes")->AddComponent<Probe>("goes");
    });
    SceneManager::RegisterScene("Two", [](SceneContext&) { GameObject::Create("new")->AddComponent<Probe>("new"); });
    SceneManager::LoadSceneNow("One");
    Frame();
    calls.clear();
    // LoadScene only asks for the change, unlike LoadSceneNow, which has made it by the time it
    // returns.
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One") << "a change waits for the end of the frame";
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_NE(GameObject::Find("stays"), nullptr);
    EXPECT_EQ(GameObject::Find("goes"), nullptr);
    // The old scene gets its full frame first. Then "goes" is disabled and destroyed, and only
    // after that does "new" awake. It has no Start here because the frame's passes are already
    // over, and "stays" logs no ending at all.
    std::vector<std::string> expected{"stays.Update", "goes.Update", "stays.LateUpdate", "goes.LateUpdate",
                                      "goes.OnDisable", "goes.OnDestroy", "new.Awake", "new.OnEnable"};
    EXPECT_EQ(calls, expected);
}

namespace {
struct Enabler : Component {
    GameObject* other = nullptr;
    // Runs in the middle of the engine's start work. The field must be set before the first frame,
    // since a null here would be dereferenced.
    void Start() override { other->SetActive(true); }
};
}  // namespace

TEST_F(LifeCycle, ObjectEnabledByAnotherStartStartsInTheSameFrameBeforeAnyUpdate) {
    GameObject* later = GameObject::Create("later");
    later->SetActive(false);
    later->AddComponent<Probe>("b");
    // "later" was created before "first", so its place in object order has already passed when
    // this Start activates it. The engine has to come back to it before updates begin.
    GameObject::Create("first")->AddComponent<Enabler>()->other = later;
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifeCycle, PauseAndQuitReachLiveComponents) {
    GameObject::Create("o")->AddComponent<Probe>("a");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>("off");
    // Deactivated after it awoke, so its absence from the log below shows that pause, resume and
    // quit skip a component that is merely inactive.
    off->SetActive(false);
    calls.clear();
    Engine::Instance().ApplicationPause(true);
    Engine::Instance().ApplicationPause(false);
    Engine::Instance().ApplicationQuit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifeCycle, UnknownSceneIsAWarningAndNothingChanges) {
    SceneManager::RegisterScene("Known", [](SceneContext&) {});
    SceneManager::LoadSceneNow("Known");
    SceneManager::LoadScene("Nowhere");
    // Runs to the end of the frame, the point at which a requested change would take effect.
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Known");
}

namespace {
// Updates that turn others on and off while the pass runs, and a component with only a late update.
struct Switcher : Component {
    std::string tag;
    std::function<void()> onUpdate;
    explicit Switcher(std::string t) : tag(std::move(t)) {}
    void Update() override {
        // Logged before the hook runs, so an update that switches its own component off still
        // shows up.
        calls.push_back(tag + ".Update");
        if (onUpdate) onUpdate();
    }
};
// Overrides no Update, so it appears in the log solely through the late pass. The entry is fixed
// text, which is enough for the one instance the test adds.
struct LateOnly : Component {
    void LateUpdate() override { calls.push_back("late.LateUpdate"); }
};
}  // namespace

TEST_F(LifeCycle, UpdatesKeepObjectThenAttachOrderWhileComponentsChangeDuringThePass) {
    // Objects a, b, c; b gets a second component after c exists: it still updates with b, before c.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    auto* sa = a->AddComponent<Switcher>("a");
    auto* sb = b->AddComponent<Switcher>("b");
    auto* sc = c->AddComponent<Switcher>("c");
    // Attach order over all objects is now a, b, c, b2, while the updates must run a, b, b2, c.
    auto* sb2 = b->AddComponent<Switcher>("b2");
    a->AddComponent<LateOnly>();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "b2.Update", "c.Update", "late.LateUpdate"}));

    // In one pass: a turns c off and b back on after b turned itself off; c's place is skipped, b is not
    // visited again (its place has passed), and b2 still runs.
    sb->onUpdate = [&] { sb->SetEnabled(false); };
    sa->onUpdate = [&] { sc->SetEnabled(false); };
    // Leaves b enabled when the pass ends, so it updates again in the next frame.
    sb2->onUpdate = [&] { sb->SetEnabled(true); };
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "b2.Update", "late.LateUpdate"}));

    // c back on, a's object destroyed during b's update: a is gone from both passes from the next frame.
    sa->onUpdate = nullptr;
    bool aDestroyed = false;  // once: `a` is freed at the end of that frame
    sb->onUpdate = [&] {
        // exchange returns the old value: false on the first call, which destroys a, and true on
        // the next frame's call, which must not touch the freed pointer.
        if (!std::exchange(aDestroyed, true)) GameObject::Destroy(a);
    };
    sb2->onUpdate = nullptr;
    // Switched on between frames, so c takes its usual place, last, in the very next pass.
    sc->SetEnabled(true);
    calls.clear();
    Frame();
    Frame();
    // The first four entries are one frame, the last three the next. Object a had updated before b
    // destroyed it, but its LateOnly component is gone before that same frame's late pass, so
    // late.LateUpdate never appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "b2.Update", "c.Update", "b.Update",
                                               "b2.Update", "c.Update"}));
}
