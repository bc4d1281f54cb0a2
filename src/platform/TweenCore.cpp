// The tween core: handles, the registry, getter-and-setter tweens, delayed calls, kills by identifier or
// target, and the once-a-frame step.
#include "platform/TweenCore.h"

namespace platform {

namespace tweening {
std::vector<std::shared_ptr<TweenCore>>& Active() {
    static std::vector<std::shared_ptr<TweenCore>> active;
    return active;
}
TweenHandle Register(std::shared_ptr<TweenCore> core) {
    tweening::Active().push_back(core);
    return TweenHandle(core);
}
}  // namespace tweening

namespace {
bool anyDormant = false;  // some tween may rest: WakeShown has work
bool stepping = false;
int killing = 0;  // kills under way (a callback of one may kill others)
// Tweens a Reset dropped during a step or a kill, kept alive until those have passed them.
std::vector<std::shared_ptr<TweenCore>>& Parked() {
    static std::vector<std::shared_ptr<TweenCore>> parked;
    return parked;
}
}  // namespace

void tweening::Starting(TweenCore& tween) {
    for (const auto& t : Active()) {
        if (t.get() == &tween || t->ended || t->host != tween.host) continue;
        if (t->dormant) t->Wake();
        t->crowded = tween.crowded = true;
    }
}

void TweenRunner::WakeObject(const GameObject& object) {
    if (!anyDormant) return;
    for (const auto& t : tweening::Active())
        if (t->dormant && !t->ended && t->host == &object) t->Wake();
}

void TweenRunner::WakeShown(bool everything) {
    if (!anyDormant) return;
    bool resting = false;
    for (const auto& t : tweening::Active()) {
        if (!t->dormant || t->ended) continue;
        if (everything || t->host->activeInHierarchy())
            t->Wake();
        else
            resting = true;
    }
    anyDormant = resting;
}

using tweening::MakeValue;
using tweening::NewValue;
using tweening::Register;

namespace {

template <class Match>
int ForMatching(const Match& match, bool complete) {
    // The tweens at the start of the kill, as plain pointers on a stack that nested kills share, so a kill
    // allocates nothing and leaves the reference counts alone. The active list owns every tween until a
    // step's sweep, and a Reset during the kill parks what it drops.
    static std::vector<TweenCore*> stack;
    struct Scope {
        std::size_t base = stack.size();
        Scope() { ++killing; }
        ~Scope() {
            stack.resize(base);
            if (--killing == 0 && !stepping) Parked().clear();
        }
    } scope;
    for (const auto& t : tweening::Active()) stack.push_back(t.get());
    const std::size_t end = stack.size();
    int n = 0;
    for (std::size_t i = scope.base; i < end; ++i) {
        TweenCore* t = stack[i];
        if (t->ended || t->inSequence || !match(*t)) continue;
        ++n;
        if (complete)
            t->CompleteNow();
        else
            t->Finish(false);
    }
    return n;
}

}  // namespace

// ----- handle ----------------------------------------------------------------------------------------

#define TWEEN_CORE_OR_RETURN \
    auto c = core_.lock();   \
    if (!c) return *this;

TweenHandle& TweenHandle::SetEase(Ease e) { TWEEN_CORE_OR_RETURN c->ease = e; return *this; }
TweenHandle& TweenHandle::SetDelay(float s) {
    TWEEN_CORE_OR_RETURN c->delay = std::max(0.0f, s);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TWEEN_CORE_OR_RETURN c->loops = loops == 0 ? 1 : loops;
    c->loopType = type;
    return *this;
}
TweenHandle& TweenHandle::SetId(int id) { return SetId(std::to_string(id)); }
TweenHandle& TweenHandle::SetId(const std::string& id) { TWEEN_CORE_OR_RETURN c->id = id; return *this; }
TweenHandle& TweenHandle::SetRelative(bool r) { TWEEN_CORE_OR_RETURN c->relative = r; return *this; }
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) { TWEEN_CORE_OR_RETURN c->unscaled = unscaledTime; return *this; }
TweenHandle& TweenHandle::SetTarget(const void* target) { TWEEN_CORE_OR_RETURN c->target = target; return *this; }
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onStart = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onUpdate = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onComplete = std::move(fn); return *this; }
TweenHandle& TweenHandle::SetLink(Owner owner) {
    TWEEN_CORE_OR_RETURN c->Link(std::move(owner));
    return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onKill = std::move(fn); return *this; }

void TweenHandle::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->ended) return;
    if (complete)
        c->CompleteNow();
    else
        c->Finish(false);
}
void TweenHandle::Complete() { Kill(true); }
void TweenHandle::Pause() {
    if (auto c = core_.lock()) c->paused = true;
}
void TweenHandle::Play() {
    if (auto c = core_.lock()) c->paused = false;
}
bool TweenHandle::IsActive() const {
    auto c = core_.lock();
    return c && !c->ended;
}
bool TweenHandle::IsPlaying() const {
    auto c = core_.lock();
    return c && !c->ended && !c->paused;
}
float TweenHandle::Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0;
}
float TweenHandle::Elapsed() const {
    auto c = core_.lock();
    if (!c) return 0;
    float local = std::max(0.0f, c->elapsed - c->delay);
    return c->duration > 0 ? std::fmod(local, c->duration) : 0;
}

