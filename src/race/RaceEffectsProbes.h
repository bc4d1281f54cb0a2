// Values the race effects show to scripts: "race.tape" (the broken tape segment: left, middle, right or
// none), "race.timeScale" and "race.volume" (the global time scale and the listener's volume, which the
// photo finish turns down).
#pragma once

class FinishRopeController;

namespace race {
void RegisterEffectsProbes();
void ShowTape(const FinishRopeController* tape);  // the tape the "race.tape" probe reads (null: none)
}  // namespace race
