#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneData.h"

namespace platform {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// 2D affine transform: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine Then(const Affine& inner) const {  // this * inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
};

float ScaleFor(const Canvas& c, const Rect& layout) {
    if (c.referenceSize.x <= 0) return 1;
    return std::min(1.0f, layout.width / c.referenceSize.x);
}

SafeAreaInsets& Insets() {
    static SafeAreaInsets insets;
    return insets;
}

// The rectangle before rotation and scale, in the parent's layout space (`rect`), and the transform from
// it to the canvas (`chain`). Worked out from the top of the chain down, once per level.
void Resolve(const Transform& t, Rect& rect, Affine& chain) {
    const Transform* path[64];
    int depth = 0;
    const Transform* top = &t;
    const Canvas* canvas = nullptr;
    for (;;) {
        canvas = top->gameObject().GetComponent<Canvas>();
        if (canvas || !top->parent() || !top->parent()->isRect || depth == 64) break;
        path[depth++] = top;
        top = top->parent();
    }
    if (depth == 64) {  // deeper than any screen: the long way, one level at a time
        Resolve(*top, rect, chain);
    } else if (canvas) {
        // The children lay out in the canvas's rectangle before its content scale; the chain applies it.
        const Rect r = canvas->LayoutRect();
        const float s = ScaleFor(*canvas, r);
        rect = {r.x, r.y, r.width / s, r.height / s};
        chain = {s, 0, 0, s, r.x - s * r.x, r.y - s * r.y};
    } else {
        rect = {0, 0, 720, 1280};
        chain = {};
    }
    while (depth > 0) {
        const Transform& n = *path[--depth];
        const Rect p = rect;
        const RectLayout& r = n.rect;
        float minX = p.x + r.anchorMin.x * p.width, maxX = p.x + r.anchorMax.x * p.width;
        float minY = p.y + r.anchorMin.y * p.height, maxY = p.y + r.anchorMax.y * p.height;
        float w = (maxX - minX) + r.sizeDelta.x, h = (maxY - minY) + r.sizeDelta.y;
        float px = Lerp(minX, maxX, r.pivot.x) + n.localPosition.x;
        float py = Lerp(minY, maxY, r.pivot.y) + n.localPosition.y;
        rect = {px - r.pivot.x * w, py - r.pivot.y * h, w, h};
        Vector2 pivot{rect.x + r.pivot.x * rect.width, rect.y + r.pivot.y * rect.height};
        float ang = n.localEulerAngles.z * kDegToRad;
        float cs = std::cos(ang), sn = std::sin(ang);
        float sx = n.localScale.x, sy = n.localScale.y;
        // T(pivot) * R * S * T(-pivot)
        Affine local{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
        local.e = pivot.x - (local.a * pivot.x + local.c * pivot.y);
        local.f = pivot.y - (local.b * pivot.x + local.d * pivot.y);
        chain = chain.Then(local);
    }
}

bool InsideQuad(const Vector2 q[4], Vector2 p) {
    // A widget scaled to nothing covers nothing.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (std::fabs(area) < 1e-3f) return false;
    // Convex quad; the sign of every edge cross product must agree.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 1e-4f) pos = true;
        if (cross < -1e-4f) neg = true;
    }
    return !(pos && neg);
}

bool GroupsAllow(const GameObject& o, bool (*test)(const CanvasGroup&)) {
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && !test(*g))
            return false;
    }
    return true;
}

// The draw order, kept between hit tests: rebuilt when the engine's hierarchy has changed since, or a root
// canvas's sorting order has. It holds inactive subtrees too, so showing and hiding widgets (many times a
// second) costs no rebuild: activity, enabled flags, raycastTarget, blocksRaycasts and layout are read live.
struct DrawEntry {
    GameObject* object;
    Graphic* graphic;  // the object's first graphic, or null
    int group;         // the nearest canvas group on it or above it, in DrawCache::groups; -1: none
    int parent;        // the parent's entry; -1 for a canvas
};
struct GroupNode {
    CanvasGroup* group;
    int outer;  // the next group further up, or -1
};
struct DrawCache {
    bool built = false;
    std::uint64_t version = 0;
    std::vector<std::pair<Canvas*, int>> roots;  // as sorted, with the sorting order each had
    std::vector<DrawEntry> entries;
    std::vector<GroupNode> groups;
};
DrawCache& Cache() {
    static DrawCache cache;
    return cache;
}
struct EventState {
    Ref<Selectable> pressed;
};
EventState& ES() {
    static EventState s;
    return s;
}

