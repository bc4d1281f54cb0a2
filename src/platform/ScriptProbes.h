// Named values the driver's `print` and `expect` read, so a subsystem can show its live state to scripts
// without the driver knowing it: the camera registers "camera" and answers "camera", "camera.position",
// "camera.position.y".
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

class ScriptProbes {
public:
    // Gets the whole path (prefix included); answers nothing for a path it does not know.
    using Probe = std::function<std::optional<std::string>(const std::string& path)>;
    // A prefix is one or more whole dot-separated segments; registering it again replaces the probe.
    static void Register(const std::string& prefix, Probe probe);
    // The value at `path` from the probe with the longest prefix that matches it, else nothing.
    static std::optional<std::string> Read(const std::string& path);
    static void Clear();

    // How probes write their values: a number in its shortest exact form ("nan" when it has none), a
    // flag as "true" or "false".
    static std::string Number(double value);
    static std::string Flag(bool value) { return value ? "true" : "false"; }
};

}  // namespace platform
