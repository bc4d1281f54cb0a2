// Alt+Enter in a real window under a window manager: the window becomes the whole screen (borderless
// desktop full screen) with the 9:16 picture letterboxed in its middle, nothing cut, and a second
// Alt+Enter gives the window its old size back. Only a window manager can grant full screen, so without
// one (a bare virtual display) the test skips; tests/visual/run-with-wm starts one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/DesktopApp.h"
#include "driver/GameBoot.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "visual/GameWindow.h"
#include "support/CiSkip.h"

namespace {

using desktop::Capture;

using visual::OutputDir;

// A window manager announces itself on the root window (the EWMH check window).
bool WindowManagerRuns() {
    std::FILE* p = popen("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
    if (!p) return false;
    char line[256] = {};
    bool found = std::fgets(line, sizeof line, p) && std::string(line).find("window id") != std::string::npos;
    pclose(p);
    return found;
}

// The default window size, so the window manager has room to grow it to the whole screen.
class FullScreen : public visual::WindowSuite<7, /*Portrait=*/false> {
protected:
    static void SetUpTestSuite() {
        if (WindowManagerRuns()) WindowSuite::SetUpTestSuite();
    }
    void SetUp() override {
        if (!WindowManagerRuns()) {
            SKIP_OUTSIDE_CI("no window manager runs on this display, so nothing can grant full screen "
                            "(tests/visual/run-with-wm starts one; scripts/install-deps installs openbox)");
        }
        WindowSuite::SetUp();
    }

    static void AltEnter() {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
    }
    // The window manager answers in its own time: draw without moving the game until the size is `want`.
    static bool WaitForSize(int w, int h) {
        for (int i = 0; i < 300; ++i) {
            app_->PollEvents();
            app_->DrawAndPresent(0);
            int ww = 0, wh = 0;
            SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
            if (ww == w && wh == h) {
                for (int k = 0; k < 5; ++k) app_->PollEvents(), app_->DrawAndPresent(0), SDL_Delay(20);
                return true;
            }
            SDL_Delay(20);
        }
        return false;
    }
    // Mean difference per channel between two captures' game areas, sampled on a common 90 x 160 grid.
    static double GameAreaDifference(const Capture& a, const Capture& b) {
        double sum = 0;
        for (int gy = 0; gy < 160; ++gy)
            for (int gx = 0; gx < 90; ++gx) {
                auto px = [&](const Capture& c) {
                    int x = c.gameX + (gx * 2 + 1) * c.gameWidth / 180, y = c.gameY + (gy * 2 + 1) * c.gameHeight / 320;
                    return &c.rgba[static_cast<std::size_t>((y * c.width + x) * 4)];
                };
                const std::uint8_t *p = px(a), *q = px(b);
                for (int k = 0; k < 3; ++k) sum += std::abs(p[k] - q[k]);
            }
        return sum / (90.0 * 160 * 3);
    }
    static bool AllOneColour(const Capture& c, int x0, int y0, int x1, int y1) {
        const std::uint8_t* first = &c.rgba[static_cast<std::size_t>((y0 * c.width + x0) * 4)];
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3) {
                const std::uint8_t* p = &c.rgba[static_cast<std::size_t>((y * c.width + x) * 4)];
                if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 6) return false;
            }
        return true;
    }
};

TEST_F(FullScreen, AltEnterFillsTheScreenLetterboxedAndComesBack) {
    Frames(60);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen), 0) << SDL_GetError();
    ASSERT_TRUE(windowW < screen.w || windowH < screen.h) << "the window already covers the screen";
    Capture windowed = app_->CaptureWindow();
    app_->SaveScreenshot(OutputDir() + "/fullscreen-before.png");

    AltEnter();
    ASSERT_TRUE(WaitForSize(screen.w, screen.h))
        << "Alt+Enter did not make the window the screen's size (" << screen.w << "x" << screen.h << ")";
    // Desktop full screen (no mode change), not only "full screen", whose bits it includes.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    int wx = -1, wy = -1;
    SDL_GetWindowPosition(window, &wx, &wy);
    EXPECT_EQ(wx, screen.x) << "the full-screen window does not start at the screen's edge (a frame?)";
    EXPECT_EQ(wy, screen.y);
    Capture full = app_->CaptureWindow();
    app_->SaveScreenshot(OutputDir() + "/fullscreen-on.png");
    ASSERT_EQ(full.width, screen.w);
    ASSERT_EQ(full.height, screen.h);
    // The 9:16 picture as large as the screen allows, centred, and inside it.
    int fitW = std::min(full.width, full.height * 9 / 16), fitH = std::min(full.height, full.width * 16 / 9);
    EXPECT_NEAR(full.gameWidth, fitW, 2);
    EXPECT_NEAR(full.gameHeight, fitH, 2);
    EXPECT_NEAR(full.gameX, (full.width - full.gameWidth) / 2, 1);
    EXPECT_NEAR(full.gameY, (full.height - full.gameHeight) / 2, 1);
    EXPECT_GE(full.gameX, 0);
    EXPECT_GE(full.gameY, 0);
    EXPECT_LE(full.gameX + full.gameWidth, full.width);
    EXPECT_LE(full.gameY + full.gameHeight, full.height);
    // The bars beside the picture are plain; the picture is the windowed one, only larger: nothing is cut
    // or stretched (a shifted or cropped picture differs far more than the 3D pass's resampling does).
    if (full.gameX > 4) {
        EXPECT_TRUE(AllOneColour(full, 0, 0, full.gameX - 1, full.height)) << "something is drawn in the left bar";
        EXPECT_TRUE(AllOneColour(full, full.gameX + full.gameWidth + 1, 0, full.width, full.height))
            << "something is drawn in the right bar";
    }
    EXPECT_LT(GameAreaDifference(windowed, full), 8.0) << "the full-screen picture is not the windowed one";
    Capture shifted = full;
    shifted.gameY += full.gameHeight / 20;
    shifted.gameHeight -= full.gameHeight / 20;
    EXPECT_GT(GameAreaDifference(windowed, shifted), 12.0) << "the picture comparison cannot see a cut";

    AltEnter();
    ASSERT_TRUE(WaitForSize(windowW, windowH)) << "a second Alt+Enter did not give the window its size back";
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    Capture back = app_->CaptureWindow();
    app_->SaveScreenshot(OutputDir() + "/fullscreen-after.png");
    EXPECT_EQ(back.width, windowed.width);
    EXPECT_EQ(back.height, windowed.height);
    EXPECT_LT(GameAreaDifference(windowed, back), 3.0);
}

}  // namespace
