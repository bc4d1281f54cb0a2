// The script words of the engine's wall clock: `clock set ISO-TIME`, `clock advance S`, and `print clock`.
#pragma once

namespace driver {

void RegisterClockWords();

}  // namespace driver
