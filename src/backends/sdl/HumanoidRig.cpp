/*
 * Poses a jointed figure in code, turning clip names into a list of meshes with matrices. For each
 * body, Pose eases a weight per gait towards the chosen clip and its optional mix, advances a
 * shared stride phase, and blends the joint angles that ClipAngles yields. It then walks the
 * joints from the pelvis outwards, each matrix built on its parent's, and appends the parts to the
 * caller's list. Weights, phase and time persist between calls in a map keyed by the body's
 * address. Sweep advances the frame count that Pose stamps on each entry, so it belongs in every
 * frame.
 */
#include "backends/sdl/HumanoidRig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/SceneData.h"

namespace desktop {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
constexpr float kTwoPi = 6.28318530718f;

// The order indexes kCycleHz, kClips and a body's weights alike, so a new gait needs its place in
// each; kGaits is the count.
enum Gait { kIdle, kWalk, kRun, kTired, kCrouch, kCheer, kSad, kGaits };
// Full cycles per second, one step of each leg. The gaits at zero move by elapsed time and ignore
// the phase.
const float kCycleHz[kGaits] = {0, 0.91f, 1.67f, 1.11f, 0, 0, 0};
// The clip names the content's tables use.
const char* const kClips[kGaits] = {"idle", "walk", "run", "tired", "crouch", "cheer", "sad"};

// Joint angles in degrees (swing > 0 moves a limb forward), offsets in units.
struct Angles {
    // Bob raises the hips and drop lowers them. In the arrays, index 0 is the limb on the -x side.
    // The non-zero defaults are a relaxed arm, kept by the clips that do not set it.
    float lean = 0, head = 0, bob = 0, drop = 0, twist = 0;
    float thigh[2] = {0, 0}, knee[2] = {0, 0}, ankle[2] = {0, 0};
    float shoulder[2] = {0, 0}, shoulderOut[2] = {8, 8}, elbow[2] = {10, 10};

