// What a renderer plays for an animation controller: an ordered table, authored by the content that
// builds the scene, from the controller's state and parameters to a clip the renderer knows by name.
// The renderer reads only the resolved ClipChoice; it never reads a state or parameter name itself,
// so the game's controllers and parameters can be named anything.
//
// Clips a renderer knows:
//   on a "humanoid" mesh: "idle", "walk", "run", "tired", "crouch" (a sprinter's set stance; variant
//     0, 1 or 2 varies it), "cheer" (arms up, hopping), "sad" (head down);
//   on any object with an animator: "hum", a small quick bounce of the object and everything below it
//     (pace sets its rate, weight its height); "none" holds still.
//
// Adding a pose is a content change when the renderer already knows the clip: add an entry, e.g.
//     animator->clips.OnState("Victory", "cheer");                 // a state plays a clip
//     animator->clips.OnBool("Run", "run").OnState("Start", "crouch", 1);
//     animator->clips.OnBools({"Run", "isTired"}, "tired");       // all of the bools are set
//     animator->clips.OnBool("IsChoosed", "idle").Mix("cheer", 0.45f);  // a second clip blended in
//     animator->clips.paceParameter = "SpeedMultiplier";          // a float scales the cycle
// Entries are tried in the order they were added; the first whose conditions all hold is played; when
// none holds, `fallback` is. A brand-new clip (a motion no renderer draws yet) is one entry in the
// renderer's clip list (the humanoid rig's pose table) and then a content change like any other.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Animator;

// The clip to play this frame, as resolved from a table.
struct ClipChoice {
    std::string clip = "idle";
    float variant = 0;        // a variation within the clip (see the clip list)
    std::string mix;          // a second clip blended in ("" none)
    float mixWeight = 0;      // 0..1 share of `mix`
    float pace = 1;           // cycle speed multiplier (Animator::speed times the pace parameter)
    float weight = 1;         // strength of the motion (1 unless a weight parameter is given)
    bool operator==(const ClipChoice&) const = default;
};

class ClipTable {
public:
    struct Condition {
        enum class Kind { State, Bool, FloatAbove, FloatBelow };
        Kind kind = Kind::State;
        std::string name;     // the state or parameter
        float threshold = 0;  // for the float comparisons
    };
    struct Entry {
        std::vector<Condition> when;  // all must hold; none: always
        std::string clip;
        float variant = 0;
        std::string mix;
        float mixWeight = 0;
    };

    std::vector<Entry> entries;
    std::string fallback = "idle";  // played when no entry holds
    std::string paceParameter;      // a float that scales the cycle ("" or unset: 1)
    std::string weightParameter;    // a float, clamped to 0..1, that scales the motion ("" : 1; unset: 0)

    // Authoring, in priority order; each returns the table so entries chain.
    ClipTable& OnState(const std::string& state, const std::string& clip, float variant = 0);
    ClipTable& OnBool(const std::string& parameter, const std::string& clip, float variant = 0);
    ClipTable& OnBools(const std::vector<std::string>& parameters, const std::string& clip, float variant = 0);
    ClipTable& OnFloatAbove(const std::string& parameter, float threshold, const std::string& clip);
    ClipTable& Always(const std::string& clip, float variant = 0);
    // Blends `clip` into the entry added last, with this share.
    ClipTable& Mix(const std::string& clip, float weight);

    ClipChoice Resolve(const Animator& animator) const;
    bool empty() const { return entries.empty(); }
};

}  // namespace platform
