#include "platform/AnimationEvents.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/SceneData.h"
#include "platform/Time.h"

namespace platform {

namespace {
// fmod(to, length) of a cycle's end (to > 0, length > 0), which most frames leave within the first two
// cycles: there the subtraction is exact, as fmod is, so it is the same float without the call.
float CycleTime(float to, float length) {
    if (to < length) return to;
    if (to < 2 * length) return to - length;
    return std::fmod(to, length);
}

// Whether an event at cycle time `at` is passed by a step from `from` to `to`: a clip just begun counts its
// events at its very start too.
bool Passed(float at, float from, float to, bool fresh) { return (fresh && at == from) || (at > from && at <= to); }

// Whether components of a type take animation events, asked once per type: the cross-cast that answers it
// walks the whole class hierarchy, and a runner's objects carry many components that never do.
bool TakesEvents(Component& c) {
    struct Known {
        const std::type_info* type;
        bool receiver;
    };
    static std::vector<Known> known;
    const std::type_info* type = &typeid(c);
    for (const Known& k : known)
        if (k.type == type) return k.receiver;
    const bool receiver = dynamic_cast<AnimationEventReceiver*>(&c) != nullptr;
    known.push_back({type, receiver});
    return receiver;
}
}  // namespace

void ClipEvents::Send(GameObject& object, const AnimationEvent& event) {
    // Each object's components as they were when its turn came, on a stack that nested sends share (a
    // receiver may add or remove components while it handles the event). Components are freed only at
    // the end of the frame.
    static std::vector<Component*> stack;
    struct Scope {
        std::size_t base = stack.size();
        ~Scope() { stack.resize(base); }
    } scope;
    for (Transform* t = &object.transform; t; t = t->parent()) {
        stack.resize(scope.base);
        for (const auto& c : t->gameObject().components()) stack.push_back(c.get());
        for (std::size_t i = scope.base, end = stack.size(); i < end; ++i) {
            Component* c = stack[i];
            if (c->destroyed() || !c->isActiveAndEnabled() || !TakesEvents(*c)) continue;
            dynamic_cast<AnimationEventReceiver&>(*c).OnAnimationEvent(event);
        }
    }
}

const EventClip* ClipEvents::Choose(const Animator& animator) const {
    for (const EventClip& clip : clips) {
        bool holds = true;
        for (const std::string& b : clip.whileBools) holds = holds && animator.GetBool(b);
        if (holds) return &clip;
    }
    return nullptr;
}

void ClipEvents::Update() {
    Animator* animator = animator_.Get();
    if (!animator) {
        animator = GetComponent<Animator>();
        if (animator) animator_ = animator->Handle<Animator>();
    }
    if (!animator || !animator->isActiveAndEnabled()) return;
    // The choice follows the animator's bools and the clip list alone: asked again only when either changed.
    const bool sameChoice = chosenKnown_ && chosenFrom_ == animator && chosenBools_ == animator->boolsVersion() &&
                            chosenList_ == clips.data() && chosenCount_ == clips.size();
    const EventClip* clip = sameChoice ? chosen_ : Choose(*animator);
    if (!sameChoice) {
        chosenKnown_ = true;
        chosenFrom_ = animator;
        chosenBools_ = animator->boolsVersion();
        chosenList_ = clips.data();
        chosenCount_ = clips.size();
        chosen_ = clip;
    }
    static const std::string kNone;
    // The same clip as the last frame's has the same name: no need to compare it.
    if (!clip || !sameChoice || !playingKnown_) {
        const std::string& name = clip ? clip->name : kNone;
        if (name != playing_ || !clip) {
            playing_ = name;
            cycleTime_ = 0;
            fresh_ = true;
        }
        playingKnown_ = clip != nullptr;
    }
    if (!clip || clip->length <= 0) return;
    float pace = animator->speed;
    if (!speedParameter.empty()) pace *= animator->GetFloat(speedParameter);
    const float from = cycleTime_;
    const float step = Time::deltaTime() * pace;
    if (step <= 0) return;  // a frozen clip (pace 0, time stopped) puts no foot down
    // A long frame may pass several cycles; each event fires once per cycle passed.
    const float to = from + step;
    const bool fresh = fresh_;
    fresh_ = false;
    cycleTime_ = CycleTime(to, clip->length);
    // Most frames put no foot down: they only look.
    for (float base = 0; base <= to; base += clip->length) {
        for (const ClipEventKey& key : clip->events) {
            if (Passed(base + key.time, from, to, fresh)) {
                Raise(*clip, from, to, fresh);
                return;
            }
        }
    }
}

void ClipEvents::Raise(const EventClip& clip, float from, float to, bool fresh) {
    // Kept from event to event so that a step allocates nothing; a send that comes back here finds it taken.
    std::vector<AnimationEvent> due = std::move(due_);
    due.clear();
    for (float base = 0; base <= to; base += clip.length) {
        for (const ClipEventKey& key : clip.events)
            if (Passed(base + key.time, from, to, fresh)) due.push_back(key.event);
        if (due.size() > 64) break;  // a frame far longer than the clip: enough steps
    }
    GameObject& object = gameObject();
    for (const AnimationEvent& e : due) {
        ++raised_;
        Send(object, e);
    }
    due_ = std::move(due);
}

}  // namespace platform
