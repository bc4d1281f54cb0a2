// Values the race effects show to scripts: "race.tape" (the broken tape segment: left, middle, right or
// none), "race.timeScale" and "race.volume" (the global time scale and the listener's volume, which the
// photo finish turns down).
#pragma once

namespace race {
void RegisterEffectsProbes();
}  // namespace race
