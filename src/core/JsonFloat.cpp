/*
 * Turns floats into JSON text and back with the standard library's charconv, which ignores the
 * locale. AppendFloat formats through WriteFloat into a stack buffer, so both give the same text,
 * and ParseFloat reads that text back, except for null.
 */
#include "core/JsonFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

char* WriteFloat(char* first, float value) {
    char* const last = first + kMaxFloatChars;
    if (!std::isfinite(value)) {
        static constexpr char kNull[] = "null";
        return std::copy(kNull, kNull + 4, first);
    }
    // Has to come before the integer path, where -0.0 would cast to 0 and lose its sign.
    if (value == 0 && std::signbit(value)) {
        static constexpr char kNegativeZero[] = "-0.0";
        return std::copy(kNegativeZero, kNegativeZero + 4, first);
    }
    // Whole numbers below 10000 print the same either way, and most saved values are such; the integer
    // path is several times faster than the shortest-form search.
    if (value > -10000 && value < 10000) {
        const auto whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value) return std::to_chars(first, last, whole).ptr;
    }
    return std::to_chars(first, last, value).ptr;
}

void AppendFloat(std::string& out, float value) {
    char buffer[kMaxFloatChars];
    out.append(buffer, WriteFloat(buffer, value));
}

bool ParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    float parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so 12abc is caught by the end check;
    // it also accepts inf and nan, which isfinite refuses.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}
