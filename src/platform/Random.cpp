/*
 * Keeps one generator state for the whole program and turns its 32-bit outputs into integers and
 * floats. The state is created on first use, seeded from the steady clock, and InitState replaces
 * it whole, so a repeatable sequence needs that call before the first draw. Both ranges and Value
 * draw from this state, so an extra draw anywhere shifts the results that follow.
 */
#include "platform/Random.h"

#include <chrono>

namespace platform {

namespace {
// xoshiro128** seeded through splitmix64: small, fast, and the same sequence on every platform.
struct State {
    std::uint32_t s[4];
};
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
// The two outputs come from different inputs through a one-to-one mix, so they cannot both be
// zero; an all-zero state would yield zeros for ever.
State Seeded(std::uint64_t seed) {
    State st{};
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(x);
        st.s[i] = static_cast<std::uint32_t>(v);
        st.s[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    return st;
}
State& S() {
    static State st = Seeded(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return st;
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::InitState(std::uint64_t seed) { S() = Seeded(seed); }

std::uint32_t Random::NextUInt() {
    auto& s = S().s;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the span can exceed an int. For 0 to 6, a draw of 0x80000000
    // gives 3.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 for every span a game uses.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace platform
