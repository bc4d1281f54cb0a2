// The GL driver's one-time start-up (loading it, its compiler's set-up, the first shader code it
// generates) done on a thread of its own in a context without a window, while the window is still being
// opened: a software rasteriser spends tens of milliseconds there that would otherwise delay the first
// frame. Nothing drawn there is kept; the window's own context builds its programs as before.
#pragma once

#include <memory>

namespace desktop {

class GlWarmUp {
public:
    // Starts at once; does nothing when there is no windowless GL to be had.
    GlWarmUp();
    // Lets the thread free its context, on its own time: once the window's first frame is shown.
    void Release();
    // Releases, and waits for the thread.
    ~GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace desktop
