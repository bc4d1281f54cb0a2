// A pointer hit test on the whole training screen ("TrainingHC" with its menus), as bots press upgrades
// several times a game second:
//
//   BM_HitTest/0  the hierarchy unchanged since the last hit test: the kept draw order is used
//   BM_HitTest/1  a widget moved among its siblings before every hit test: the draw order is rebuilt,
//                 the floor the kept order is measured against
//   BM_HitTest/2  a widget hidden and shown again before every hit test: no rebuild is needed
//   BM_DrawOrder  the renderer's copy of the draw order, unchanged hierarchy
//
// The save goes to $STRIDE_BENCH_DIR if set, else to a new folder under /dev/shm (RAM), else under /tmp; the
// folder is printed with the results.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "FreshStart.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

const std::string& kFolder = bench::DataFolder("stride-hittest-bench", bench::Medium::Ram);

void BootTraining() {
    using namespace platform;
    bench::FreshStart(kFolder);
    driver::BootOptions options;
    options.dataDir = kFolder;
    options.seed = 1;
    options.headless = true;
    options.services.analyticsFile = false;
    options.firstScene = "TrainingHC";
    driver::BootGame(options);
    ScriptCommands::Lookahead({});
    for (int i = 0; i < 60; ++i) Engine::Instance().Step(kFrame);
}

platform::GameObject* Widget(const char* name) {
    platform::GameObject* o = driver::GameSession::FindWidget(name);
    if (!o) std::abort();  // the screen changed: the benchmark no longer measures what it says
    return o;
}

void BM_HitTest(benchmark::State& state) {
    BootTraining();
    platform::GameObject* button = Widget("speedButton");
    const platform::Vector2 centre = platform::WorldRect(button->transform).Center();
    platform::Transform& moved = button->transform;
    platform::GameObject* hidden = Widget("staminaButton");
    const int place = moved.GetSiblingIndex();
    const platform::Graphic* expected = platform::EventSystem::Raycast(centre);
    if (!expected) std::abort();
    for (auto _ : state) {
        if (state.range(0) == 1) moved.SetSiblingIndex(place);
        if (state.range(0) == 2) {
            hidden->SetActive(false);
            hidden->SetActive(true);
        }
        const platform::Graphic* hit = platform::EventSystem::Raycast(centre);
        if (hit != expected) state.SkipWithError("the hit test changed its answer");
        benchmark::DoNotOptimize(hit);
    }
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DrawOrder(benchmark::State& state) {
    BootTraining();
    for (auto _ : state) benchmark::DoNotOptimize(platform::EventSystem::DrawOrder());
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_DrawOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
