// Scene-object data that game code sets and presentation (a renderer, the event log, tests) reads:
// animation controllers, particle systems, renderers and materials, virtual cameras and target groups,
// trigger volumes, 3D text, lights and post-processing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ClipTable.h"
#include "platform/Engine.h"
#include "platform/Object.h"

namespace platform {

// Animation controller: named bool/float/trigger parameters and a current state. There is no authored
// state graph; a controller may declare trigger transitions and timed states so that "play until the end,
// then call back" works headless exactly as in a window. What a renderer draws for it comes from `clips`.
class Animator : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::Animator;
    std::string controller;  // the controller's name, for logs and tests; renderers do not read it
    float speed = 1;         // scales state time and the clip's pace
    ClipTable clips;         // what a renderer plays for the state and parameters (see ClipTable.h)

    void SetBool(const std::string& name, bool value);
    // Read by name every frame, often from a literal: no string is made for the look-up.
    bool GetBool(std::string_view name) const;
    // Which SetBool this animator had last: unique among all animators' (0: none yet), so a reader that
    // saw the same number knows every bool reads as it did then.
    std::uint64_t boolsVersion() const { return boolsVersion_; }
    void SetFloat(const std::string& name, float value);
    float GetFloat(std::string_view name) const;  // 0 when never set
    bool HasFloat(std::string_view name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void Play(const std::string& state);

    const std::string& currentState() const { return state_; }
    // Which entry into a state this is: unique among all animators' entries (0: never entered one), so a
    // watcher that saw the same number knows the state's name is the one it saw.
    std::uint64_t stateEntry() const { return stateEntry_; }
    float stateTime() const { return stateTime_; }  // seconds in the current state (scaled by speed)
    int triggerCount(const std::string& name) const;  // how many times it was fired (for tests and logs)
    const std::string& lastTrigger() const { return lastTrigger_; }
    // Every parameter by name, for the driver and debug views.
    const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, int, std::less<>>& integers() const { return ints_; }
    const std::map<std::string, bool>& triggers() const { return triggers_; }
    // The clip the table picks for the current state and parameters.
    ClipChoice CurrentClip() const { return clips.Resolve(*this); }

    // Authoring: a trigger moves to a state (consuming the trigger); a state with a length calls its end
    // callback once and then moves on to `next` (if given).
    void AddTransition(const std::string& trigger, const std::string& toState);
    void AddState(const std::string& state, float length, std::string next = {}, std::function<void()> onEnd = {});

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct StateInfo {
        float length = 0;
        std::string next;
        std::function<void()> onEnd;
    };
    void Enter(const std::string& state);
    // Off the frame's path: finding the current state's entry, and the end of its time (its callback, then
    // the next state).
    [[gnu::noinline]] void LookUpState();
    [[gnu::noinline]] void EndState();
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> triggerCounts_;
    std::map<std::string, std::string> transitions_;
    std::map<std::string, StateInfo> states_;
    std::string state_ = "Idle";
    std::string lastTrigger_;
    float stateTime_ = 0;
    bool endCalled_ = false;
    const std::pair<const std::string, StateInfo>* stateInfo_ = nullptr;  // states_'s entry for state_
    bool stateLookedUp_ = false;
    std::uint64_t stateEntry_ = 0;
    static inline std::uint64_t entries_ = 0;  // states entered by any animator
    std::uint64_t boolsVersion_ = 0;
    static inline std::uint64_t boolSets_ = 0;  // SetBool calls on any animator
};

// For a reader of an animator's state on every frame: tells whether a state was entered since it last
// asked (the first ask: yes), so that the reader compares the state's name only then.
class StateEntryWatch {
public:
    bool Entered(const Animator& animator) {
        if (animator.stateEntry() == seen_) return false;
        seen_ = animator.stateEntry();
        return true;
    }

private:
    std::uint64_t seen_ = ~std::uint64_t{0};  // no entry's number
};

// A particle emitter: the renderer simulates and draws the particles; the game only plays, stops and
// sets the emission rate and colours.
class ParticleSystem : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::ParticleSystem;
    bool playOnAwake = false;
    bool loop = true;
    float emissionRate = 10;       // particles per second while playing
    float burstCount = 0;          // particles emitted at once on Play
    float startLifetime = 1;       // seconds
    float startSpeed = 1;          // units per second
    float startSize = 0.2f;        // world units
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    std::string shape = "cone";    // "cone", "sphere", "box", "line"
    Vector3 shapeSize{0.5f, 0.5f, 0.5f};
    Vector3 direction{0, 1, 0};
    float gravity = 0;
    std::string sprite = "circle"; // "circle", "spark", "streak", "coin", "star", "smoke"

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
};

