/*
 * Keeps one process-wide table from prefix to probe and answers a path by cutting segments off its
 * end until a registered prefix is left. The probe found gives the final answer, even when that is
 * nothing: shorter prefixes are not asked after it.
 */
#include "platform/ScriptProbes.h"

#include <charconv>
#include <map>

namespace platform {

namespace {
std::map<std::string, ScriptProbes::Probe>& Table() {
    static std::map<std::string, ScriptProbes::Probe> t;
    return t;
}
}  // namespace

void ScriptProbes::Register(const std::string& prefix, Probe probe) { Table()[prefix] = std::move(probe); }

std::optional<std::string> ScriptProbes::Read(const std::string& path) {
    // Try "a.b.c", then "a.b", then "a": the most specific owner answers, and "camera" never claims
    // "cameraman".
    std::string prefix = path;
    while (!prefix.empty()) {
        auto it = Table().find(prefix);
        // An entry that holds an empty function is passed over, and the search goes on with the
        // shorter prefix.
        if (it != Table().end() && it->second) return it->second(path);
        auto dot = prefix.rfind('.');
        if (dot == std::string::npos) break;
        prefix.resize(dot);
    }
    return std::nullopt;
}

void ScriptProbes::Clear() { Table().clear(); }

std::string ScriptProbes::Number(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace platform
