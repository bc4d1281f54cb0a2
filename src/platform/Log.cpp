#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace platform {

namespace {
struct LogState {
    std::map<int, Debug::Sink> sinks;
    int nextId = 1;
    bool quiet = std::getenv("STRIDE_QUIET") != nullptr;
    bool verbose = false;
    std::vector<std::string> recent;
};
LogState& S() {
    static LogState s;
    return s;
}
}  // namespace

void Debug::LogWarning(std::string_view text) {
    auto& s = S();
    if (!s.quiet) std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
    s.recent.emplace_back(text);
    if (s.recent.size() > 256) s.recent.erase(s.recent.begin());
    Emit({"warning", std::string(text), {}});
}

void Debug::Log(std::string_view text) {
    if (S().verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Debug::Emit(const LogRecord& record) {
    auto sinks = S().sinks;  // a sink may add or remove sinks
    for (auto& [id, sink] : sinks) sink(record);
}

int Debug::AddSink(Sink sink) {
    int id = S().nextId++;
    S().sinks[id] = std::move(sink);
    return id;
}
void Debug::RemoveSink(int id) { S().sinks.erase(id); }
bool Debug::HasSinks() { return !S().sinks.empty(); }
void Debug::SetQuiet(bool quiet) { S().quiet = quiet; }
void Debug::SetVerbose(bool verbose) { S().verbose = verbose; }
const std::vector<std::string>& Debug::RecentWarnings() { return S().recent; }
void Debug::ClearRecentWarnings() { S().recent.clear(); }

std::string Debug::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace platform
