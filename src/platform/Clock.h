// Wall clock: the current local date and time, and a monotonic clock for measuring.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    static LocalDateTime Now();
    // A 64-bit time stamp in 100 ns ticks since 0001-01-01 (local time), as game records store it.
    static std::int64_t NowTicks();
    static std::int64_t UnixMillis();     // wall time, ms since 1970-01-01 UTC
    static double MonotonicSeconds();     // for measuring durations
    static std::string TimestampForFileName();  // e.g. 20261223-031500
};

}  // namespace platform
