// The virtual-camera brain: picks the live camera (highest priority among active ones; on a tie the
// one activated last), blends to it over its blendTime, aims it (lookAt, follow + followOffset, target
// group framing) and shakes it by its noise gains.
#pragma once

#include <map>

#include "backends/sdl/GlHelpers.h"
#include "platform/Object.h"
#include "platform/SceneData.h"

namespace desktop {

struct CameraPose {
    Vector3 position{0, 3, -8};
    Vector3 forward{0, -0.25f, 0.97f};
    Vector3 up{0, 1, 0};
    float fieldOfView = 60;  // vertical, degrees
};

class CameraRig {
public:
    // dt: scaled game seconds since the last call.
    CameraPose Update(float dt);
    const CameraPose& pose() const { return pose_; }

private:
    CameraPose PoseOf(platform::VirtualCamera& cam);
    platform::Ref<platform::VirtualCamera> live_;
    std::map<const platform::VirtualCamera*, long> activatedAt_;
    long tick_ = 0;
    CameraPose pose_;
    CameraPose blendFrom_;
    float blendTime_ = 0, blendElapsed_ = 0;
    float noiseTime_ = 0;
    bool haveLive_ = false;
};

}  // namespace desktop
