#include "platform/CameraBrain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/ScriptProbes.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;

Vector3 Slerpish(Vector3 a, Vector3 b, float t) { return Normalized(Lerp(a, b, t)); }

// Where a follow or look-at target is: a target group stands for its weighted centre.
Vector3 PlaceOf(const GameObject& target) {
    if (auto* group = target.GetComponent<TargetGroup>(); group && !group->members.empty()) return group->Center();
    return target.transform.position();
}

// Phase offsets of the shake's sines, spread over a full turn by the seed.
float SeedPhase(unsigned seed, unsigned channel) {
    if (seed == 0) return 0;  // the standard shake
    std::uint32_t h = seed * 0x9E3779B1u + channel * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h % 10000u) / 10000.0f * 2 * kPi;
}
std::string Number(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v + 0.0f);  // + 0: no "-0"
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::optional<std::string> VectorValue(Vector3 v, const std::string& rest) {
    if (rest.empty()) return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
    if (rest == ".x") return Number(v.x);
    if (rest == ".y") return Number(v.y);
    if (rest == ".z") return Number(v.z);
    return std::nullopt;
}

// The live pose for scripts: camera.position[.x|.y|.z], camera.rotation[...] (Euler degrees),
// camera.forward[...], camera.fov, camera.live (the live camera's object), camera.blend (0..1) and
// camera.blending; "camera" alone sums them up.
std::optional<std::string> ReadCamera(const std::string& path) {
    const CameraBrain& brain = CameraBrain::Instance();
    const CameraPose& pose = brain.pose();
    const VirtualCamera* live = brain.live();
    const std::string liveName = live ? live->gameObject().name : std::string("none");
    if (path == "camera")
        return "position " + *VectorValue(pose.position, "") + " rotation " + *VectorValue(pose.EulerAngles(), "") +
               " fov " + Number(pose.fieldOfView) + " live " + liveName;
    auto under = [&](const std::string& word, std::string& rest) {
        const std::string head = "camera." + word;
        if (path.compare(0, head.size(), head) != 0) return false;
        rest = path.substr(head.size());
        return rest.empty() || rest[0] == '.';
    };
    std::string rest;
    if (under("position", rest)) return VectorValue(pose.position, rest);
    if (under("rotation", rest)) return VectorValue(pose.EulerAngles(), rest);
    if (under("forward", rest)) return VectorValue(pose.forward, rest);
    if (path == "camera.fov") return Number(pose.fieldOfView);
    if (path == "camera.live") return liveName;
    if (path == "camera.blend") return Number(brain.blendProgress());
    if (path == "camera.blending") return std::string(brain.blending() ? "true" : "false");
    return std::nullopt;
}
}  // namespace

Vector3 CameraPose::EulerAngles() const {
    Vector3 f = Normalized(forward);
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw = std::atan2(f.x, f.z);
    // The up and right of the same yaw and pitch without roll; the roll is the turn of `up` between them.
    Vector3 right0{std::cos(yaw), 0, -std::sin(yaw)};
    Vector3 up0 = Cross(f, right0);
    float roll = std::atan2(-Dot(up, right0), Dot(up, up0));
    auto tidy = [](float deg) { return std::fabs(deg) < 5e-4f ? 0.0f : deg; };
    return {tidy(pitch * kRadToDeg), tidy(yaw * kRadToDeg), tidy(roll * kRadToDeg)};
}

CameraBrain& CameraBrain::Instance() {
    static CameraBrain& brain = [] () -> CameraBrain& {
        static CameraBrain b;
        ScriptProbes::Register("camera", ReadCamera);
        return b;
    }();
    return brain;
}

void CameraBrain::Reset() {
    *this = CameraBrain{};
    ScriptProbes::Register("camera", ReadCamera);  // again: a test may have cleared the probes
}

float CameraBrain::blendProgress() const {
    if (blendTime_ <= 0) return 1;
    return std::clamp(blendElapsed_ / blendTime_, 0.0f, 1.0f);
}

