// The values a tuning document may set, where a value outside its range would break the economy or the
// game's timing (a negative price pays the player, a zero interval fires every frame, a zero divisor
// divides by zero). A value outside is refused on its own: the record keeps what it held before the pass.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct TuningRange {
    enum class Low { AtLeast, Above };
    const char* document;  // the document's key
    const char* path;      // as the warnings print it: "BaseCosts" [0] "Speed"
    const char* field;     // the record field it sets
    Low low;
    float bound;
    const char* why;       // what a value outside would do
};

class TuningRanges {
public:
    static std::span<const TuningRange> All();
    // The range of a value, or null when any finite number is accepted.
    static const TuningRange* Find(std::string_view document, std::string_view path);
    // "0 or more", "more than 0", "0.45 or more".
    static std::string Describe(const TuningRange& range);
    static bool Accepts(const TuningRange& range, float value);
    // The designers' table (docs/tuning-ranges.md).
    static std::string Markdown();
};
