// The "runner" humanoid: a rig of capsules, spheres and boxes posed procedurally from the Animator on
// the same object. The rig stands on its origin, faces its local +z and is about 1.8 units tall.
//
// Material slots of the MeshRenderer: 0 shirt, 1 shorts, 2 skin, 3 headwear (a cap; a hairband when
// the material has "_Hairband" = 1 or the runner's object name ends in an odd digit), 4 shoes.
// Poses: idle, walk, run, tired run (bools "Walk", "Run", "TiredRun", "isTired", trigger "Walk", or a
// state of those names), a start crouch (states "0", "1", "2"; bool "ToStart" = set), cheering (states
// containing win/victory/celebrate/cheer/podium/dance/happy), a sad stand (lose/sad/defeat), and a hop
// for the runner shown in the lobby ("IsChoosed"). "SpeedMultiplier" and Animator::speed set the pace.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/GlHelpers.h"

namespace platform {
class Animator;
}

namespace desktop {

struct RigPart {
    const char* mesh;  // primitive name
    Mat4 local;        // in the runner's space (before the object's world matrix)
    int slot;          // material slot
};

class RunnerRig {
public:
    // Advances the pose of this animator by `dt` seconds (scaled game time) and returns its parts.
    // A null animator stands idle.
    void Pose(const platform::Animator* animator, const void* key, float dt, bool hairband,
              std::vector<RigPart>& out);
    // Forget runners that were not posed for a while.
    void Sweep();

private:
    struct State {
        float phase = 0;
        float weights[7] = {1, 0, 0, 0, 0, 0, 0};  // idle, walk, run, tired, crouch, cheer, sad
        float time = 0;
        int walkTriggers = -1;
        bool forcedWalk = false;
        int seen = 0;
    };
    std::unordered_map<const void*, State> states_;
    int frame_ = 0;
};

}  // namespace desktop
