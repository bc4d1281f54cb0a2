// Trigger volumes tell a component once when another collider comes in and once when it leaves, whatever
// was freed before: a runner that replaces a destroyed one is a new arrival even if it got the same memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneData.h"

using namespace platform;

namespace {
std::vector<std::string> heard;

struct Gate : Component {
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.gameObject().name); }
};

class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        heard.clear();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frame() { Engine::Instance().Step(1.0f / 30); }
    static GameObject* Gate_(Vector3 at) {
        GameObject* o = GameObject::Create("gate");
        o->transform.localPosition = at;
        o->AddComponent<Collider>()->size = {4, 2, 1};
        o->AddComponent<Gate>();
        return o;
    }
    static GameObject* Body(const std::string& name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        auto* c = o->AddComponent<Collider>();
        c->size = {0.6f, 1.8f, 0.6f};
        c->isTrigger = false;
        return o;
    }
};
}  // namespace

TEST_F(Triggers, EnterOnceWhileInsideThenExitOnceOnLeaving) {
    Gate_({0, 0, 10});
    GameObject* runner = Body("runner", {0, 0, 0});
    Frame();
    runner->transform.localPosition.z = 10;
    Frame();
    Frame();
    runner->transform.localPosition.z = 20;
    Frame();
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter runner", "exit runner"}));
}

// A gate that takes away whatever reaches it hears each newcomer made where the last one stood, though a
// newcomer is likeliest to get the freed collider's memory.
struct Sink : Component {
    void OnTriggerEnter(Collider& other) override {
        heard.push_back("enter " + other.gameObject().name);
        GameObject::Destroy(&other.gameObject());
    }
};

TEST_F(Triggers, AGateThatRemovesEachArrivalHearsTheNextOneMadeInItsPlace) {
    GameObject* gate = GameObject::Create("sink");
    gate->transform.localPosition = {0, 0, 10};
    gate->AddComponent<Collider>()->size = {4, 2, 1};
    gate->AddComponent<Sink>();
    for (int i = 0; i < 4; ++i) {
        Body("runner" + std::to_string(i), {0, 0, 10});
        Frame();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"enter runner0", "enter runner1", "enter runner2", "enter runner3"}));
}

// The same across a scene change made at once, both for the volume and the runner, in either order.
TEST_F(Triggers, EveryFreshSceneHearsItsOwnArrivals) {
    for (bool gateFirst : {true, false}) {
        SceneManager::RegisterScene("Stage", [gateFirst](SceneContext&) {
            if (gateFirst) Gate_({0, 0, 10});
            Body("runner", {0, 0, 10});
            if (!gateFirst) Gate_({0, 0, 10});
        });
        heard.clear();
        for (int load = 0; load < 4; ++load) {
            SceneManager::LoadSceneNow("Stage");
            Frame();
            Frame();
        }
        EXPECT_EQ(heard, std::vector<std::string>(4, "enter runner")) << (gateFirst ? "gate first" : "runner first");
    }
}
