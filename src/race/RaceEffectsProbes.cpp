#include "race/RaceEffectsProbes.h"

#include <charconv>
#include <string>

#include "platform/Audio.h"
#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "platform/ScriptProbes.h"
#include "platform/Time.h"
#include "race/FinishRopeController.h"

namespace race {

namespace {
platform::Ref<FinishRopeController>& Shown() {
    static platform::Ref<FinishRopeController> tape;
    return tape;
}

std::string Number(double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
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

static std::optional<std::string> CameraValue(const std::string& path) {
    const platform::CameraPose& pose = platform::CameraBrain::Instance().pose();
    auto vector = [](platform::Vector3 v, const std::string& rest) -> std::optional<std::string> {
        if (rest.empty()) return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
        if (rest == ".x") return Number(v.x);
        if (rest == ".y") return Number(v.y);
        if (rest == ".z") return Number(v.z);
        return std::nullopt;
    };
    const std::string base = "race.camera";
    if (path == base + ".live") {
        platform::VirtualCamera* live = platform::CameraBrain::Instance().live();
        return live ? live->name() : std::string("none");
    }
    if (path == base + ".fov") return Number(pose.fieldOfView);
    for (const char* field : {".position", ".forward"}) {
        const std::string prefix = base + field;
        if (path.rfind(prefix, 0) == 0)
            return vector(std::string(field) == ".position" ? pose.position : pose.forward, path.substr(prefix.size()));
    }
    return std::nullopt;
}

void RegisterEffectsProbes() {
    using platform::ScriptProbes;
    ScriptProbes::Register("race.camera", CameraValue);
    ScriptProbes::Register("race.tape", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.tape") return std::nullopt;
        return BrokenSegment();
    });
    ScriptProbes::Register("race.timeScale", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.timeScale") return std::nullopt;
        return Number(platform::Time::timeScale());
    });
    ScriptProbes::Register("race.volume", [](const std::string& path) -> std::optional<std::string> {
        if (path != "race.volume") return std::nullopt;
        return Number(platform::AudioListener::volume());
    });
}

}  // namespace race
