// The tween core: handles, the registry, getter-and-setter tweens, delayed calls, kills by identifier or
// target, and the once-a-frame step.
#include "platform/TweenCore.h"

namespace platform {

namespace {
bool anyDormant = false;  // some tween may rest: WakeShown has work
bool stepping = false;
int killing = 0;  // kills under way (a callback of one may kill others)
// Tweens a Reset dropped during a step or a kill, kept alive until those have passed them.
std::vector<std::shared_ptr<TweenCore>>& Parked() {
    static std::vector<std::shared_ptr<TweenCore>> parked;
    return parked;
}

// The tweens a step visits: every active one but those resting, in creation order. A step walks it by
// index; a tween put back or taken out during the step moves `next` and `end`, so the step visits exactly
// the tweens it would find walking the active list as it was when the step began.
struct StepList {
    std::vector<TweenCore*> items;
    std::size_t next = 0, end = 0;
    bool running = false;
};
StepList& Stepped() {
    static StepList list;
    return list;
}
std::size_t IndexOf(const StepList& list, std::uint64_t order) {
    return static_cast<std::size_t>(
        std::lower_bound(list.items.begin(), list.items.end(), order,
                         [](const TweenCore* t, std::uint64_t o) { return t->order < o; }) -
        list.items.begin());
}

// The time of every step since the first resting tween went to rest, for each to add when it wakes: the same
// additions, in the same order, as on every frame, so its time is the same float to the last bit.
struct StepTime {
    float scaled, unscaled;
};
std::vector<StepTime>& Ledger() {
    static std::vector<StepTime> ledger;
    return ledger;
}
// Past this many steps the resting tweens add what they missed and the ledger starts again, so a tween that
// rests for hours keeps no more than this.
constexpr std::size_t kLedgerSteps = 1024;
constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);
std::size_t resting = 0;         // tweens out of the step's list
std::size_t thisStep = kNoStep;  // the ledger's entry of the step under way
std::uint64_t restingDeaths = 0;  // Owner::deaths() when every resting tween was last found alive
std::uint64_t nextOrder = 1;
std::uint64_t sweptEndings = 0;  // tweening::endings at the last sweep of the lists
bool restedSinceSweep = false;   // a tween went to rest (out of the step's list) since then

void CatchUp(TweenCore& t, std::size_t upTo) {
    const std::vector<StepTime>& ledger = Ledger();
    for (std::size_t i = t.restedAt; i < upTo; ++i) t.elapsed += t.unscaled ? ledger[i].unscaled : ledger[i].scaled;
    t.restedAt = upTo;
}

void Rest(TweenCore& t) {
    t.resting = true;
    restedSinceSweep = true;
    t.restedAt = Ledger().size();  // it has had this step's time
    ++resting;
}

// Resting tweens created between the two (exclusive) whose owner is gone end now, silently, as the step would
// have ended them on reaching them. Returns whether any did.
bool EndOrphans(std::uint64_t after, std::uint64_t before) {
    bool any = false;
    auto& active = tweening::Active();
    auto it = std::upper_bound(active.begin(), active.end(), after,
                               [](std::uint64_t o, const std::shared_ptr<TweenCore>& t) { return o < t->order; });
    for (std::size_t i = static_cast<std::size_t>(it - active.begin()); i < active.size(); ++i) {
        TweenCore& t = *active[i];
        if (t.order >= before) break;
        if (t.resting && !t.TargetAlive()) {
            t.Finish(false);
            any = true;
        }
    }
    return any;
}
}  // namespace

namespace tweening {
std::vector<std::shared_ptr<TweenCore>>& Active() {
    static std::vector<std::shared_ptr<TweenCore>> active;
    return active;
}
void Enlist(const std::shared_ptr<TweenCore>& core) {
    core->order = nextOrder++;
    Active().push_back(core);
    // After every tween the step began with: not visited before the next step.
    Stepped().items.push_back(core.get());
    core->listed = true;
}
TweenHandle Register(std::shared_ptr<TweenCore> core) {
    Enlist(core);
    return TweenHandle(core);
}
void Unlist(TweenCore& t) {
    if (!t.listed) return;
    StepList& list = Stepped();
    const std::size_t at = IndexOf(list, t.order);
    if (at >= list.items.size() || list.items[at] != &t) return;
    list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(at));
    t.listed = false;
    if (list.running) {
        if (at < list.next) --list.next;
        if (at < list.end) --list.end;
    }
}
void Unrest(TweenCore& t) {
    if (!t.resting) return;
    t.resting = false;
    --resting;
    if (t.listed) return;  // went to rest in this step and has had its time
    StepList& list = Stepped();
    const std::size_t at = IndexOf(list, t.order);
    // A step under way that has yet to reach it adds this step's time itself.
    const bool reachedLater = list.running && at >= list.next && thisStep != kNoStep;
    CatchUp(t, reachedLater ? thisStep : Ledger().size());
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), &t);
    t.listed = true;
    if (list.running) {
        if (at < list.next) ++list.next;
        if (at <= list.end) ++list.end;
    }
}
}  // namespace tweening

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
        // A gone host is not read: woken, the tween ends at its next step as it would have.
        if (everything || !t->TargetAlive() || t->host->activeInHierarchy())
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
    // Most kills find nothing (the tween they would replace has already ended): a look costs less than the list.
    bool any = false;
    for (const auto& t : tweening::Active()) {
        if (!t->ended && !t->inSequence && match(*t)) {
            any = true;
            break;
        }
    }
    if (!any) {
        if (killing == 0 && !stepping) Parked().clear();
        return 0;
    }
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

