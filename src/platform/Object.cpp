/*
 * Implements the object tree: transforms with their parent and child links, game objects,
 * components and the Owner handle that tells whether one of them still lives. Transforms link to
 * each other by raw pointers, while the engine's object list and each object's component list hold
 * the shared ownership. Changes to the tree, to active flags or to enabled flags update the local
 * fields first and then notify the Engine singleton. Destroyed objects can still be found in these
 * lists, which is why the lookups test for the destroyed mark.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace platform {

namespace detail {
// A snapshot of borrowed pointers in the engine's order. Destroyed objects still in the list are
// included, so callers must check for them.
std::vector<GameObject*> AllObjects() {
    std::vector<GameObject*> out;
    const auto& all = Engine::Instance().objects();
    out.reserve(all.size());
    for (const auto& o : all) out.push_back(o.get());
    return out;
}
}  // namespace detail

// ----- Transform -----------------------------------------------------------------------------------

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    // The parent's child list and parent_ must agree: a transform with a parent is expected to be
    // in that list.
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Taken out before the clamp, so index counts positions among the remaining siblings. With A,
    // B, C, D, moving A to 2 leaves B, C, D and then gives B, C, A, D. An index equal to the
    // remaining size puts it last.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    Engine::Instance().HierarchyChanged();
}

// The oversized index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at the new parent itself, so parenting to oneself is refused too. A cycle would make
    // every walk up the parents endless.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Debug::LogWarning("SetParent: an object cannot become a child of its own descendant");
            return;
        }
    }
    TweenRunner::WakeShown(/*everything*/ true);  // the world position below reads this object's own fields
    // Must be read before the links change, because it is computed through the old parent.
    Vector3 world = position();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Engine::Instance().HierarchyChanged();
    // Runs after relinking, since it converts through the new parent. Only the position is
    // preserved; local rotation and scale keep their values and so may look different in the
    // world. Without the flag the local position stays as it was.
    if (worldPositionStays) SetPosition(world);
    // The new ancestors may be active where the old ones were not, or the reverse.
    if (owner_) Engine::Instance().RefreshActivation(*owner_);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // Walks one path part per level: "a/b" finds child a, then b among the children of a. An empty
    // path returns this transform. Inactive children match, destroyed ones do not, and the first
    // match in sibling order is taken without trying later ones of the same name.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_->name == part && !c->owner_->destroyed()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        // npos + 1 wraps to 0, so without this exit the last part would stay in path and be
        // searched for again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// Depth first in sibling order, so a match deep under the first child comes before a direct second
// child. This transform itself is not tested, and a destroyed child hides its whole subtree.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_->destroyed()) continue;
        if (c->owner_->name == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Column-major 4x4 helpers.
void Multiply(const float a[16], const float b[16], float out[16]) {
    // Collects into a temporary so that out may be the same array as a or b.
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    std::copy(r, r + 16, out);
}
// Cosine and sine of an angle in degrees. Most angles of a scene are zero, and those cost no call: the results
// are the ones the calls give (the sine keeps the zero's sign).
void CosSin(float degrees, float& c, float& s) {
    const float a = degrees * kDegToRad;
    if (a == 0) {
        c = 1;
        s = a;
        return;
    }
    c = std::cos(a);
    s = std::sin(a);
}
// Local TRS with rotation applied Z, then X, then Y.
void LocalMatrix(const Transform& t, float m[16]) {
    float cx, sx, cy, sy, cz, sz;
    CosSin(t.localEulerAngles.x, cx, sx);
    CosSin(t.localEulerAngles.y, cy, sy);
    CosSin(t.localEulerAngles.z, cz, sz);
    // R = Ry * Rx * Rz
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    const Vector3& s = t.localScale;
    // Each column is a rotated local axis times that axis's scale, so scale applies before
    // rotation; the last column holds the translation.
    m[0] = r00 * s.x; m[1] = r10 * s.x; m[2] = r20 * s.x; m[3] = 0;
    m[4] = r01 * s.y; m[5] = r11 * s.y; m[6] = r21 * s.y; m[7] = 0;
    m[8] = r02 * s.z; m[9] = r12 * s.z; m[10] = r22 * s.z; m[11] = 0;
    m[12] = t.localPosition.x; m[13] = t.localPosition.y; m[14] = t.localPosition.z; m[15] = 1;
}
}  // namespace

