/*
 * Builds an ordered list of animation clip rules and picks from it by an animator's current state.
 * The builder calls append entries and return the table, so they chain, and their order is the
 * priority: the first entry whose conditions all hold wins. Pace and weight are then worked out
 * whichever entry won, even for the fallback clip.
 */
#include "platform/ClipTable.h"

#include <algorithm>

#include "platform/SceneData.h"

namespace platform {

namespace {
bool Holds(const ClipTable::Condition& c, const Animator& a) {
    using K = ClipTable::Condition::Kind;
    switch (c.kind) {
        case K::State: return a.currentState() == c.name;
        case K::Bool: return a.GetBool(c.name);
        // Both comparisons are strict: a value equal to the threshold satisfies neither.
        case K::FloatAbove: return a.GetFloat(c.name) > c.threshold;
        case K::FloatBelow: return a.GetFloat(c.name) < c.threshold;
    }
    return false;
}
}  // namespace

ClipTable& ClipTable::OnState(const std::string& state, const std::string& clip, float variant) {
    entries.push_back({{{Condition::Kind::State, state, 0}}, clip, variant, {}, 0});
    return *this;
}

ClipTable& ClipTable::OnBool(const std::string& parameter, const std::string& clip, float variant) {
    return OnBools({parameter}, clip, variant);
}

ClipTable& ClipTable::OnBools(const std::vector<std::string>& parameters, const std::string& clip, float variant) {
    Entry e{{}, clip, variant, {}, 0};
    for (const std::string& p : parameters) e.when.push_back({Condition::Kind::Bool, p, 0});
    entries.push_back(std::move(e));
    return *this;
}

ClipTable& ClipTable::OnFloatAbove(const std::string& parameter, float threshold, const std::string& clip) {
    entries.push_back({{{Condition::Kind::FloatAbove, parameter, threshold}}, clip, 0, {}, 0});
    return *this;
}

ClipTable& ClipTable::Always(const std::string& clip, float variant) {
    // With no conditions it matches every time, so entries added after it are never reached.
    entries.push_back({{}, clip, variant, {}, 0});
    return *this;
}

ClipTable& ClipTable::Mix(const std::string& clip, float weight) {
    // Changes the entry added last; on an empty table the call does nothing.
    if (!entries.empty()) {
        entries.back().mix = clip;
        entries.back().mixWeight = std::clamp(weight, 0.0f, 1.0f);
    }
    return *this;
}

ClipChoice ClipTable::Resolve(const Animator& a) const {
    ClipChoice out;
    out.clip = fallback;
    for (const Entry& e : entries) {
        if (!std::all_of(e.when.begin(), e.when.end(), [&](const Condition& c) { return Holds(c, a); })) continue;
        out.clip = e.clip;
        out.variant = e.variant;
        out.mix = e.mix;
        out.mixWeight = e.mix.empty() ? 0.0f : e.mixWeight;
        break;
    }
    float pace = !paceParameter.empty() && a.HasFloat(paceParameter) ? a.GetFloat(paceParameter) : 1.0f;
    // A negative parameter stops the clip: speed 1.5 with parameter 2 gives 3, with -1 gives 0.
    out.pace = a.speed * std::max(pace, 0.0f);
    out.weight = weightParameter.empty() ? 1.0f : std::clamp(a.GetFloat(weightParameter), 0.0f, 1.0f);
    return out;
}

}  // namespace platform
