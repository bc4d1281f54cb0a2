// The "humanoid" mesh: a rig of capsules, spheres and boxes posed procedurally from the clip its
// Animator's table resolves (platform/ClipTable.h) and dressed from the renderer's HumanoidLook. The rig
// stands on its origin, faces its local +z and is about 1.8 units tall.
//
// Material slots: HumanoidLook::kShirt, kShorts, kSkin, kHeadwear (cap or hairband), kShoes.
// Clips: "idle", "walk", "run", "tired", "crouch" (variant 0..2), "cheer", "sad"; a choice that mixes
// a second clip blends the two. To add a clip: a name in kClips and its angles in ClipAngles.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/GlHelpers.h"
#include "platform/ClipTable.h"
#include "platform/SceneData.h"

namespace desktop {

struct RigPart {
    const char* mesh;  // primitive name
    Mat4 local;        // in the body's space (before the object's world matrix)
    int slot;          // material slot
};

class HumanoidRig {
public:
    // Advances the pose of `body` towards `clip` by `dt` seconds (scaled game time) and returns its parts.
    void Pose(const platform::ClipChoice& clip, platform::Component& body, float dt,
              const platform::HumanoidLook& look, std::vector<RigPart>& out);
    // Forget bodies that were not posed for a while.
    void Sweep();

private:
    struct State {
        float phase = 0;
        float weights[7] = {1, 0, 0, 0, 0, 0, 0};  // idle, walk, run, tired, crouch, cheer, sad
        float time = 0;
        int seen = 0;
        // Holding the body's handle keeps its address from going to a new body while this state is kept,
        // so a body made after another was freed starts from idle, not from the old one's stride.
        platform::Ref<platform::Component> body;
    };
    std::unordered_map<const void*, State> states_;
    int frame_ = 0;
    std::unordered_map<std::string, bool> reported_;  // unknown clip names, told once
};

}  // namespace desktop
