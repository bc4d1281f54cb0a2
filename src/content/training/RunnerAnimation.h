// The run animation of a runner model, as the scene's animation controller would hold it: the state follows
// the controller's bools (walking is the entry state, since the belt never stops), and each clip's footfalls
// are animation events "StepSFX" carrying the value of the foot (platform::ClipEvents). Clips() is
// the table that tells a renderer which pose each state plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnimationEvents.h"
#include "platform/ClipTable.h"
#include "platform/Object.h"

namespace content {

struct FootfallClip {
    float interval = 0.5f;  // seconds between footfalls
    int firstFoot = -1;     // StepSFX value of the left foot
    int secondFoot = -1;    // and of the right foot
};

// One cycle of two footfalls, the first at the clip's start.
platform::EventClip FootfallEvents(std::string name, std::vector<std::string> whileBools, const FootfallClip& clip);

class RunnerAnimation : public platform::Component {
public:
    const std::string& state() const { return state_; }
    // The poses of the states this component plays: "Walk", "Run", "TiredRun".
    static platform::ClipTable Clips();

protected:
    void Update() override;

private:
    std::string state_;
    platform::Ref<platform::Animator> animator_;  // looked up again once it is gone
    std::optional<std::uint64_t> boolsSeen_;      // the animator's boolsVersion() at the last look
};

}  // namespace content
