#include "content/training/RunnerAnimation.h"

#include "platform/SceneData.h"

namespace content {

platform::EventClip FootfallEvents(std::string name, std::vector<std::string> whileBools, const FootfallClip& clip) {
    const float interval = clip.interval > 0 ? clip.interval : 0.5f;
    platform::EventClip out;
    out.name = std::move(name);
    out.whileBools = std::move(whileBools);
    out.length = 2 * interval;
    out.events = {{0, {"StepSFX", clip.firstFoot}}, {interval, {"StepSFX", clip.secondFoot}}};
    return out;
}

platform::ClipTable RunnerAnimation::Clips() {
    platform::ClipTable table;
    table.OnState("Run", "run").OnState("TiredRun", "tired").OnState("Walk", "walk");
    return table;
}

void RunnerAnimation::Update() {
    platform::Animator* animator = animator_.Get();
    if (!animator) {
        animator = GetComponent<platform::Animator>();
        if (!animator) return;
        animator_ = animator->Handle<platform::Animator>();
    }
    // The state follows the bools alone: while none was set since the last look, it stands.
    if (boolsSeen_ && animator->boolsVersion() == *boolsSeen_) return;
    boolsSeen_ = animator->boolsVersion();
    // Run wins over a tired run, which wins over walking, as the controller's transitions are ordered.
    const char* wanted = animator->GetBool("Run") ? "Run" : animator->GetBool("TiredRun") ? "TiredRun" : "Walk";
    if (state_ != wanted) {
        state_ = wanted;
        animator->Play(state_);
    }
}

}  // namespace content
