// A runner model of the training scene: hands its animation controller to the tap mechanic, plays the
// treadmill footsteps and vibrations from the run animation's footfalls, and marks the runner in use as
// trained when a speed or stamina upgrade is bought.
#pragma once

#include "platform/AnimationEvents.h"
#include "platform/Object.h"
#include "platform/SceneData.h"

class TrainingCharacter : public platform::Component, public platform::AnimationEventReceiver {
public:
    platform::Animator* animator = nullptr;  // the model's controller, taken at start
    int myIndex = 0;                         // this model's runner in TeamData.characters

    void CheckGrowth();
    void TrainedOnce();
    platform::Animator* ReturnCharacterAnimator();
    // A footfall of the run animation: -1 a soft step, 1 a soft step with a light vibration, anything else a
    // full step with a medium vibration.
    void StepSFX(int isLow);
    void CheckForBodies();
    void OnAnimationEvent(const platform::AnimationEvent& event) override;  // "StepSFX"

protected:
    void OnEnable() override;
    void Start() override;

private:
    platform::Animator* ModelAnimator() const;
};
