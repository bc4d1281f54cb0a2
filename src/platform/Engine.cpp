/*
 * Drives objects and components through activation, frames, timed calls, coroutines, trigger
 * contacts, scene changes and destruction. Step runs a frame's phases in a fixed order, and the
 * rest of the code leans on that order. Activation changes set a component's live_ flag, and
 * SyncUpdates then brings the two sorted update lists into line with it. Destruction has two
 * stages: MarkDestroyed disables and flags, and FreeDestroyed later calls OnDestroy, unlinks and
 * releases. Hooks can call back into the engine while its lists are being walked, so many loops
 * use indexes, copies or marks that are swept afterwards.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/CameraBrain.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace platform {

namespace {
// Waits compare absolute times; a little slack absorbs the rounding of summed frame steps.
constexpr double kTimeSlack = 1e-6;

// Built on first use, so a hook can be added during static initialisation in whatever order that
// runs. Reset calls the hooks but keeps them registered.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

// One coroutine in flight. The weak owner lets a component die while its routine waits. `done` is
// shared because a waiting parent reads it after this runner may have been erased. `running` bars
// a second resume and the destruction of the handle, and `stopRequested` is a mark that
// RunRoutines sweeps.
struct Engine::RoutineRunner {
    int id = 0;
    std::weak_ptr<Component> owner;
    Routine::Handle handle;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    int parentId = 0;  // the routine waiting for this one to end
    bool running = false;
    bool stopRequested = false;
};

// A timed call. `due` is absolute game time, so a delay stretches or shrinks with the time scale.
// An interval of 0 repeats at most once per RunInvokes pass.
struct Engine::Invocation {
    std::weak_ptr<Component> owner;
    HandlerKey key;
    std::function<void()> call;
    double due = 0;
    float interval = -1;  // < 0: once
    bool cancelled = false;
};

Engine& Engine::Instance() {
    static Engine engine;
    // The camera brain answers scripts from their first line on, before any frame.
    static const bool brainReady = (CameraBrain::Instance(), true);
    (void)brainReady;
    return engine;
}

Engine::~Engine() {
    for (auto& r : routines_) {
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
        // passed over.
        if (!r->running && r->handle) r->handle.destroy();
    }
    routines_.clear();
}

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

// ----- objects and activation ----------------------------------------------------------------------

void Engine::AddObject(std::shared_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->order_ = nextObjectOrder_++;
    HierarchyChanged();
    objects_.push_back(std::move(object));
    // While a scene builder runs, objects are only queued, so no Awake meets a half-built scene.
    // LoadNow runs their hooks once the builder has returned.
    if (building_) {
        raw->pending_ = true;
        pendingActivation_.push_back(raw);
        return;
    }
    RefreshActivation(*raw);
}

void Engine::AfterAttach(GameObject& object, Component& component) {
    component.order_ = nextComponentOrder_++;
    if (component.shapesDrawOrder_) HierarchyChanged();
    // A pending object gets its hooks from LoadNow, with the components attached to it by then.
    if (object.pending_ || object.destroyed_) return;
    RefreshActivation(object);
}

// Brings each component's live_ flag into line with its object and its own enabled state. Awake
// runs once, the first time the object is seen active, even for a disabled component; OnEnable and
// OnDisable run when live_ has to change. Calling it again with nothing changed does nothing to
// the components.
void Engine::CallAwakeAndEnable(GameObject& object) {
    const bool active = object.activeInHierarchy();
    bool activeNow = active;  // read again after each hook, which may (de)activate the object
    // Index loop: a hook may add components to its own object. A component is held only while its hooks
    // run: most of a subtree that changes activation has nothing to be told.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyedSelf_ || object.destroyed_) continue;
        std::shared_ptr<Component> held;
        if (active && !c->awoken_) {
            held = object.components_[i];
            c->awoken_ = true;
            c->Awake();
            activeNow = object.activeInHierarchy();
        }
        bool shouldLive = c->awoken_ && c->enabled_ && activeNow && !c->destroyedSelf_ && !object.destroyed_;
        if (shouldLive == c->live_) continue;
        if (!held) held = object.components_[i];
        if (shouldLive) {
            // Set before the hook, so a nested call from inside OnEnable finds the state already
            // settled and does not enable the component twice.
            c->live_ = true;
            if (!c->started_) pendingStarts_.push_back(held);
            SyncUpdates(*c);
            c->OnEnable();
        } else {
            c->live_ = false;
            // The component leaves the update lists before OnDisable runs, so a pass in progress
            // will not reach it afterwards.
            SyncUpdates(*c);
            c->OnDisable();
            c->DropSubscriptions();
        }
        activeNow = object.activeInHierarchy();
    }
    // Routines end when the object goes inactive. Disabling one component leaves them running,
    // since activeNow is about the object.
    if (!activeNow) StopRoutinesOfObject(&object);
}

// Applies activation from parent to children, so a parent's hooks have run before a child's.
// Pending objects are left to LoadNow.
void Engine::RefreshActivation(GameObject& object) {
    if (object.pending_) return;
    CallAwakeAndEnable(object);
    // The children as they are now, on a stack the nested calls share so that nothing is allocated: a hook
    // may reparent or create children.
    static std::vector<Transform*> stack;
    // Nested calls push above `base` and cut the stack back on leaving. The loop below uses
    // indexes because their pushes may reallocate the vector.
    struct Scope {
        std::size_t base = stack.size();
        ~Scope() { stack.resize(base); }
    } scope;
    const auto& children = object.transform.children_;
    stack.insert(stack.end(), children.begin(), children.end());
    for (std::size_t i = scope.base, end = stack.size(); i < end; ++i) {
        Transform* child = stack[i];
        if (child->owner_ && !child->owner_->destroyed_) RefreshActivation(*child->owner_);
    }
}

void Engine::MarkDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    HierarchyChanged();
    // Children first are marked too, so handles to any of them read as gone at once.
    std::vector<GameObject*> subtree;
    // The subtree is gathered before any OnDisable runs, so a hook that reparents a child does not
    // change what is destroyed.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (Transform* c : o.transform.children_) collect(*c->owner_);
    };
    collect(object);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->live_) {
                c->live_ = false;
                SyncUpdates(*c);
                c->OnDisable();
                c->DropSubscriptions();
            }
        }
        // Flagged after the object's own OnDisable hooks, which therefore still see it as not
        // destroyed. The memory stays until FreeDestroyed.
        o->destroyed_ = true;
        ++Owner::deaths_;
        StopRoutinesOfObject(o);
    }
    anyDestroyed_ = true;
}

// Ends one component and leaves its object alive. It stays in the object's component list,
// flagged, until FreeDestroyed takes it out.
void Engine::MarkDestroyed(Component& component) {
    if (component.destroyedSelf_) return;
    if (component.shapesDrawOrder_) HierarchyChanged();
    if (component.live_) {
        component.live_ = false;
        SyncUpdates(component);
        component.OnDisable();
        component.DropSubscriptions();
    }
    component.destroyedSelf_ = true;
    ++Owner::deaths_;
    StopRoutinesOf(&component);
    anyDestroyed_ = true;
}

void Engine::FreeDestroyed() {
    if (!anyDestroyed_) return;
    // Lowered before the hooks run, so a destruction made inside OnDestroy raises it again and the
    // check at the end repeats the sweep.
    anyDestroyed_ = false;
    HierarchyChanged();
    // OnDestroy first (it may still read its neighbours), then unlink and free.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        std::shared_ptr<GameObject> o = objects_[i];
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            std::shared_ptr<Component> c = o->components_[k];
            // A component that never had its Awake gets no OnDestroy, and destroyCalled_ stops a
            // second call when the sweep repeats.
            if ((o->destroyed_ || c->destroyedSelf_) && c->awoken_ && !c->destroyCalled_) {
                c->destroyCalled_ = true;
                c->OnDestroy();
            }
        }
    }
    for (auto& o : objects_) {
        auto& comps = o->components_;
        // Only components destroyed on their own are removed here; those of a destroyed object go
        // with it.
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [&](const std::shared_ptr<Component>& c) { return c->destroyedSelf_ && !o->destroyed_; }),
                    comps.end());
    }
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        Transform& t = o->transform;
        // Only the top of a destroyed subtree can have a surviving parent, and that parent must
        // drop its pointer before the child is freed.
        if (t.parent_ && !t.parent_->owner_->destroyed_) {
            auto& siblings = t.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        }
    }
    std::erase_if(invokes_, [](const std::unique_ptr<Invocation>& inv) {
        auto owner = inv->owner.lock();
        return !owner || owner->destroyed();
    });
    std::vector<std::shared_ptr<GameObject>> dead;
    std::vector<std::shared_ptr<GameObject>> alive;
    alive.reserve(objects_.size());
    // Both lists keep their order, so survivors stay in creation order. The dead are released at
    // dead.clear(), when objects_ already holds the living alone.
    for (auto& o : objects_) (o->destroyed_ ? dead : alive).push_back(std::move(o));
    objects_ = std::move(alive);
    // Break parent/child links inside the dead set before they are freed.
    for (auto& o : dead) {
        o->transform.children_.clear();
        o->transform.parent_ = nullptr;
    }
    dead.clear();
    if (anyDestroyed_) FreeDestroyed();  // an OnDestroy destroyed something else
}

void GameObject::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    // A handle is queued instead of a pointer, so EndOfFrame can skip an object that was destroyed
    // before its time came.
    Engine::Instance().delayedDestroys_.push_back({object->Handle(), Time::timeAsDouble() + delay});
}

// ----- scenes --------------------------------------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Engine::Instance().scenes().registry[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return Engine::Instance().scenes().registry.count(name) > 0; }
std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [n, b] : Engine::Instance().scenes().registry) names.push_back(n);
    return names;
}
// Only notes the request; EndOfFrame does the loading. With several valid requests in one frame
// the last wins, and an unknown name leaves an earlier request standing.
void SceneManager::LoadScene(const std::string& name) {
    auto& s = Engine::Instance().scenes();
    if (!s.registry.count(name)) {
        Debug::LogWarning("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    s.pending = name;
    s.hasPending = true;
}
const std::string& SceneManager::ActiveSceneName() { return Engine::Instance().scenes().activeName; }
int SceneManager::ActiveSceneId() { return Engine::Instance().currentSceneId(); }
bool SceneManager::IsLoading() { return Engine::Instance().scenes().hasPending; }
void SceneManager::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        LoadScene(name);  // same warning
        return;
    }
    // Loads within this call instead of waiting for EndOfFrame, so the old scene's objects are
    // gone when it returns.
    Engine::Instance().LoadNow(name);
}

void Engine::LoadNow(const std::string& name) {
    // Cleared first, so a LoadScene call made by a hook or the builder below stays queued for a
    // later EndOfFrame.
    scenes_.hasPending = false;
    // The old scene ends: disable and destroy everything that does not survive scene changes.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        std::shared_ptr<GameObject> o = objects_[i];
        // Scene id 0 marks objects that outlive scenes. Roots are enough, because MarkDestroyed
        // takes their children along.
        if (o->sceneId_ != 0 && !o->destroyed_ && !o->transform.parent_) MarkDestroyed(*o);
    }
    FreeDestroyed();
    delayedDestroys_.clear();
    contacts_.clear();

    // Each load takes a new id, so loading the same scene twice gives two different ids.
    currentSceneId_ = nextSceneId_++;
    scenes_.activeName = name;
    scenes_.activeId = currentSceneId_;
    auto it = scenes_.registry.find(name);
    SceneContext ctx{name};
    building_ = true;
    // A builder that throws a standard exception is logged, and what it had built is still
    // activated below.
    try {
        it->second(ctx);
    } catch (const std::exception& e) {
        Debug::LogWarning("Scene '" + name + "' builder failed: " + e.what());
    }
    building_ = false;
    std::vector<GameObject*> created = std::move(pendingActivation_);
    pendingActivation_.clear();
    // Every flag is cleared before the first hook runs, since RefreshActivation ignores pending
    // objects and a hook may switch on one further down the list.
    for (GameObject* o : created) o->pending_ = false;
    for (GameObject* o : created) {
        // No walk into children is needed: objects added during the build are in this list
        // themselves, in creation order.
        if (!o->destroyed_) CallAwakeAndEnable(*o);
    }
    Debug::Emit({"scene", "", {{"name", Debug::Quote(name)}}});
    if (onSceneLoaded) onSceneLoaded(name);
}

// ----- frames --------------------------------------------------------------------------------------

void Engine::Step(float realDelta) {
    insideFrame_ = true;
    TimeControl::BeginFrame(realDelta);
    Input::BeginFrame();
    EventSystem::Process();
    RunTriggers();
    RunStarts();
    RunUpdates(false);
    RunInvokes();
    RunRoutines();
    TweenRunner::Step(Time::deltaTime(), Time::unscaledDeltaTime());
    RunUpdates(true);
    EndOfFrame();
    // After the end of frame: a scene loaded in this frame is seen through its own first camera.
    CameraBrain::Instance().Step(Time::deltaTime());
    Input::EndFrame();
    insideFrame_ = false;
}

void Engine::RunStarts() {
    // A component enabled by another's Start still starts in this frame, before any Update.
    // The two lists trade places each round and keep their room, so that starting allocates nothing.
    for (int round = 0; round < 16 && !pendingStarts_.empty(); ++round) {
        // Hooks that enable components add to pendingStarts_, while this round walks the other
        // list undisturbed. What is left after 16 rounds waits for the next frame.
        std::swap(pendingStarts_, startingNow_);
        for (auto& weak : startingNow_) {
            std::shared_ptr<Component> c = weak.lock();
            // One disabled before its turn is dropped unstarted; enabling it again puts it back in
            // the queue.
            if (!c || !c->live_ || c->started_) continue;
            // Set before Start, so SyncUpdates lists the component and switching it off and on
            // inside Start does not queue it again.
            c->started_ = true;
            SyncUpdates(*c);
            c->Start();
        }
        startingNow_.clear();
    }
}

void Engine::RunUpdates(bool late) {
    // Only live, started components with the hook are in the list; one that turns out to have the
    // default hook leaves it after its first call. Components enabled, disabled or started during the pass
    // move `next`, so the pass visits exactly those it would find walking every object in order.
    // A loop of its own for each pass, so the walk asks nothing but the hook of each component.
    UpdateList& list = late ? lateUpdates_ : updates_;
    list.running = true;
    if (late) {
        for (list.next = 0; list.next < list.items.size();) {
            Component* c = list.items[list.next++];
            c->LateUpdate();
            if (c->noLateUpdate_ && c->inLateUpdates_) [[unlikely]] Erase(list, c), c->inLateUpdates_ = false;
        }
    } else {
        for (list.next = 0; list.next < list.items.size();) {
            Component* c = list.items[list.next++];
            c->Update();
            if (c->noUpdate_ && c->inUpdates_) [[unlikely]] Erase(list, c), c->inUpdates_ = false;
        }
    }
    list.running = false;
}

// Object order, then attach order: the order every kept list of components holds.
bool Engine::InUpdateOrder(const Component* a, const Component* b) {
    const std::uint64_t ao = a->owner_->order_, bo = b->owner_->order_;
    return ao != bo ? ao < bo : a->order_ < b->order_;
}

// Keeps the list sorted. With `next` at 2, an insertion at 0 moves it to 3, or the component just
// visited would be called again; an insertion at 2 or later is still reached in this pass.
void Engine::Insert(UpdateList& list, Component* c) {
    const auto at = std::lower_bound(list.items.begin(), list.items.end(), c, InUpdateOrder);
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, c);
    // Already passed in this pass: the walk over every object would not have come back to it.
    if (list.running && index < list.next) ++list.next;
}

void Engine::Erase(UpdateList& list, Component* c) {
    const auto at = std::find(list.items.begin(), list.items.end(), c);
    if (at == list.items.end()) return;
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.erase(at);
    // With A, B, C and B running, `next` is 2. Removing B puts C at index 1, so `next` must drop
    // to 1 or C would miss its turn.
    if (list.running && index < list.next) --list.next;
}

// Must follow each change of live_ or started_. The inUpdates_ and inLateUpdates_ flags mirror
// list membership, so repeated calls neither insert twice nor search for nothing.
void Engine::SyncUpdates(Component& c) {
    const bool want = c.live_ && c.started_;
    if (want && !c.noUpdate_ && !c.inUpdates_) Insert(updates_, &c), c.inUpdates_ = true;
    if (!want && c.inUpdates_) Erase(updates_, &c), c.inUpdates_ = false;
    if (want && !c.noLateUpdate_ && !c.inLateUpdates_) Insert(lateUpdates_, &c), c.inLateUpdates_ = true;
    if (!want && c.inLateUpdates_) Erase(lateUpdates_, &c), c.inLateUpdates_ = false;
}

// Takes the component out of both lists whatever its live_ flag says, so no raw pointer to it
// remains there.
void Engine::Forget(Component& c) {
    if (c.inUpdates_) Erase(updates_, &c), c.inUpdates_ = false;
    if (c.inLateUpdates_) Erase(lateUpdates_, &c), c.inLateUpdates_ = false;
}

void Engine::AddCollider(Collider* c) {
    // A second entry would make RunTriggers form the same pair twice and announce its contact
    // twice.
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void Engine::RemoveCollider(Collider* c) { std::erase(colliders_, c); }
// A freed collider's address is soon another's: its contacts must not be taken for the newcomer's.
void Engine::ForgetContacts(const Collider* c) {
    std::erase_if(contacts_, [c](const auto& p) { return p.first == c || p.second == c; });
}

// Sorted insertion compares the owner's order and then the component's, so the component must have
// its owner and its order number before it is listed.
void Engine::AddListed(ListedKind kind, Component* c) {
    std::vector<Component*>& list = listed_[static_cast<int>(kind)];
    if (std::find(list.begin(), list.end(), c) != list.end()) return;
    list.insert(std::lower_bound(list.begin(), list.end(), c, InUpdateOrder), c);
}

void Engine::RemoveListed(ListedKind kind, Component* c) { std::erase(listed_[static_cast<int>(kind)], c); }

void Engine::ScheduleInvoke(Component& owner, HandlerKey key, std::function<void()> call, float delay, float interval) {
    auto inv = std::make_unique<Invocation>();
    inv->owner = owner.weak_from_this();
    inv->key = key;
    inv->call = std::move(call);
    // A negative delay counts as 0, which makes the call due at the next RunInvokes.
    inv->due = Time::timeAsDouble() + std::max(0.0f, delay);
    inv->interval = interval;
    invokes_.push_back(std::move(inv));
}

// Without a key, every call of the owner is cancelled. Entries are only marked, because this may
// be called from a call that RunInvokes is running.
void Engine::CancelInvoke(const Component* owner, const HandlerKey* key) {
    for (auto& inv : invokes_) {
        auto o = inv->owner.lock();
        if (o.get() == owner && (!key || inv->key == *key)) inv->cancelled = invokesCancelled_ = true;
    }
}

bool Engine::IsInvoking(const Component* owner, const HandlerKey& key) const {
    for (const auto& inv : invokes_) {
        auto o = inv->owner.lock();
        // A one-shot is already marked when its call runs, so it does not count as scheduled from
        // inside itself.
        if (!inv->cancelled && o.get() == owner && inv->key == key) return true;
    }
    return false;
}

void Engine::RunInvokes() {
    const double now = Time::timeAsDouble() + kTimeSlack;
    // The count is taken beforehand, so calls scheduled during the pass wait for the next one. The
    // second test covers a list that shrinks meanwhile.
    std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
        Invocation* inv = invokes_[i].get();
        // A repeating call catches up when its interval is shorter than a frame, within reason.
        for (int guard = 0; guard < 64 && !inv->cancelled && inv->due <= now; ++guard) {
            auto owner = inv->owner.lock();
            if (!owner || owner->destroyed()) {
                inv->cancelled = invokesCancelled_ = true;
                break;
            }
            if (inv->interval < 0) {
                inv->cancelled = invokesCancelled_ = true;  // a one-shot is spent before it runs (it may re-schedule itself)
                inv->call();
                break;
            }
            // Stepping from the due time, not from now, keeps the rhythm: with interval 0.01,
            // first due at 0.01 and now at 0.033, it runs for 0.01, 0.02 and 0.03.
            inv->due += inv->interval > 0 ? inv->interval : Time::deltaTime();
            inv->call();
            if (inv->interval <= 0) break;
            inv = invokes_[i].get();
        }
    }
    // Swept only when something was cancelled: most frames spend no call and cancel none.
    if (!invokesCancelled_) return;
    invokesCancelled_ = false;
    std::erase_if(invokes_, [](const std::unique_ptr<Invocation>& inv) { return inv->cancelled; });
}

// Takes over the coroutine and runs it up to its first wait before returning the id. An invalid
// routine or an inactive owner gives 0.
int Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (owner.destroyed() || !owner.gameObject().activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return 0;
    }
    auto runner = std::make_unique<RoutineRunner>();
    runner->id = nextRoutineId_++;
    runner->owner = owner.weak_from_this();
    runner->handle = routine.Release();
    RoutineRunner* raw = runner.get();
    int id = raw->id;
    routines_.push_back(std::move(runner));
    ResumeRoutine(*raw);
    return id;
}

// Runs a routine until it has to wait or ends. A nested routine is started here under the same
// owner; if it ends at once the loop goes on with the parent, otherwise the parent is resumed when
// the child finishes. Ended runners are only flagged, and RunRoutines destroys them.
void Engine::ResumeRoutine(RoutineRunner& runner) {
    for (;;) {
        auto& promise = runner.handle.promise();
        promise.wait = Routine::WaitKind::None;
        runner.running = true;
        runner.handle.resume();
        runner.running = false;
        if (promise.finished || runner.stopRequested) {
            *runner.done = true;
            // A routine waiting for this one goes on in the same frame, as if the nested one were inline.
            if (promise.finished && runner.parentId) {
                for (auto& r : routines_) {
                    if (r->id == runner.parentId && !r->stopRequested && !*r->done && !r->running &&
                        r->handle.promise().wait == Routine::WaitKind::Child) {
                        ResumeRoutine(*r);
                        break;
                    }
                }
            }
            return;
        }
        if (promise.pendingChild) {
            // Emptied as it is taken, so the same child cannot be started again on the next turn
            // of the loop.
            auto childHandle = std::exchange(promise.pendingChild, {});
            auto child = std::make_unique<RoutineRunner>();
            child->id = nextRoutineId_++;
            child->owner = runner.owner;
            child->handle = childHandle;
            child->parentId = runner.id;
            promise.childDone = child->done;
            RoutineRunner* raw = child.get();
            routines_.push_back(std::move(child));
            // routines_ may have reallocated; `runner` is owned by a unique_ptr so it did not move.
            // While the nested routine takes its first steps, this one is not to be resumed from there.
            runner.running = true;
            ResumeRoutine(*raw);
            runner.running = false;
            if (*promise.childDone) continue;  // the nested routine ended at once: go on now
        }
        return;
    }
}

// Only marks the routine, which may be the very one calling. ResumeRoutine sees the mark at the
// next suspension and runs it no further.
void Engine::StopRoutine(int id) {
    for (auto& r : routines_) {
        if (r->id == id) r->stopRequested = true;
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_) {
        if (r->owner.lock().get() == owner) r->stopRequested = true;
    }
}

void Engine::StopRoutinesOfObject(const GameObject* object) {
    for (auto& r : routines_) {
        auto o = r->owner.lock();
        if (o && &o->gameObject() == object) r->stopRequested = true;
    }
}

void Engine::RunRoutines() {
    const double now = Time::timeAsDouble() + kTimeSlack;
    const double realNow = Time::unscaledTimeAsDouble() + kTimeSlack;
    const long frame = Time::frameCount();
    // Routines started during this pass have already taken their first steps, so they are not
    // visited until the next one.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineRunner* r = routines_[i].get();
        if (r->stopRequested || *r->done) continue;
        auto owner = r->owner.lock();
        if (!owner || owner->destroyed() || !owner->gameObject().activeInHierarchy()) {
            r->stopRequested = true;
            continue;
        }
        auto& p = r->handle.promise();
        bool ready = false;
        // Game-time waits use `now` and real-time waits use `realNow`, so they part ways when time
        // is scaled. A frame wait with p.frame 10 is ready at frame 11. A missing condition or
        // child flag counts as ready, so the routine cannot hang on it.
        switch (p.wait) {
            case Routine::WaitKind::None: ready = true; break;
            case Routine::WaitKind::Scaled: ready = now >= p.until; break;
            case Routine::WaitKind::Realtime: ready = realNow >= p.until; break;
            case Routine::WaitKind::Frame: ready = frame > p.frame; break;
            case Routine::WaitKind::Until: ready = !p.ready || p.ready(); break;
            case Routine::WaitKind::Child: ready = !p.childDone || *p.childDone; break;
        }
        if (ready) ResumeRoutine(*r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineRunner>& r) {
        if ((r->stopRequested || *r->done) && !r->running) {
            *r->done = true;
            r->handle.destroy();
            return true;
        }
        return false;
    });
}

void Engine::RunTriggers() {
    // With fewer than two colliders no pair can form, but contacts from the last pass may still
    // have to be dropped.
    if (colliders_.size() < 2 && contacts_.empty()) return;
    // A copy, because trigger hooks may add or remove colliders. Disabled ones are filtered out,
    // so switching a collider off ends its contacts.
    std::vector<Collider*> colliders = colliders_;
    std::erase_if(colliders, [](Collider* c) { return !c->isActiveAndEnabled(); });
    std::vector<std::pair<const Collider*, const Collider*>> now;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            Collider* a = colliders[i];
            Collider* b = colliders[j];
            // A pair counts when at least one side is a trigger and the two sit on different
            // objects.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (a->Overlaps(*b)) now.push_back({a, b});
        }
    auto had = [&](const std::pair<const Collider*, const Collider*>& p) {
        return std::find(contacts_.begin(), contacts_.end(), p) != contacts_.end();
    };
    auto tell = [](Collider* self, Collider* other, bool enter) {
        auto comps = self->gameObject().components();
        for (auto& c : comps) {
            if (!c->isActiveAndEnabled()) continue;
            if (enter)
                c->CallTriggerEnter(*other);
            else
                c->CallTriggerExit(*other);
        }
    };
    for (auto& p : now) {
        if (had(p)) continue;
        auto* a = const_cast<Collider*>(p.first);
        auto* b = const_cast<Collider*>(p.second);
        tell(a, b, true);
        // The first side's hooks may destroy either collider, and then the second side is not
        // told.
        if (!b->destroyed() && !a->destroyed()) tell(b, a, true);
    }
    for (auto& p : contacts_) {
        if (std::find(now.begin(), now.end(), p) != now.end()) continue;
        // Only alive colliders hear about the end of a contact.
        bool aliveA = false, aliveB = false;
        // Compares addresses without following the old pointers, which may belong to colliders no
        // longer listed. If either side is gone or disabled, neither hears an exit.
        for (Collider* c : colliders) {
            aliveA |= c == p.first;
            aliveB |= c == p.second;
        }
        if (aliveA && aliveB) {
            tell(const_cast<Collider*>(p.first), const_cast<Collider*>(p.second), false);
            tell(const_cast<Collider*>(p.second), const_cast<Collider*>(p.first), false);
        }
    }
    // Replaced last, so the comparisons above ran against the previous pass throughout.
    contacts_ = std::move(now);
}

void Engine::EndOfFrame() {
    const double now = Time::timeAsDouble() + kTimeSlack;
    // Moved out before the walk, so a hook that schedules another delayed destroy appends to the
    // member list, not to the one being read. Entries not yet due are put back.
    auto due = std::move(delayedDestroys_);
    delayedDestroys_.clear();
    for (auto& [ref, when] : due) {
        if (!ref) continue;
        if (when <= now)
            GameObject::Destroy(ref.Get());
        else
            delayedDestroys_.push_back({ref, when});
    }
    FreeDestroyed();
    // Loaded last, after this frame's destroyed objects are freed and outside the walks over
    // updates, calls and routines.
    if (scenes_.hasPending) LoadNow(scenes_.pending);
}

void Engine::ApplicationPause(bool paused) {
    for (GameObject* o : detail::AllObjects()) {
        // The copy lets a callback add or remove components safely for this loop, and live_ is
        // read just before each call, so one disabled by an earlier callback is skipped.
        auto comps = o->components_;
        for (auto& c : comps) {
            if (c->live_) c->CallApplicationPause(paused);
        }
    }
}

void Engine::ApplicationQuit() {
    for (GameObject* o : detail::AllObjects()) {
        auto comps = o->components_;
        for (auto& c : comps) {
            if (c->live_) c->CallApplicationQuit();
        }
    }
}

// Objects go first, so their OnDisable and OnDestroy hooks run while the other systems still hold
// their state. The lists are cleared next, then tweens, camera, input, events and time are reset.
// The registered hooks come last and find the engine empty.
void Engine::Reset() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        std::shared_ptr<GameObject> o = objects_[i];
        // Unlike LoadNow, this also takes the objects that outlive scenes.
        if (!o->destroyed_ && !o->transform.parent_) MarkDestroyed(*o);
    }
    FreeDestroyed();
    for (auto& r : routines_) {
        if (!r->running) r->handle.destroy();
    }
    routines_.clear();
    invokes_.clear();
    pendingActivation_.clear();
    pendingStarts_.clear();
    colliders_.clear();
    for (auto& list : listed_) list.clear();
    delayedDestroys_.clear();
    contacts_.clear();
    updates_.items.clear();
    lateUpdates_.items.clear();
    objects_.clear();
    HierarchyChanged();
    TweenRunner::Reset();
    CameraBrain::Instance().Reset();
    Input::Reset();
    EventSystem::Reset();
    TimeControl::Reset();
    Clock::Release();
    scenes_ = SceneState{};
    currentSceneId_ = 0;
    // Ids restart at 1, which keeps 0 free for objects that belong to no scene.
    nextSceneId_ = 1;
    building_ = false;
    onSceneLoaded = nullptr;
    for (auto& hook : ResetHooks()) hook();
}

}  // namespace platform
