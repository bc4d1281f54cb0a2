/*
 * Runs time-based animations. A factory builds a core with getter, setter, end value and duration,
 * puts it in the registry and returns a handle that holds only a weak reference. TweenRunner::Step
 * advances the listed cores once per call: GotoTime turns the time into a loop index and an eased
 * share, Apply writes the value, and Finish runs the closing callbacks. A sequence is itself a
 * core that drives its children, which leave the registry when it takes them in. Step and the kill
 * functions walk a copy of the list, so callbacks may create or end tweens.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

namespace platform {

// ----- eases ---------------------------------------------------------------------------------------

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1. As 7.5625 is 2.75 squared, the first reaches exactly 1 at t =
// 1/2.75. The second, centred on 1.5/2.75, dips to 0.75 and is back at 1 (0.25 + 0.75) at 2/2.75;
// the last two dip to 0.9375 and 0.984375. Changing one constant alone opens a jump between the
// arcs.
float BounceOut(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

// The input is clamped to 0..1 but the result is not: the Back and Elastic curves leave that
// range, so a setter can get values beyond start and end. OutBack at t = 0.5 gives 1 - 2.70158 *
// 0.125 + 1.70158 * 0.25, about 1.088.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = (2 * kPi) / 3, c5 = (2 * kPi) / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        // The power never gets to 0: at t = 0 it is 2^-10, about 0.001. The exponential and
        // elastic curves therefore return their exact ends by a test, or a tween would start or
        // finish slightly off its values.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // The In form is the Out form mirrored on both axes, and InOut fits one of each into half
        // the time. At t = 0.25 InOutBounce is (1 - BounceOut(0.5)) / 2, that is (1 - 0.765625) /
        // 2, about 0.117.
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    return t;
}

// ----- the core --------------------------------------------------------------------------------------

struct TweenCore {
    virtual ~TweenCore() = default;
    // Seconds of one loop, without the delay. A sequence derives it from its items through
    // Refresh.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // Negative means endless; other values count as at least one.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    std::string id;
    // Only an address to compare in Kill and IsTweening, never followed. Whether the tween may
    // still act is decided by links and alive.
    const void* target = nullptr;
    std::vector<Owner> links;     // the tween ends silently when any of them is gone
    std::function<bool()> alive;  // a resource that is not a scene object (a material); empty: none
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    float elapsed = 0;  // total, delay included
    bool started = false;
    bool paused = false;
    bool ended = false;
    bool fresh = true;          // created this frame: first advances next frame
    bool inSequence = false;
    // Shared by Finish and the sequence, which calls a child's onComplete itself. It keeps that to
    // one call even when a looping sequence plays the child again.
    bool completeFired = false;

    // A tween with no links and no alive function counts as alive, so whoever makes one from bare
    // getters and setters must end it before the things they refer to are gone.
    bool TargetAlive() const {
        if (alive && !alive()) return false;
        for (const Owner& link : links)
            if (!link.Alive()) return false;
        return true;
    }
    // The delay is waited once, not per loop: a delay of 0.5, a duration of 2 and 3 loops give
    // 6.5.
    float TotalLength() const { return loops < 0 ? INFINITY : delay + duration * static_cast<float>(std::max(loops, 1)); }

    virtual void Capture() {}
    virtual void Apply(float /*eased*/, int /*loopIndex*/) {}

    // Puts the tween at `total` seconds since it began (delay included). Returns true when it is at its end.
    virtual bool GotoTime(float total) {
        if (total < delay) return false;
        // The start value is read when the delay is over, not at creation. Two moves of one object
        // appended to a sequence therefore join up: the second starts from where the first left
        // it. onStart runs after the capture, so a change it makes to the value does not move the
        // start.
        if (!started) {
            started = true;
            Capture();
            if (onStart) onStart();
        }
        float local = total - delay;
        bool done = false;
        int loopIndex = 0;
        float t = 1;
        if (duration > 0) {
            // With a duration of 2 and 3 loops, a local time of 5 is loop 2 at t = 0.5. At 6 or
            // later the index would be 3, so it is pulled back to 2 with t = 1, and a long frame
            // still lands on the end of the last loop.
            loopIndex = static_cast<int>(std::floor(local / duration));
            if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
                loopIndex = std::max(loops, 1) - 1;
                t = 1;
                done = true;
            } else {
                t = (local - static_cast<float>(loopIndex) * duration) / duration;
            }
        } else {
            // With no duration t stays 1: the end value is written at once and the tween is done.
            // An endless one is never done and writes the value again at each step.
            done = loops >= 0;
        }
        float u = t;
        // Odd loops run backwards, so a Yoyo tween with 2 loops finishes at u = 0, back on its
        // start value.
        if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) u = 1 - t;
        Apply(Evaluate(ease, u), loopType == LoopType::Incremental ? loopIndex : 0);
        // The setter may run code that destroys the owner, so it is asked again before the
        // callback.
        if (onUpdate && TargetAlive()) onUpdate();
        return done;
    }

    // Ends the tween; one whose owner is gone ends without any callback, since they act for that owner.
    void Finish(bool runComplete) {
        if (ended) return;
        // Set before the callbacks run, so a Kill of this tween from inside onComplete or onKill
        // returns at once instead of running them again.
        ended = true;
        if (!TargetAlive()) return;
        if (runComplete && onComplete && !completeFired) {
            completeFired = true;
            onComplete();
        }
        // Runs for a killed tween as well as for a completed one, where it follows onComplete.
        if (onKill) onKill();
    }

    // Goes through GotoTime rather than writing the end value directly, so a tween still waiting
    // in its delay captures its start and runs onStart first, then onUpdate, onComplete and onKill
    // in the usual order.
    void CompleteNow() {
        if (ended) return;
        if (!TargetAlive()) {
            Finish(false);
            return;
        }
        // TotalLength is infinite for an endless tween and no loop index could be worked out from
        // it, so the time of a single loop is used.
        float end = loops < 0 ? delay + duration : TotalLength();
        GotoTime(end);
        Finish(true);
    }
};

