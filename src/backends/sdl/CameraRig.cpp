/*
 * Turns the scene's active virtual cameras into one view pose per call. Update picks the winning
 * camera, PoseOf works out where it stands and looks, and a timed blend then eases from the last
 * pose towards it. Shake goes on last, over the stored pose, which the next call rebuilds from the
 * camera, so offsets don't pile up.
 */
#include "backends/sdl/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace desktop {

using namespace platform;

namespace {
Vector3 Slerpish(Vector3 a, Vector3 b, float t) { return Normalized(Lerp(a, b, t)); }
}  // namespace

CameraPose CameraRig::PoseOf(VirtualCamera& cam) {
    CameraPose p;
    Transform& t = cam.transform();
    float m[16];
    t.WorldMatrix(m);
    p.position = t.position();
    // Elements 8-10 and 4-6 hold the forward and up axes; normalising takes out any scale.
    p.forward = Normalized({m[8], m[9], m[10]});
    p.up = Normalized({m[4], m[5], m[6]});
    p.fieldOfView = std::clamp(cam.fieldOfView, 5.0f, 150.0f);
    if (cam.follow) p.position = cam.follow->transform.position() + cam.followOffset;
    Vector3 aim;
    bool hasAim = false;
    if (cam.targetGroup && !cam.targetGroup->members.empty()) {
        aim = cam.targetGroup->Center();
        hasAim = true;
        if (!cam.follow) {
            // Frame the group: keep the camera's bearing, set the distance from the group's size.
            float radius = std::max(cam.targetGroup->Radius(), 0.5f);
            float half = p.fieldOfView * 0.5f * 3.14159265f / 180.0f;
            // Half the view angle and the radius form a right triangle, with 15% to spare: radius
            // 2 at 60 degrees gives 2 / 0.577 * 1.15, about 3.98, before the extra framing
            // distance.
            float distance = radius / std::tan(half) * 1.15f + cam.groupFramingDistance;
            Vector3 back = Normalized(p.position - aim);
            // A camera sitting on the group's centre has no bearing to keep, so it backs off along
            // a fixed one, slightly raised.
            if (back.Length() < 0.5f) back = {0, 0.3f, -0.95f};
            p.position = aim + back * distance;
        }
    } else if (cam.lookAt) {
        aim = cam.lookAt->transform.position();
        hasAim = true;
    }
    if (hasAim) {
        Vector3 f = Normalized(aim - p.position);
        if (f.Length() > 0.5f) {
            p.forward = f;
            p.up = {0, 1, 0};
        }
    }
    return p;
}

CameraPose CameraRig::Update(float dt) {
    ++tick_;
    std::vector<VirtualCamera*> cams = FindObjectsOfType<VirtualCamera>();
    std::set<const VirtualCamera*> present;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cams) {
        if (!c->isActiveAndEnabled()) continue;
        present.insert(c);
        // Stamped once per spell of activity. Cameras first seen in the same call tie, and the
        // earlier in the list stays.
        if (!activatedAt_.count(c)) activatedAt_[c] = tick_;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && activatedAt_[c] > activatedAt_[best]))
            best = c;
    }
    // Forgetting inactive cameras gives them a fresh stamp on return, and keeps a new object at a
    // reused address from inheriting an old one.
    for (auto it = activatedAt_.begin(); it != activatedAt_.end();)
        it = present.count(it->first) ? std::next(it) : activatedAt_.erase(it);

    if (!best) {
        live_ = nullptr;
        haveLive_ = false;
        pose_ = CameraPose{};
        pose_.forward = Normalized(Vector3{0, 1, 0} - pose_.position);
        return pose_;
    }
    if (live_.Get() != best) {
        // A change between two live cameras blends; the first camera of a scene cuts in.
        bool blend = haveLive_ && live_ && best->blendTime > 0;
        // Starts from the last pose returned, shake included, so a switch in mid-blend doesn't
        // jump.
        blendFrom_ = pose_;
        blendTime_ = blend ? best->blendTime : 0;
        blendElapsed_ = 0;
        live_ = best->Handle<VirtualCamera>();
        haveLive_ = true;
    }
    CameraPose target = PoseOf(*best);
    if (blendElapsed_ < blendTime_) {
        blendElapsed_ += dt;
        float t = std::clamp(blendElapsed_ / blendTime_, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way.
        t = t * t * (3 - 2 * t);
        target.position = Lerp(blendFrom_.position, target.position, t);
        target.forward = Slerpish(blendFrom_.forward, target.forward, t);
        target.up = Slerpish(blendFrom_.up, target.up, t);
        target.fieldOfView = Lerp(blendFrom_.fieldOfView, target.fieldOfView, t);
    }
    pose_ = target;
    if (best->hasNoise && (best->noise.amplitudeGain > 0.001f)) {
        // Hand-held shake: a few incommensurate sines, scaled by the gains.
        noiseTime_ += dt * std::max(best->noise.frequencyGain, 0.0f);
        float a = best->noise.amplitudeGain, n = noiseTime_ * 6.2831853f;
        // The sines sum to at most 0.85, so gain 1 turns the view by no more than about 0.01
        // radians.
        float yaw = (0.55f * std::sin(n * 2.1f) + 0.3f * std::sin(n * 5.3f + 1.3f)) * 0.012f * a;
        float pitch = (0.55f * std::sin(n * 2.7f + 0.7f) + 0.3f * std::sin(n * 4.6f + 2.1f)) * 0.012f * a;
        Vector3 right = Normalized(Cross(pose_.up, pose_.forward));
        Vector3 up = Cross(pose_.forward, right);
        pose_.forward = Normalized(pose_.forward + right * yaw + up * pitch);
        pose_.position = pose_.position + up * (0.012f * a * std::sin(n * 3.3f + 0.4f)) +
                         right * (0.01f * a * std::sin(n * 2.4f + 2.2f));
        float roll = 0.006f * a * std::sin(n * 1.7f + 0.9f);
        pose_.up = Normalized(up + right * roll);
    }
    return pose_;
}

}  // namespace desktop
