// What the driver's `print` and `expect` read of a race: the runners' state, the planned place, the
// standings and the skill timers, under the prefix "race".
#pragma once

#include <optional>
#include <string>

namespace race {

// Registers the "race" values (once per process is enough; registering again replaces them).
void RegisterRaceProbes();
// The value at `path` ("race.player.z", "race.runner[2].speed", ...), or nothing when no race runs or the
// path is unknown.
std::optional<std::string> ReadRaceValue(const std::string& path);

}  // namespace race