// Colour and named float/colour properties; shared by the renderers that use it.
class Material {
public:
    explicit Material(std::string materialName = "Default") : name(std::move(materialName)) {}
    std::string name;
    Color color = Color::White();
    std::string texture;  // procedural texture name: "", "belt_stripes", "tiles", "noise", ...
    float smoothness = 0.3f;
    bool transparent = false;
    bool unlit = false;

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

// How a "humanoid" mesh is dressed and built. Its colours are the renderer's materials by slot
// (kShirt .. kShoes; a missing slot draws a neutral default), so tints and colour tweens work on them as
// on any material; this says which shapes it wears.
struct HumanoidLook {
    enum Slot : int { kShirt = 0, kShorts = 1, kSkin = 2, kHeadwear = 3, kShoes = 4, kSlotCount = 5 };
    enum class Headwear { Cap, Hairband, Bare };
    Headwear headwear = Headwear::Cap;  // a cap; a hairband with hair and a bun; nothing
    float build = 1;                    // girth of torso and limbs (1 standard; about 0.85 slim to 1.2 strong)
    bool operator==(const HumanoidLook&) const = default;
};

// Draws a mesh with materials. Meshes are primitives built in code; "humanoid" is the jointed body that
// the renderer poses from the clip of the Animator on the same object and dresses from `look`.
class MeshRenderer : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::MeshRenderer;
    static constexpr const char* kHumanoid = "humanoid";
    std::string mesh = "box";  // "box", "roundedBox", "capsule", "cylinder", "sphere", "plane", "cone", "torus", "humanoid"
    std::vector<std::shared_ptr<Material>> materials{std::make_shared<Material>()};
    bool castShadow = true;    // soft blob shadow on the floor below
    Vector3 meshScale{1, 1, 1};  // extra scale of the mesh only
    HumanoidLook look;         // read for the "humanoid" mesh
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> m);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Light : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::Light;
    bool directional = true;
    Color color = Color::White();
    float intensity = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The noise stage: a hand-held shake, a few incommensurate sines whose phases come from `seed`.
struct CameraNoise {
    float amplitudeGain = 0;  // 0 still, 1 the standard shake; larger shakes harder
    float frequencyGain = 0;  // rate of the shake; 0 freezes it
    unsigned seed = 0;        // the same seed gives the same shake
};

// The group composer: how a camera with a target group aims at and frames it.
struct GroupComposer {
    Vector3 trackedObjectOffset;   // added to the aim point (world units)
    float framingSize = 0.87f;     // share of the view height the group's bounding sphere fills, 0..1
    float minimumDistance = 1;     // the camera comes no closer to the aim point (world units)
    float maximumDistance = 5000;  // and goes no farther
};

class TargetGroup;

// Virtual camera: the highest-priority active one is live; changes blend (see CameraBrain.h).
class VirtualCamera : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::VirtualCamera;
    int priority = 10;
    float fieldOfView = 60;         // vertical, degrees (clamped to 5..150)
    Ref<GameObject> follow;         // the body keeps `followOffset` (world units) from this object
    Ref<GameObject> lookAt;         // aim at this object (unless a target group is set)
    Vector3 followOffset{0, 2, -6};
    Ref<TargetGroup> targetGroup;   // aim at and frame this group (group composer)
    GroupComposer composer;         // the tracked-object offset also applies to a lookAt target
    bool hasNoise = false;
    CameraNoise noise;
    float blendTime = 1;            // seconds of the blend when this camera becomes live

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Objects framed together by a camera; a member's weight (0..) sets its pull on the centre and, relative
// to the heaviest member, how far its bounding sphere counts (weight 0 leaves the frame).
class TargetGroup : public Component {
public:
    struct Member {
        Ref<GameObject> target;
        float weight = 1;
        float radius = 1;  // world units
    };
    std::vector<Member> members;
    Vector3 Center() const;   // weighted centre of the live members (the group's own position when none)
    float Radius() const;     // radius around the centre that holds every member's weighted sphere
};

// Box trigger volume (or solid box); contacts are reported to the components of both objects.
class Collider : public Component {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    bool isTrigger = true;
    bool Overlaps(const Collider& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// World-space text (floating money labels).
class TextMesh3D : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::TextMesh3D;
    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;  // world units of the cap height
    bool bold = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Post-processing depth of field.
class DepthOfField : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::DepthOfField;
    bool active = true;
    float focusDistance = 10;
    float aperture = 5.6f;
    float focalLength = 50;
    // Blur strength 0..1 derived from the values above, for a renderer that blurs the whole frame.
    float BlurStrength() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Scene background and ambient light for the renderer.
class Environment : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::Environment;
    Color skyTop = Color::Hex(0x8ED1FC);
    Color skyBottom = Color::Hex(0xD6F0FF);
    Color ambient = Color(0.55f, 0.58f, 0.65f);
    Color floorColor = Color::Hex(0xF2E6D0);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The enabled components of a kind the renderer reads every frame, in scene order:
// `for (MeshRenderer* r : Enabled<MeshRenderer>())`. The engine keeps the lists as components are enabled
// and disabled, so no one walks the scene for them. Enabling or disabling one of them inside the loop is
// not allowed.
template <class T>
class Enabled {
public:
    Enabled() : list_(Engine::Instance().listed(T::kListedKind)) {}
    struct iterator {
        std::vector<Component*>::const_iterator at;
        T* operator*() const { return static_cast<T*>(*at); }
        iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at != o.at; }
    };
    iterator begin() const { return {list_.begin()}; }
    iterator end() const { return {list_.end()}; }
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }

private:
    const std::vector<Component*>& list_;
};

}  // namespace platform
