// One frame of the training screen against the save it makes. The treadmill wears and saves on every frame,
// so the save sets the frame's floor; the goal is that everything else in the frame adds at most a quarter.
//
//   BM_SaveAlone/<scene>        Database::SaveData() with the scene loaded and in the same state
//   BM_TrainingFrame/<scene>/0  Engine::Step(1/30): the runner walking (idle wear, idle payment every 4 s)
//   BM_TrainingFrame/<scene>/1  the runner held and sprinting under infinite stamina, so it never tires
//                               (run step, earning step with a payment and its save every 30 frames; with a
//                               timed save about every 75 frames, some 1.05 saves a frame)
//   BM_TrainingFrameWithoutWearSave/<scene>/<sprinting>  the same frames on the top treadmill, which never wears and so
//                               never saves: the frame's logic alone, apart from the payments' saves
//   BM_SaveCallsAfterSweep/<KiB>, BM_SaveCallsInTrainingFrame  the save's file calls alone (counter calls_us: the
//                               median time of writing the new file and renaming it over the old one, per save):
//                               after each save a sweep writes one byte per cache line of <KiB> of memory, or a
//                               whole training frame runs. The same calls take longer once other work has pushed
//                               the kernel's data out of the processor's caches; compare calls_us, not the time.
//
// <scene> 0 is the treadmill layer on the scene base alone; 1 is the whole "TrainingHC" with the menu layer
// and the services, for comparison. The durability does not fall (wear factor 0) so that no offer interrupts
// the measurement, but the wear step still runs and saves every frame; the offer timers are pushed away.
// The files go to $STRIDE_BENCH_DIR if set, else to a new folder under /dev/shm (RAM), else under /tmp; the
// folder is printed with the results.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The real file system, with the save's two file calls timed: the write of its new file and the rename over
// the old one. Everything else (checkpoints, which flush; other files) passes through untimed.
class SaveCallTimer final : public platform::FileDevice {
public:
    SaveCallTimer() : save_(platform::Files::Join(kFolder, Database::kFileName)) {}

    platform::FileKind Kind(const std::string& path) override { return real_.Kind(path); }
    int Read(const std::string& path, std::size_t limit, std::string& out) override {
        return real_.Read(path, limit, out);
    }
    int Write(const std::string& path, std::string_view text, bool flush) override {
        if (flush || platform::Files::FolderOf(path) != kFolder) return real_.Write(path, text, flush);
        const Clock::time_point start = Clock::now();
        const int error = real_.Write(path, text, flush);
        written_ = Clock::now() - start;
        writtenPath_ = path;
        return error;
    }
    int Append(const std::string& path, std::string_view text) override { return real_.Append(path, text); }
    int Rename(const std::string& from, const std::string& to) override {
        if (to != save_ || from != writtenPath_) return real_.Rename(from, to);
        const Clock::time_point start = Clock::now();
        const int error = real_.Rename(from, to);
        if (recording_) calls_.push_back(written_ + (Clock::now() - start));
        writtenPath_.clear();
        return error;
    }
    int Remove(const std::string& path) override { return real_.Remove(path); }
    int FlushFolder(const std::string& folder) override { return real_.FlushFolder(folder); }
    int CreateDirectories(const std::string& path) override { return real_.CreateDirectories(path); }
    int List(const std::string& folder, std::vector<std::string>& names) override {
        return real_.List(folder, names);
    }

    void Record(std::size_t expected) {
        calls_.clear();
        calls_.reserve(expected);
        recording_ = true;
    }
    // Sets calls_us (median, microseconds) and saves (timed saves per iteration); fails the run if no save
    // went through the calls timed here, as when the atomic write took another way.
    void Report(benchmark::State& state) {
        recording_ = false;
        if (calls_.empty()) {
            state.SkipWithError("no save passed through a timed write and rename");
            return;
        }
        std::nth_element(calls_.begin(), calls_.begin() + calls_.size() / 2, calls_.end());
        state.counters["calls_us"] = std::chrono::duration<double, std::micro>(calls_[calls_.size() / 2]).count();
        state.counters["saves"] = static_cast<double>(calls_.size()) / static_cast<double>(state.iterations());
    }

private:
    using Clock = std::chrono::steady_clock;
    platform::FileDevice& real_ = platform::Files::RealDevice();
    std::string save_;
    std::string writtenPath_;
    Clock::duration written_{};
    bool recording_ = false;
    std::vector<Clock::duration> calls_;
};

// As BootScene, with the save's calls going through `timer`; the scene is the whole training screen, sprinting.
void BootTimed(SaveCallTimer& timer) {
    platform::Files::SetDevice(&timer);
    BootScene(/*wholeScene*/ true, /*sprinting*/ true);
}
void EndTimed(SaveCallTimer& timer, benchmark::State& state) {
    timer.Report(state);
    platform::Engine::Instance().Reset();
    platform::Files::SetDevice(nullptr);
}

void BM_SaveCallsAfterSweep(benchmark::State& state) {
    SaveCallTimer timer;
    BootTimed(timer);
    std::vector<unsigned char> memory(static_cast<std::size_t>(state.range(0)) * 1024, 1);
    Database& database = Database::Instance();
    unsigned char n = 0;
    timer.Record(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        database.SaveData();
        ++n;
        for (std::size_t at = 0; at < memory.size(); at += 64) memory[at] = n;
        benchmark::ClobberMemory();
    }
    EndTimed(timer, state);
}
BENCHMARK(BM_SaveCallsAfterSweep)
    ->ArgNames({"KiB"})
    ->Arg(0)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMicrosecond);

void BM_SaveCallsInTrainingFrame(benchmark::State& state) {
    SaveCallTimer timer;
    BootTimed(timer);
    platform::Engine& engine = platform::Engine::Instance();
    timer.Record(static_cast<std::size_t>(state.max_iterations) * 2);
    for (auto _ : state) engine.Step(kFrame);
    EndTimed(timer, state);
}
BENCHMARK(BM_SaveCallsInTrainingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
