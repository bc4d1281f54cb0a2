// The four-footed footstep puffs: StepFX(1..4) puts a puff at that foot, plays it and its first child, and
// a second later returns it to the pool, stopped. Other values do nothing.
#pragma once

#include <vector>

#include "platform/AnimationEvents.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class RaceFX : public platform::Component, public platform::AnimationEventReceiver {
public:
    static constexpr float kPuffAhead = 0.4f;  // along +z from the foot point
    static constexpr float kPuffTime = 1;

    platform::Transform* leftFrontShatter = nullptr;
    platform::Transform* rightFrontShatter = nullptr;
    platform::Transform* leftRearShatter = nullptr;
    platform::Transform* rightRearShatter = nullptr;
    std::vector<platform::GameObject*> FeetActiveQueue;   // lists used as queues: front = index 0
    std::vector<platform::GameObject*> FeetPassiveQueue;

    void StepFX(int footIndex);
    void OnAnimationEvent(const platform::AnimationEvent& event) override;  // "StepFX"

protected:
    void Start() override;

private:
    platform::Routine ReturnLater();
};