void Transform::WorldMatrix(float out[16]) const {
    float local[16];
    LocalMatrix(*this, local);
    // A rect parent ends the chain: an object directly below one is placed as if it had no parent.
    if (parent_ && !parent_->isRect) {
        float p[16];
        parent_->WorldMatrix(p);
        Multiply(p, local, out);
    } else {
        std::copy(local, local + 16, out);
    }
}

// Treats v as a point, so the translation column is added in full.
Vector3 Transform::TransformPoint(Vector3 v) const {
    float m[16];
    WorldMatrix(m);
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

Vector3 Transform::position() const {
    // The object's own rotation and scale do not move its origin, so only the parent's matrix is
    // needed.
    if (!parent_ || parent_->isRect) return localPosition;
    return parent_->TransformPoint(localPosition);
}

// The inverse of position(): finds the localPosition that the parent's matrix maps to the given
// world point.
void Transform::SetPosition(Vector3 world) {
    if (!parent_ || parent_->isRect) {
        localPosition = world;
        return;
    }
    // Invert the parent's affine matrix (3x3 part + translation).
    float m[16];
    parent_->WorldMatrix(m);
    float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A zero scale on any axis makes the matrix impossible to invert. The plain offset from the
    // parent is stored then, ignoring its rotation and scale.
    if (std::fabs(det) < 1e-12f) {
        localPosition = world - parent_->position();
        return;
    }
    Vector3 v = world - Vector3{m[12], m[13], m[14]};
    float inv = 1.0f / det;
    // Cofactor inverse times v. With the parent at (10,0,0) and scale 2, world (14,0,0) gives v =
    // (4,0,0) and det = 8, so x = 4 * 4 / 8 = 2.
    localPosition = {((e * i - f * h) * v.x - (b * i - c * h) * v.y + (b * f - c * e) * v.z) * inv,
                     (-(d * i - f * g) * v.x + (a * i - c * g) * v.y - (a * f - c * d) * v.z) * inv,
                     ((d * h - e * g) * v.x - (a * h - b * g) * v.y + (a * e - b * d) * v.z) * inv};
}

// A per-axis sum of angles, not a composed rotation, and not wrapped: 350 below a parent at 20
// gives 370. Rect parents are included, unlike in WorldMatrix.
Vector3 Transform::eulerAngles() const {
    Vector3 e = localEulerAngles;
    for (Transform* p = parent_; p; p = p->parent_) e += p->localEulerAngles;
    return e;
}

// Multiplies scales axis by axis and ignores rotations between the levels.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

Vector3 Transform::forward() const {
    float m[16];
    WorldMatrix(m);
    // The third column is the local z axis in world space; normalizing removes the scale, and a
    // zero z scale gives the zero vector.
    return Normalized({m[8], m[9], m[10]});
}

// ----- GameObject ----------------------------------------------------------------------------------

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) { transform.owner_ = this; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    auto object = std::make_shared<GameObject>(std::move(objectName));
    GameObject* raw = object.get();
    Engine& engine = Engine::Instance();
    // A child takes its parent's scene, so one created below an object kept across loads gets id 0
    // as well.
    raw->sceneId_ = parent ? parent->gameObject().sceneId_ : engine.currentSceneId();
    if (parent) {
        TweenRunner::WakeObject(parent->gameObject());
        raw->transform.parent_ = parent;
        parent->children_.push_back(&raw->transform);
    }
    // The engine takes the shared pointer here, with the parent links already in place; raw is
    // only borrowed.
    engine.AddObject(std::move(object));
    return raw;
}

GameObject* GameObject::CreateUI(std::string objectName, Transform* parent) {
    GameObject* o = Create(std::move(objectName), parent);
    // Set after Create returns, so AddObject still sees a plain transform.
    o->transform.isRect = true;
    return o;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    Engine::Instance().MarkDestroyed(*object);
}

