// Process-wide state put back to what a new process has, so that no test sees what an earlier one left
// behind. The test programs' main does this around every test; GameHarness does it when it is made.
#pragma once

#include <string>

namespace testing_support {

// Resets the engine (objects, routines, delayed calls, tweens, input, UI, time), the bus, the audio
// listener and device, the installed services, the random source, the recent warnings, the file device
// and read limit, the boot settings, the engine's wall clock and the ad facade's last show time; points
// the data folder at `dataFolder`. A device a test installs for a game therefore goes in after its
// GameHarness is made.
void ResetProcessState(const std::string& dataFolder);

}  // namespace testing_support
