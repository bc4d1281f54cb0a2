// The data folder a benchmark writes its files to: $STRIDE_BENCH_DIR if set (kept), else a new folder of its
// own, made once per program, printed with the results and removed when the program ends.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

enum class Medium {
    Ram,   // /dev/shm where it exists (else /tmp): on the work disk a rename waits and hides the cost
    Disk,  // /tmp: on /dev/shm a flush costs nothing and a flush's cost says little
};

inline const std::string& DataFolder(const char* name, Medium medium) {
    static const std::string folder = [&] {
        std::string dir;
        if (const char* given = std::getenv("STRIDE_BENCH_DIR"); given && *given) {
            dir = given;
            std::filesystem::create_directories(dir);
        } else {
            std::error_code ec;
            const bool ram = medium == Medium::Ram && std::filesystem::is_directory("/dev/shm", ec);
            dir = std::string(ram ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
            if (!mkdtemp(dir.data())) std::abort();
            // A folder of its own goes with the program: left in /dev/shm, each run's files would stay in memory.
            static const struct Remover {
                std::string dir;
                ~Remover() {
                    std::error_code ignored;
                    std::filesystem::remove_all(dir, ignored);
                }
            } remover{dir};
        }
        benchmark::AddCustomContext("data folder", dir);
        return dir;
    }();
    return folder;
}

}  // namespace bench
