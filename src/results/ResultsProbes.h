// What the driver's `print` and `expect` read of a results scene, under the prefix "results":
// results.place, results.multiplier, results.prize (the prize the bar last reported), results.choiceMade,
// results.championshipFinished, results.leaderboard.scrolling and, in a race scene, results.focus,
// results.aperture and results.focalLength of the depth-of-field pull.
#pragma once

#include <optional>
#include <string>

namespace results {

void RegisterResultsProbes();
std::optional<std::string> ReadResultsValue(const std::string& path);

}  // namespace results
