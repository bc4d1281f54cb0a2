// The virtual-camera brain: each frame it picks the live camera (the highest priority among the active
// ones; on a tie the one activated last), blends to it over the incoming camera's blendTime, places and
// aims it (body: its own transform or follow + followOffset; aim: lookAt or the target group's centre
// plus the composer's tracked-object offset; the group composer dollies to frame the group within the
// minimum and maximum distance) and shakes it by its noise gains. The engine steps it at the end of every
// frame, headless and windowed alike; a renderer only reads pose(). A follow or look-at target that
// carries a TargetGroup stands for the group's weighted centre. Group framing assumes the game's portrait
// view (kViewAspect, the letterboxed design size), so that headless and windowed runs frame alike.
//
// Everything a game tweens is a plain field read every frame: VirtualCamera::fieldOfView, priority,
// composer.trackedObjectOffset, composer.minimumDistance, noise gains and TargetGroup member weights.
// The noise is a function of the camera's noise seed and its accumulated noise time only, so two runs
// with the same frames give the same poses.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {

class VirtualCamera;

inline constexpr float kViewAspect = 720.0f / 1280.0f;  // width / height of the view the composer frames for

// Where the view is and where it looks; what a renderer builds its view and projection from.
struct CameraPose {
    Vector3 position{0, 3, -8};        // world units
    Vector3 forward{0, -0.25f, 0.97f};  // unit length, the viewing direction
    Vector3 up{0, 1, 0};               // unit length
    float fieldOfView = 60;            // vertical, degrees

    // The rotation as Euler angles in degrees in the Transform convention (Z, then X, then Y):
    // x pitches down, y turns right, z rolls; x in [-90, 90], y and z in (-180, 180].
    Vector3 EulerAngles() const;
};

class CameraBrain {
public:
    static CameraBrain& Instance();

    // One frame of `dt` scaled game seconds (the engine calls it after the end of frame, so a scene
    // loaded in this frame is already seen through its own first camera).
    void Step(float dt);
    const CameraPose& pose() const { return pose_; }
    // The live camera, or null when no camera is active (then pose() is the default view).
    VirtualCamera* live() const { return live_.Get(); }
    // 0..1 through the running blend; 1 when none runs.
    float blendProgress() const;
    bool blending() const { return blendElapsed_ < blendTime_; }

    // The pose one camera asks for this frame, without blend or noise.
    static CameraPose ComposedPose(VirtualCamera& camera);

    // Forgets the live camera and its history (a fresh process for the next test).
    void Reset();

private:
    void ApplyNoise(VirtualCamera& camera, float dt);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // the outgoing camera while it stays active: the blend starts from its live pose
    struct Seen {
        const VirtualCamera* key = nullptr;
        Ref<VirtualCamera> camera;  // tells a camera from a newer one at the same address
        long tick = 0;              // the step it became active in
        long seenTick = 0;          // the last step it was active in
    };
    Seen& SeenFor(const VirtualCamera* camera) {
        for (Seen& seen : activatedAt_)
            if (seen.key == camera) return seen;
        return NewSeen(camera);
    }
    Seen& NewSeen(const VirtualCamera* camera);
    std::vector<Seen> activatedAt_;  // a scene has a handful of cameras: a list searched in place
    std::vector<VirtualCamera*> cameras_;  // the engine's cameras at the start of a step
    long tick_ = 0;
    CameraPose pose_;
    CameraPose blendFrom_;  // the outgoing pose when that camera went away
    float blendTime_ = 0, blendElapsed_ = 0;
    double noiseTime_ = 0;
    float phases_[7] = {};  // the noise's phase offsets for phaseSeed_: a pure function of the seed
    unsigned phaseSeed_ = 0;
    bool phasesSet_ = false;
    bool haveLive_ = false;
};

}  // namespace platform
