/*
 * Keeps two process-wide tables, one from a command word to its usage and function, one from a
 * word to its lookahead, and reads the numbers in scripts. Services fill the tables through the
 * Register calls; a script goes through Lookahead as a whole before its first line runs, then each
 * line's word is looked up with Find. Nothing here locks, so calls from several threads need
 * outside ordering.
 */
#include "platform/ScriptCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
struct Entry {
    std::string usage;
    ScriptCommand command;
};
// Built on first use, so a service may register from another file's static initialiser whatever
// the initialisation order.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
std::map<std::string, ScriptLookahead>& Lookaheads() {
    static std::map<std::string, ScriptLookahead> t;
    return t;
}
}  // namespace

void ScriptCommands::RegisterLookahead(const std::string& word, ScriptLookahead lookahead) {
    Lookaheads()[word] = std::move(lookahead);
}
void ScriptCommands::Lookahead(const std::vector<std::vector<std::string>>& script) {
    for (auto& [word, lookahead] : Lookaheads()) {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : script)
            if (!line.empty() && line[0] == word) lines.push_back(line);
        lookahead(lines);
    }
}

void ScriptCommands::Register(const std::string& word, std::string usage, ScriptCommand command) {
    Table()[word] = {std::move(usage), std::move(command)};
}
// The pointer aims into the table. Registering other words leaves it valid, since map nodes do not
// move; Clear leaves it dangling, and registering the same word replaces the function behind it.
const ScriptCommand* ScriptCommands::Find(const std::string& word) {
    auto it = Table().find(word);
    return it == Table().end() ? nullptr : &it->second.command;
}
std::map<std::string, std::string> ScriptCommands::Usages() {
    std::map<std::string, std::string> out;
    for (auto& [w, e] : Table()) out[w] = e.usage;
    return out;
}
void ScriptCommands::Clear() {
    Table().clear();
    Lookaheads().clear();
}

namespace {
std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}
}  // namespace

std::optional<double> ParseScriptNumber(std::string_view text, const NumberRange& range, std::string& error) {
    std::string_view digits = text;
    // from_chars takes no '+', but a script author may well write one.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    // from_chars would read "nan" and "inf"; a script's numbers are plain decimals.
    bool plain = !digits.empty();
    for (char ch : digits)
        if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == 'E' || ch == '-' || ch == '+')) plain = false;
    double v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (!plain || p != digits.data() + digits.size() || ec == std::errc::invalid_argument) {
        error = "'" + std::string(text) + "' is not a number";
        return std::nullopt;
    }
    // from_chars reads to the end of the digits even when the value does not fit, so "1e999"
    // arrives here rather than being reported as no number.
    if (ec == std::errc::result_out_of_range || !std::isfinite(v)) {
        error = "'" + std::string(text) + "' is out of range";
        return std::nullopt;
    }
    if (v < range.min || v > range.max) {
        error = "'" + std::string(text) + "' is out of range (" + FormatNumber(range.min) + " to " +
                FormatNumber(range.max) + ")";
        return std::nullopt;
    }
    // "2.5" is refused because its floor is 2, while "1e3" passes as 1000.
    if (range.whole && v != std::floor(v)) {
        error = "'" + std::string(text) + "' is not a whole number";
        return std::nullopt;
    }
    return v;
}


}  // namespace platform