// Works on the whole tree: climbs to the root, flags only the root, and gives every object below
// it scene id 0.
void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = &object->transform;
    while (root->parent_) root = root->parent_;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.sceneId_ = 0;
        for (Transform* c : o.transform.children_) mark(*c->owner_);
    };
    root->owner_->dontDestroy_ = true;
    mark(*root->owner_);
}

// Returns the first match in the engine's list order. An object that is active itself but sits
// below an inactive ancestor is skipped.
GameObject* GameObject::Find(std::string_view objectName) {
    for (const auto& o : Engine::Instance().objects()) {
        if (!o->destroyed_ && o->name == objectName && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* GameObject::FindIncludingInactive(std::string_view objectName) {
    for (const auto& o : Engine::Instance().objects()) {
        if (!o->destroyed_ && o->name == objectName) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (const auto& o : Engine::Instance().objects()) {
        if (!o->destroyed_ && o->tag == t && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent_) {
        if (!t->owner_->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Stored before RefreshActivation, which can then see the new value through activeInHierarchy.
    // Turning an object on below an inactive parent changes only its own flag.
    activeSelf_ = active;
    if (active) TweenRunner::WakeShown();  // before the object's components see their fields
    Engine::Instance().RefreshActivation(*this);
}

Component* GameObject::Attach(std::shared_ptr<Component> component) {
    // The component needs its owner before AfterAttach is called with it.
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    Engine::Instance().AfterAttach(*this, *raw);
    return raw;
}

void GameObject::DestroyComponent(Component* component) {
    if (!component || component->destroyedSelf_) return;
    Engine::Instance().MarkDestroyed(*component);
}

// ----- Owner ---------------------------------------------------------------------------------------

Owner::Owner(const Component* component) {
    // A weak reference does not keep the component alive. It is also empty for a component no
    // shared_ptr manages, and such an Owner never counts as alive.
    if (component) component_ = component->weak_from_this();
    componentPointer_ = component_.lock().get();
}
Owner::Owner(const GameObject* object) {
    if (object) object_ = object->weak_from_this();
    objectPointer_ = object_.lock().get();
}
// Asked for every tween and listener on every frame: expired() only reads the count, where lock() would
// increment and decrement it; nothing is freed in between on the game's one thread.
bool Owner::Alive() const {
    // The cached raw pointer may be followed only after expired() has shown that its target
    // exists. An Owner built from null has both references empty and ends at false.
    if (!component_.expired()) return !componentPointer_->destroyed();
    if (!object_.expired()) return !objectPointer_->destroyed();
    return false;
}

// ----- Component -----------------------------------------------------------------------------------

Component::~Component() = default;


void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Attach there is no owner, so the flag is just stored.
    if (owner_) Engine::Instance().RefreshActivation(*owner_);
}


void Component::DropSubscriptions() {
    // The list is moved out first, so anything Remove triggers that comes back here finds no
    // entries to remove twice. The clear is needed because a moved-from container has unspecified
    // content. Removal runs in reverse order of subscribing.
    auto subs = std::move(subscriptions_);
    subscriptions_.clear();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) it->slot->Remove(it->key);
}

void Component::ScheduleInvoke(HandlerKey key, std::function<void()> call, float delay, float interval) {
    Engine::Instance().ScheduleInvoke(*this, key, std::move(call), delay, interval);
}
// The key's address limits the cancel to one handler, where CancelInvoke passes null instead.
void Component::CancelInvokeKey(const HandlerKey& key) { Engine::Instance().CancelInvoke(this, &key); }
void Component::CancelInvoke() { Engine::Instance().CancelInvoke(this, nullptr); }
bool Component::IsInvokingKey(const HandlerKey& key) const { return Engine::Instance().IsInvoking(this, key); }

// The returned id is what StopCoroutine expects.
int Component::StartCoroutine(Routine routine) { return Engine::Instance().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(int routineId) { Engine::Instance().StopRoutine(routineId); }
void Component::StopAllCoroutines() { Engine::Instance().StopRoutinesOf(this); }

}  // namespace platform
