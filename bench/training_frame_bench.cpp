// One frame of the training screen against the save it makes. The treadmill wears and saves on every frame,
// so the save sets the frame's floor; the goal is that everything else in the frame adds at most a quarter.
//
//   BM_SaveAlone/<scene>        Database::SaveData() with the scene loaded and in the same state
//   BM_TrainingFrame/<scene>/0  Engine::Step(1/30): the runner walking (idle wear, idle payment every 4 s)
//   BM_TrainingFrame/<scene>/1  the runner held and sprinting under infinite stamina, so it never tires
//                               (run step, earning step with a payment and a second save every 30 frames)
//   BM_TrainingFrameWithoutWearSave/<scene>/<sprinting>  the same frames on the top treadmill, which never wears and so
//                               never saves: the frame's logic alone, apart from the payments' saves
//
// <scene> 0 is the treadmill layer on the scene base alone; 1 is the whole "TrainingHC" with the menu layer
// and the services, for comparison. The durability does not fall (wear factor 0) so that no offer interrupts
// the measurement, but the wear step still runs and saves every frame; the offer timers are pushed away.
// The files go to $STRIDE_BENCH_DIR if set, else to a new folder under /dev/shm (RAM), else under /tmp; the
// folder is printed with the results.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "FreshStart.h"
#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/GameBoot.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr const char* kTreadmillOnly = "TreadmillBench";

const std::string& kFolder = bench::DataFolder("stride-training-bench", bench::Medium::Ram);

// Boots the game into the scene, tuned for a steady measurement, and leaves it running `sprinting` or not.
void BootScene(bool wholeScene, bool sprinting, bool topTreadmill = false) {
    using namespace platform;
    bench::FreshStart(kFolder);
    SceneManager::RegisterScene(kTreadmillOnly, [](SceneContext& context) {
        content::SceneFlags flags{sceneTypes::Training, true, false, false, false, false};
        content::BuildSceneBase(context, flags);
        content::BuildTrainingTreadmill(context, flags);
    });
    driver::BootOptions options;
    options.dataDir = kFolder;
    options.seed = 1;
    options.headless = true;
    options.services.analyticsFile = false;
    options.firstScene = wholeScene ? "TrainingHC" : kTreadmillOnly;
    driver::BootGame(options);
    ScriptCommands::Lookahead({});  // as a run whose script asks the event log for nothing
    for (int i = 0; i < 30; ++i) Engine::Instance().Step(kFrame);  // past the store's start-up update

    Data& data = Database::Instance().data;
    data.gameplayData.isFirstPlay = false;
    data.trainData.isFirstTrain = true;
    data.offerData.treadmillDecreaseFactor = 0;
    data.tempData.interstitialTimer = 1e9f;
    data.tempData.staminaFreezeTimer = 1e9f;
    data.tempData.autoRunTimer = 1e9f;
    data.tempData.doubleIncomeTimer = 1e9f;
    data.interstitialData.interstitialActivity = false;
    if (topTreadmill) {
        data.offerData.treadmillLevel = 3;
        data.offerData.treadmillStamina = data.offerData.treadmillBaseStamina4;
    }
    SceneManager::LoadSceneNow(options.firstScene);
    for (int i = 0; i < 30; ++i) Engine::Instance().Step(kFrame);
    if (sprinting) {
        EventManager::infinityStaminaStarted.Raise();
        Input::FeedPointerDown({360, 200});
        for (int i = 0; i < 30; ++i) Engine::Instance().Step(kFrame);
    }
}

// The timed loops apart from the boot, so a profiler can be pointed at them alone
// (valgrind --tool=callgrind --toggle-collect='*TimedSaves*').
[[gnu::noinline]] void TimedSaves(benchmark::State& state) {
    Database& database = Database::Instance();
    for (auto _ : state) database.SaveData();
}
[[gnu::noinline]] void TimedFrames(benchmark::State& state) {
    platform::Engine& engine = platform::Engine::Instance();
    for (auto _ : state) engine.Step(kFrame);
}

void BM_SaveAlone(benchmark::State& state) {
    BootScene(state.range(0) == 1, /*sprinting*/ true);
    TimedSaves(state);
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_SaveAlone)->ArgNames({"scene"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TrainingFrame(benchmark::State& state) {
    BootScene(state.range(0) == 1, state.range(1) == 1);
    TimedFrames(state);
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_TrainingFrame)
    ->ArgNames({"scene", "sprinting"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_TrainingFrameWithoutWearSave(benchmark::State& state) {
    BootScene(state.range(0) == 1, state.range(1) == 1, /*topTreadmill*/ true);
    TimedFrames(state);
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_TrainingFrameWithoutWearSave)
    ->ArgNames({"scene", "sprinting"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
