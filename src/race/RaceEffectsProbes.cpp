/*
 * Answers script queries about the finish effects from live state: nothing is cached, so each
 * query reads the scene's tape or the platform's global values as they are at that moment. A
 * handler returns nullopt for any path but its own exact one.
 */
#include "race/RaceEffectsProbes.h"

#include <string>

#include "platform/Audio.h"
#include "platform/ScriptProbes.h"
#include "platform/Time.h"
#include "race/FinishRopeController.h"

namespace race {

namespace {
// The scene's own tape, as the race probes find their race: nothing to forget when the scene goes.
std::string BrokenSegment() {
    const FinishRopeController* tape = platform::FindObjectOfType<FinishRopeController>(/*includeInactive=*/true);
    // Until isActive is set the answer is none, even if a segment is showing.
    if (!tape || !tape->isActive) return "none";
    const std::pair<platform::GameObject*, const char*> segments[3] = {
        {tape->leftRope, "left"}, {tape->middleRope, "middle"}, {tape->rightRope, "right"}};
    // The first active segment wins, so left is reported before middle and middle before right.
    for (const auto& [segment, name] : segments)
        if (segment && segment->activeSelf()) return name;
    return "none";
}
}  // namespace

void RegisterEffectsProbes() {
    using platform::ScriptProbes;
    ScriptProbes::Register("race.tape", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.tape") return std::nullopt;
        return BrokenSegment();
    });
    ScriptProbes::Register("race.timeScale", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.timeScale") return std::nullopt;
        return ScriptProbes::Number(platform::Time::timeScale());
    });
    ScriptProbes::Register("race.volume", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.volume") return std::nullopt;
        return ScriptProbes::Number(platform::AudioListener::volume());
    });
}

}  // namespace race
