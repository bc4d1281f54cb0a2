// The engine: owns every object, runs frames, loads scenes. Backends drive it; game code reaches it
// through the static helpers (GameObject::Create, SceneManager::LoadScene, Time, Input, Tween...).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace platform {

class VirtualCamera;

// What a scene builder receives: the scene's name, so one builder can serve several scenes.
struct SceneContext {
    std::string name;
};
using SceneBuilder = std::function<void(SceneContext&)>;

class SceneManager {
public:
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> SceneNames();
    // Requests a change; it happens at the end of the current frame. Unknown names are a warning.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
    static int ActiveSceneId();
    static bool IsLoading();  // a change is pending
    // Runs the load at once (for a boot before the first frame and for tests).
    static void LoadSceneNow(const std::string& name);
};

class Engine {
public:
    static Engine& Instance();

    // One frame of `realDelta` seconds (scaled by Time's time scale for game time).
    void Step(float realDelta);
    // The app was sent to the background (true) or came back (false); every live component is told.
    void ApplicationPause(bool paused);
    // The app quits: every component hears OnApplicationQuit.
    void ApplicationQuit();
    // Destroys every object (survivors too), clears timers, routines, tweens, input, time and the scene
    // registry: a fresh process for the next test.
    void Reset();
    bool insideFrame() const { return insideFrame_; }
    // Runs after every Reset (game code registers its own static state here, e.g. the event bus).
    static void AddResetHook(std::function<void()> hook);

    // --- used by platform internals ---
    void AddObject(std::shared_ptr<GameObject> object);
    void ActivateNew(GameObject& object);
    void RefreshActivation(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    void AfterAttach(GameObject& object, Component& component);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ForgetContacts(const Collider* c);
    // Enabled components of the kinds a renderer or the UI's draw order reads, by (object order, attach
    // order), so that it walks no scene to find them (see Listed in SceneData.h).
    enum class ListedKind {
        Animator,
        MeshRenderer,
        ParticleSystem,
        TextMesh3D,
        Light,
        Environment,
        DepthOfField,
        VirtualCamera,
        Canvas,
        Count
    };
    void AddListed(ListedKind kind, Component* c);
    void RemoveListed(ListedKind kind, Component* c);
    const std::vector<Component*>& listed(ListedKind kind) const { return listed_[static_cast<int>(kind)]; }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    int StartRoutine(Component& owner, Routine routine);
    void StopRoutine(int id);
    void StopRoutinesOf(const Component* owner);
    void StopRoutinesOfObject(const GameObject* object);
    void ScheduleInvoke(Component& owner, HandlerKey key, std::function<void()> call, float delay, float interval);
    void CancelInvoke(const Component* owner, const HandlerKey* key);
    bool IsInvoking(const Component* owner, const HandlerKey& key) const;
    int currentSceneId() const { return currentSceneId_; }
    bool building() const { return building_; }
    // Moves on with every change that can reorder what the UI draws (an object made or destroyed, a UI
    // component added or removed, a canvas enabled or disabled, a parent or a place among siblings changed),
    // so the UI's draw order is rebuilt only then.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    struct SceneState {
        std::string activeName;
        int activeId = 0;
        std::string pending;
        bool hasPending = false;
        std::map<std::string, SceneBuilder> registry;
    };
    SceneState& scenes() { return scenes_; }
    void LoadNow(const std::string& name);

    // Called after each frame with the scene's name when a scene was loaded in it (event log, backends).
    std::function<void(const std::string&)> onSceneLoaded;

private:
    friend class GameObject;
    Engine() = default;
    ~Engine();  // frees the frames of routines still waiting when the process ends
    struct RoutineRunner;
    struct Invocation;
    void RunStarts();
    void RunUpdates(bool late);
    void RunInvokes();
    void RunRoutines();
    void RunTriggers();
    void ResumeRoutine(RoutineRunner& runner);
    void EndOfFrame();
    void FreeDestroyed();
    void CallAwakeAndEnable(GameObject& object);
    // Keeps `c` in the update lists exactly while it is live and started and may have the hook.
    void SyncUpdates(Component& c);
    void Forget(Component& c);
    struct UpdateList {
        std::vector<Component*> items;  // by (object order, attach order): the order of calls
        std::size_t next = 0;           // the pass's next index while a pass runs
        bool running = false;
    };
    static bool InUpdateOrder(const Component* a, const Component* b);
    static void Insert(UpdateList& list, Component* c);
    static void Erase(UpdateList& list, Component* c);

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::weak_ptr<Component>> pendingStarts_;  // live components whose Start has not run
    std::vector<std::weak_ptr<Component>> startingNow_;    // those a round of RunStarts is starting
    std::vector<Collider*> colliders_;                     // enabled trigger volumes and boxes
    std::vector<Component*> listed_[static_cast<int>(ListedKind::Count)];
    std::vector<std::unique_ptr<RoutineRunner>> routines_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    bool invokesCancelled_ = false;  // some delayed call was cancelled or spent since the list was last swept
    std::vector<GameObject*> pendingActivation_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
    std::vector<std::pair<const Collider*, const Collider*>> contacts_;
    UpdateList updates_, lateUpdates_;
    std::uint64_t nextObjectOrder_ = 1;
    std::uint64_t nextComponentOrder_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    int nextRoutineId_ = 1;
    int currentSceneId_ = 0;
    int nextSceneId_ = 1;
    bool building_ = false;
    bool insideFrame_ = false;
    bool anyDestroyed_ = false;
    SceneState scenes_;
};

}  // namespace platform
