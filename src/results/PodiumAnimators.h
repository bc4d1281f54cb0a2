// Two delayed animation starts on the podium: the trumpets and the runner.
#pragma once

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"

class PodiumTrumpetController : public platform::Component {
public:
    platform::Animator* Animator = nullptr;  // scene; enabled by the routine
    float AnimationStartDelay = 0.5f;        // scene: seconds

protected:
    void Start() override;

private:
    platform::Routine Play();
};

class PodiumCharacterAnimatorController : public platform::Component {
public:
    platform::Animator* Animator = nullptr;  // scene: the podium runner's controller

protected:
    void Start() override;

private:
    platform::Routine Choose();
};
