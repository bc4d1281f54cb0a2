/*
 * Turns floats into on-screen text, handling NaN and infinities first so that the number
 * formatting sees finite values alone.
 */
#include "lobby/WidgetOps.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lobby {

namespace {
std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}
}  // namespace

std::string FormatF0(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Rounded beforehand because printf would typically turn 2.5 into 2, the even neighbour, where
    // prices need 3.
    double rounded = std::round(static_cast<double>(value));
    if (rounded == 0) return "0";  // never "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    char buffer[64];
    float magnitude = std::fabs(value);
    auto format = magnitude >= 1e-5f && magnitude < 1e15f ? std::chars_format::fixed : std::chars_format::scientific;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace lobby