namespace {

// The list owns the tweens that Step drives. Handles are weak, so once an entry is erased, and no
// sequence or snapshot holds the core, the tween is freed and its handles do nothing.
struct Registry {
    std::vector<std::shared_ptr<TweenCore>> active;
};
Registry& R() {
    static Registry r;
    return r;
}

template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
// For colours this overload wins over the template and works channel by channel, alpha included.
// Nothing is clamped here, so an overshooting ease can carry a channel past its end value.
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
    std::function<T()> get;
    std::function<void(T)> set;
    // endValue is what the caller passed; end is worked out from it at the capture, so SetRelative
    // may still be called after creation.
    T start{}, end{}, endValue{};
    void Capture() override {
        start = get();
        // With a start of 3 and an endValue of 2, a relative tween ends at 5 and an absolute one
        // at 2.
        end = relative ? Add(start, endValue) : endValue;
    }
    void Apply(float e, int loopIndex) override {
        T delta = Sub(end, start);
        // Incremental loops move the base by one whole delta per loop. From 2 to 5, loop index 2
        // at an eased 0.5 gives 2 + 3 * 2 + 1.5 = 9.5. The other loop types pass index 0, which
        // leaves the base at start.
        T base = Add(start, Scale(delta, static_cast<float>(loopIndex)));
        set(Add(base, Scale(delta, e)));
    }
};

// A shake or punch: an offset that moves through points and ends at zero, added to the start value.
struct OffsetTweener : TweenCore {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    Vector3 start;
    std::vector<Vector3> points;  // offsets; the last one is zero
    std::function<std::vector<Vector3>()> makePoints;
    void Capture() override {
        start = get();
        // Made once, when the tween starts: a shake draws its random numbers then, and further
        // loops repeat the same path.
        points = makePoints();
    }
    void Apply(float e, int) override {
        if (points.empty()) return;
        // Each point gets an equal share of e. With 4 points, e = 0.6 gives f = 2.4: leg 2, 0.4 of
        // the way from points[1] to points[2]. Leg 0 sets out from zero, and the min keeps e = 1
        // on the last leg.
        float f = e * static_cast<float>(points.size());
        int i = std::min(static_cast<int>(f), static_cast<int>(points.size()) - 1);
        float frac = f - static_cast<float>(i);
        Vector3 from = i == 0 ? Vector3{} : points[i - 1];
        Vector3 off = e >= 1 ? points.back() : Lerp(from, points[i], std::clamp(frac, 0.0f, 1.0f));
        set(start + off);
    }
};

