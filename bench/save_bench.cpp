// What a save costs, against the floor of writing the same bytes safely and against a general JSON library.
//
//   BM_Save                Database::SaveData() on the default tree: serialise + replace the file
//   BM_Serialise           WriteJson, compact, into a reused buffer
//   BM_NlohmannOrderedDump the same tree built as an nlohmann::ordered_json and dumped
//   BM_RawWriteAndRename   the same bytes written the way the save replaces its file (temporary file,
//                          rename) in the same folder
//   BM_Load                ReadJson of the compact text over a fresh tree (start-up cost)
//
// The files go to $STRIDE_BENCH_DIR if set, else to a new folder under /tmp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Database.h"
#include "core/RecordTraits.h"
#include "core/SaveJson.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

const std::string& BenchFolder() {
    static const std::string folder = [] {
        if (const char* dir = std::getenv("STRIDE_BENCH_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            return std::string(dir);
        }
        // A RAM folder by default: on the work disk the rename waits for the file system and hides the cost.
        std::error_code ec;
        const char* root = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(root) + "/stride-save-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

// The folder the saves went to, printed with the results.
const bool kFolderShown = [] {
    benchmark::AddCustomContext("data folder", BenchFolder());
    return true;
}();

template <class T>
nlohmann::ordered_json ToOrderedJson(const T& value) {
    if constexpr (records::Record<T>) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        T::VisitFields(value, [&](std::string_view name, const auto& field) {
            object[std::string(name)] = ToOrderedJson(field);
        });
        return object;
    } else if constexpr (records::List<T>) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& element : value) array.push_back(ToOrderedJson(element));
        return array;
    } else if constexpr (records::Enum<T>) {
        return static_cast<int>(value);
    } else {
        return value;
    }
}

std::string CompactDefaultTree() {
    std::string text;
    WriteJson(Data{}, text, false);
    return text;
}

void BM_Save(benchmark::State& state) {
    platform::Debug::SetQuiet(true);
    platform::Engine::Instance().Reset();
    platform::Files::SetPersistentDataPath(BenchFolder());
    std::filesystem::remove(Database::SavePath());
    Database& database = Database::Instance();
    for (auto _ : state) database.SaveData();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(CompactDefaultTree().size()));
    platform::Engine::Instance().Reset();
}
BENCHMARK(BM_Save);

void BM_Serialise(benchmark::State& state) {
    const Data data;
    std::string buffer;
    for (auto _ : state) {
        WriteJson(data, buffer, false);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_Serialise);

void BM_NlohmannOrderedDump(benchmark::State& state) {
    const Data data;
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = ToOrderedJson(data).dump();
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NlohmannOrderedDump);

void BM_RawWriteAndRename(benchmark::State& state) {
    const std::string bytes = CompactDefaultTree();
    const std::string path = BenchFolder() + "/Raw.txt";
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
BENCHMARK(BM_RawWriteAndRename);

void BM_Load(benchmark::State& state) {
    const std::string text = CompactDefaultTree();
    std::vector<std::string> warnings;
    for (auto _ : state) {
        Data data;
        benchmark::DoNotOptimize(ReadJson(text, data, warnings));
    }
}
BENCHMARK(BM_Load);

}  // namespace

BENCHMARK_MAIN();
