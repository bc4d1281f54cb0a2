// Game time: frame delta, global time scale, unscaled time, frame counter, target frame rate.
#pragma once

namespace platform {

class Time {
public:
    static float deltaTime();          // scaled seconds of this frame
    static float unscaledDeltaTime();  // real seconds of this frame
    static float time();               // scaled seconds since start
    static double timeAsDouble();
    static float unscaledTime();       // real seconds since start
    static double unscaledTimeAsDouble();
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
