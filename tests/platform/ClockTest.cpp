// The engine's wall clock: reading ISO times, and a fixed clock that reads the same on every machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/Engine.h"

using platform::Clock;

namespace {

// Checks the reading of ISO times and the switch between the system clock and one fixed by hand.
// Fixing stores an instant together with an offset from UTC: the date fields, ticks and texts are
// read at that offset, while the Unix milliseconds give the bare instant. The clock is static
// state of the whole process, so it is released after each test; otherwise a fixed time would leak
// into the next one.
class FixedClock : public ::testing::Test {
protected:
    void TearDown() override { Clock::Release(); }
};

// The cast drops anything finer than a millisecond; the texts in the table below go no finer, so
// nothing is lost.
std::int64_t UnixMillisOf(const Clock::WallTime& t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

TEST_F(FixedClock, ReadsIsoTimes) {
    struct Case {
        const char* text;
        // The instant in UTC: 11:30 at +02:00 and 04:00 at -05:30 are both 09:30, so they share
        // the value of the plain 09:30 row apart from the fraction.
        std::int64_t unixMillis;
        // Positive to the east: -05:30 is -(5 * 3600 + 30 * 60) = -19800. A text with no offset
        // counts as UTC.
        int offsetSeconds;
    } cases[] = {
        {"1970-01-01T00:00:00", 0, 0},
        {"1970-01-01T00:00:00Z", 0, 0},
        {"2026-12-24T09:30:00", 1798104600000, 0},
        {"2026-12-24 09:30:00.5Z", 1798104600500, 0},
        {"2026-12-24T11:30:00.250+02:00", 1798104600250, 7200},
        {"2026-12-24T04:00:00-05:30", 1798104600000, -19800},
        {"2024-02-29T23:59:59", 1709251199000, 0},  // a leap day
        {"1969-12-31T23:59:59", -1000, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto parsed = Clock::ParseIso(c.text, &error);
        // Has to stop the test on failure, because the lines after it dereference the result.
        ASSERT_TRUE(parsed) << c.text << ": " << error;
        EXPECT_EQ(UnixMillisOf(parsed->first), c.unixMillis) << c.text;
        EXPECT_EQ(parsed->second, c.offsetSeconds) << c.text;
    }
}

TEST_F(FixedClock, RefusesWhatIsNotADateAndTimeAndStaysAsItWas) {
    // Fixed to a known time first, so that the last line can show that no refused text moved the
    // clock.
    ASSERT_TRUE(Clock::Fix("2026-12-24T09:30:00", nullptr));
    // The near misses matter most: 2025 has no 29 February, hour 24 and minute 60 are one too
    // many, and a bare point, a half-written offset or a trailing space must not pass as the end
    // of a valid time.
    for (const char* bad : {"", "2026-12-24", "2026-12-24T09:30", "2026-13-01T00:00:00", "2025-02-29T00:00:00",
                            "2026-12-24T24:00:00", "2026-12-24T09:60:00", "2026-12-24T09:30:00.", "2026-12-24T09:30:00+2",
                            "2026-12-24T09:30:00+02:00x", "2026-12-24T09:30:00 ", "26-12-24T09:30:00", "tomorrow"}) {
        std::string error;
        EXPECT_FALSE(Clock::Fix(bad, &error)) << bad;
        EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
    }
    EXPECT_EQ(Clock::Iso(), "2026-12-24T09:30:00.000+00:00");
}

TEST_F(FixedClock, StandsStillUntilAdvancedAndReadsTheSameInEveryTimeZone) {
    const char* zone = std::getenv("TZ");
    // Copied, because the pointer from getenv may not survive the setenv below. `zone` itself is
    // later used just to tell whether the variable was set at all.
    const std::string saved = zone ? zone : "";
    // A zone far from the +01:00 used below, so a reading that went through the machine's local
    // time would show another hour.
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    ASSERT_TRUE(Clock::Fix("2026-12-24T23:59:59.750+01:00", nullptr));
    EXPECT_TRUE(Clock::IsFixed());
    const platform::LocalDateTime before = Clock::Now();
    EXPECT_EQ(before.day, 24);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.millisecond, 750);
    // 100 ns ticks of local time since 0001-01-01: the offset is the clock's, not the machine's.
    EXPECT_EQ(Clock::NowTicks(), 621355968000000000LL + (1798153199750LL + 3600000) * 10000);
    const auto fixedAt = Clock::Wall();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a running clock would have moved
    EXPECT_EQ(Clock::Wall(), fixedAt);

    // The quarter second completes .750 to a full second and carries through minute, hour and day:
    // local time passes midnight into the 25th, while in UTC it is 23:00 on the 24th.
    ASSERT_TRUE(Clock::Advance(0.25));
    const platform::LocalDateTime after = Clock::Now();
    EXPECT_EQ(after.year, 2026);
    EXPECT_EQ(after.month, 12);
    EXPECT_EQ(after.day, 25);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.second, 0);
    EXPECT_EQ(Clock::UnixMillis(), 1798153200000LL);
    EXPECT_EQ(Clock::TimestampForFileName(), "20261225-000000");
    EXPECT_EQ(Clock::Iso(), "2026-12-25T00:00:00.000+01:00");

    // Negative, not a number, and far beyond what the clock can hold: each is refused, and the
    // check after the loop shows that the time did not move.
    for (double bad : {-1.0, std::nan(""), 1e300}) EXPECT_FALSE(Clock::Advance(bad)) << bad;
    EXPECT_EQ(Clock::UnixMillis(), 1798153200000LL);
    if (zone) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library read TZ again, so later tests in this process see the restored zone.
    tzset();
}

TEST_F(FixedClock, ReleasedOrResetItFollowsTheSystemAgain) {
    for (bool byEngineReset : {false, true}) {
        ASSERT_TRUE(Clock::Fix("2000-01-01T00:00:00", nullptr));
        if (byEngineReset) platform::Engine::Instance().Reset();
        else Clock::Release();
        EXPECT_FALSE(Clock::IsFixed());
        EXPECT_FALSE(Clock::Advance(1));  // only a fixed clock is moved by hand
        const auto system = std::chrono::system_clock::now();
        // The two clocks are read one after the other, so they cannot be equal; five seconds
        // leaves room for a slow machine and is still far from the year 2000.
        EXPECT_LT(std::chrono::abs(Clock::Wall() - system), std::chrono::seconds(5));
    }
}

}  // namespace
