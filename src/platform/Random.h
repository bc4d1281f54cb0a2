// The one seedable random source. Integer ranges exclude the upper bound; float ranges include both ends.
#pragma once

#include <cstdint>

namespace platform {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);        // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);  // both ends can occur
    static float Value();                                        // 0..1 inclusive
    static std::uint32_t NextUInt();
};

}  // namespace platform
