// The one number reader of the script words.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ScriptCommands.h"

using namespace platform;

// Limits are inclusive: 86400 seconds pass and 86400.01 do not. Form is judged apart from size, so
// "nan" and "inf" are not numbers, while "1e999" is well formed but too large for a double and
// counts as out of range. One leading sign is accepted, two are not.
TEST(ScriptNumbers, OneReaderForEveryNumberWord) {
    struct Case {
        const char* text;
        NumberRange range;
        std::optional<double> value;  // nothing: refused
        // Part of the expected message, looked for only when the text is refused; accepted rows
        // leave it empty.
        const char* why = "";
    } cases[] = {
        {"2", kScriptSeconds, 2.0},
        {"0.25", kScriptSeconds, 0.25},
        {"+3", kScriptSeconds, 3.0},
        {"1e3", kScriptSeconds, 1000.0},
        {"86400", kScriptSeconds, 86400.0},
        {"-12.5", kScriptCoordinate, -12.5},
        {"1E-2", kAnyFinite, 0.01},
        {"10000000", kScriptFrameCount, 1e7},
        {"", kAnyFinite, std::nullopt, "not a number"},
        {"abc", kAnyFinite, std::nullopt, "not a number"},
        {"1.5x", kAnyFinite, std::nullopt, "not a number"},
        {" 1", kAnyFinite, std::nullopt, "not a number"},
        {"0x10", kAnyFinite, std::nullopt, "not a number"},
        {"++1", kAnyFinite, std::nullopt, "not a number"},
        {"nan", kAnyFinite, std::nullopt, "not a number"},
        {"-nan", kAnyFinite, std::nullopt, "not a number"},
        {"inf", kAnyFinite, std::nullopt, "not a number"},
        {"Infinity", kAnyFinite, std::nullopt, "not a number"},
        {"1e999", kAnyFinite, std::nullopt, "out of range"},
        {"-1e999", kAnyFinite, std::nullopt, "out of range"},
        {"86400.01", kScriptSeconds, std::nullopt, "out of range (0 to 86400)"},
        {"-0.5", kScriptSeconds, std::nullopt, "out of range"},
        {"10000001", kScriptFrameCount, std::nullopt, "out of range"},
        {"2.5", kScriptFrameCount, std::nullopt, "not a whole number"},
        {"100001", kScriptCoordinate, std::nullopt, "out of range"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto v = ParseScriptNumber(c.text, c.range, error);
        // Compares the optionals exactly, without a tolerance, so "1E-2" must give the same double
        // as the literal 0.01, and a refusal must give no value at all.
        EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        if (!c.value) {
            EXPECT_NE(error.find(c.why), std::string::npos) << "'" << c.text << "': " << error;
        }
    }
}