// A tween whose timeline holds other tweens and callbacks. It captures and applies nothing itself;
// each child captures its own start when the timeline first reaches it.
struct SequenceCore : TweenCore {
    struct Item {
        // Seconds from the start of the timeline, without the prepended gap, which is added
        // wherever the time is used.
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        // Used for callbacks, as done is for tweens; both are cleared when the timeline starts
        // another loop.
        bool fired = false;
        bool done = false;
    };
    std::vector<Item> items;
    // Start of the last appended tween, which Join lines up with. AppendInterval moves it too,
    // since its gap is a tween; AppendCallback does not.
    float lastAppendAt = 0;
    float prepend = 0;
    float lastLocal = -1;

    float Length() const {
        float len = 0;
        for (const auto& it : items) {
            float l = it.tween ? it.tween->TotalLength() : 0;
            // An endless child counts as one loop, or the sequence itself would have no finite
            // length.
            if (std::isinf(l)) l = it.tween->delay + it.tween->duration;
            len = std::max(len, prepend + it.at + l);
        }
        return len;
    }
    // The length is stored, not worked out at each step. A delay, loop count or other length set
    // on a child after it was added is not noticed until the sequence next changes, so set these
    // first.
    void Refresh() { duration = Length(); }

    bool GotoTime(float total) override {
        if (total < delay) return false;
        if (!started) {
            started = true;
            if (onStart) onStart();
        }
        float local = total - delay;
        bool done = false;
        int loopIndex = 0;
        if (duration > 0) {
            loopIndex = static_cast<int>(std::floor(local / duration));
            if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
                loopIndex = std::max(loops, 1) - 1;
                // Held at the exact end, so the last children are driven to their full length
                // however far the frame overshot.
                local = duration;
                done = true;
            } else {
                local -= static_cast<float>(loopIndex) * duration;
            }
        } else {
            done = loops >= 0;
        }
        // A position smaller than the last one means a new loop has begun. With a duration of 2,
        // steps at 1.9 and 2.1 give positions 1.9 and 0.1, so the items are made ready to play
        // again. Children stay started and keep the start values of their first pass.
        if (loopIndex > 0 && local < lastLocal) {
            for (auto& it : items) {
                it.fired = false;
                it.done = false;
            }
        }
        lastLocal = local;
        // The ease bends the whole timeline, not the single children, which apply their own eases
        // to the time they get.
        float seqT = duration > 0 ? Evaluate(ease, local / duration) * duration : 0;
        for (auto& it : items) {
            if (!TargetAlive()) return false;  // a callback of this step destroyed the owner
            // With a prepended 0.5 and an item at 1, a timeline position of 2 is 0.5 seconds into
            // the child, whose own delay comes out of that. A negative time means the item is not
            // reached yet.
            float childT = seqT - prepend - it.at;
            if (childT < 0) continue;
            if (it.callback) {
                // Called once per pass, even when a long frame jumps well beyond its time.
                if (!it.fired) {
                    it.fired = true;
                    it.callback();
                }
                continue;
            }
            // A child that reached its end is left alone, so it does not keep overwriting a value
            // that a later child now moves.
            if (it.done || !it.tween || it.tween->ended) continue;
            if (!it.tween->TargetAlive()) {
                // Only this child ends when its owner is gone; the rest of the sequence plays on.
                it.tween->Finish(false);
                continue;
            }
            if (it.tween->GotoTime(childT)) {
                // The child is marked done rather than finished, since setting ended would keep it
                // out of the sequence's next loop. Its onComplete is called here for that reason.
                it.done = true;
                if (it.tween->onComplete && !it.tween->completeFired && it.tween->TargetAlive()) {
                    it.tween->completeFired = true;
                    it.tween->onComplete();
                }
            }
        }
        if (onUpdate && TargetAlive()) onUpdate();
        return done;
    }
};

TweenHandle Register(std::shared_ptr<TweenCore> core) {
    R().active.push_back(core);
    return TweenHandle(core);
}

// Watches the material through a weak reference, so a running tween does not keep it alive.
std::function<bool()> AliveOf(const std::shared_ptr<Material>& m) {
    std::weak_ptr<Material> w = m;
    return [w] { return !w.expired(); };
}

