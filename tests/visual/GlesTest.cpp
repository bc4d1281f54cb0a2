// The phones' API: the same renderer on an OpenGL ES 3.0 context. Every shader has to build there
// (we keep them to what GLSL ES 3.00 accepts), and the training screen has to come out as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "backends/sdl/DesktopApp.h"
#include "driver/GameBoot.h"
#include "backends/headless/HeadlessAudioDevice.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/CiSkip.h"

namespace {

TEST(Gles, TrainingScreenDrawsWithEveryShaderBuilt) {
    const char* dir = std::getenv("STRIDE_VISUAL_DIR");
    std::string out = dir && *dir ? dir : "visual";
    std::filesystem::create_directories(out);
    std::filesystem::remove_all(out + "/gles-data");

    desktop::DesktopApp app;
    desktop::DesktopOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.fixedFrames = true;
    options.gles = true;
    if (!app.Open(options)) {
        ASSERT_NE(app.openFailure(), desktop::OpenFailure::ShadersDoNotBuild) << "a shader is not valid GLSL ES 3.00";
        SKIP_OUTSIDE_CI("no OpenGL ES 3.0 context here");
    }
    platform::Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    platform::Application::SetHeadless(false);
    platform::Debug::ClearRecentWarnings();
    driver::BootOptions boot;
    boot.dataDir = out + "/gles-data";
    boot.seed = 3;
    boot.headless = false;
    boot.firstScene = "TrainingHC";
    driver::BootGame(boot);

    // Walk, then sprint (speed lines, floating money), so every 3D program is needed once.
    auto frames = [&app](int n) {
        for (int i = 0; i < n; ++i) {
            app.PollEvents();
            app.StepLogic(1.0f / 30.0f);
            app.DrawAndPresent(1.0f / 30.0f);
        }
    };
    frames(45);
    platform::Input::FeedPointerMove({360, 700});
    platform::Input::FeedPointerDown({360, 700});
    frames(60);
    desktop::Capture c = app.CaptureWindow();
    app.SaveScreenshot(out + "/gles-training.png");
    platform::Input::FeedPointerUp({360, 700});
    frames(2);

    for (const std::string& w : platform::Debug::RecentWarnings())
        EXPECT_EQ(w.find("shader"), std::string::npos) << w;
    // Not one flat colour: count coarse colours over a sparse grid.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < c.rgba.size(); i += 4 * 97)
        colours.insert((c.rgba[i] / 32) << 6 | (c.rgba[i + 1] / 32) << 3 | (c.rgba[i + 2] / 32));
    EXPECT_GT(colours.size(), 40u) << "the ES picture is nearly flat";
}

}  // namespace
