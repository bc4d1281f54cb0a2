// The lists of enabled renderer components the engine keeps must always say what a scene walk would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

using namespace platform;

namespace {
// Holds the engine's kept lists, read through Enabled, against a fresh scan of the scene filtered
// by isActiveAndEnabled. One test drives a small object tree through a chain of changes and
// compares five component kinds after each; the other crosses a scene change and checks exact
// counts too. Entries are compared by pointer and position, so a stale, missing or misplaced one
// fails. The engine is a shared instance, so the fixture resets it before and after a test.
class EnabledLists : public ::testing::Test {
protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frame() { Engine::Instance().Step(1.0f / 30); }
};

// The walk the lists replace: every live component of the kind, in object order, then attach order.
template <class T>
std::vector<T*> Walk() {
    std::vector<T*> out;
    for (T* t : FindObjectsOfType<T>())
        if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> Listed() {
    std::vector<T*> out;
    for (T* t : Enabled<T>()) out.push_back(t);
    return out;
}

void ExpectListsMatchTheWalk(const std::string& step) {
    EXPECT_EQ(Listed<MeshRenderer>(), Walk<MeshRenderer>()) << step;
    EXPECT_EQ(Listed<ParticleSystem>(), Walk<ParticleSystem>()) << step;
    EXPECT_EQ(Listed<Light>(), Walk<Light>()) << step;
    EXPECT_EQ(Listed<Animator>(), Walk<Animator>()) << step;
    EXPECT_EQ(Listed<Canvas>(), Walk<Canvas>()) << step;
}
}  // namespace

TEST_F(EnabledLists, FollowEnablingActivationDestructionAndKeepSceneOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform);
    GameObject* other = GameObject::Create("other");
    MeshRenderer* childMesh = child->AddComponent<MeshRenderer>();
    MeshRenderer* otherMesh = other->AddComponent<MeshRenderer>();
    ParticleSystem* sparks = child->AddComponent<ParticleSystem>();
    Light* sun = other->AddComponent<Light>();
    // Attached last to the first object: scene order puts it first all the same.
    MeshRenderer* rootMesh = root->AddComponent<MeshRenderer>();
    child->AddComponent<Animator>();
    // Canvases are attached against object order here: child's must still be listed before
    // other's, because child was created first.
    other->AddComponent<Canvas>();
    child->AddComponent<Canvas>();

    // The steps build on each other. By owner, the mesh list goes: root child other; root other;
    // other alone while root is inactive, even once childMesh is enabled; root child other; root
    // child; root; and root other after the last step. The frame step frees childMesh, so no step
    // after it may use that pointer.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"created", [] {}},
        {"a component disabled", [&] { childMesh->SetEnabled(false); }},
        {"the parent deactivated", [&] { root->SetActive(false); }},
        {"enabled while its parent is inactive", [&] { childMesh->SetEnabled(true); }},
        {"the parent active again", [&] { root->SetActive(true); }},
        {"a light and a system switched off", [&] {
             sun->SetEnabled(false);
             sparks->SetEnabled(false);
         }},
        {"a component destroyed", [&] { other->DestroyComponent(otherMesh); }},
        {"an object destroyed", [&] { GameObject::Destroy(child); }},
        {"a frame later", [] { Frame(); }},
        {"added again", [&] { other->AddComponent<MeshRenderer>(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        ExpectListsMatchTheWalk(name);
    }
    // List and walk could agree on a wrong order, so this pins the first entry itself: rootMesh
    // outlives the steps and sits on the oldest object.
    EXPECT_EQ(Listed<MeshRenderer>().front(), rootMesh);
}

TEST_F(EnabledLists, ASceneChangeEmptiesThemAndTheNewSceneFillsThemWhenItActivates) {
    SceneManager::RegisterScene("A", [](SceneContext&) {
        for (int i = 0; i < 3; ++i) GameObject::Create("a")->AddComponent<MeshRenderer>();
    });
    SceneManager::RegisterScene("B", [](SceneContext&) {
        GameObject* lit = GameObject::Create("lit");
        lit->AddComponent<Light>();
        lit->AddComponent<MeshRenderer>();
    });
    SceneManager::LoadSceneNow("A");
    EXPECT_EQ(Listed<MeshRenderer>().size(), 3u);
    SceneManager::LoadSceneNow("B");
    Frame();
    // One, not four: the three renderers of scene A must have left the list.
    EXPECT_EQ(Listed<MeshRenderer>().size(), 1u);
    EXPECT_EQ(Listed<Light>().size(), 1u);
    ExpectListsMatchTheWalk("scene B");
}