template <class T>
std::shared_ptr<ValueTweener<T>> NewValue(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                                          const void* target) {
    auto core = std::make_shared<ValueTweener<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->endValue = end;
    // A negative duration becomes 0, which makes the tween jump to its end at the first step past
    // the delay.
    core->duration = std::max(0.0f, duration);
    core->target = target;
    return core;
}
// A tween that acts on a scene object or component ends with it.
template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const void* target,
                      Owner owner) {
    auto core = NewValue<T>(std::move(get), std::move(set), end, duration, target);
    core->links.push_back(std::move(owner));
    return Register(core);
}
// For things that have no Owner, such as a material: the given function is asked instead of a
// link.
template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const void* target,
                      std::function<bool()> alive) {
    auto core = NewValue<T>(std::move(get), std::move(set), end, duration, target);
    core->alive = std::move(alive);
    return Register(core);
}

TweenHandle MakeOffset(Transform& t, std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
                       std::function<std::vector<Vector3>()> makePoints) {
    auto core = std::make_shared<OffsetTweener>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->makePoints = std::move(makePoints);
    core->duration = std::max(0.0f, duration);
    // Replaces the default OutQuad so that the legs between points take equal time.
    core->ease = Ease::Linear;
    core->target = &t;
    core->links.emplace_back(&t.gameObject());
    return Register(core);
}

std::vector<Vector3> ShakePoints(const ShakeParams& p) {
    // A vibrato of 10 over 0.5 seconds gives 5 points: four offsets and the closing zero. The
    // minimum of 2 leaves one offset even in a very short shake.
    int n = std::max(2, static_cast<int>(static_cast<float>(p.vibrato) * p.duration));
    // A zero vector counts as not given; the single strength then applies to all three axes.
    Vector3 s = p.strengthVector == Vector3{} ? Vector3{p.strength, p.strength, p.strength} : p.strengthVector;
    std::vector<Vector3> pts;
    pts.reserve(n);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < n - 1; ++i) {
        // With 5 points the offsets are scaled by 1, 0.8, 0.6 and 0.4 before the closing zero.
        float fade = p.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // Each step turns away from the last by up to `randomness` degrees, like a rattle.
        angle += 180.0f + Random::Range(-p.randomness, p.randomness);
        float a = angle * kPi / 180.0f;
        // Dividing by 360 instead of 180 halves the angle: a randomness of 90 tilts the direction
        // by at most 45 degrees, so z gets up to about 0.71 of its strength.
        float elev = Random::Range(-p.randomness, p.randomness) * kPi / 360.0f;
        Vector3 dir{std::cos(a) * std::cos(elev), std::sin(a) * std::cos(elev), std::sin(elev)};
        pts.push_back({dir.x * s.x * fade, dir.y * s.y * fade, dir.z * s.z * fade});
    }
    pts.push_back({});
    return pts;
}

// Swings to and fro with falling strength. A vibrato of 8 over 0.5 seconds gives 4 points; with an
// elasticity of 0.5 they are 1, -0.375 and 0.5 times the punch, then zero. An elasticity of 0
// removes the swing to the opposite side.
std::vector<Vector3> PunchPoints(Vector3 punch, float duration, int vibrato, float elasticity) {
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.1f)));
    std::vector<Vector3> pts;
    for (int i = 0; i < n - 1; ++i) {
        float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        float sign = (i % 2 == 0) ? 1.0f : -Clamp01(elasticity);
        pts.push_back(punch * (decay * sign));
    }
    pts.push_back({});
    return pts;
}

