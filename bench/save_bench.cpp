// What a save costs, against the floor of writing the same bytes safely and against a general JSON library.
// <tree> 0 is the first launch's tree, 1 a save the game wrote after a race and an hour of training
// (tests/core/played-save.json).
//
//   BM_SaveToDataFolder                 Database::SaveData() on the first launch's tree: serialise and replace
//                                       the file
//   BM_OurWriterCompact/<tree>          WriteJson, compact, into a reused buffer
//   BM_NlohmannBuildAndDump/<tree>      the same tree built as an nlohmann value with 32-bit floats and dumped:
//                                       the same bytes (checked before timing)
//   BM_WriteAndRenameSameBytes          the save's bytes written the way the save replaces its file (temporary
//                                       file, rename) in the same folder: the file calls' floor
//   BM_ReadCompactIntoFreshTree/<tree>  ReadJson of the compact text over a fresh tree (start-up cost)
//   BM_KeptWriter/<tree>/<change>       SaveWriter::Write over a tree it wrote before, after <change>: 0 none,
//                                       1 a timer of the last record ticks (as on every training frame),
//                                       2 a runner's float (the runner list found changed)
//
// The files go to $STRIDE_BENCH_DIR if set, else to a new folder under /dev/shm (RAM), else under /tmp; the
// folder is printed with the results.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "core/Database.h"
#include "core/RecordTraits.h"
#include "core/SaveJson.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "NlohmannSaveTree.h"

namespace {

const std::string& kFolder = bench::DataFolder("stride-save-bench", bench::Medium::Ram);

// The tree a benchmark writes: the first launch's, or the played save read back.
const Data& Tree(std::int64_t which) {
    static const Data first;
    static const Data played = [] {
        Data data;
        std::vector<std::string> warnings;
        const auto text = platform::Files::ReadAllText(STRIDE_SOURCE_DIR "/tests/core/played-save.json");
        if (!text || !ReadJson(*text, data, warnings) || !warnings.empty()) {
            std::fprintf(stderr, "cannot read tests/core/played-save.json\n");
            std::abort();
        }
        return data;
    }();
    return which == 1 ? played : first;
}

std::string CompactText(const Data& data) {
    std::string text;
    WriteJson(data, text, false);
    return text;
}

void BM_SaveToDataFolder(benchmark::State& state) {
    platform::Debug::SetQuiet(true);
    platform::Engine::Instance().Reset();
    platform::Files::SetPersistentDataPath(kFolder);
    std::filesystem::remove(Database::SavePath());
    Database& database = Database::Instance();
    for (auto _ : state) database.SaveData();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(CompactText(Tree(0)).size()));
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_SaveToDataFolder);

void BM_OurWriterCompact(benchmark::State& state) {
    const Data& data = Tree(state.range(0));
    std::string buffer;
    for (auto _ : state) {
        WriteJson(data, buffer, false);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_OurWriterCompact)->ArgName("tree")->Arg(0)->Arg(1);

void BM_NlohmannBuildAndDump(benchmark::State& state) {
    const Data& data = Tree(state.range(0));
    if (save_peer::Dump(data) != CompactText(data)) {
        state.SkipWithError("the library's text differs from our writer's");
        return;
    }
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = save_peer::Dump(data);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NlohmannBuildAndDump)->ArgName("tree")->Arg(0)->Arg(1);

void BM_WriteAndRenameSameBytes(benchmark::State& state) {
    const std::string bytes = CompactText(Tree(0));
    const std::string path = kFolder + "/Raw.txt";
    const std::string temporary = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError("cannot open the temporary file");
            break;
        }
        bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ::close(fd) == 0 && ok;
        ok = ::rename(temporary.c_str(), path.c_str()) == 0 && ok;
        if (!ok) {
            state.SkipWithError("write and rename failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteAndRenameSameBytes);

void BM_ReadCompactIntoFreshTree(benchmark::State& state) {
    const std::string text = CompactText(Tree(state.range(0)));
    std::vector<std::string> warnings;
    for (auto _ : state) {
        Data data;
        benchmark::DoNotOptimize(ReadJson(text, data, warnings));
    }
}
BENCHMARK(BM_ReadCompactIntoFreshTree)->ArgName("tree")->Arg(0)->Arg(1);

// The timed loop apart from the set-up, so a profiler can be pointed at it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedWrites*').
[[gnu::noinline]] void TimedWrites(benchmark::State& state, SaveWriter& writer, Data& data, std::int64_t change) {
    for (auto _ : state) {
        if (change == 1) data.tempData.tempRaceButtonActivateDuration -= 1.0f / 30;
        if (change == 2) data.teamData.characters[0].currentStaminaValue += 0.25f;
        writer.Write(data);
        benchmark::DoNotOptimize(writer.Text().data());
    }
}

void BM_KeptWriter(benchmark::State& state) {
    Data data = Tree(state.range(0));
    SaveWriter writer;
    writer.check = false;  // the writer alone; the tests hold it to a full write
    writer.Write(data);
    TimedWrites(state, writer, data, state.range(1));
}
BENCHMARK(BM_KeptWriter)->ArgNames({"tree", "change"})->ArgsProduct({{0, 1}, {0, 1, 2}});

}  // namespace

BENCHMARK_MAIN();