// A change to a resting tween puts it back in the step's list first: the step asks again what it changed.
#define TWEEN_CORE_OR_RETURN \
    auto c = core_.lock();   \
    if (!c) return *this;    \
    tweening::Unrest(*c);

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
    if (auto c = core_.lock()) tweening::Unrest(*c), c->paused = true;
}
void TweenHandle::Play() {
    if (auto c = core_.lock()) tweening::Unrest(*c), c->paused = false;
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
    tweening::Unrest(*c);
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
    // Hidden endless tweens (see below) rest out of the list, which saves visiting them on every frame only to
    // count the time: the ledger keeps the time for them.
    std::vector<StepTime>& ledger = Ledger();
    if (resting == 0) {
        ledger.clear();
    } else {
        if (ledger.size() >= kLedgerSteps) {
            for (const auto& t : tweening::Active())
                if (t->resting) CatchUp(*t, ledger.size()), t->restedAt = 0;
            ledger.clear();
        }
        thisStep = ledger.size();
        ledger.push_back({scaledDelta, unscaledDelta});
    }
    // Callbacks may start, adopt or kill tweens; the list keeps its room from step to step, so a frame
    // allocates nothing and leaves the reference counts alone. The active list owns every tween until the
    // sweep below, and a Reset during the step parks what it drops and ends the walk.
    StepList& list = Stepped();
    list.running = true;
    list.next = 0;
    list.end = list.items.size();
    stepping = true;
    // A resting tween whose owner died ends where the walk would have reached it: the ones before or after
    // the tween whose callback killed it, in this step or the next.
    const std::uint64_t deathsAtStart = Owner::deaths();
    bool orphansLooked = false;
    std::uint64_t lastOrder = 0;
    while (list.next < list.end) {
        TweenCore* t = list.items[list.next];
        if (resting && (orphansLooked || Owner::deaths() != restingDeaths)) {
            orphansLooked = true;
            if (EndOrphans(lastOrder, t->order)) continue;  // put back in the list before this one
        }
        ++list.next;
        lastOrder = t->order;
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
        if (t->dormant && t->loops < 0 && !t->onUpdate) {
            if (!t->resting && !t->alive) Rest(*t);
            continue;
        }
        // Most endless tweens of a scene bob hints and highlights that are hidden: they rest until shown. Only
        // on an object without children, whose fields no other object's world place is built from.
        if (t->restable && !t->crowded && t->loops < 0 && t->started && !t->onUpdate &&
            t->host->transform.childCount() == 0 && !t->host->activeInHierarchy()) {
            t->dormant = true;
            anyDormant = true;
            // One whose liveness is a question to ask on every frame stays in the list.
            if (!t->alive) Rest(*t);
            continue;
        }
        if (t->GotoTime(t->elapsed)) t->Finish(true);
    }
    if (resting && (orphansLooked || Owner::deaths() != restingDeaths)) EndOrphans(lastOrder, nextOrder);
    if (resting) restingDeaths = deathsAtStart;
    list.running = false;
    thisStep = kNoStep;
    stepping = false;
    if (!killing) Parked().clear();
    // Only ended and resting tweens leave the lists: none since the last sweep, nothing to sweep.
    if (tweening::endings == sweptEndings && !restedSinceSweep) return;
    sweptEndings = tweening::endings;
    restedSinceSweep = false;
    std::erase_if(list.items, [](TweenCore* t) {
        if (!t->ended && !t->resting) return false;
        t->listed = false;
        return true;
    });
    auto& a = tweening::Active();
    a.erase(std::remove_if(a.begin(), a.end(), [](const std::shared_ptr<TweenCore>& t) { return t->ended; }), a.end());
}

void TweenRunner::Reset() {
    auto snapshot = std::move(tweening::Active());
    tweening::Active().clear();
    for (auto& t : snapshot) t->ended = true, t->resting = false, t->listed = false;
    if (stepping || killing) Parked().insert(Parked().end(), snapshot.begin(), snapshot.end());
    StepList& list = Stepped();
    list.items.clear();
    list.next = list.end = 0;  // a step under way goes no further
    Ledger().clear();
    resting = 0;
    thisStep = kNoStep;
}


}  // namespace platform
