/*
 * Pins the exact texts NumberFormats gives for floats and levels. The table loops stream the
 * value, so a failure names the row that broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/NumberFormats.h"

TEST(NumberFormats, WholeMoneyRoundsHalvesAwayFromZeroAndNeverShowsMinusZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        const char* shown;
    } cases[] = {
        {0, "0"},       {0.4f, "0"},          {0.5f, "1"},        {1.5f, "2"},     {2.5f, "3"},
        {-0.4f, "0"},   {-0.5f, "-1"},        {-2.5f, "-3"},      {1499.6f, "1500"}, {16777216, "16777216"},
        {1e10f, "10000000000"}, {std::nanf(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"},
        // Either side of the 64-bit integers.
        {4611686018427387904.0f, "4611686018427387904"}, {-9223372036854775808.0f, "-9223372036854775808"},
        {9223372036854775808.0f, "9223372036854775808"}, {-3.4028235e38f, "-340282346638528859811704183484516925440"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormats::F0(c.value), c.shown) << c.value;
}

// Minus zero is written as 0, so its sign does not survive this form.
TEST(NumberFormats, FloatIsTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* shown;
    } cases[] = {
        {1500, "1500"}, {4, "4"}, {0.1f, "0.1"}, {2.75f, "2.75"}, {-0.25f, "-0.25"}, {0, "0"}, {-0.0f, "0"},
        {1e-6f, "1e-06"}, {1e20f, "1e+20"}, {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormats::Float(c.value), c.shown) << c.value;
    // Texts are not listed for these: a third and 123456.79 need many digits, and the last two lie
    // near the largest float and at the smallest normal one. Reading back to an equal float is the
    // property to keep.
    for (float v : {0.1f, 1.0f / 3, 123456.79f, 3.4e38f, 1.17549435e-38f})
        EXPECT_EQ(std::stof(NumberFormats::Float(v)), v) << NumberFormats::Float(v);
}

TEST(NumberFormats, TrainingMoneyAndLevels) {
    EXPECT_EQ(NumberFormats::OneDecimal(300), "300.0");
    // 311.46 is past the midpoint 311.45, so it goes up to 311.5.
    EXPECT_EQ(NumberFormats::OneDecimal(311.46f), "311.5");
    // Rounding to nothing still keeps the decimal: 0.04 gives 0.0.
    EXPECT_EQ(NumberFormats::OneDecimal(0.04f), "0.0");
    EXPECT_EQ(NumberFormats::Level(1), "LVL 1");
    EXPECT_EQ(NumberFormats::Level(12), "LVL 12");
}
