// Inside the tween module: the state of one tween, the registry of the tweens being played, and the
// tweener of a value read and written through functions. Game code uses Tween.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Tween.h"

namespace platform {

struct TweenCore;
namespace tweening {
// A tween of an object starts: the object's resting tweens are brought up to date, so that the start value is
// the one shown, and tweens of an object that has more than one never rest (see TweenCore::dormant).
void Starting(TweenCore& tween);
// A resting tween leaves the step's list (see TweenRunner::Step); this adds the time of the steps it missed
// and puts it back, before anything reads or changes it. Nothing for a tween that is not resting.
void Unrest(TweenCore& tween);
// Every tween's end counts here, so a step that finds no end since its last sweep of the lists skips it.
inline std::uint64_t endings = 0;
}  // namespace tweening

// What every frame reads comes first, so that a step touches as few cache lines of a tween as it can.
struct TweenCore {
    virtual ~TweenCore() = default;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // total, delay included
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool started = false;
    bool paused = false;
    bool ended = false;
    bool fresh = true;          // created this frame: first advances next frame
    bool inSequence = false;
    bool completeFired = false;
    // Hidden: an endless tween of a hidden object's own fields is not applied while the object stays hidden
    // (the fields then lag behind `elapsed`); it is brought up to date before anything can see or read them.
    bool dormant = false;
    bool restable = false;  // writes nothing but `host`'s own local fields
    bool crowded = false;   // another tween of `host` started beside it: the order of their writes counts
    // Out of the step's list while dormant with nothing to do but count the time (see TweenRunner::Step).
    bool resting = false;
    bool listed = false;         // in the step's list
    std::uint64_t order = 0;     // creation order: the order of the step's list
    std::size_t restedAt = 0;    // while resting: the first step whose time it has yet to add
    GameObject* host = nullptr;  // the object a transform or widget tween writes; null: none
    mutable std::uint64_t linksAliveAt = 0;  // Owner::deaths() when every link was last found alive; 0: never
    std::function<bool()> alive;  // a resource that is not a scene object (a material); empty: none
    std::function<void()> onUpdate;
    std::vector<Owner> links;     // the tween ends silently when any of them is gone (add through Link)
    std::string id;
    const void* target = nullptr;
    std::function<void()> onStart, onComplete, onKill;

    // Asked for every tween on every frame: the links are asked again only after something was destroyed.
    bool TargetAlive() const {
        if (alive && !alive()) return false;
        if (linksAliveAt == Owner::deaths()) return true;
        for (const Owner& link : links)
            if (!link.Alive()) return false;
        linksAliveAt = Owner::deaths();
        return true;
    }
    void Link(Owner owner) {
        links.push_back(std::move(owner));
        linksAliveAt = 0;
    }
    float TotalLength() const { return loops < 0 ? INFINITY : delay + duration * static_cast<float>(std::max(loops, 1)); }

    virtual void Capture() {}
    virtual void Apply(float /*eased*/, int /*loopIndex*/) {}

    // Puts the tween at `total` seconds since it began (delay included). Returns true when it is at its end.
    virtual bool GotoTime(float total) {
        if (total < delay) return false;
        dormant = false;
        if (!started) {
            started = true;
            if (host) tweening::Starting(*this);
            Capture();
            if (onStart) onStart();
        }
        float local = total - delay;
        bool done = false;
        int loopIndex = 0;
        float t = 1;
        if (duration > 0) {
            // local >= 0 here, so the truncation is the floor (without its call).
            loopIndex = static_cast<int>(local / duration);
            if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
                loopIndex = std::max(loops, 1) - 1;
                t = 1;
                done = true;
            } else {
                t = (local - static_cast<float>(loopIndex) * duration) / duration;
            }
        } else {
            done = loops >= 0;
        }
        float u = t;
        if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) u = 1 - t;
        Apply(Evaluate(ease, u), loopType == LoopType::Incremental ? loopIndex : 0);
        if (onUpdate && TargetAlive()) onUpdate();
        return done;
    }

    // Ends the tween; one whose owner is gone ends without any callback, since they act for that owner.
    void Finish(bool runComplete) {
        if (ended) return;
        tweening::Unrest(*this);
        if (dormant) Wake();
        ended = true;
        ++tweening::endings;
        if (!TargetAlive()) return;
        if (runComplete && onComplete && !completeFired) {
            completeFired = true;
            onComplete();
        }
        if (onKill) onKill();
    }

    // Applies the value `elapsed` stands for, as every step did while the object was hidden.
    void Wake() {
        tweening::Unrest(*this);
        dormant = false;
        if (TargetAlive()) GotoTime(elapsed);
    }

    void CompleteNow() {
        if (ended) return;
        tweening::Unrest(*this);
        if (!TargetAlive()) {
            Finish(false);
            return;
        }
        float end = loops < 0 ? delay + duration : TotalLength();
        GotoTime(end);
        Finish(true);
    }
};

namespace tweening {

// The tweens being played on their own (not those a sequence drives), in creation order.
std::vector<std::shared_ptr<TweenCore>>& Active();
TweenHandle Register(std::shared_ptr<TweenCore> core);
void Enlist(const std::shared_ptr<TweenCore>& core);  // into the active list and the step's, without a handle
void Unlist(TweenCore& core);  // out of the step's list, for a sequence to drive it

template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T>
T Sub(const T& a, const T& b) {
    return a - b;
}
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <class T>
T Scale(const T& a, float s) {
    return a * s;
}
inline Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

template <class T>
struct ValueTweener : TweenCore {
    T start{}, end{};
    std::function<void(T)> set;
    std::function<T()> get;
    T endValue{};
    void Capture() override {
        start = get();
        end = relative ? Add(start, endValue) : endValue;
    }
    void Apply(float e, int loopIndex) override {
        T delta = Sub(end, start);
        T base = Add(start, Scale(delta, static_cast<float>(loopIndex)));
        set(Add(base, Scale(delta, e)));
    }
};

// Names the object a tween writes; `ownFields`: nothing but its own local fields, so that the tween may rest
// while the object is hidden.
inline TweenHandle OfObject(TweenHandle handle, GameObject& host, bool ownFields = true) {
    if (auto core = handle.core()) {
        core->host = &host;
        core->restable = ownFields;
    }
    return handle;
}

template <class T>
std::shared_ptr<ValueTweener<T>> NewValue(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                                          const void* target) {
    auto core = std::make_shared<ValueTweener<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->endValue = end;
    core->duration = std::max(0.0f, duration);
    core->target = target;
    return core;
}
// A tween that acts on a scene object or component ends with it.
template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const void* target,
                      Owner owner) {
    auto core = NewValue<T>(std::move(get), std::move(set), end, duration, target);
    core->Link(std::move(owner));
    return Register(core);
}
template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const void* target,
                      std::function<bool()> alive) {
    auto core = NewValue<T>(std::move(get), std::move(set), end, duration, target);
    core->alive = std::move(alive);
    return Register(core);
}

}  // namespace tweening
}  // namespace platform
