// How numbers read on screen, the same on every screen:
//   SetText(priceText, NumberFormats::F0(price));   // money and prices: "1500"
//   SetText(levelText, NumberFormats::Level(7));    // "LVL 7"
#pragma once

#include <string>

class NumberFormats {
public:
    // Money and prices: rounded to a whole number (halves away from zero), no separators, never "-0".
    static std::string F0(float value);
    // The training screen's money: one decimal ("311.5", "300.0").
    static std::string OneDecimal(float value);
    // A float as the game writes it by default: the shortest text that reads back as the same float
    // ("1500", "4", "0.1").
    static std::string Float(float value);
    // Runner and team levels: "LVL " followed by the number.
    static std::string Level(int level);
};
