#include "platform/AnimationEvents.h"

#include <cmath>

#include "platform/SceneData.h"
#include "platform/Time.h"

namespace platform {

void ClipEvents::Send(GameObject& object, const AnimationEvent& event) {
    for (Transform* t = &object.transform; t; t = t->parent()) {
        // A copy: a receiver may add or remove components while it handles the event.
        std::vector<std::shared_ptr<Component>> components = t->gameObject().components();
        for (const auto& c : components) {
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get())) receiver->OnAnimationEvent(event);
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
    const EventClip* clip = Choose(*animator);
    static const std::string kNone;
    const std::string& name = clip ? clip->name : kNone;
    if (name != playing_ || !clip) {
        playing_ = name;
        cycleTime_ = 0;
        fresh_ = true;
    }
    if (!clip || clip->length <= 0) return;
    float pace = animator->speed;
    if (!speedParameter.empty()) pace *= animator->GetFloat(speedParameter);
    const float from = cycleTime_;
    const float step = Time::deltaTime() * pace;
    if (step <= 0) return;  // a frozen clip (pace 0, time stopped) puts no foot down
    // A long frame may pass several cycles; each event fires once per cycle passed.
    float to = from + step;
    std::vector<AnimationEvent> due;
    for (float base = 0; base <= to; base += clip->length) {
        for (const ClipEventKey& key : clip->events) {
            const float at = base + key.time;
            const bool passed = (fresh_ && at == from) || (at > from && at <= to);
            if (passed) due.push_back(key.event);
        }
        if (due.size() > 64) break;  // a frame far longer than the clip: enough steps
    }
    fresh_ = false;
    cycleTime_ = std::fmod(to, clip->length);
    GameObject& object = gameObject();
    for (const AnimationEvent& e : due) {
        ++raised_;
        Send(object, e);
    }
}

}  // namespace platform