CameraPose CameraBrain::ComposedPose(VirtualCamera& cam) {
    CameraPose p;
    Transform& t = cam.transform();
    float m[16];
    t.WorldMatrix(m);
    p.position = t.position();
    p.forward = Normalized({m[8], m[9], m[10]});
    p.up = Normalized({m[4], m[5], m[6]});
    p.fieldOfView = std::clamp(cam.fieldOfView, 5.0f, 150.0f);
    if (GameObject* f = cam.follow.Get()) p.position = PlaceOf(*f) + cam.followOffset;

    const GroupComposer& composer = cam.composer;
    TargetGroup* group = cam.targetGroup.Get();
    Vector3 aim;
    bool hasAim = false;
    if (group && !group->members.empty()) {
        aim = group->Center() + composer.trackedObjectOffset;
        hasAim = true;
        // Dolly along the line from the aim point to the body so that the group fills the framing share.
        // The narrower of the two view angles decides (in portrait, the horizontal one).
        float radius = std::max(group->Radius(), 0.01f);
        float tanHalf = std::tan(p.fieldOfView * 0.5f * kPi / 180.0f) * std::min(kViewAspect, 1.0f);
        float share = std::clamp(composer.framingSize, 0.05f, 1.0f);
        float distance = radius / tanHalf / share;
        distance = std::clamp(distance, std::max(composer.minimumDistance, 0.0f),
                              std::max(composer.maximumDistance, composer.minimumDistance));
        Vector3 back = Normalized(p.position - aim);
        if (back.Length() < 0.5f) back = Normalized(Vector3{0, 0.3f, -0.95f});
        p.position = aim + back * distance;
    } else if (GameObject* target = cam.lookAt.Get()) {
        aim = PlaceOf(*target) + composer.trackedObjectOffset;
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

void CameraBrain::Step(float dt) {
    ++tick_;
    VirtualCamera* best = nullptr;
    long bestTick = 0;
    // A copy: nothing below enables cameras, but the list must not move under the loop if it did. Kept
    // from frame to frame so a step allocates nothing.
    cameras_.clear();
    for (VirtualCamera* c : Enabled<VirtualCamera>()) cameras_.push_back(c);
    for (VirtualCamera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        Seen& seen = SeenFor(c);
        if (seen.camera.Get() != c) seen = {c, c->Handle<VirtualCamera>(), tick_};
        seen.seenTick = tick_;
        if (!best || c->priority > best->priority || (c->priority == best->priority && seen.tick > bestTick)) {
            best = c;
            bestTick = seen.tick;
        }
    }
    // A camera that went away and comes back counts as activated anew.
    std::erase_if(activatedAt_, [this](const Seen& seen) { return seen.seenTick != tick_; });

    if (!best) {
        live_ = nullptr;
        from_ = nullptr;
        haveLive_ = false;
        blendTime_ = blendElapsed_ = 0;
        pose_ = CameraPose{};
        pose_.forward = Normalized(Vector3{0, 1, 0} - pose_.position);
        return;
    }
    if (live_.Get() != best) {
        // A change between two live cameras blends; the first camera of a scene cuts in.
        bool blend = haveLive_ && live_ && best->blendTime > 0;
        blendFrom_ = pose_;
        from_ = blend ? live_ : Ref<VirtualCamera>();
        blendTime_ = blend ? best->blendTime : 0;
        blendElapsed_ = 0;
        live_ = best->Handle<VirtualCamera>();
        haveLive_ = true;
    }
    CameraPose target = ComposedPose(*best);
    if (blendElapsed_ < blendTime_) {
        blendElapsed_ += dt;
        VirtualCamera* outgoing = from_.Get();
        // An outgoing camera that is still active keeps moving during the blend.
        CameraPose from = outgoing && outgoing->isActiveAndEnabled() ? ComposedPose(*outgoing) : blendFrom_;
        float t = std::clamp(blendElapsed_ / blendTime_, 0.0f, 1.0f);
        t = t * t * (3 - 2 * t);
        target.position = Lerp(from.position, target.position, t);
        target.forward = Slerpish(from.forward, target.forward, t);
        target.up = Slerpish(from.up, target.up, t);
        target.fieldOfView = Lerp(from.fieldOfView, target.fieldOfView, t);
        if (blendElapsed_ >= blendTime_) from_ = nullptr;
    }
    pose_ = target;
    ApplyNoise(*best, dt);
}

CameraBrain::Seen& CameraBrain::NewSeen(const VirtualCamera* camera) {
    return activatedAt_.emplace_back(Seen{camera, {}, 0, 0});
}

void CameraBrain::ApplyNoise(VirtualCamera& cam, float dt) {
    if (!cam.hasNoise) return;
    noiseTime_ += static_cast<double>(dt) * std::max(cam.noise.frequencyGain, 0.0f);
    float a = cam.noise.amplitudeGain;
    if (a <= 0.001f) return;
    // Hand-held shake: a few incommensurate sines, scaled by the gains.
    // The remainder is the time itself for the first thousand seconds, without the call.
    const double wrapped = noiseTime_ >= 0 && noiseTime_ < 1000.0 ? noiseTime_ : std::fmod(noiseTime_, 1000.0);
    float n = static_cast<float>(wrapped) * 2 * kPi;
    if (!phasesSet_ || phaseSeed_ != cam.noise.seed) {
        phaseSeed_ = cam.noise.seed;
        phasesSet_ = true;
        for (unsigned channel = 0; channel < std::size(phases_); ++channel) phases_[channel] = SeedPhase(phaseSeed_, channel);
    }
    const float* phase = phases_;
    float yaw = (0.55f * std::sin(n * 2.1f + phase[0]) + 0.3f * std::sin(n * 5.3f + 1.3f + phase[1])) * 0.012f * a;
    float pitch = (0.55f * std::sin(n * 2.7f + 0.7f + phase[2]) + 0.3f * std::sin(n * 4.6f + 2.1f + phase[3])) *
                  0.012f * a;
    Vector3 right = Normalized(Cross(pose_.up, pose_.forward));
    Vector3 up = Cross(pose_.forward, right);
    pose_.forward = Normalized(pose_.forward + right * yaw + up * pitch);
    pose_.position = pose_.position + up * (0.012f * a * std::sin(n * 3.3f + 0.4f + phase[4])) +
                     right * (0.01f * a * std::sin(n * 2.4f + 2.2f + phase[5]));
    float roll = 0.006f * a * std::sin(n * 1.7f + 0.9f + phase[6]);
    pose_.up = Normalized(up + right * roll);
}

}  // namespace platform
