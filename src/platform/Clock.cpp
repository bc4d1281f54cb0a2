/*
 * Turns one wall-clock reading into ticks, milliseconds, calendar fields or text, and parses ISO
 * text back into a moment. Readings start at Wall, which picks between the system clock and a
 * shared fixed record; LocalOffset picks the offset from the same record, and Civil splits the
 * shifted moment into fields. ParseIso feeds the text form of Fix, after which Advance moves the
 * record until Release resets it. MonotonicSeconds stays outside this path and reads the steady
 * clock.
 */
#include "platform/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// A default-made record means the clock is not fixed, which is why Release can assign an empty
// one.
struct FixedClock {
    bool fixed = false;
    Clock::WallTime moment;
    int utcOffsetSeconds = 0;
};
FixedClock& Fixed() {
    static FixedClock clock;
    return clock;
}

// Seconds the local time is ahead of UTC at `moment`.
int LocalOffset(Clock::WallTime moment) {
    // A fixed clock answers before the machine's time zone is consulted, so the zone cannot change
    // its local time.
    if (Fixed().fixed) return Fixed().utcOffsetSeconds;
    std::time_t t = system_clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff);
}

// The civil date and time of `moment` shifted by `offsetSeconds`.
LocalDateTime Civil(Clock::WallTime moment, int offsetSeconds) {
    const auto local = moment + std::chrono::seconds(offsetSeconds);
    // Rounding down, not toward zero, keeps the remainder non-negative before 1970. With
    // 1970-01-01 00:30 UTC and offset -3600, local is -1800 s; the floor is the previous day and
    // 84600 s remain, giving 23:30 on 1969-12-31.
    const auto days = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{days};
    const auto ms = duration_cast<milliseconds>(local - days).count();
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(ms / 3600000),
            static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

// Needs exactly `count` decimal digits from `at`. After a failure `value` may hold a partial
// number, so callers must test the result first.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

Clock::WallTime Clock::Wall() { return Fixed().fixed ? Fixed().moment : system_clock::now(); }

LocalDateTime Clock::Now() {
    // The clock is read once, so the offset belongs to the very moment being split.
    const WallTime now = Wall();
    return Civil(now, LocalOffset(now));
}

std::int64_t Clock::NowTicks() {
    // 100 ns ticks from 0001-01-01 to 1970-01-01, then local time since the epoch.
    constexpr std::int64_t kEpochTicks = 621355968000000000LL;
    const WallTime now = Wall();
    const auto sinceEpoch = duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    return kEpochTicks + sinceEpoch + static_cast<std::int64_t>(LocalOffset(now)) * 10000000LL;
}

std::int64_t Clock::UnixMillis() { return duration_cast<milliseconds>(Wall().time_since_epoch()).count(); }

double Clock::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Clock::TimestampForFileName() {
    LocalDateTime n = Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", n.year, n.month, n.day, n.hour, n.minute, n.second);
    return buf;
}

void Clock::Fix(WallTime moment, int utcOffsetSeconds) { Fixed() = {true, moment, utcOffsetSeconds}; }

bool Clock::Fix(std::string_view iso, std::string* error) {
    // Nothing is stored until the whole text has parsed, which is how a failed call leaves the
    // clock alone.
    auto parsed = ParseIso(iso, error);
    if (!parsed) return false;
    Fix(parsed->first, parsed->second);
    return true;
}

bool Clock::Advance(double seconds) {
    // The finite test turns away NaN, which would slip past both comparisons. A step of 0 is
    // accepted; the upper bound keeps the cast below in range.
    if (!Fixed().fixed || !std::isfinite(seconds) || seconds < 0 || seconds > 1e9) return false;
    Fixed().moment += duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
    return true;
}

void Clock::Release() { Fixed() = {}; }

bool Clock::IsFixed() { return Fixed().fixed; }

std::string Clock::Iso() {
    const WallTime now = Wall();
    const int offset = LocalOffset(now);
    const LocalDateTime n = Civil(now, offset);
    // The sign is printed separately, so the split works on the magnitude: -19800 s gives 330
    // minutes, printed as -05:30.
    const int minutes = std::abs(offset) / 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", n.year, n.month, n.day, n.hour,
                  n.minute, n.second, n.millisecond, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return buf;
}

std::optional<std::pair<Clock::WallTime, int>> Clock::ParseIso(std::string_view iso, std::string* error) {
    const std::string quoted = "\"" + std::string(iso) + "\"";
    int year, month, day, hour, minute, second;
    if (!(Digits(iso, 0, 4, year) && iso.size() > 4 && iso[4] == '-' && Digits(iso, 5, 2, month) && iso.size() > 7 &&
          iso[7] == '-' && Digits(iso, 8, 2, day) && iso.size() > 10 && (iso[10] == 'T' || iso[10] == ' ') &&
          Digits(iso, 11, 2, hour) && iso.size() > 13 && iso[13] == ':' && Digits(iso, 14, 2, minute) &&
          iso.size() > 16 && iso[16] == ':' && Digits(iso, 17, 2, second))) {
        Fail(error, quoted + " is not a date and time like 2026-12-24T09:30:00");
        return std::nullopt;
    }
    // The calendar check catches days such as 2026-02-30. Digits yields no negative numbers, so
    // the time fields need upper bounds only; second 60 is refused.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        Fail(error, quoted + " is not a date and time that exists");
        return std::nullopt;
    }
    std::size_t at = 19;
    long long nanos = 0;
    if (at < iso.size() && iso[at] == '.') {
        std::size_t digits = 0;
        // Each digit is worth a tenth of the one before: ".25" adds 200000000 and 50000000 ns.
        // After nine digits the scale is 0, so a longer run cannot overflow before it is refused.
        long long scale = 100000000;
        for (++at; at < iso.size() && iso[at] >= '0' && iso[at] <= '9'; ++at, ++digits) {
            nanos += (iso[at] - '0') * scale;
            scale /= 10;
        }
        if (digits == 0 || digits > 9) {
            Fail(error, quoted + ": the fraction of a second needs 1 to 9 digits");
            return std::nullopt;
        }
    }
    int offset = 0;
    if (at < iso.size() && iso[at] == 'Z') {
        ++at;
    } else if (at < iso.size() && (iso[at] == '+' || iso[at] == '-')) {
        int oh, om;
        if (!(Digits(iso, at + 1, 2, oh) && at + 3 < iso.size() && iso[at + 3] == ':' && Digits(iso, at + 4, 2, om)) ||
            oh > 23 || om > 59) {
            Fail(error, quoted + ": the offset from UTC must read +HH:MM or -HH:MM");
            return std::nullopt;
        }
        offset = (iso[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        at += 6;
    }
    if (at != iso.size()) {
        Fail(error, quoted + ": unexpected \"" + std::string(iso.substr(at)) + "\" after the time");
        return std::nullopt;
    }
    const auto local = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                       std::chrono::seconds(second);
    // Local time is ahead of UTC by the offset, so it is subtracted: 09:30 at +02:00 is 07:30 UTC.
    const WallTime utc = std::chrono::time_point_cast<WallTime::duration>(local - std::chrono::seconds(offset)) +
                         duration_cast<WallTime::duration>(std::chrono::nanoseconds(nanos));
    return std::make_pair(utc, offset);
}

}  // namespace platform
