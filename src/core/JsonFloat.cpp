#include "core/JsonFloat.h"

#include <charconv>
#include <cmath>
#include <system_error>

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    if (value == 0 && std::signbit(value)) {
        out.append("-0.0");
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

bool ParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    float parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}