    // Adds a weighted share of another pose; the result is a true average when the weights sum to
    // 1.
    void Add(const Angles& o, float w) {
        lean += o.lean * w; head += o.head * w; bob += o.bob * w; drop += o.drop * w; twist += o.twist * w;
        for (int i = 0; i < 2; ++i) {
            thigh[i] += o.thigh[i] * w; knee[i] += o.knee[i] * w; ankle[i] += o.ankle[i] * w;
            shoulder[i] += o.shoulder[i] * w; shoulderOut[i] += o.shoulderOut[i] * w; elbow[i] += o.elbow[i] * w;
        }
    }
};

// The starting point for a blend. Beginning from the defaults would count the relaxed arm twice: 8
// degrees of shoulderOut plus a fully weighted idle's 8 would make 16.
Angles Zero() {
    Angles a;
    a.shoulderOut[0] = a.shoulderOut[1] = 0;
    a.elbow[0] = a.elbow[1] = 0;
    return a;
}

// Walk, run and tired follow the phase; the other gaits follow the time t. Each arm swings against
// the leg on its own side, and the second leg runs half a cycle (3.14159) behind the first.
Angles ClipAngles(int gait, float phase, float t, float variant) {
    Angles a;
    float s = std::sin(phase), c = std::cos(phase);
    // Bends between base and base + lift, most at ph = 0.4, while the thigh is swinging forward.
    // Walk's 6 and 32 give 6 to 38 degrees.
    auto knee = [](float ph, float base, float lift) { return base + lift * (0.5f + 0.5f * std::cos(ph - 0.4f)); };
    switch (gait) {
        case kIdle:
            a.bob = 0.008f * std::sin(t * 2.2f);
            a.shoulder[0] = 3 * std::sin(t * 1.1f);
            a.shoulder[1] = -3 * std::sin(t * 1.1f);
            a.knee[0] = a.knee[1] = 4;
            a.thigh[0] = a.thigh[1] = 2;
            a.twist = 2 * std::sin(t * 0.7f);
            break;
        case kWalk:
            a.thigh[0] = 24 * s;
            a.thigh[1] = -24 * s;
            a.knee[0] = knee(phase, 6, 32);
            a.knee[1] = knee(phase + 3.14159f, 6, 32);
            a.ankle[0] = -10 * c;
            a.ankle[1] = 10 * c;
            a.shoulder[0] = -22 * s;
            a.shoulder[1] = 22 * s;
            a.elbow[0] = a.elbow[1] = 28;
            a.lean = 3;
            // Twice the phase gives one rise per step. The body is highest at phase 0, as the legs
            // pass each other.
            a.bob = 0.022f * std::cos(2 * phase);
            a.twist = 4 * s;
            break;
        case kRun:
            a.thigh[0] = 50 * s;
            a.thigh[1] = -50 * s;
            a.knee[0] = knee(phase, 14, 92);
            a.knee[1] = knee(phase + 3.14159f, 14, 92);
            a.ankle[0] = -18 * c;
            a.ankle[1] = 18 * c;
            a.shoulder[0] = -58 * s;
            a.shoulder[1] = 58 * s;
            a.shoulderOut[0] = a.shoulderOut[1] = 10;
            a.elbow[0] = a.elbow[1] = 88;
            a.lean = 12;
            a.head = -8;
            // Ranges from -0.03 to 0.02 and, unlike the walk, peaks when the legs are furthest
            // apart.
            a.bob = 0.05f * (0.5f - 0.5f * std::cos(2 * phase)) - 0.03f;
            a.twist = 8 * s;
            break;
        case kTired:
            a.thigh[0] = 26 * s;
            a.thigh[1] = -26 * s;
            a.knee[0] = knee(phase, 22, 44);
            a.knee[1] = knee(phase + 3.14159f, 22, 44);
            a.shoulder[0] = -16 * s;
            a.shoulder[1] = 16 * s;
            a.shoulderOut[0] = a.shoulderOut[1] = 14;
            a.elbow[0] = a.elbow[1] = 30;
            a.lean = 20;
            a.head = 16;
            a.bob = 0.03f * (0.5f - 0.5f * std::cos(2 * phase)) - 0.04f;
            a.twist = 3 * s;
            break;
        case kCrouch: {
            // A sprinter's set position; the variants (0..2) vary the stance a little.
            float v = std::clamp(variant, 0.0f, 2.0f);
            a.lean = 38 + 6 * v;
            a.head = -20;
            a.drop = 0.16f + 0.03f * v;
            a.thigh[0] = 55;
            a.knee[0] = 85;
            a.thigh[1] = -12;
            a.knee[1] = 40;
            a.shoulder[0] = -45;
            a.shoulder[1] = 50;
            a.elbow[0] = a.elbow[1] = 70;
            a.bob = 0.005f * std::sin(t * 3);
            break;
        }
        case kCheer:
            a.shoulder[0] = a.shoulder[1] = 165 + 12 * std::sin(t * 7);
            a.shoulderOut[0] = a.shoulderOut[1] = 20;
            a.elbow[0] = a.elbow[1] = 25;
            a.bob = 0.09f * std::fabs(std::sin(t * 4.2f));
            // The cosine pairs with the sine in bob: the knees bend to 30 degrees at the bottom of
            // each hop and ease to 10 at its top.
            a.knee[0] = a.knee[1] = 10 + 20 * std::fabs(std::cos(t * 4.2f));
            a.thigh[0] = a.thigh[1] = 6;
            a.head = -12;
            break;
        case kSad:
            a.lean = 10;
            a.head = 32;
            a.shoulderOut[0] = a.shoulderOut[1] = 4;
            a.elbow[0] = a.elbow[1] = 6;
            a.knee[0] = a.knee[1] = 6;
            a.bob = 0.006f * std::sin(t * 1.5f);
            break;
        default: break;
    }
    return a;
}

// The size is applied first, then the offset, then the joint. So centre is measured in the joint's
// own units, and the scale never reaches child joints.
void Push(std::vector<RigPart>& out, const char* mesh, const Mat4& joint, Vector3 centre, Vector3 size, int slot) {
    out.push_back({mesh, joint * Mat4::Translate(centre) * Mat4::Scale(size), slot});
}
}  // namespace

// Drops bodies that Pose has not seen lately, checking on every 300th call. An entry goes 301 to
// 600 frames after its last pose: one last seen at frame 299 goes at 600, one seen at 300 stays
// until 900.
void HumanoidRig::Sweep() {
    ++frame_;
    if (frame_ % 300 != 0) return;
    for (auto it = states_.begin(); it != states_.end();) {
        if (frame_ - it->second.seen > 300) it = states_.erase(it);
        else ++it;
    }
}