int ForMatching(const std::function<bool(const TweenCore&)>& match, bool complete) {
    int n = 0;
    // Callbacks run inside this loop and may add tweens or move them into a sequence, so a copy is
    // walked. Ended tweens stay listed until the next Step, and an earlier callback may have ended
    // a later one, hence the test at each turn.
    auto snapshot = R().active;
    for (auto& t : snapshot) {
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

// The setters go through the macro: on a handle whose tween has been freed they change nothing and
// still return the handle, so a chain of calls needs no check.
TweenHandle& TweenHandle::SetEase(Ease e) { TWEEN_CORE_OR_RETURN c->ease = e; return *this; }
TweenHandle& TweenHandle::SetDelay(float s) {
    TWEEN_CORE_OR_RETURN c->delay = std::max(0.0f, s);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    // Zero loops are read as one; negative counts are kept and mean endless.
    TWEEN_CORE_OR_RETURN c->loops = loops == 0 ? 1 : loops;
    c->loopType = type;
    return *this;
}
TweenHandle& TweenHandle::SetId(int id) { return SetId(std::to_string(id)); }
TweenHandle& TweenHandle::SetId(const std::string& id) { TWEEN_CORE_OR_RETURN c->id = id; return *this; }
// Counts only until the tween starts, because the capture is what reads it.
TweenHandle& TweenHandle::SetRelative(bool r) { TWEEN_CORE_OR_RETURN c->relative = r; return *this; }
// Picks which of Step's two deltas moves the tween. Inside a sequence a child's own choice is not
// read; that of the sequence counts.
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) { TWEEN_CORE_OR_RETURN c->unscaled = unscaledTime; return *this; }
TweenHandle& TweenHandle::SetTarget(const void* target) { TWEEN_CORE_OR_RETURN c->target = target; return *this; }
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onStart = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onUpdate = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onComplete = std::move(fn); return *this; }
TweenHandle& TweenHandle::SetLink(Owner owner) {
    // Adds to the links already there, so the tween ends as soon as one of the owners is gone.
    TWEEN_CORE_OR_RETURN c->links.push_back(std::move(owner));
    return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) { TWEEN_CORE_OR_RETURN c->onKill = std::move(fn); return *this; }

// With complete the value goes to its end and onComplete runs; without it the value stays where it
// is and only onKill runs. Unlike the kill functions by id or target, this also reaches a tween
// inside a sequence, which then passes over it.
void TweenHandle::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->ended) return;
    if (complete)
        c->CompleteNow();
    else
        c->Finish(false);
}
void TweenHandle::Complete() { Kill(true); }
// Step adds no time while the flag is set, so Play goes on from the same point. The tween still
// counts as active.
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
    // The result is the position within the current loop: with a delay of 1, a duration of 2 and
    // 5.5 seconds elapsed it is 4.5 modulo 2, that is 0.5.
    float local = std::max(0.0f, c->elapsed - c->delay);
    return c->duration > 0 ? std::fmod(local, c->duration) : 0;
}

namespace {
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) { return dynamic_cast<SequenceCore*>(c.get()); }
// Takes the child off the registry, so that Step does not find it among the tweens it drives. The
// caller's pointer keeps it alive until an item of the sequence holds it.
void Adopt(const std::shared_ptr<TweenCore>& child) {
    child->inSequence = true;
    auto& a = R().active;
    a.erase(std::remove(a.begin(), a.end(), child), a.end());
}
}  // namespace

namespace {
enum class Slot { AtEnd, WithLast, At };
// Puts a tween on a sequence's timeline; returns false when either side has already ended.
bool PutOnTimeline(const std::shared_ptr<TweenCore>& sequence, const std::shared_ptr<TweenCore>& child, Slot where,
           float at = 0) {
    auto* s = sequence ? AsSequence(sequence) : nullptr;
    if (!s || !child) return false;
    // A gap made by AppendInterval is already marked and was never registered, so it skips this.
    if (!child->inSequence) Adopt(child);
    // Length includes the prepended gap but item times do not, so it is taken off. After tweens of
    // 1 and 2 seconds with a gap of 0.5, the length is 3.5 and the next one goes at 3.
    if (where == Slot::AtEnd) at = s->Length() - s->prepend;
    if (where == Slot::WithLast) at = s->lastAppendAt;
    s->items.push_back({at, child, {}, false, false});
    // Only an append moves the mark; after an Insert, Join still lines up with the last appended
    // tween.
    if (where == Slot::AtEnd) s->lastAppendAt = at;
    s->Refresh();
    return true;
}
}  // namespace

// Returns the sequence type, so Append and the like can follow it in a chain.
SequenceHandle& SequenceHandle::SetLink(Owner owner) {
    TweenHandle::SetLink(std::move(owner));
    return *this;
}
SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::AtEnd);
    return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::WithLast);
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::At, at);
    return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // A plain core writes no value; it only takes up time on the timeline.
    auto gap = std::make_shared<TweenCore>();
    gap->duration = std::max(0.0f, seconds);
    gap->inSequence = true;
    PutOnTimeline(core(), gap, Slot::AtEnd);
    return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // Shifts all items, those added later included, and repeated calls add up.
        s->prepend += std::max(0.0f, seconds);
        s->Refresh();
    }
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // Placed at the end of all items, not just of the last append, and takes no time itself.
        // The mark for Join stays where it was.
        s->items.push_back({s->Length() - s->prepend, nullptr, std::move(fn), false, false});
        s->Refresh();
    }
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // A time beyond the present end lengthens the sequence, so the callback is still reached.
        s->items.push_back({at, nullptr, std::move(fn), false, false});
        s->Refresh();
    }
    return *this;
}