Selectable* SelectableFor(GameObject& o) {
    for (Transform* t = &o.transform; t; t = t->parent()) {
        if (auto* s = t->gameObject().GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

Rect WorldRect(const Transform& t) {
    Vector2 c[4];
    WorldCorners(t, c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void WorldCorners(const Transform& t, Vector2 out[4]) {
    Rect r;
    Affine m;
    Resolve(t, r, m);
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x + r.width, r.y});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x, r.y + r.height});
}

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) a *= g->alpha;
    }
    return a;
}

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllow(gameObject(), [](const CanvasGroup& g) { return g.interactable; });
}

SelectableState Selectable::state() const {
    if (!IsInteractable()) return SelectableState::Disabled;
    return pressed ? SelectableState::Pressed : SelectableState::Normal;
}

void Button::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    auto handlers = onClick;  // a handler may change the list
    auto self = Handle<Button>();
    for (auto& h : handlers) {
        if (!self) break;
        h();
    }
}

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    SetIsOnWithoutNotify(value);
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(value);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    if (graphic) graphic->gameObject().SetActive(value);
}
void Toggle::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}
void Slider::SetValueWithoutNotify(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    ApplyFill();
}
void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) {
        auto handlers = onValueChanged;
        for (auto& h : handlers) h(value_);
    }
}
void Slider::ApplyFill() {
    float n = normalizedValue();
    if (fillImage) {
        RectLayout& r = fillImage->transform().rect;
        r.anchorMin = {0, 0};
        r.anchorMax = vertical ? Vector2{1, n} : Vector2{n, 1};
        r.sizeDelta = {0, 0};
        r.pivot = {0, 0};
        fillImage->transform().localPosition = {0, 0, 0};
    }
    if (handle) {
        RectLayout& r = handle->rect;
        r.anchorMin = r.anchorMax = vertical ? Vector2{0.5f, n} : Vector2{n, 0.5f};
        handle->localPosition = {0, 0, 0};
    }
}

