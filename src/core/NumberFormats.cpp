/*
 * Formats numbers as short on-screen text. F0 and Float first turn infinities and NaN into the
 * same words and drop the sign of zero, then format the number into a stack buffer.
 */
#include "core/NumberFormats.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}
}  // namespace

std::string NumberFormats::F0(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    double rounded = std::round(static_cast<double>(value));
    // -0.4 rounds to -0.0, which equals 0, so the minus sign does not show.
    if (rounded == 0) return "0";
    // Money and timers are refreshed every frame: a whole number within 64 bits is printed as an integer,
    // the same digits as printf's and a fraction of its cost.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    char buffer[64];
    // The upper bound must be exclusive, since 2^63 itself does not fit a long long.
    if (rounded > -kLimit && rounded < kLimit) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
        return std::string(buffer, result.ptr);
    }
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

std::string NumberFormats::OneDecimal(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

std::string NumberFormats::Float(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    char buffer[64];
    float magnitude = std::fabs(value);
    // Fixed form keeps 0.0001 from printing as 1e-04; below 1e-5 and from 1e15 up the exponent
    // form is used.
    auto format = magnitude >= 1e-5f && magnitude < 1e15f ? std::chars_format::fixed : std::chars_format::scientific;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

std::string NumberFormats::Level(int level) { return "LVL " + std::to_string(level); }
