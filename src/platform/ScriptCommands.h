// Script commands that services add to the driver's language (for example "ad finish"), so the driver
// needs to know nothing of them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptCommandResult {
    enum class Kind { Ok, ExpectationFailed, Error } kind = Kind::Ok;
    std::string message;  // printed for failures and errors; may be empty for Ok
    static ScriptCommandResult Ok(std::string m = {}) { return {Kind::Ok, std::move(m)}; }
    static ScriptCommandResult Failed(std::string m) { return {Kind::ExpectationFailed, std::move(m)}; }
    static ScriptCommandResult Error(std::string m) { return {Kind::Error, std::move(m)}; }
};

// Where a number of a script may lie. Time is bounded by a day of game time, frame counts by ten million,
// pointer positions by a hundred thousand design units either side of the origin, so a typo such as
// `wait 1e9` is refused instead of spinning for years or being skipped.
struct NumberRange {
    double min;
    double max;
    bool whole = false;  // refuse fractions
};
inline constexpr double kMaxScriptSeconds = 86400;
inline constexpr double kMaxScriptFrames = 1e7;
inline constexpr double kMaxScriptCoordinate = 1e5;
inline constexpr NumberRange kScriptSeconds{0, kMaxScriptSeconds};
inline constexpr NumberRange kScriptFrameCount{0, kMaxScriptFrames, true};
inline constexpr NumberRange kScriptCoordinate{-kMaxScriptCoordinate, kMaxScriptCoordinate};
inline constexpr NumberRange kAnyFinite{-1.7976931348623157e308, 1.7976931348623157e308};

// The one number reader of every script word: a decimal with optional sign, fraction and exponent, finite
// and within `range`; anything else (empty, trailing characters, hex, nan, inf, out of range) is nothing,
// with `error` saying why.
std::optional<double> ParseScriptNumber(std::string_view text, const NumberRange& range, std::string& error);

// args[0] is the command word itself.
using ScriptCommand = std::function<ScriptCommandResult(const std::vector<std::string>& args)>;

// A word that wants to see the whole script before it runs (for example to count log records as they
// arrive rather than keep them all): it is given every line that starts with it, as words, possibly none.
using ScriptLookahead = std::function<void(const std::vector<std::vector<std::string>>& lines)>;

class ScriptCommands {
public:
    static void Register(const std::string& word, std::string usage, ScriptCommand command);
    static void RegisterLookahead(const std::string& word, ScriptLookahead lookahead);
    static const ScriptCommand* Find(const std::string& word);
    static std::map<std::string, std::string> Usages();
    // The whole script, one entry of words per line, before its first line runs; every lookahead is called
    // (with no lines when its word is absent).
    static void Lookahead(const std::vector<std::vector<std::string>>& script);
    static void Clear();
};

}  // namespace platform
