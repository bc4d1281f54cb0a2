#include "BenchMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "backends/sdl/DesktopApp.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace stride {

namespace {
struct Stats {
    double mean = 0, median = 0, p95 = 0, max = 0;
};
Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.95))];
    s.max = v.back();
    return s;
}
// Processor time of `clock`. The main thread's own (CLOCK_THREAD_CPUTIME_ID) records the GL commands and,
// on a software rasteriser, also shades vertices and bins triangles, so it bounds the frame however many
// cores rasterise. Every thread's (CLOCK_PROCESS_CPUTIME_ID) adds the pixel work its threads share out,
// which on a busy machine competes with everything else for the cores.
double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}
long ThreadPageFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}
void Print(const char* what, const Stats& s) {
    std::printf("%-22s mean %6.2f ms  median %6.2f  p95 %6.2f  max %6.2f\n", what, s.mean, s.median, s.p95, s.max);
}
}  // namespace

int RunBench(desktop::DesktopApp& app, int frames, std::chrono::steady_clock::time_point mainStarted) {
    const float dt = 1.0f / 30.0f;
    using Clock = std::chrono::steady_clock;
    // The first frame on screen, as the player would see it.
    app.PollEvents();
    app.StepLogic(dt);
    app.DrawAndPresent(dt, true);
    double sinceMain = std::chrono::duration<double, std::milli>(Clock::now() - mainStarted).count();
    double sinceStart = app.firstFrameSeconds() * 1000.0;
    std::printf("renderer: %s\n", app.rendererDescription().c_str());
    std::printf("first frame: %.0f ms after process start, %.0f ms after main() (%d glyphs and sprites from the data folder)\n",
                sinceStart, sinceMain, app.atlasCacheHits());
    const desktop::StartupSteps& steps = app.startupSteps();
    std::printf("start-up steps: video %.1f ms, window %.1f, GL context %.1f, renderer %.1f, first draw %.1f, present %.1f\n",
                steps.video, steps.window, steps.context, steps.renderer, steps.draw, steps.present);
    std::printf("first_frame_unix_ms=%lld\n", static_cast<long long>(platform::Clock::UnixMillis()));
    // The real wall clock (a fixed game clock must not move it), fine enough for scripts/startup-ratio.
    auto wall = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first_frame_unix_us=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count()));

    // Settle (the scene's opening animation), then measure.
    for (int i = 0; i < 45 && !app.closed(); ++i) {
        app.PollEvents();
        app.StepLogic(dt);
        app.DrawAndPresent(dt, true);
    }
    std::vector<double> total, logic, render, idle, held, calls, triangles, vertices, mainCpu, processCpu,
        faults;
    for (int i = 0; i < frames && !app.closed(); ++i) {
        app.PollEvents();
        if (i == frames / 2) platform::Input::FeedPointerDown({360, 700});
        auto t0 = Clock::now();
        double cpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        long faults0 = ThreadPageFaults();
        app.StepLogic(dt);
        app.DrawAndPresent(dt, true);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        mainCpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0);
        processCpu.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0);
        faults.push_back(static_cast<double>(ThreadPageFaults() - faults0));
        total.push_back(ms);
        logic.push_back(app.lastFrame().logicMs);
        render.push_back(app.lastFrame().renderMs);
        (i < frames / 2 ? idle : held).push_back(ms);
        calls.push_back(app.lastFrame().sceneDrawCalls);
        triangles.push_back(static_cast<double>(app.lastFrame().sceneTriangles));
        vertices.push_back(static_cast<double>(app.lastFrame().sceneVertices));
    }
    platform::Input::FeedPointerUp({360, 700});
    std::printf("scene %s, %d frames\n", platform::SceneManager::ActiveSceneName().c_str(), static_cast<int>(total.size()));
    Print("frame (logic+draw)", Summarise(total));
    Print("  idle half", Summarise(idle));
    Print("  holding half", Summarise(held));
    Print("logic", Summarise(logic));
    Print("draw + gpu", Summarise(render));
    Print("main thread cpu", Summarise(mainCpu));
    Print("  holding half", Summarise({mainCpu.begin() + std::min<std::ptrdiff_t>(mainCpu.size(), frames / 2), mainCpu.end()}));
    Print("all threads cpu", Summarise(processCpu));
    // Per frame, of the 3D pass (the UI pass comes on top).
    auto counts = [](const char* what, std::vector<double> v) {
        Stats s = Summarise(std::move(v));
        std::printf("%-22s mean %8.0f     median %8.0f  p95 %8.0f  max %8.0f\n", what, s.mean, s.median, s.p95, s.max);
    };
    counts("3d draw calls", calls);
    counts("3d triangles", triangles);
    counts("3d vertices", vertices);
    counts("main page faults", faults);
    platform::Engine::Instance().ApplicationQuit();
    return 0;
}

}  // namespace stride
