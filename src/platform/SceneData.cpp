/*
 * Implements the state behind several scene components: a trigger-driven state machine, particle
 * playback flags, material values, camera framing, box overlap and a blur estimate. Listed
 * components and colliders register with the Engine in OnEnable and leave in OnDisable. In the
 * Animator, SetTrigger and Play both go through Enter, which restarts the clock; Update advances
 * it until the state's length is reached, and EndState then runs the callback and may enter the
 * next state.
 */
#include "platform/SceneData.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace platform {

// ----- Animator ------------------------------------------------------------------------------------

void Animator::SetBool(const std::string& n, bool v) {
    bools_[n] = v;
    // Moves on at each call, even when the value is unchanged, so a new version means a set and
    // not necessarily a change.
    boolsVersion_ = ++boolSets_;
}
bool Animator::GetBool(std::string_view n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& n, float v) { floats_[n] = v; }
float Animator::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
bool Animator::HasFloat(std::string_view n) const { return floats_.find(n) != floats_.end(); }
void Animator::SetInteger(const std::string& n, int v) { ints_[n] = v; }
int Animator::GetInteger(std::string_view n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
// A trigger with a transition enters the target at once, whatever the current state, and reads as
// unset afterwards. One without a transition stays set for IsTriggerSet to report. The count and
// the last name are recorded either way.
void Animator::SetTrigger(const std::string& n) {
    ++triggerCounts_[n];
    lastTrigger_ = n;
    auto tr = transitions_.find(n);
    if (tr != transitions_.end()) {
        triggers_[n] = false;  // consumed by the transition
        Enter(tr->second);
    } else {
        triggers_[n] = true;
    }
}
void Animator::ResetTrigger(const std::string& n) { triggers_[n] = false; }
bool Animator::IsTriggerSet(const std::string& n) const {
    auto it = triggers_.find(n);
    return it != triggers_.end() && it->second;
}
int Animator::triggerCount(const std::string& n) const {
    auto it = triggerCounts_.find(n);
    return it == triggerCounts_.end() ? 0 : it->second;
}
void Animator::Play(const std::string& state) { Enter(state); }
void Animator::AddTransition(const std::string& trigger, const std::string& toState) { transitions_[trigger] = toState; }
void Animator::AddState(const std::string& state, float length, std::string next, std::function<void()> onEnd) {
    states_[state] = {length, std::move(next), std::move(onEnd)};
    // The current state may have been looked up before it was added and remembered as null, so the
    // next Update has to search again.
    stateLookedUp_ = false;
}
// Entering the state that is already current restarts it, and the new entry number tells the two
// visits apart. The name need not be in the table: time then runs on with no end.
void Animator::Enter(const std::string& state) {
    state_ = state;
    stateEntry_ = ++entries_;
    stateTime_ = 0;
    endCalled_ = false;
    stateLookedUp_ = false;
}
void Animator::Update() {
    stateTime_ += Time::deltaTime() * speed;
    if (!stateLookedUp_) LookUpState();
    const auto* entry = stateInfo_;
    // A length of zero or less marks a state that does not end by itself.
    if (!entry || endCalled_ || entry->second.length <= 0) return;
    // The small tolerance lets summed frame times that land just short still count: with a length
    // of 0.5, a time of 0.4999995 ends the state.
    if (stateTime_ + 1e-6f < entry->second.length) return;
    EndState();
}
void Animator::LookUpState() {
    // Found again only when the state or the table changes; entries are never removed, so the pointer holds.
    const auto it = states_.find(state_);
    stateInfo_ = it == states_.end() ? nullptr : &*it;
    stateLookedUp_ = true;
}
void Animator::EndState() {
    const auto* entry = stateInfo_;
    // Set before the callback because Enter clears it. If the callback plays any state, even this
    // same one, the flag is false by the time it is tested below, and the automatic move to the
    // next state is skipped.
    endCalled_ = true;
    // Copy: the callback may play another state.
    StateInfo info = entry->second;
    if (info.onEnd) info.onEnd();
    if (!info.next.empty() && endCalled_ && state_ == entry->first) Enter(info.next);
}

// ----- ParticleSystem ------------------------------------------------------------------------------

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}
// Playing again while already playing still raises the count, which makes a restart visible where
// the flag alone would not.
void ParticleSystem::Play() {
    playing_ = true;
    ++playCount_;
}
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() {}

