// The engine's wall clock: the system's date and time, or a fixed moment that moves only when advanced
// (scripts and tests, so that time gates can be hit to the half second and two runs write the same save).
// Everything that reads the date and time goes through here; game time (delays, tweens, offer countdowns)
// is Time's, not this. MonotonicSeconds is for measuring and is never fixed.
//   Clock::Fix("2026-12-24T09:30:00Z", &error);  Clock::Advance(30.5);  Clock::Wall();
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    static WallTime Wall();
    static LocalDateTime Now();  // local date and time
    // A 64-bit time stamp in 100 ns ticks since 0001-01-01 (local time), as game records store it.
    static std::int64_t NowTicks();
    static std::int64_t UnixMillis();     // wall time, ms since 1970-01-01 UTC
    static double MonotonicSeconds();     // for measuring durations
    static std::string TimestampForFileName();  // e.g. 20261223-031500

    // Stops the clock at `moment`; its local time is `utcOffsetSeconds` ahead of UTC, whatever the
    // machine's time zone, so a fixed clock reads the same everywhere.
    static void Fix(WallTime moment, int utcOffsetSeconds = 0);
    // ISO-8601 date and time: 2026-12-24T09:30:00, optional fraction (.250), then Z, +HH:MM or -HH:MM
    // (none: UTC). False with the reason in `error` for anything else, and the clock is left as it was.
    static bool Fix(std::string_view iso, std::string* error);
    // Moves a fixed clock by `seconds` (>= 0, finite). False if the clock is not fixed or the step is not one.
    static bool Advance(double seconds);
    static void Release();  // back to the system's clock
    static bool IsFixed();
    // The clock's reading as ISO-8601 with milliseconds and its offset: 2026-12-24T09:30:30.500+00:00.
    static std::string Iso();

    static std::optional<std::pair<WallTime, int>> ParseIso(std::string_view iso, std::string* error);
};

}  // namespace platform
