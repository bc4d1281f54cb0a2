// Objects, transforms and components: the engine's scene graph and the life cycle of game code.
//
// Life cycle (the order a real engine gives; tests/platform/LifeCycleTest.cpp pins it down):
//  - A component added at run time on an active object: Awake, then OnEnable (if enabled), at once.
//    While a scene builder runs, these wait until the builder returns (so the builder can set fields and
//    references first); then each object, in creation order, gets Awake + OnEnable per component.
//  - Awake runs once, the first time the object is active in the hierarchy (even if the component is
//    disabled). OnEnable / OnDisable run on every change of "enabled and active in hierarchy".
//  - Start runs once, before the component's first Update, at the start of the next frame's update pass.
//  - Each frame: UI pointer events, trigger contacts, Start (pending), Update, delayed calls, timed
//    routines, tweens, LateUpdate, then end of frame (destroyed objects are freed, a requested scene loads).
//  - Destroy: the object stops at once (OnDisable now, no more events, handles read as gone); OnDestroy
//    runs and memory is freed at the end of the frame.
//  - Bus subscriptions made with Subscribe() are removed by the base class right after OnDisable.
//  - Timed routines stop when their object is deactivated or destroyed; delayed calls stop when it is destroyed.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"

namespace platform {

class GameObject;
class Component;
class Routine;
class Collider;

// A weak handle to an object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> ptr) : ptr_(std::move(ptr)), pointer_(ptr_.lock().get()) {}
    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
    T* pointer_ = nullptr;  // what ptr_ points to, while it does
};

// The component or object a stored callback acts for (a tween, a delayed call, a button listener): the
// callback ends silently once its owner is destroyed, or its scene unloads. Deactivating the owner does not
// end it. A null pointer or an empty Ref is an owner already gone.
class Owner {
public:
    Owner(const Component* component);
    Owner(const GameObject* object);
    template <class T>
    Owner(const Ref<T>& ref);
    bool Alive() const;
    // Moves on whenever an object or component is destroyed (the only way an owner dies), so that owners
    // found alive at one count are known to be alive while it stays.
    static std::uint64_t deaths() { return deaths_; }

private:
    friend class Engine;
    static inline std::uint64_t deaths_ = 1;
    std::weak_ptr<const Component> component_;
    std::weak_ptr<const GameObject> object_;
    const Component* componentPointer_ = nullptr;  // what the weak pointers point to, while they do
    const GameObject* objectPointer_ = nullptr;
};

// Rectangle layout of a UI object, in the parent's rectangle (the canvas is 720 x 1280 design units,
// origin bottom-left, y up). The pivot sits at lerp(anchorMin, anchorMax, pivot) of the parent + the
// object's localPosition (x, y); size = (anchorMax - anchorMin) * parent size + sizeDelta.
struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};

// Position, rotation (Euler angles in degrees, applied Z, then X, then Y) and scale relative to the parent.
class Transform {
public:
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale{1, 1, 1};
    RectLayout rect;        // used when the object is a UI element (under a Canvas)
    bool isRect = false;    // set for UI elements

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Changes the parent; with worldPositionStays the world position is kept (rotation and scale are not).
    void SetParent(Transform* newParent, bool worldPositionStays = false);
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    // First descendant (depth first) with this name, inactive ones included.
    Transform* FindDeep(std::string_view name) const;

    Vector3 position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 eulerAngles() const;  // world rotation, as the sum of the chain's Euler angles (good for the usual single-axis chains)
    Vector3 lossyScale() const;
    // World matrix, column-major 4x4.
    void WorldMatrix(float out[16]) const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 forward() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    std::string name;
    std::string tag = "Untagged";
    Transform transform;

    explicit GameObject(std::string objectName);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object in the scene being built or run (or among the survivors when no scene runs).
    static GameObject* Create(std::string objectName, Transform* parent = nullptr);
    // Creates a UI object (isRect) under a UI parent.
    static GameObject* CreateUI(std::string objectName, Transform* parent);
    static void Destroy(GameObject* object);
    static void Destroy(GameObject* object, float delay);
    static void DontDestroyOnLoad(GameObject* object);
    // First active object with this name (the whole hierarchy), like the engine's Find.
    static GameObject* Find(std::string_view objectName);
    // Same, inactive objects included.
    static GameObject* FindIncludingInactive(std::string_view objectName);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool survivesSceneChanges() const { return dontDestroy_; }
    int sceneId() const { return sceneId_; }
    std::uint64_t creationOrder() const { return order_; }  // the engine's update order
    bool CompareTag(std::string_view t) const { return tag == t; }
    Ref<GameObject> Handle() { return Ref<GameObject>(weak_from_this()); }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    void DestroyComponent(Component* component);

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    Component* Attach(std::shared_ptr<Component> component);

    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool dontDestroy_ = false;
    bool pending_ = false;  // created by a scene builder that has not returned yet
    std::uint64_t order_ = 0;  // place in the engine's object list, which is the order of updates
    int sceneId_ = 0;
};

// Identity of a delayed call: (component, method).
struct InvokeKey {
    HandlerKey key;
};

