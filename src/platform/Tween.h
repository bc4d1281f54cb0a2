// Tweens: values animated over time, read as a sentence.
//
//   Tween::Scale(statPanel->transform, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([this] { ... });
//   Tween::To([this] { return camNoise; }, [this](float v) { camNoise = v; }, 1.0f, 0.25f);
//   Tween::Fade(*warningImg, 1.0f, 0.5f).SetId(107);
//   auto seq = Tween::Sequence(); seq.Append(Tween::Scale(t, 1.1f, 0.5f)).Append(Tween::Scale(t, 1.0f, 0.1f));
//
// Start values are taken when a tween starts (after its delay). A tween created during a frame first
// advances on the next frame. Default ease: OutQuad. Time is scaled game time unless SetUpdate(true) asks
// for real time.
//
// Lifetimes: a tween ends silently (no update, completion or kill callback runs) when its owner is
// destroyed or its scene unloads. A tween of a transform, widget or material is owned by that target; a
// tween built from a getter and a setter, a delayed call and a sequence are owned by what they are linked
// to, in either form:
//
//   Tween::To(this, [this] { return speed; }, [this](float v) { speed = v; }, 1.0f, 0.5f);
//   Tween::To([this] { return speed; }, [this](float v) { speed = v; }, 1.0f, 0.5f).SetLink(this);
//   Tween::DelayedCall(this, 0.2f, [this] { flash->SetActive(false); });
//   Tween::DelayedCall(0.2f, [this] { flash->SetActive(false); }).SetLink(this);
//
// SetLink adds an owner (the tween then needs all of them); a deactivated owner keeps its tweens running.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {

class Graphic;
class CanvasGroup;
class Material;

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce
};
float Evaluate(Ease ease, float t);  // t in 0..1

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenCore;

// A weak, chainable handle. Every call is safe on a tween that has already ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = endless
    TweenHandle& SetId(int id);
    TweenHandle& SetId(const std::string& id);
    TweenHandle& SetRelative(bool relative = true);  // end value is added to the start value
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetTarget(const void* target);       // identity used by Kill/Complete(target)
    TweenHandle& SetLink(Owner owner);                 // ends silently once the owner is gone
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnKill(std::function<void()> fn);

    void Kill(bool complete = false);
    void Complete();  // jumps to the end, runs the completion callback, ends
    void Pause();
    void Play();
    bool IsActive() const;   // not yet ended or killed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;
    float Elapsed() const;   // seconds played in the current loop, after the delay
    std::shared_ptr<TweenCore> core() const { return core_.lock(); }

private:
    std::weak_ptr<TweenCore> core_;
};

// A timeline of tweens and callbacks. The children are driven by the sequence, not on their own.
class SequenceHandle : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    SequenceHandle& SetLink(Owner owner);  // the sequence, its parts and its callbacks end with the owner
    SequenceHandle& Append(TweenHandle tween);
    SequenceHandle& Join(TweenHandle tween);  // starts together with the last appended tween
    SequenceHandle& Insert(float atSeconds, TweenHandle tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> fn);
};

struct ShakeParams {
    float duration = 1;
    float strength = 1;       // uniform strength (used when strengthVector is zero)
    Vector3 strengthVector;   // per-axis strength; zero = use strength on every axis
    int vibrato = 10;         // shakes per second
    float randomness = 90;    // degrees 0..180
    bool fadeOut = true;
};

namespace Tween {
// Floats, vectors and colours through a getter and a setter; the owner-first forms link the tween.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
TweenHandle To(std::function<platform::Color()> getter, std::function<void(platform::Color)> setter, platform::Color endValue, float duration);
TweenHandle To(Owner owner, std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
TweenHandle To(Owner owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
TweenHandle To(Owner owner, std::function<platform::Color()> getter, std::function<void(platform::Color)> setter, platform::Color endValue, float duration);

// Transforms (the target is the transform's object).
TweenHandle Move(Transform& t, Vector3 worldEnd, float duration);
TweenHandle MoveY(Transform& t, float worldY, float duration);
TweenHandle LocalMove(Transform& t, Vector3 end, float duration);
TweenHandle LocalMoveX(Transform& t, float x, float duration);
TweenHandle LocalMoveY(Transform& t, float y, float duration);
TweenHandle LocalMoveZ(Transform& t, float z, float duration);
TweenHandle Rotate(Transform& t, Vector3 eulerEnd, float duration);  // local Euler angles
TweenHandle Scale(Transform& t, float end, float duration);
TweenHandle Scale(Transform& t, Vector3 end, float duration);
TweenHandle ShakePosition(Transform& t, ShakeParams p);
TweenHandle ShakeRotation(Transform& t, ShakeParams p);
TweenHandle ShakeScale(Transform& t, ShakeParams p);
TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Widgets and materials.
TweenHandle Color(Graphic& g, platform::Color end, float duration);
TweenHandle Fade(Graphic& g, float alpha, float duration);
TweenHandle Fade(CanvasGroup& g, float alpha, float duration);
TweenHandle Color(std::shared_ptr<Material> m, platform::Color end, float duration);
TweenHandle Fade(std::shared_ptr<Material> m, float alpha, float duration);
TweenHandle Float(std::shared_ptr<Material> m, const std::string& property, float end, float duration);

SequenceHandle Sequence();
TweenHandle DelayedCall(float seconds, std::function<void()> fn);
TweenHandle DelayedCall(Owner owner, float seconds, std::function<void()> fn);

// By identifier or by target; return how many tweens were affected.
int Kill(int id, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int Kill(const void* target, bool complete = false);
// A text literal is an identifier: without these it would convert to the target pointer instead.
inline int Kill(const char* id, bool complete = false) { return Kill(std::string(id), complete); }
int Complete(int id);
int Complete(const std::string& id);
int Complete(const void* target);
inline int Complete(const char* id) { return Complete(std::string(id)); }
bool IsTweening(const void* target);
int KillAll();
int ActiveCount();
}  // namespace Tween

// Internal: the engine advances tweens once per frame.
class TweenRunner {
public:
    static void Step(float scaledDelta, float unscaledDelta);
    static void Reset();
    // Objects that may have come into view (activated, moved to another parent): their resting tweens are
    // applied now, before any of their components or the renderer sees them. `everything`: every resting
    // tween, whether its object is now shown or not.
    static void WakeShown(bool everything = false);
    // `object` gets a child, whose place in the world is built from the object's fields.
    static void WakeObject(const GameObject& object);
};

}  // namespace platform
