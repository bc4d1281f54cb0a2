// Floats as JSON text: the shortest form that reads back to the same 32-bit value, and its reader.
#pragma once

#include <string>
#include <string_view>

// Appends `value` in the shortest decimal form that reads back bit for bit. Negative zero is written
// "-0.0" (a JSON parser reads "-0" as the integer 0 and would drop the sign). Infinities and NaN have no
// JSON form and are written as null.
void AppendFloat(std::string& out, float value);

// The same into a buffer with room for kMaxFloatChars; returns the end of the text.
inline constexpr int kMaxFloatChars = 32;
char* WriteFloat(char* first, float value);

// Reads a whole decimal number as the nearest float, straight from the text: going through a double first
// rounds twice and misreads some shortest forms (7.038531e-26). False for anything else, for text that does
// not fit a float, and for inf / nan.
bool ParseFloat(std::string_view text, float& value);