// ----- factories -------------------------------------------------------------------------------------

namespace Tween {

// Has neither owner nor target, so unless these are set later only its handle, an id or KillAll
// can end it early.
TweenHandle To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return Register(NewValue<float>(std::move(g), std::move(s), end, d, nullptr));
}
TweenHandle To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return Register(NewValue<Vector3>(std::move(g), std::move(s), end, d, nullptr));
}
// Color names factory functions in this namespace, so the type needs its full name.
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

// The lambdas hold a bare pointer. The link to the game object is what makes Step end the tween
// before they would follow that pointer to an object already gone.
TweenHandle Move(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return MakeValue<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, d, p,
                              &t.gameObject());
}
TweenHandle MoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    // The position is read again at each step and only y is changed, so x and z stay free for
    // other tweens; Move writes all three.
    return MakeValue<float>([p] { return p->position().y; },
                            [p](float v) {
                                Vector3 w = p->position();
                                w.y = v;
                                p->SetPosition(w);
                            },
                            y, d, p, &t.gameObject());
}
TweenHandle LocalMove(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return MakeValue<Vector3>([p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, end, d, p,
                              &t.gameObject());
}
TweenHandle LocalMoveX(Transform& t, float x, float d) {
    Transform* p = &t;
    return MakeValue<float>([p] { return p->localPosition.x; }, [p](float v) { p->localPosition.x = v; }, x, d, p,
                            &t.gameObject());
}
TweenHandle LocalMoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    return MakeValue<float>([p] { return p->localPosition.y; }, [p](float v) { p->localPosition.y = v; }, y, d, p,
                            &t.gameObject());
}
TweenHandle LocalMoveZ(Transform& t, float z, float d) {
    Transform* p = &t;
    return MakeValue<float>([p] { return p->localPosition.z; }, [p](float v) { p->localPosition.z = v; }, z, d, p,
                            &t.gameObject());
}
// The angles are blended as plain numbers, not along the shorter way round: from 350 to 10 a turn
// passes through 180.
TweenHandle Rotate(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return MakeValue<Vector3>([p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; }, end, d,
                              p, &t.gameObject());
}
TweenHandle Scale(Transform& t, float end, float d) { return Scale(t, Vector3{end, end, end}, d); }
TweenHandle Scale(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return MakeValue<Vector3>([p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, end, d, p,
                              &t.gameObject());
}

// The offsets are added to the local position captured at the start and the sum is written whole,
// so other changes to that position are overwritten while the shake runs.
TweenHandle ShakePosition(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, sp.duration,
                      [sp] { return ShakePoints(sp); });
}
TweenHandle ShakeRotation(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; },
                      sp.duration, [sp] { return ShakePoints(sp); });
}
TweenHandle ShakeScale(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, sp.duration,
                      [sp] { return ShakePoints(sp); });
}
TweenHandle PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    // The parameters are copied into the lambda because the points are not made until the tween
    // starts, after this call has returned.
    return MakeOffset(t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}
TweenHandle PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}
TweenHandle PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}