namespace Tween {

TweenHandle To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return Register(NewValue<float>(std::move(g), std::move(s), end, d, nullptr));
}
TweenHandle To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return Register(NewValue<Vector3>(std::move(g), std::move(s), end, d, nullptr));
}
TweenHandle To(std::function<platform::Color()> g, std::function<void(platform::Color)> s, platform::Color end, float d) {
    return Register(NewValue<platform::Color>(std::move(g), std::move(s), end, d, nullptr));
}
TweenHandle To(Owner owner, std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(std::move(g), std::move(s), end, d, nullptr, std::move(owner));
}
TweenHandle To(Owner owner, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return MakeValue<Vector3>(std::move(g), std::move(s), end, d, nullptr, std::move(owner));
}
TweenHandle To(Owner owner, std::function<platform::Color()> g, std::function<void(platform::Color)> s,
               platform::Color end, float d) {
    return MakeValue<platform::Color>(std::move(g), std::move(s), end, d, nullptr, std::move(owner));
}

TweenHandle DelayedCall(float seconds, std::function<void()> fn) {
    auto core = std::make_shared<TweenCore>();
    core->delay = std::max(0.0f, seconds);
    core->onComplete = std::move(fn);
    return Register(core);
}
TweenHandle DelayedCall(Owner owner, float seconds, std::function<void()> fn) {
    return DelayedCall(seconds, std::move(fn)).SetLink(std::move(owner));
}

int Kill(int id, bool complete) { return Kill(std::to_string(id), complete); }
int Kill(const std::string& id, bool complete) {
    return ForMatching([&](const TweenCore& t) { return t.id == id; }, complete);
}
int Kill(const void* target, bool complete) {
    if (!target) return 0;
    return ForMatching([&](const TweenCore& t) { return t.target == target; }, complete);
}
int Complete(int id) { return Kill(id, true); }
int Complete(const std::string& id) { return Kill(id, true); }
int Complete(const void* target) { return Kill(target, true); }
bool IsTweening(const void* target) {
    for (auto& t : tweening::Active())
        if (!t->ended && t->target == target && t->TargetAlive()) return true;
    return false;
}
int KillAll() {
    return ForMatching([](const TweenCore&) { return true; }, false);
}
int ActiveCount() {
    int n = 0;
    for (auto& t : tweening::Active())
        if (!t->ended) ++n;
    return n;
}

}  // namespace Tween

void TweenRunner::Step(float scaledDelta, float unscaledDelta) {
    // The tweens at the start of the step: callbacks may start, adopt or kill others. Plain pointers, kept
    // from step to step so a frame allocates nothing and leaves the reference counts alone: the active list
    // owns every tween until the sweep below, and a Reset during the step parks what it drops.
    static std::vector<TweenCore*> snapshot;
    snapshot.clear();
    for (const auto& t : tweening::Active()) snapshot.push_back(t.get());
    stepping = true;
    for (TweenCore* t : snapshot) {
        if (t->ended || t->inSequence) continue;
        if (t->fresh) {
            t->fresh = false;
            continue;
        }
        if (t->paused) continue;
        if (!t->TargetAlive()) {
            t->Finish(false);  // silent: the owner is gone
            continue;
        }
        t->elapsed += t->unscaled ? unscaledDelta : scaledDelta;
        // A resting tween's object is still hidden and childless: showing it, giving it a child or moving it
        // wakes the tween (WakeShown, WakeObject), and so does another tween of it starting. Only what a
        // handle may change since (the loops, an update callback) is asked again.
        if (t->dormant && t->loops < 0 && !t->onUpdate) continue;
        // Most endless tweens of a scene bob hints and highlights that are hidden: they rest until shown. Only
        // on an object without children, whose fields no other object's world place is built from.
        if (t->restable && !t->crowded && t->loops < 0 && t->started && !t->onUpdate &&
            t->host->transform.childCount() == 0 && !t->host->activeInHierarchy()) {
            t->dormant = true;
            anyDormant = true;
            continue;
        }
        if (t->GotoTime(t->elapsed)) t->Finish(true);
    }
    stepping = false;
    snapshot.clear();
    if (!killing) Parked().clear();
    auto& a = tweening::Active();
    a.erase(std::remove_if(a.begin(), a.end(), [](const std::shared_ptr<TweenCore>& t) { return t->ended; }), a.end());
}

void TweenRunner::Reset() {
    auto snapshot = std::move(tweening::Active());
    tweening::Active().clear();
    for (auto& t : snapshot) t->ended = true;
    if (stepping || killing) Parked().insert(Parked().end(), snapshot.begin(), snapshot.end());
}


}  // namespace platform
