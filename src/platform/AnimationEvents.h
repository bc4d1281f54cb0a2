// Animation events: a looping clip calls a named function at fixed points of its cycle (a footfall calls
// "StepSFX" with the foot), as an engine's clip events do. Content authors the clips; the receivers are
// components on the animated object or any of its parents, so a runner root hears the steps of whichever
// body model is active under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace platform {

class Animator;

struct AnimationEvent {
    std::string functionName;  // what the receiver is asked to do, e.g. "StepSFX"
    int intParameter = 0;
};

// Implemented by components that take animation events (next to Component as a second base).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct ClipEventKey {
    float time = 0;  // seconds into the cycle, 0 <= time < length
    AnimationEvent event;
};

// A looping clip with events. It plays while every bool in `whileBools` is set on the Animator.
struct EventClip {
    std::string name;                     // for logs and tests: "Run", "Walk", ...
    std::vector<std::string> whileBools;  // empty: always
    float length = 1;                     // seconds per cycle at speed 1
    std::vector<ClipEventKey> events;
};

// Plays the first clip (in list order) whose condition holds on the Animator of the same object and raises
// its events as the cycle passes them. The pace is Animator::speed, times the Animator float named by
// `speedParameter` when one is named. A change of clip starts the new clip's cycle from 0, so its first
// event at time 0 fires on the change's first frame that moves the clip on (a clip at pace 0 raises nothing).
class ClipEvents : public Component {
public:
    // Authored before the first update. The chosen clip is kept while the list's storage and size stand, so a
    // list re-authored in place (same size, or a clip's bools or name edited) is not noticed.
    std::vector<EventClip> clips;
    std::string speedParameter;  // "" = Animator::speed only

    const std::string& playingClip() const { return playing_; }  // "" while no clip's condition holds
    int raisedCount() const { return raised_; }                  // events raised so far (for logs and tests)

    // Delivers one event to every enabled receiver on `object` and then its parents.
    static void Send(GameObject& object, const AnimationEvent& event);

protected:
    void Update() override;

private:
    const EventClip* Choose(const Animator& animator) const;
    // Raises the events of `clip` passed between the two cycle times (the cycle has already moved on).
    [[gnu::noinline]] void Raise(const EventClip& clip, float from, float to, bool fresh);
    Ref<Animator> animator_;  // the object's Animator, looked up again once it is gone
    std::string playing_;
    float cycleTime_ = 0;
    bool fresh_ = true;  // the clip has just begun: events at time 0 are due
    int raised_ = 0;
    std::vector<AnimationEvent> due_;  // the events of the current step
    // The last choice and what it was made from (the animator, its boolsVersion(), the clip list).
    const EventClip* chosen_ = nullptr;
    const Animator* chosenFrom_ = nullptr;
    std::uint64_t chosenBools_ = 0;
    const EventClip* chosenList_ = nullptr;
    std::size_t chosenCount_ = 0;
    bool chosenKnown_ = false;
    bool playingKnown_ = false;  // playing_ is chosen_'s name
};

}  // namespace platform
