// Game time: frame delta, global time scale, unscaled time, frame counter, target frame rate.
#pragma once

namespace platform {

namespace time_detail {
// The frame's clocks, read inline: a frame asks for them dozens of times. Only TimeControl writes them.
struct FrameClocks {
    double time = 0, unscaledTime = 0;
    float delta = 0, unscaledDelta = 0;
};
inline constinit FrameClocks clocks{};
}  // namespace time_detail

class Time {
public:
    static float deltaTime() { return time_detail::clocks.delta; }                  // scaled seconds of this frame
    static float unscaledDeltaTime() { return time_detail::clocks.unscaledDelta; }  // real seconds of this frame
    static float time() { return static_cast<float>(time_detail::clocks.time); }    // scaled seconds since start
    static double timeAsDouble() { return time_detail::clocks.time; }
    static float unscaledTime() { return static_cast<float>(time_detail::clocks.unscaledTime); }  // real seconds
    static double unscaledTimeAsDouble() { return time_detail::clocks.unscaledTime; }
    static float timeScale();          // = 1; 0 pauses game time (advertisements), 0.05 slow motion
    static void SetTimeScale(float scale);
    static long frameCount();
};

class Application {
public:
    static int targetFrameRate();      // = -1 (backend default); the game sets 30
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool value);
    // Internet reachability as the advertising and analytics services see it. Settable by the backends
    // and the ad network's test mode.
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    // A quit request from game code or a script; the app loop ends the process after the frame.
    static void Quit();
    static bool quitRequested();
    static bool isHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace platform

namespace platform {
// Engine side of Time: advances the clocks once per frame.
class TimeControl {
public:
    static void BeginFrame(float realDelta);
    static void Reset();
};
}  // namespace platform
