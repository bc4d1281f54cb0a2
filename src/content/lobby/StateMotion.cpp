#include "content/lobby/StateMotion.h"

#include "platform/Tween.h"

namespace content {

using namespace platform;

void StateMotion::Awake() {
    if (!target) target = &gameObject();
    home_ = target->transform.localPosition;
    if (animator) {
        lastState_ = animator->currentState();
        lastEntry_ = animator->stateEntry();
        lastTime_ = animator->stateTime();
    }
}

void StateMotion::LateUpdate() {
    if (!animator || !target) return;
    // The usual frame: the same entry into the same state, its clock gone on.
    const float time = animator->stateTime();
    if (animator->stateEntry() == lastEntry_ && time > lastTime_) {
        lastTime_ = time;
        return;
    }
    Follow(time);
}

void StateMotion::Follow(float time) {
    const std::string& state = animator->currentState();
    // A new state, or the same one entered again (its clock went back). The name is compared only after an
    // entry into a state: every frame for every watched widget otherwise.
    const bool changed = animator->stateEntry() != lastEntry_ && state != lastState_;
    lastEntry_ = animator->stateEntry();
    const bool entered = changed || time <= lastTime_;
    if (changed) lastState_ = state;  // not copied every frame
    lastTime_ = time;
    if (!entered) return;
    auto it = motions.find(state);
    if (it != motions.end()) Apply(it->second);
}

void StateMotion::Apply(const Motion& m) {
    // Left alone, and its slide away not cut short: nobody sees a shine under the panel.
    if (m.kind == Kind::Pulse && m.keepAway && m.keepAway()) return;
    Transform& t = target->transform;
    Tween::Kill(&t);
    switch (m.kind) {
        case Kind::Enter:
            target->SetActive(true);
            t.localScale = Vector3{0, 0, 0};
            Tween::Scale(t, 1.0f, m.duration).SetEase(Ease::OutBack);
            break;
        case Kind::Exit: {
            GameObject* o = target;
            Tween::Scale(t, 0.0f, m.duration).SetEase(Ease::InBack).OnComplete([o] { o->SetActive(false); });
            break;
        }
        case Kind::SlideAway: Tween::LocalMove(t, home_ + m.offset, m.duration).SetEase(Ease::InCubic); break;
        case Kind::SlideHome: Tween::LocalMove(t, home_, m.duration).SetEase(Ease::OutCubic); break;
        case Kind::Shake: {
            ShakeParams shake;
            shake.duration = m.duration;
            shake.strengthVector = {14, 0, 0};
            shake.vibrato = 30;
            Tween::ShakePosition(t, shake);
            break;
        }
        case Kind::Pulse:
            // A shine is played on a shown button, often in the same frame as its slide home (the skill
            // shop closing, then the unlocking): only the last state of a frame is seen, so the shine
            // brings the button home itself rather than leave it slid away.
            Tween::LocalMove(t, home_, m.duration).SetEase(Ease::OutCubic);
            t.localScale = Vector3{1, 1, 1};
            Tween::PunchScale(t, Vector3{0.12f, 0.12f, 0}, m.duration, 6);
            break;
    }
    if (m.flash) {
        m.flash->SetActive(true);
        GameObject* flash = m.flash;
        Tween::DelayedCall(flash, m.flashSeconds, [flash] { flash->SetActive(false); });
    }
}

}  // namespace content