void HumanoidRig::Pose(const platform::ClipChoice& choice, platform::Component& body, float dt,
                       const platform::HumanoidLook& look, std::vector<RigPart>& out) {
    State& st = states_[&body];
    // An entry that is new, or whose handle no longer holds, starts afresh, so a body does not
    // inherit the pose of an earlier one at the same address.
    if (!st.body) {
        st = State{};
        st.body = body.Handle<platform::Component>();
    }
    st.seen = frame_;
    st.time += dt;
    // Unknown names fall back to idle and are reported once each; an empty name or "none" does so
    // silently.
    auto gaitOf = [this](const std::string& clip) {
        for (int g = 0; g < kGaits; ++g)
            if (clip == kClips[g]) return g;
        if (!clip.empty() && clip != "none" && !reported_[clip]) {
            reported_[clip] = true;
            std::fprintf(stderr, "stride: the humanoid has no clip \"%s\"; it stands idle\n", clip.c_str());
        }
        return static_cast<int>(kIdle);
    };
    const int target = gaitOf(choice.clip);
    // An empty mix gives -1, which matches no gait. A mix of "none" or an unknown name still
    // blends in idle by mixWeight.
    const int mixed = choice.mix.empty() ? -1 : gaitOf(choice.mix);
    const float mixWeight = mixed >= 0 ? std::clamp(choice.mixWeight, 0.0f, 1.0f) : 0.0f;
    const float pace = choice.pace;
    // Ease towards the wanted pose.
    float k = 1 - std::exp(-dt * 7);
    for (int g = 0; g < kGaits; ++g) {
        // The wanted weights sum to 1, even when both names are the same gait.
        float want = (g == target ? 1.0f - mixWeight : 0.0f) + (g == mixed ? mixWeight : 0.0f);
        st.weights[g] += (want - st.weights[g]) * k;
    }
    float hz = 0, total = 0;
    for (int g = 0; g < kGaits; ++g) {
        // The rate is the weighted mean of the cycles, so legs speed up smoothly between gaits:
        // half walk and half run gives 1.29 Hz.
        hz += kCycleHz[g] * st.weights[g];
        total += st.weights[g];
    }
    if (total > 0) hz /= total;
    // Any rate below 0.3 becomes 0.455, so the phase keeps turning and a stride that is fading out
    // does not freeze midway.
    if (hz < 0.3f) hz = std::max(hz, kCycleHz[kWalk] * 0.5f);
    st.phase = std::fmod(st.phase + dt * hz * pace * kTwoPi, kTwoPi);

    Angles a = Zero();
    for (int g = 0; g < kGaits; ++g)
        if (st.weights[g] > 0.001f) a.Add(ClipAngles(g, st.phase, st.time, choice.variant), st.weights[g] / std::max(total, 1e-4f));

    // --- build the parts ---------------------------------------------------------------------------
    using L = platform::HumanoidLook;
    const Vector3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    // A positive angle tips an upright part towards +z but swings a hanging one towards -z. Hence
    // the minus for thighs, shoulders and elbows, which go forward, and the plus for knees and
    // lean.
    auto rx = [&](float deg) { return Mat4::Rotate(X, deg * kDeg); };
    // The build widens the body across (x, z) and sets the joints apart to match; heights stay.
    const float b = std::clamp(look.build, 0.6f, 1.6f);
    // Leaves y alone, so joint distances along a limb hold for any build. Feet, head, headwear and
    // hands are not widened.
    auto wide = [b](Vector3 size) { return Vector3{size.x * b, size.y, size.z * b}; };
    const float hipY = 0.93f - a.drop;
    // The pelvis takes half the twist and the spine adds all of it on top: a walk's 4 degrees turn
    // the hips by 2 and the chest by about 6. With straight legs and no bob or drop, the ankles
    // end up at 0.93 - 0.04 - 0.44 - 0.44 = 0.01.
    Mat4 root = Mat4::Translate({0, hipY + a.bob, 0}) * Mat4::Rotate(Y, a.twist * 0.5f * kDeg);
    // Pelvis and legs.
    Push(out, "roundedBox", root, {0, 0.02f, 0}, wide({0.34f, 0.18f, 0.21f}), L::kShorts);
    const float thighLen = 0.44f, shinLen = 0.44f;
    for (int side = 0; side < 2; ++side) {
        float x = (side == 0 ? -0.1f : 0.1f) * b;
        Mat4 hip = root * Mat4::Translate({x, -0.04f, 0}) * rx(-a.thigh[side]);
        Push(out, "capsule", hip, {0, -thighLen * 0.5f, 0}, wide({0.15f, thighLen + 0.06f, 0.15f}), L::kSkin);
        Push(out, "capsule", hip, {0, -0.11f, 0}, wide({0.17f, 0.26f, 0.17f}), L::kShorts);  // shorts leg
        Mat4 knee = hip * Mat4::Translate({0, -thighLen, 0}) * rx(a.knee[side]);
        Push(out, "capsule", knee, {0, -shinLen * 0.5f, 0}, wide({0.115f, shinLen + 0.05f, 0.115f}), L::kSkin);
        // Undoes part of the pitch inherited from thigh and knee, bringing the foot nearer to
        // level. In the crouch's front leg, -55 + 85 leaves 30 degrees; this turn of -29.75 +
        // 13.75 = -16 brings it to 14.
        Mat4 ankle = knee * Mat4::Translate({0, -shinLen, 0}) * rx(-a.ankle[side] - a.knee[side] * 0.35f + a.thigh[side] * 0.25f);
        Push(out, "roundedBox", ankle, {0, -0.01f, 0.05f}, {0.12f, 0.08f, 0.26f}, L::kShoes);  // sole at the rig's origin
    }
    // Torso, head and arms.
    Mat4 spine = root * Mat4::Translate({0, 0.08f, 0}) * rx(a.lean) * Mat4::Rotate(Y, a.twist * kDeg);
    Push(out, "roundedBox", spine, {0, 0.27f, 0}, wide({0.38f, 0.5f, 0.22f}), L::kShirt);
    // The neck takes 0.4 of the nod and the head the other 0.6, so a sad 32 degrees bends 12.8
    // here and 19.2 above.
    Mat4 neck = spine * Mat4::Translate({0, 0.53f, 0}) * rx(a.head * 0.4f);
    Push(out, "cylinder", neck, {0, 0.03f, 0}, wide({0.09f, 0.1f, 0.09f}), L::kSkin);
    Mat4 head = neck * Mat4::Translate({0, 0.16f, 0.01f}) * rx(a.head * 0.6f);
    Push(out, "sphere", head, {0, 0, 0}, {0.25f, 0.27f, 0.25f}, L::kSkin);
    // These parts hang on the head's matrix and follow its nod. The number of parts appended
    // varies with the choice, and hair shares the shorts' slot.
    switch (look.headwear) {
        case L::Headwear::Hairband:
            Push(out, "torus", head * rx(-12), {0, 0.05f, 0}, {0.29f, 0.12f, 0.29f}, L::kHeadwear);
            Push(out, "sphere", head, {0, 0.03f, -0.06f}, {0.24f, 0.22f, 0.22f}, L::kShorts);  // hair
            Push(out, "sphere", head, {0, 0.02f, -0.17f}, {0.09f, 0.09f, 0.09f}, L::kShorts);  // bun
            break;
        case L::Headwear::Cap:
            Push(out, "sphere", head, {0, 0.05f, -0.005f}, {0.265f, 0.2f, 0.265f}, L::kHeadwear);    // crown of the cap
            Push(out, "roundedBox", head, {0, 0.045f, 0.15f}, {0.2f, 0.025f, 0.14f}, L::kHeadwear);  // peak
            break;
        case L::Headwear::Bare: break;
    }
    const float upperLen = 0.29f, foreLen = 0.27f;
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0f : 1.0f;
        Mat4 shoulder = spine * Mat4::Translate({sx * 0.235f * b, 0.47f, 0}) *
                        Mat4::Rotate(Z, -sx * a.shoulderOut[side] * kDeg) * rx(-a.shoulder[side]);
        Push(out, "capsule", shoulder, {0, -upperLen * 0.5f, 0}, wide({0.095f, upperLen + 0.05f, 0.095f}), L::kSkin);
        Push(out, "capsule", shoulder, {0, -0.05f, 0}, wide({0.125f, 0.16f, 0.125f}), L::kShirt);  // sleeve
        // Built on the shoulder's matrix, so the forearm and the hand follow the upper arm's
        // swing.
        Mat4 elbow = shoulder * Mat4::Translate({0, -upperLen, 0}) * rx(-a.elbow[side]);
        Push(out, "capsule", elbow, {0, -foreLen * 0.5f, 0}, wide({0.085f, foreLen + 0.04f, 0.085f}), L::kSkin);
        Push(out, "sphere", elbow, {0, -foreLen - 0.02f, 0}, {0.095f, 0.1f, 0.095f}, L::kSkin);
    }
}

}  // namespace desktop