// ----- Material and renderers ----------------------------------------------------------------------

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetColor(const std::string& p, Color v) {
    // These two names share the color field, and GetColor answers for them from that field, not
    // from the map.
    if (p == "_Color" || p == "_BaseColor") color = v;
    colors_[p] = v;
}
Color Material::GetColor(const std::string& p) const {
    if (p == "_Color" || p == "_BaseColor") return color;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::White() : it->second;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    // Replaces the first slot and leaves any further materials as they are.
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

// ----- cameras -------------------------------------------------------------------------------------

Vector3 TargetGroup::Center() const {
    Vector3 sum;
    float w = 0;
    for (const auto& m : members) {
        if (!m.target || m.weight <= 0) continue;
        sum += m.target->transform.position() * m.weight;
        w += m.weight;
    }
    return w > 0 ? sum * (1.0f / w) : transform().position();
}

float TargetGroup::Radius() const {
    Vector3 c = Center();
    float heaviest = 0;
    for (const auto& m : members)
        if (m.target) heaviest = std::max(heaviest, m.weight);
    if (heaviest <= 0) return 0;
    // A light member counts as if pulled towards the centre and shrunk, so weights tweened to 0 take it
    // smoothly out of the frame.
    float r = 0;
    // With a heaviest weight of 2, a member of weight 1 and radius 2 that lies 10 from the centre
    // gets w = 0.5 and counts as 5 + 1 = 6. The largest such reach is the result.
    for (const auto& m : members) {
        if (!m.target || m.weight <= 0) continue;
        float w = std::min(m.weight / heaviest, 1.0f);
        Vector3 at = Lerp(c, m.target->transform.position(), w);
        r = std::max(r, Distance(c, at) + m.radius * w);
    }
    return r;
}

// ----- physics -------------------------------------------------------------------------------------

void Collider::OnEnable() { Engine::Instance().AddCollider(this); }
// The listed kinds need the same pair of hooks and differ just in kListedKind. A new kind needs
// that constant, both hooks declared in its class, and a line below.
#define STRIDE_LISTED(T)                                                             \
    void T::OnEnable() { Engine::Instance().AddListed(T::kListedKind, this); }       \
    void T::OnDisable() { Engine::Instance().RemoveListed(T::kListedKind, this); }
STRIDE_LISTED(Animator)
STRIDE_LISTED(ParticleSystem)
STRIDE_LISTED(MeshRenderer)
STRIDE_LISTED(Light)
STRIDE_LISTED(TextMesh3D)
STRIDE_LISTED(DepthOfField)
STRIDE_LISTED(Environment)
STRIDE_LISTED(VirtualCamera)
#undef STRIDE_LISTED
void Collider::OnDisable() { Engine::Instance().RemoveCollider(this); }
// Contacts are dropped here and not in OnDisable; it must happen before the memory is freed, as
// the engine is handed a raw pointer.
void Collider::OnDestroy() { Engine::Instance().ForgetContacts(this); }

// Compares boxes aligned to the world axes: position and scale count, rotation does not. The
// absolute values keep half sizes positive under a mirrored scale. Touching counts as overlap:
// half widths 1 and 0.5 with centres 1.5 apart pass on that axis.
bool Collider::Overlaps(const Collider& o) const {
    Vector3 s1 = transform().lossyScale(), s2 = o.transform().lossyScale();
    Vector3 c1 = transform().position() + Vector3{center.x * s1.x, center.y * s1.y, center.z * s1.z};
    Vector3 c2 = o.transform().position() + Vector3{o.center.x * s2.x, o.center.y * s2.y, o.center.z * s2.z};
    Vector3 h1{std::fabs(size.x * s1.x) / 2, std::fabs(size.y * s1.y) / 2, std::fabs(size.z * s1.z) / 2};
    Vector3 h2{std::fabs(o.size.x * s2.x) / 2, std::fabs(o.size.y * s2.y) / 2, std::fabs(o.size.z * s2.z) / 2};
    return std::fabs(c1.x - c2.x) <= h1.x + h2.x && std::fabs(c1.y - c2.y) <= h1.y + h2.y &&
           std::fabs(c1.z - c2.z) <= h1.z + h2.z;
}

// ----- post-processing -----------------------------------------------------------------------------

float DepthOfField::BlurStrength() const {
    if (!active) return 0;
    // A wide aperture (small f-number), a long lens and a near focus blur more.
    float lens = std::clamp(focalLength / 50.0f, 0.1f, 6.0f);
    // The inner max keeps a zero aperture from dividing by zero. Focal length 50, aperture 5.6 and
    // focus distance 10 make all three factors 1, for a strength of 0.12; halving the aperture to
    // 2.8 doubles it to 0.24.
    float ap = std::clamp(5.6f / std::max(aperture, 0.1f), 0.05f, 20.0f);
    float focus = std::clamp(10.0f / std::max(focusDistance, 0.1f), 0.05f, 10.0f);
    return Clamp01(0.12f * lens * ap * focus);
}

}  // namespace platform
