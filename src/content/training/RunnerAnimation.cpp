#include "content/training/RunnerAnimation.h"

#include "platform/SceneData.h"
#include "platform/Time.h"
#include "training/TrainingCharacter.h"

namespace content {

void RunnerAnimation::Update() {
    auto* animator = GetComponent<platform::Animator>();
    if (!animator) return;
    // Run wins over a tired run, which wins over walking, as the controller's transitions are ordered.
    const char* wanted = animator->GetBool("Run") ? "Run" : animator->GetBool("TiredRun") ? "TiredRun" : "Walk";
    if (state_ != wanted) {
        state_ = wanted;
        animator->Play(state_);
        untilFootfall_ = 0;
        leftFoot_ = true;
    }
    const FootfallClip& clip = state_ == "Run" ? run : state_ == "TiredRun" ? tiredRun : walk;
    untilFootfall_ -= platform::Time::deltaTime() * animator->speed;
    if (untilFootfall_ > 0) return;
    untilFootfall_ += clip.interval > 0 ? clip.interval : 0.5f;
    if (auto* runner = GetComponent<TrainingCharacter>()) runner->StepSFX(leftFoot_ ? clip.firstFoot : clip.secondFoot);
    leftFoot_ = !leftFoot_;
}

}  // namespace content
