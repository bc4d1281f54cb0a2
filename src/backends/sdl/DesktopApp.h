// The desktop body of the game: one SDL2 window with an OpenGL 3.3 core context, the renderer, the UI,
// the ad overlay, input and the sound card. This header is the backend's one entry point; game code
// never includes it.
//
//   desktop::DesktopApp app;
//   if (!app.Open(options)) return 1;
//   return app.Run();   // poll events -> fixed logic steps -> draw -> swap, until the game quits
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace desktop {

// Sees what the game is fed and each logic step (a session recorder).
class InputWatcher {
public:
    virtual ~InputWatcher() = default;
    enum class Pointer { Move, Down, Up };
    // Returns the position the game is given: a watcher may round it to what it can write down exactly.
    virtual platform::Vector2 OnPointer(Pointer what, platform::Vector2 canvas) = 0;
    virtual void OnKey(platform::KeyCode key, bool down) = 0;
    virtual void OnPause(bool paused) = 0;
    virtual void OnAdClosed() = 0;  // the player closed the ad network's full-screen ad
    virtual void BeforeStep() = 0;
    virtual void AfterStep() = 0;
};

struct DesktopOptions {
    int windowWidth = 720;        // client size; the default is scaled down to fit the screen
    int windowHeight = 1280;
    std::string title = "Stride";
    std::string screenshotPath;   // --screenshot: write a PNG after `screenshotAfter` s of game time, then quit
    float screenshotAfter = 0;
    // Frames are stepped one logic step each, as fast as possible, and focus changes are ignored
    // (screenshots, scripts, benchmarks: the same frames on every run).
    bool fixedFrames = false;
    bool vsync = true;
    bool gles = false;            // an OpenGL ES 3.0 context (the phones' API) instead of desktop 3.3 core
    // Quality of the 3D pass; < 0 chooses: full scale with 4x multisampling on a GPU, 0.75 scale without
    // on a software rasteriser (the frame budget matters more there than edge smoothness).
    int samples = -1;             // multisampling of the 3D pass (0: none)
    float renderScale = -1;       // 3D pass resolution as a share of the window's (0.25 .. 1)
    std::string screenshotDir;    // F12 writes here; empty: <data folder>/screenshots
    // --safe-area: a phone's notch and home bar on the desktop; the insets are drawn over the window's
    // border (the UI lays out inside them wherever they come from).
    bool simulateSafeArea = false;
};

// A picture of the window: RGBA8 rows from the top, and where the 9:16 game area sits in it.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    int gameX = 0, gameY = 0, gameWidth = 0, gameHeight = 0;  // from the top-left, in pixels
};

// Why Open failed.
enum class OpenFailure { None, NoDisplay, NoWindow, NoContext, ShadersDoNotBuild };

struct FrameTiming {
    double logicMs = 0;   // Engine::Step of this frame
    double renderMs = 0;  // drawing, until the GPU finished (measured runs only)
    double totalMs = 0;
    // What the 3D pass sent to the rasteriser.
    int sceneDrawCalls = 0;
    long long sceneTriangles = 0, sceneVertices = 0;
};

// Milliseconds each step of the start-up took, from Open to the first frame on screen (0 until done);
// the game's own first step between Open and the first frame is not among them.
struct StartupSteps {
    double video = 0;     // SDL's video
    double window = 0;    // the window
    double context = 0;   // the GL context
    double renderer = 0;  // fonts, atlases, programs and buffers of the renderer
    double draw = 0;      // the first frame's drawing (with --bench, until the rasteriser finished)
    double present = 0;   // its swap, until it is on screen
};

class DesktopApp {
public:
    DesktopApp();
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The sound card, installed as the platform's audio device (call before the game boots, and before
    // Open). False when there is none; then the caller installs a silent device.
    bool OpenAudio();
    // Window, context, renderer. False (with a message on stderr) if there is no display. It touches no
    // game state, so the game may boot on another thread meanwhile.
    bool Open(const DesktopOptions& options);
    OpenFailure openFailure() const;
    // Plays until the window closes or the game quits; returns the process exit status.
    int Run();

    // Pieces for drivers that pace frames themselves (the script runner, the benchmark, tests).
    // Handles window events; false once the player closed the window.
    bool PollEvents();
    // One engine frame of `dt` seconds.
    void StepLogic(float dt);
    // Draws the current state (advancing what the renderer animates by dt real seconds) and swaps.
    void DrawAndPresent(float dt, bool waitForGpu = false);
    // The window as the current state draws it.
    Capture CaptureWindow();
    // PNG of CaptureWindow().
    bool SaveScreenshot(const std::string& path);
    // Sleeps so that frames of `dt` seconds keep real time (for scripts played in the window).
    void PaceFrame(float dt);
    // Whether the pointer and keys of the person at the window reach the game (off while a script plays).
    void SetPlayerInput(bool enabled);
    // What losing (false) and regaining the window's focus does: the game pauses under the "PAUSED" veil.
    void SetFocused(bool focused);
    // Every fed input and logic step goes past `watcher` too (nullptr: none). It must outlive the app's run.
    void SetInputWatcher(InputWatcher* watcher);
    // Draws the game's pointer over everything (a replay shows where the player pressed).
    void SetPointerDrawn(bool drawn);
    bool closed() const;
    bool hasSoundCard() const;  // the SDL audio device is installed as the platform's device
    const FrameTiming& lastFrame() const;
    // The OpenGL renderer's name and the 3D pass's quality (for reports).
    std::string rendererDescription() const;
    // Seconds from process start to the first frame on screen (-1 before it).
    double firstFrameSeconds() const;
    const StartupSteps& startupSteps() const;
    // Glyphs and sprites the atlases took from their files in the data folder rather than making them.
    int atlasCacheHits() const;

private:
    void DrawLayers(float gameDt);
    struct State;
    std::unique_ptr<State> s_;
};

// Seconds since this process started (from the kernel's start time), for start-up measurements.
double SecondsSinceProcessStart();

}  // namespace desktop
