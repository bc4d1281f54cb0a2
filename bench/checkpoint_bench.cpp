// What a checkpoint costs next to the per-frame save it follows.
//
//   BM_Save        Database::SaveData(): serialise + replace the file, nothing flushed
//   BM_Checkpoint  Database::Checkpoint(): the save and its copy Database.txt.bak, each flushed with its folder
//
// The files go to $STRIDE_BENCH_DIR if set, else to a new folder under /tmp (a disk: on /dev/shm a flush
// costs nothing and the ratio says little); the folder is printed with the results.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "core/Database.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

const std::string& kFolder = bench::DataFolder("stride-checkpoint-bench", bench::Medium::Disk);

Database& FreshStore() {
    platform::Debug::SetQuiet(true);
    platform::Engine::Instance().Reset();
    platform::Files::SetPersistentDataPath(kFolder);
    std::filesystem::remove(Database::SavePath());
    return Database::Instance();
}

void BM_Save(benchmark::State& state) {
    Database& database = FreshStore();
    for (auto _ : state) {
        database.data.gameplayData.raceCounter += 1;
        database.SaveData();
    }
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_Save)->UseRealTime();

void BM_Checkpoint(benchmark::State& state) {
    Database& database = FreshStore();
    for (auto _ : state) {
        database.data.gameplayData.raceCounter += 1;
        database.Checkpoint();
    }
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_Checkpoint)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