TweenHandle Color(Graphic& g, platform::Color end, float d) {
    Graphic* p = &g;
    return MakeValue<platform::Color>([p] { return p->color; }, [p](platform::Color c) { p->color = c; }, end, d, p,
                                      &g);
}
TweenHandle Fade(Graphic& g, float alpha, float d) {
    Graphic* p = &g;
    return MakeValue<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, d, p, &g);
}
TweenHandle Fade(CanvasGroup& g, float alpha, float d) {
    CanvasGroup* p = &g;
    return MakeValue<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, d, p, &g);
}
TweenHandle Color(std::shared_ptr<Material> m, platform::Color end, float d) {
    // Serves only as the target address for Kill; reads and writes go through the weak reference.
    // A null material gives a tween that ends without callbacks once Step checks it.
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    return MakeValue<platform::Color>([w] { auto s = w.lock(); return s ? s->color : platform::Color{}; },
                                      [w](platform::Color c) { if (auto s = w.lock()) s->color = c; }, end, d, p,
                                      AliveOf(m));
}
TweenHandle Fade(std::shared_ptr<Material> m, float alpha, float d) {
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    return MakeValue<float>([w] { auto s = w.lock(); return s ? s->color.a : 0.0f; },
                            [w](float a) { if (auto s = w.lock()) s->color.a = a; }, alpha, d, p, AliveOf(m));
}
TweenHandle Float(std::shared_ptr<Material> m, const std::string& property, float end, float d) {
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    return MakeValue<float>([w, property] { auto s = w.lock(); return s ? s->GetFloat(property) : 0.0f; },
                            [w, property](float v) { if (auto s = w.lock()) s->SetFloat(property, v); }, end, d, p,
                            AliveOf(m));
}

SequenceHandle Sequence() {
    auto core = std::make_shared<SequenceCore>();
    // The sequence's ease bends its whole timeline, so with the default OutQuad the children would
    // run fast at first and slow at the end.
    core->ease = Ease::Linear;
    R().active.push_back(core);
    return SequenceHandle(std::weak_ptr<TweenCore>(core));
}

// A tween without duration that writes nothing: once the delay is over it is done, and Finish
// makes the call as its onComplete. Setting OnComplete on the returned handle therefore replaces
// the call, and a Kill without complete drops it.
TweenHandle DelayedCall(float seconds, std::function<void()> fn) {
    auto core = std::make_shared<TweenCore>();
    core->delay = std::max(0.0f, seconds);
    core->onComplete = std::move(fn);
    return Register(core);
}
TweenHandle DelayedCall(Owner owner, float seconds, std::function<void()> fn) {
    return DelayedCall(seconds, std::move(fn)).SetLink(std::move(owner));
}

// Number ids are kept as decimal text, so 7 and "7" name the same tweens.
int Kill(int id, bool complete) { return Kill(std::to_string(id), complete); }
int Kill(const std::string& id, bool complete) {
    return ForMatching([&](const TweenCore& t) { return t.id == id; }, complete);
}
int Kill(const void* target, bool complete) {
    // Tweens without a target hold null as well, and a null argument would match them all.
    if (!target) return 0;
    return ForMatching([&](const TweenCore& t) { return t.target == target; }, complete);
}
int Complete(int id) { return Kill(id, true); }
int Complete(const std::string& id) { return Kill(id, true); }
int Complete(const void* target) { return Kill(target, true); }
bool IsTweening(const void* target) {
    // Tweens inside a sequence are not in this list and so do not count, even while they move the
    // target.
    for (auto& t : R().active)
        if (!t->ended && t->target == target && t->TargetAlive()) return true;
    return false;
}
// Values stay where they are and onComplete does not run, but onKill does where the owner is
// alive.
int KillAll() {
    return ForMatching([](const TweenCore&) { return true; }, false);
}
int ActiveCount() {
    int n = 0;
    // A sequence counts as one whatever it holds, and paused or waiting tweens count too.
    for (auto& t : R().active)
        if (!t->ended) ++n;
    return n;
}

}  // namespace Tween

void TweenRunner::Step(float scaledDelta, float unscaledDelta) {
    // A tween made by a callback of this step is not in the copy, so it is first met at the next
    // step.
    auto snapshot = R().active;
    for (auto& t : snapshot) {
        if (t->ended || t->inSequence) continue;
        // The first step a tween meets adds no time, so a long frame in which it was made does not
        // throw it forward.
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
        if (t->GotoTime(t->elapsed)) t->Finish(true);
    }
    auto& a = R().active;
    // Ended tweens are dropped only here, after the loop; until then the other functions pass over
    // them by their ended flag.
    a.erase(std::remove_if(a.begin(), a.end(), [](const std::shared_ptr<TweenCore>& t) { return t->ended; }), a.end());
}

// Drops the tweens without running any callback. The list is emptied before the cores are freed,
// so destructors of captured objects that call into this code find it empty rather than half
// cleared.
void TweenRunner::Reset() {
    auto snapshot = std::move(R().active);
    R().active.clear();
    for (auto& t : snapshot) t->ended = true;
}

}  // namespace platform
