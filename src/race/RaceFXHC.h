// A runner body's footstep puffs and, on the player's runner, a light vibration per footfall. The run clip's
// footfalls call StepSFX (1 left foot, 2 right foot); a puff lands at the foot, shows its skill variant while
// the speed skill is on, and stops a second later. Also puts the body in one of three start poses.
#pragma once

#include <deque>
#include <vector>

#include "platform/AnimationEvents.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"

class RaceCharacterMovement;

class RaceFXHC : public platform::Component, public platform::AnimationEventReceiver {
public:
    static constexpr float kPuffAhead = 0.07f;  // along +z from the foot point
    static constexpr float kPuffTime = 1;       // seconds a puff plays

    platform::Animator* _aanimator = nullptr;  // the start pose
    platform::Transform* leftShatter = nullptr;
    platform::Transform* rightShatter = nullptr;
    ::RaceCharacterMovement* RaceCharacterMovement = nullptr;  // its runner
    bool isSkillOn = false;
    std::vector<platform::GameObject*> FeetActiveList;   // the puffs, each a particle system; child 1 the skill variant
    std::vector<platform::GameObject*> FeetPassiveList;  // not read
    std::deque<platform::GameObject*> FeetActiveQueue;
    std::deque<platform::GameObject*> FeetPassiveQueue;  // not read
    bool isPlayer = false;

    void SetFX(bool on);
    void PlayerRaceCharMovement(::RaceCharacterMovement* runner);
    void StepSFX(int footIndex);
    void OnAnimationEvent(const platform::AnimationEvent& event) override;  // "StepSFX"

protected:
    void OnEnable() override;
    void Start() override;

private:
    platform::Routine StartUp();
    platform::Routine StopLater(platform::Ref<platform::GameObject> puff);
};

// Plays (or stops) a puff's particle systems: its own and those of its active children.
void PlayPuff(platform::GameObject& puff, bool play);
