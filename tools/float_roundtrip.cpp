// Checks that every finite float survives the save file bit for bit: for all 2^32 bit patterns,
//  1. AppendFloat then ParseFloat, and
//  2. unless --direct-only, a one-field record document through the save writer and reader
//     (WriteRecordJson / ReadRecordJson: the JSON parser's number classification included).
// Usage: float_roundtrip [--threads N] [--direct-only] [--every K]. Exit 1 on any failure.
// --every K checks one block of 2^20 patterns in K (K = 8: one block of every sign and exponent), a slice
// for a shared machine; the whole run is K = 1.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/JsonFloat.h"
#include "core/SaveJson.h"

namespace {

// Pattern numbers are 64-bit because 2^32 itself, the end of the range, does not fit in 32 bits.
constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
constexpr int kShownFailures = 20;

struct Totals {
    // Set once before the workers start and only read afterwards, so it needs no atomic. With K =
    // 8 it is 2^23, which gives 512 block starts, one for each of the 2 signs times 256 exponents.
    std::uint64_t stride = kBlock;  // distance between the first patterns of checked blocks
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> blocksDone{0};
    std::mutex printLock;
};

// Copies the representation, not the number, so the bit pattern arrives unchanged and no aliasing
// rule is broken.
float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void Report(Totals& totals, const char* path, std::uint32_t bits, const std::string& text, bool parsed, float back) {
    // fetch_add returns the count before this failure, so counts 0 to 19 are printed and later
    // ones are only counted. One pattern can count twice, once per path.
    if (totals.failures.fetch_add(1) >= kShownFailures) return;
    std::lock_guard<std::mutex> lock(totals.printLock);
    std::printf("FAIL %s: bits %08x written \"%s\" -> %s %08x\n", path, bits, text.c_str(),
                parsed ? "read" : "refused", parsed ? Bits(back) : 0u);
}

void Work(Totals& totals, bool throughDocument) {
    std::string text;
    std::string document;
    std::vector<std::string> warnings;
    RaceData record;
    while (true) {
        // The atomic add hands each block to exactly one thread. Threads that find no work left
        // push the counter past 2^32, which 64 bits hold without wrapping.
        const std::uint64_t start = totals.next.fetch_add(totals.stride);
        if (start >= kPatterns) return;
        std::uint64_t checked = 0;
        // The last block of a full run ends at 2^32; a 32-bit counter would wrap to 0 there and
        // never leave the loop.
        for (std::uint64_t b = start; b < start + kBlock; ++b) {
            const auto bits = static_cast<std::uint32_t>(b);
            const float value = FromBits(bits);
            // Exponent 255 holds the infinities and NaNs, so a full run checks 2^32 - 2^24 =
            // 4278190080 patterns.
            if (!std::isfinite(value)) continue;
            ++checked;

            text.clear();
            AppendFloat(text, value);
            float back = 0;
            const bool parsed = ParseFloat(text, back);
            // Compares bits because 0.0 == -0.0 is true, so a lost sign on 80000000 would pass a
            // float comparison.
            if (!parsed || Bits(back) != bits) Report(totals, "direct", bits, text, parsed, back);

            if (!throughDocument) continue;
            record.prizeDecrementFactor = value;
            WriteRecordJson(record, document, false);
            // A new object per pattern, so a field the reader leaves unset cannot still hold an
            // earlier result.
            RaceData read;
            warnings.clear();
            const bool ok = ReadRecordJson(document, read, warnings) && warnings.empty();
            if (!ok || Bits(read.prizeDecrementFactor) != bits) {
                Report(totals, "document", bits, document, ok, read.prizeDecrementFactor);
            }
        }
        totals.checked.fetch_add(checked);
        // Each thread gets a different count, so one thread alone reports each multiple of 256.
        // With K = 8, 256 blocks stand for 2^31 patterns, printed as 50%.
        const std::uint64_t done = totals.blocksDone.fetch_add(1) + 1;
        if (done % 256 == 0) {
            std::lock_guard<std::mutex> lock(totals.printLock);
            std::fprintf(stderr, "%3.0f%%\n",
                         100.0 * static_cast<double>(done * totals.stride) / static_cast<double>(kPatterns));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool throughDocument = true;
    std::uint64_t every = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--direct-only") {
            // K runs from 1 to 4096, the number of blocks; at 4096 only block 0 is checked. Other
            // values fall through to the usage message and exit code 2.
            throughDocument = false;
        } else if (arg == "--every" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1 &&
                   std::atoi(argv[i + 1]) <= static_cast<int>(kPatterns / kBlock)) {
            every = static_cast<std::uint64_t>(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--threads N] [--direct-only] [--every K]\n", argv[0]);
            return 2;
        }
    }
    const auto begin = std::chrono::steady_clock::now();
    Totals totals;
    totals.stride = every * kBlock;
    std::vector<std::thread> pool;
    // std::ref is required because std::thread copies its arguments and the atomics and mutex make
    // Totals uncopyable.
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(Work, std::ref(totals), throughDocument);
    // The joins keep totals alive until every worker has finished, and make the counts read below
    // final.
    for (auto& thread : pool) thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::printf("checked %llu finite floats (%s; one block of 2^20 in %llu) on %u threads in %.1f s: %llu failures\n",
                static_cast<unsigned long long>(totals.checked.load()),
                throughDocument ? "direct and through a record document" : "direct only",
                static_cast<unsigned long long>(every), threads, seconds,
                static_cast<unsigned long long>(totals.failures.load()));
    return totals.failures.load() == 0 ? 0 : 1;
}
