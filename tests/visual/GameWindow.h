// The game booted on the training screen in a real window, shared by the window tests. Screenshots go to
// $STRIDE_VISUAL_DIR.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/sdl/DesktopApp.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "support/CiSkip.h"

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

// A rectangle of the capture in pixels, from the top-left.
struct PixelRect {
    int x0, y0, x1, y1;
};

// A design-unit rectangle (720 x 1280, origin bottom-left) in the capture's pixels.
inline PixelRect DesignToPixels(const desktop::Capture& c, float x, float y, float w, float h) {
    float sx = static_cast<float>(c.gameWidth) / 720.0f, sy = static_cast<float>(c.gameHeight) / 1280.0f;
    return {c.gameX + static_cast<int>(x * sx), c.gameY + static_cast<int>((1280 - y - h) * sy),
            c.gameX + static_cast<int>((x + w) * sx), c.gameY + static_cast<int>((1280 - y) * sy)};
}

// The widget's rectangle as the UI lays it out, `inset` design units in from each side, in the capture's pixels.
inline PixelRect WidgetRect(const desktop::Capture& c, const std::string& widget, float inset = 0) {
    platform::GameObject* o = driver::GameSession::FindWidget(widget);
    EXPECT_NE(o, nullptr) << "the screen has no widget \"" << widget << "\"";
    if (!o) return {0, 0, 0, 0};
    platform::Rect r = platform::WorldRect(o->transform);
    return DesignToPixels(c, r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset);
}

// The RGBA of a pixel, clamped to the capture.
inline const std::uint8_t* PixelAt(const desktop::Capture& c, int x, int y) {
    x = std::clamp(x, 0, c.width - 1);
    y = std::clamp(y, 0, c.height - 1);
    return &c.rgba[static_cast<std::size_t>((y * c.width + x) * 4)];
}

// Pixels inside `r` whose colour differs clearly between the two captures.
inline int DifferentPixels(const desktop::Capture& a, const desktop::Capture& b, const PixelRect& r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t *p = PixelAt(a, x, y), *q = PixelAt(b, x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return n;
}

// One window and one booted game shared by every test of a suite: opening a window under the software
// rasteriser costs more than most of the checks. `Portrait` as in OpenGame.
template <std::uint64_t Seed, bool Portrait = true>
class WindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameWindow w = OpenGame("data", Seed, Portrait);
        app_ = w.app;
        opened_ = w.opened;
        shadersFailed_ = w.shadersFailed;
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(shadersFailed_) << "the renderer's shaders do not build";
        if (!opened_) SKIP_OUTSIDE_CI("no window could be opened (no display)");
    }

    static void Frames(int n) { visual::Frames(*app_, n); }
    static desktop::Capture Shot(const std::string& name) { return visual::Shot(*app_, name); }

    static inline desktop::DesktopApp* app_ = nullptr;
    static inline bool opened_ = false;
    static inline bool shadersFailed_ = false;
};

}  // namespace visual