// Base of every game and engine component. Override the life-cycle hooks you need.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    const std::string& name() const { return owner_->name; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Asked on every frame by handles and by the systems walking components: inline.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyedSelf_ || !owner_ || owner_->destroyed(); }
    template <class T>
    Ref<T> Handle() {
        return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this())));
    }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }

    // Engine entry points (called by the engine, the backends and tests).
    void CallTriggerEnter(Collider& other) { OnTriggerEnter(other); }
    void CallTriggerExit(Collider& other) { OnTriggerExit(other); }
    void CallApplicationPause(bool paused) { OnApplicationPause(paused); }
    void CallApplicationQuit() { OnApplicationQuit(); }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as one without the hook, so the update pass drops it after one call.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Bus subscription tied to the enable/disable cycle: call from OnEnable; the base class removes
    // exactly these entries after OnDisable.
    template <class Slot, class M>
    void Subscribe(Slot& slot, M method);
    // Explicit early removal (rarely needed).
    template <class Slot, class M>
    void Unsubscribe(Slot& slot, M method);

    // Delayed and repeating calls on scaled game time. They run while the object exists.
    template <class C>
    void Invoke(void (C::*method)(), float delaySeconds);
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delaySeconds, float intervalSeconds);
    template <class C>
    void CancelInvoke(void (C::*method)());
    void CancelInvoke();  // all of this component's delayed calls
    template <class C>
    bool IsInvoking(void (C::*method)()) const;

    // Timed routines (see Routine.h). They stop when the object is deactivated or destroyed.
    int StartCoroutine(Routine routine);
    void StopCoroutine(int routineId);
    void StopAllCoroutines();

    // Set by the kinds the UI's kept draw order points at (graphics, canvas groups, canvases): adding or
    // removing one rebuilds that order. A flag, so that attaching asks no type questions.
    bool shapesDrawOrder_ = false;

private:
    friend class Engine;
    friend class GameObject;
    void ScheduleInvoke(HandlerKey key, std::function<void()> call, float delay, float interval);
    void CancelInvokeKey(const HandlerKey& key);
    bool IsInvokingKey(const HandlerKey& key) const;
    void DropSubscriptions();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool destroyedSelf_ = false;
    bool destroyCalled_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;   // found to have only the default hook
    bool inUpdates_ = false, inLateUpdates_ = false;  // registered in the engine's update lists
    std::uint64_t order_ = 0;                         // attach order, the order within its object
    struct Subscription {
        SlotBase* slot;
        HandlerKey key;
    };
    std::vector<Subscription> subscriptions_;
};

// All components of type T on loaded objects (active or not), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// ---------------------------------------------------------------------------------------------------
// Template implementations.

namespace detail {
template <class M>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> { using Class = C; };
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const> { using Class = C; };
std::vector<GameObject*> AllObjects();
void RegisterNewComponent(GameObject& owner, Component& component);
}  // namespace detail

template <class T>
// Read many times a frame: expired() only reads the count, where lock() would increment and decrement it;
// nothing is freed in between on the game's one thread.
T* Ref<T>::Get() const {
    if (ptr_.expired() || pointer_->destroyed()) return nullptr;
    return pointer_;
}

template <class T>
Owner::Owner(const Ref<T>& ref) {
    if constexpr (std::is_base_of_v<Component, T>) {
        component_ = ref.weak();
        componentPointer_ = component_.lock().get();
    } else {
        object_ = ref.weak();
        objectPointer_ = object_.lock().get();
    }
}

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyedSelf_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (const auto& c : o.components_) {
            if (c->destroyedSelf_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : o.transform.children()) walk(child->gameObject());
    };
    walk(*this);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class Slot, class M>
void Component::Subscribe(Slot& slot, M method) {
    using C = typename detail::MemberOf<M>::Class;
    auto* self = static_cast<C*>(this);
    slot.Add(self, method, std::weak_ptr<const void>(shared_from_this()), true);
    subscriptions_.push_back({&slot, HandlerKey::Of(self, method)});
}

template <class Slot, class M>
void Component::Unsubscribe(Slot& slot, M method) {
    using C = typename detail::MemberOf<M>::Class;
    auto key = HandlerKey::Of(static_cast<C*>(this), method);
    slot.Remove(key);
    for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it) {
        if (it->slot == &slot && it->key == key) {
            subscriptions_.erase(std::next(it).base());
            break;
        }
    }
}

template <class C>
void Component::Invoke(void (C::*method)(), float delaySeconds) {
    auto* self = static_cast<C*>(this);
    ScheduleInvoke(HandlerKey::Of(self, method), [self, method] { (self->*method)(); }, delaySeconds, -1.0f);
}

template <class C>
void Component::InvokeRepeating(void (C::*method)(), float delaySeconds, float intervalSeconds) {
    auto* self = static_cast<C*>(this);
    ScheduleInvoke(HandlerKey::Of(self, method), [self, method] { (self->*method)(); }, delaySeconds,
                   intervalSeconds > 0 ? intervalSeconds : 0.0f);
}

template <class C>
void Component::CancelInvoke(void (C::*method)()) {
    CancelInvokeKey(HandlerKey::Of(static_cast<C*>(this), method));
}

template <class C>
bool Component::IsInvoking(void (C::*method)()) const {
    return IsInvokingKey(HandlerKey::Of(static_cast<const C*>(this), method));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : detail::AllObjects()) {
        if (o->destroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace platform
