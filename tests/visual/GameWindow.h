// The game booted on the training screen in a real window, shared by the window tests. Screenshots go to
// $STRIDE_VISUAL_DIR.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/sdl/DesktopApp.h"
#include "driver/GameBoot.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace visual {

constexpr float kStep = 1.0f / 30.0f;

inline std::string OutputDir() {
    const char* dir = std::getenv("STRIDE_VISUAL_DIR");
    return dir && *dir ? dir : "visual";
}

struct GameWindow {
    desktop::DesktopApp* app = nullptr;  // always made, so the suite's tear-down can delete it
    bool opened = false;
    bool shadersFailed = false;  // a broken renderer, told apart from a missing display
};

// A fresh data folder `dataName` under the output folder. `portrait` asks for the phone's 720 x 1280;
// otherwise the window takes the default size the desktop app picks for the screen.
inline GameWindow OpenGame(const std::string& dataName, std::uint64_t seed, bool portrait = true) {
    std::string out = OutputDir();
    std::filesystem::create_directories(out);
    std::filesystem::remove_all(out + "/" + dataName);
    GameWindow w;
    w.app = new desktop::DesktopApp;
    desktop::DesktopOptions options;
    if (portrait) {
        options.windowWidth = 720;
        options.windowHeight = 1280;
        options.windowGiven = true;
    }
    options.fixedFrames = true;
    w.opened = w.app->Open(options);
    w.shadersFailed = w.app->openFailure() == desktop::OpenFailure::ShadersDoNotBuild;
    if (!w.opened) return w;
    platform::Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    platform::Application::SetHeadless(false);
    driver::BootOptions boot;
    boot.dataDir = out + "/" + dataName;
    boot.seed = seed;
    boot.headless = false;
    boot.firstScene = "TrainingHC";
    driver::BootGame(boot);
    return w;
}

inline void Frames(desktop::DesktopApp& app, int n) {
    for (int i = 0; i < n; ++i) {
        app.PollEvents();
        app.StepLogic(kStep);
        app.DrawAndPresent(kStep);
    }
}

inline desktop::Capture Shot(desktop::DesktopApp& app, const std::string& name) {
    desktop::Capture c = app.CaptureWindow();
    app.SaveScreenshot(OutputDir() + "/" + name + ".png");
    return c;
}

}  // namespace visual
