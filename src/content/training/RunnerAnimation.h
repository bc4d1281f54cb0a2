// The run animation of a training runner model, as the scene's animation controller would hold it: the
// state follows the controller's bools (walking is the entry state, since the belt never stops), and each
// state's footfalls call TrainingCharacter::StepSFX with the value its clip carries.
#pragma once

#include <string>

#include "platform/Object.h"

namespace content {

struct FootfallClip {
    float interval = 0.5f;  // seconds between footfalls
    int firstFoot = -1;     // StepSFX value of the left foot
    int secondFoot = -1;    // and of the right foot
};

class RunnerAnimation : public platform::Component {
public:
    FootfallClip walk;
    FootfallClip run;
    FootfallClip tiredRun;

    const std::string& state() const { return state_; }

protected:
    void Update() override;

private:
    std::string state_;
    float untilFootfall_ = 0;
    bool leftFoot_ = true;
};

}  // namespace content
