#include "race/RaceEffectsProbes.h"

#include <string>

#include "platform/Audio.h"
#include "platform/ScriptProbes.h"
#include "platform/Time.h"
#include "race/FinishRopeController.h"

namespace race {

namespace {
platform::Ref<FinishRopeController>& Shown() {
    static platform::Ref<FinishRopeController> tape;
    return tape;
}

std::string BrokenSegment() {
    const FinishRopeController* tape = Shown().Get();
    if (!tape || !tape->isActive) return "none";
    const std::pair<platform::GameObject*, const char*> segments[3] = {
        {tape->leftRope, "left"}, {tape->middleRope, "middle"}, {tape->rightRope, "right"}};
    for (const auto& [segment, name] : segments)
        if (segment && segment->activeSelf()) return name;
    return "none";
}
}  // namespace

void ShowTape(const FinishRopeController* tape) {
    Shown() = tape ? const_cast<FinishRopeController*>(tape)->Handle<FinishRopeController>() : platform::Ref<FinishRopeController>();
}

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
