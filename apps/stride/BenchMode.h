// --bench N: frame timings of the first scene in the window, for scripts/bench-desktop.
#pragma once

#include <chrono>

namespace desktop {
class DesktopApp;
}

namespace stride {

// Runs N measured frames (the first half idle, the second half with the pointer held), prints the
// numbers and returns the exit status.
int RunBench(desktop::DesktopApp& app, int frames, std::chrono::steady_clock::time_point mainStarted);

}  // namespace stride
