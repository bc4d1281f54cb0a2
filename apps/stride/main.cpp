// stride: the game in a window. Boots like the headless driver (same options, same scenes, same frames)
// and plays with a mouse or a finger; --script plays a driver script in the window (a demo, or a way to
// replay what a tester saw), --screenshot writes a picture after some game time and quits.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "backends/sdl/DesktopApp.h"
#include "backends/sdl/SdlMobile.h"
#include "driver/BootFlags.h"
#include "driver/EventLog.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "driver/SessionRecorder.h"
#include "backends/headless/HeadlessAudioDevice.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"
#include "platform/UI.h"

#include "BenchMode.h"
#include "Gallery.h"
#include "Recording.h"

namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 100 || b < 100 ||
        a > 10000 || b > 10000)
        return false;
    w = a;
    h = b;
    return true;
}

// "T,R,B,L" in design units, each 0..400.
bool ParseInsets(const std::string& text, platform::SafeAreaInsets& out) {
    float v[4];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
    for (float f : v) {
        if (!(f >= 0 && f <= 400)) return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    // The game takes no typed text, so it needs no compose table, and Xlib parses the locale's (thousands
    // of lines) when SDL opens the window's input method. Set before any thread reads the environment.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    CLI::App cli{"stride: the game in a window"};
    driver::BootOptions boot;
    desktop::DesktopOptions window;
    std::string windowSize, script, events, safeArea;
    int benchFrames = 0;
    bool noVsync = false, noAudio = false;
    const std::size_t beforeBoot = cli.get_options().size();
    driver::AddBootFlags(cli, boot);
    const auto bootOptions = stride::OptionsSince(cli, beforeBoot);
    std::string record, replay;
    cli.add_option("--window", windowSize, "window size WxH (default 720x1280, scaled to fit the screen)");
    cli.add_option("--screenshot", window.screenshotPath, "write a PNG after --after seconds of game time and quit");
    cli.add_option("--after", window.screenshotAfter, "seconds of game time before the screenshot")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", script, "play a driver script in the window (see the driver's script language)");
    cli.add_option("--record", record, "write the session as a driver script while it is played (replay with stride-sim --script)");
    cli.add_option("--replay", replay, "play a recorded session in the window, with the pointer drawn");
    cli.add_option("--events", events, "event log: one JSON line per warning, scene load, sound, ad, analytics event");
    cli.add_option("--scene", boot.firstScene, "start in this scene instead of the splash");
    cli.add_option("--bench", benchFrames, "measure this many frames of the first scene, print the timings and quit")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--safe-area", safeArea, "simulate a phone's notch and home bar: insets T,R,B,L in design units (720x1280)");
    cli.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh");
    cli.add_flag("--gles", window.gles, "draw through OpenGL ES 3.0, as on a phone");
    cli.add_flag("--fast", window.fixedFrames, "step frames as fast as they draw (scripts, screenshots)");
    cli.add_flag("--no-audio", noAudio, "do not open the sound card");
    cli.add_option("--msaa", window.samples, "multisampling of the 3D pass: 0, 2, 4 or 8 (default: 4 on a GPU, 0 in software)")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    cli.add_option("--render-scale", window.renderScale, "3D resolution as a share of the window's (default: 1 on a GPU, 0.75 in software)")
        ->check(CLI::Range(0.25f, 1.0f));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!windowSize.empty()) {
        if (!ParseSize(windowSize, window.windowWidth, window.windowHeight)) {
            std::cerr << "stride: --window wants WxH, for example 720x1280 (got \"" << windowSize << "\")\n";
            return 2;
        }
    }
    if (!replay.empty()) {
        if (!script.empty() || !record.empty()) {
            std::cerr << "stride: --replay plays a recording; it takes neither --script nor --record\n";
            return 2;
        }
        script = replay;
    }
    if (!record.empty() && !script.empty()) {
        std::cerr << "stride: --record records the player; a script plays without one\n";
        return 2;
    }
    if (!safeArea.empty()) {
        platform::SafeAreaInsets insets;
        if (!ParseInsets(safeArea, insets)) {
            std::cerr << "stride: --safe-area wants T,R,B,L in design units 0..400, for example 90,0,60,0 (got \""
                      << safeArea << "\")\n";
            return 2;
        }
        platform::Canvas::SetSafeArea(insets);
        window.simulateSafeArea = true;
    }
    // A phone has no XDG folders: its files go where the system keeps the app's own.
    if (boot.dataDir.empty()) boot.dataDir = desktop::DefaultDataFolder(desktop::PlatformHasXdgFolders());
    if (cli.count("--after") && window.screenshotPath.empty()) {
        std::cerr << "stride: --after needs --screenshot FILE\n";
        return 2;
    }
    window.fixedFrames = window.fixedFrames || !window.screenshotPath.empty() || benchFrames > 0;
    window.vsync = !noVsync;

    driver::EventLogFile log;
    std::string error;
    if (!log.Open(events, error)) {
        std::cerr << "stride: " << error << "\n";
        return 2;
    }
    std::istringstream scriptFile;
    if (!script.empty() && !driver::LoadScript(script, boot, scriptFile, error)) {
        std::cerr << "stride: " << error << "\n";
        return 2;
    }
    // A session the player plays is recorded (in memory at least), so it can be replayed.
    const bool recorded = script.empty() && benchFrames == 0 && window.screenshotPath.empty();
    std::string launchFlags;
    if (recorded) launchFlags = stride::PrepareRecordedBoot(bootOptions, boot);

    driver::WarningLogFile warnings;
    if (!driver::OpenAppLog(boot, warnings, error)) std::cerr << "stride: " << error << "\n";
    desktop::DesktopApp app;
    // The sound card, or a silent device that still answers like one.
    if (noAudio || benchFrames > 0 || !app.OpenAudio())
        platform::Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    platform::Application::SetHeadless(false);
    boot.headless = false;
    // Our own look-at-the-renderer scenes; BootGame registers the game's scenes next to them.
    if (boot.firstScene.find("Gallery") != std::string::npos) stride::RegisterGalleryScenes();
    // The game boots while the window and the renderer come up: neither touches the other's state.
    std::thread booting([&boot] { driver::BootGame(boot); });
    bool opened = app.Open(window);
    booting.join();
    if (!opened) return 1;
    // Without a script nothing will ask the event log for counts: keep no records through a long session.
    if (script.empty()) platform::ScriptCommands::Lookahead({});

    // A log or recording that missed lines (a full disk) fails the run, as in the headless driver.
    const auto logClosed = [&log](int status) {
        std::string closeError;
        if (!log.Close(closeError)) {
            std::cerr << "stride: " << closeError << "\n";
            if (status == 0) status = 1;
        }
        return status;
    };
    if (benchFrames > 0) return logClosed(stride::RunBench(app, benchFrames, started));

    if (!script.empty()) {
        // The script drives the frames; the window draws each one and keeps real time.
        driver::GameSession session(30);
        app.SetPlayerInput(false);
        session.stepFrame = [&](float dt) {
            if (!app.PollEvents()) {
                if (!session.quit()) session.Quit();
                return;
            }
            app.StepLogic(dt);
            app.DrawAndPresent(dt);
            if (!window.fixedFrames) app.PaceFrame(dt);
        };
        // One more word in the window: a picture of what is on screen.
        platform::ScriptCommands::Register("screenshot", "screenshot FILE", [&app](const std::vector<std::string>& w) {
            if (w.size() != 2) return platform::ScriptCommandResult::Error("usage: screenshot FILE");
            if (!app.SaveScreenshot(w[1])) return platform::ScriptCommandResult::Error("cannot write " + w[1]);
            return platform::ScriptCommandResult::Ok();
        });
        platform::ScriptCommands::Register("focus", "focus lost|back", [&app](const std::vector<std::string>& w) {
            if (w.size() != 2 || (w[1] != "lost" && w[1] != "back"))
                return platform::ScriptCommandResult::Error("usage: focus lost|back");
            app.SetFocused(w[1] == "back");
            return platform::ScriptCommandResult::Ok();
        });
        app.SetPointerDrawn(!replay.empty());
        driver::ScriptRunner runner(session, std::cout);
        int status = runner.Run(scriptFile, script);
        if (!session.quit()) platform::Engine::Instance().ApplicationQuit();
        return logClosed(status);
    }
    stride::Recording recording;
    if (recorded) {
        if (!recording.Start(record, launchFlags, error)) {
            std::cerr << "stride: " << error << "\n";
            return 2;
        }
        stride::InstallCrashPath(platform::Files::Join(platform::Files::PersistentDataPath(), "last-session.stride"));
        app.SetInputWatcher(&recording);
    }
    int status = app.Run();
    app.SetInputWatcher(nullptr);
    if (recorded && !recording.Finish()) {
        std::cerr << "stride: the recording " << record << " missed lines; it will not replay this session\n";
        if (status == 0) status = 1;
    }
    return logClosed(status);
}
