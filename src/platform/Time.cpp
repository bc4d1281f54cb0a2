/*
 * Holds the application settings and the frame counter in one static record and advances the
 * inline clocks of the header. BeginFrame has to run before a frame's code, since readers see the
 * values it left until the next call.
 */
#include "platform/Time.h"

namespace platform {
namespace {
struct TimeState {
    float scale = 1;
    long frames = 0;
    int targetFps = -1;
    bool runInBackground = false;
    bool reachable = true;
    bool quit = false;
    bool headless = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return S().frames; }

void TimeControl::BeginFrame(float realDelta) {
    auto& s = S();
    time_detail::FrameClocks& c = time_detail::clocks;
    c.unscaledDelta = realDelta;
    // The scale is read only here, so a SetTimeScale during a frame counts from the next one. With
    // a scale of 0.5, a real delta of 0.04 moves game time by 0.02.
    c.delta = realDelta * s.scale;
    c.unscaledTime += realDelta;
    c.time += static_cast<double>(c.delta);
    ++s.frames;
}
// Headless mode is carried over; the other settings, a pending quit request included, return to
// their defaults.
void TimeControl::Reset() {
    bool headless = S().headless;
    S() = TimeState{};
    S().headless = headless;
    time_detail::clocks = {};
}

int Application::targetFrameRate() { return S().targetFps; }
void Application::SetTargetFrameRate(int fps) { S().targetFps = fps; }
bool Application::runInBackground() { return S().runInBackground; }
void Application::SetRunInBackground(bool v) { S().runInBackground = v; }
bool Application::internetReachable() { return S().reachable; }
void Application::SetInternetReachable(bool r) { S().reachable = r; }
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool h) { S().headless = h; }

}  // namespace platform