namespace {
const DrawCache& CurrentDrawOrder() {
    DrawCache& cache = Cache();
    const Engine& engine = Engine::Instance();
    bool fresh = cache.built && cache.version == engine.hierarchyVersion();
    for (std::size_t i = 0; fresh && i < cache.roots.size(); ++i)
        fresh = cache.roots[i].first->sortingOrder == cache.roots[i].second;
    if (fresh) return cache;

    // Root canvases in creation order (the engine keeps them so); an object counts with its first canvas only.
    std::vector<Canvas*> canvases;
    for (Canvas* c : Enabled<Canvas>()) {
        GameObject& o = c->gameObject();
        if (o.GetComponent<Canvas>() != c) continue;
        // A canvas nested in another is drawn as part of its parent.
        bool nested = false;
        for (Transform* p = o.transform.parent(); p && !nested; p = p->parent())
            nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    cache.roots.clear();
    cache.entries.clear();
    cache.groups.clear();
    auto addGroup = [&](GameObject& o, int outer) {
        auto* g = o.GetComponent<CanvasGroup>();
        if (!g) return outer;
        cache.groups.push_back({g, outer});
        return static_cast<int>(cache.groups.size()) - 1;
    };
    std::function<void(GameObject&, int, int)> walk = [&](GameObject& o, int outer, int parent) {
        if (o.destroyed()) return;
        int group = addGroup(o, outer);
        int self = static_cast<int>(cache.entries.size());
        cache.entries.push_back({&o, o.GetComponent<Graphic>(), group, parent});
        for (Transform* c : o.transform.children()) walk(c->gameObject(), group, self);
    };
    for (Canvas* c : canvases) {
        cache.roots.push_back({c, c->sortingOrder});
        // Groups above the canvas hold for it too, outermost first so the chain runs inward to outward.
        std::vector<GameObject*> above;
        for (Transform* p = c->transform().parent(); p; p = p->parent()) above.push_back(&p->gameObject());
        int outer = -1;
        for (auto it = above.rbegin(); it != above.rend(); ++it) outer = addGroup(**it, outer);
        walk(c->gameObject(), outer, -1);
    }
    cache.version = engine.hierarchyVersion();
    cache.built = true;
    return cache;
}
}  // namespace

std::vector<GameObject*> EventSystem::DrawOrder() {
    const DrawCache& cache = CurrentDrawOrder();
    std::vector<GameObject*> out;
    out.reserve(cache.entries.size());
    std::vector<char> shown(cache.entries.size());  // parents come before their children
    for (std::size_t i = 0; i < cache.entries.size(); ++i) {
        const DrawEntry& e = cache.entries[i];
        shown[i] = !e.object->destroyed() && e.object->activeSelf() && (e.parent < 0 || shown[e.parent]);
        if (shown[i]) out.push_back(e.object);
    }
    return out;
}

Graphic* EventSystem::Raycast(Vector2 point) {
    const DrawCache& cache = CurrentDrawOrder();
    for (auto it = cache.entries.rbegin(); it != cache.entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        bool blocked = false;
        for (int k = it->group; k >= 0 && !blocked; k = cache.groups[k].outer)
            blocked = cache.groups[k].group->isActiveAndEnabled() && !cache.groups[k].group->blocksRaycasts;
        if (blocked) continue;
        GameObject* o = it->object;
        Vector2 q[4];
        WorldCorners(o->transform, q);
        if (InsideQuad(q, point)) return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    Vector3 p = Input::mousePosition();
    return Raycast({p.x, p.y}) != nullptr;
}

void EventSystem::Process() {
    auto& s = ES();
    Vector3 p3 = Input::mousePosition();
    Vector2 p{p3.x, p3.y};
    if (Input::GetMouseButtonDown(0)) {
        if (Selectable* old = s.pressed.Get()) old->pressed = false;
        s.pressed = nullptr;
        if (Graphic* g = Raycast(p)) {
            if (Selectable* sel = SelectableFor(g->gameObject()); sel && sel->IsInteractable()) {
                sel->pressed = true;
                s.pressed = sel->Handle<Selectable>();
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        Selectable* sel = s.pressed.Get();
        s.pressed = nullptr;
        if (!sel) return;
        sel->pressed = false;
        Graphic* g = Raycast(p);
        if (!g || SelectableFor(g->gameObject()) != sel) return;
        if (auto* b = dynamic_cast<Button*>(sel))
            b->Click();
        else if (auto* t = dynamic_cast<Toggle*>(sel))
            t->Click();
    }
}

void EventSystem::Reset() {
    ES() = EventState{};
    Cache() = DrawCache{};
}

void Canvas::SetSafeArea(SafeAreaInsets insets) {
    auto clamp = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    insets = {clamp(insets.top), clamp(insets.right), clamp(insets.bottom), clamp(insets.left)};
    Insets() = insets;
}

SafeAreaInsets Canvas::safeArea() { return Insets(); }

void Canvas::OnEnable() {
    Engine::Instance().AddListed(kListedKind, this);
    Engine::Instance().HierarchyChanged();
}
void Canvas::OnDisable() {
    Engine::Instance().RemoveListed(kListedKind, this);
    Engine::Instance().HierarchyChanged();
}

Rect Canvas::LayoutRect() const {
    if (ignoreSafeArea) return {0, 0, referenceSize.x, referenceSize.y};
    const SafeAreaInsets& in = Insets();
    // Never less than a tenth of the canvas each way: a wild inset squeezes the UI, it does not flip it.
    float left = std::min(in.left, referenceSize.x * 0.45f), right = std::min(in.right, referenceSize.x * 0.45f);
    float bottom = std::min(in.bottom, referenceSize.y * 0.45f), top = std::min(in.top, referenceSize.y * 0.45f);
    return {left, bottom, referenceSize.x - left - right, referenceSize.y - bottom - top};
}

float Canvas::ContentScale() const { return ScaleFor(*this, LayoutRect()); }

}  // namespace platform
