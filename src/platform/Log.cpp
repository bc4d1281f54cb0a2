/*
 * Sends warnings to stderr, to a short in-memory history and, as records, to the registered sinks.
 * LogWarning does all three, Log only prints when verbose, and Emit hands a record to the sinks in
 * the order they were added. Sinks may log, add or remove sinks while they run: the emitting depth
 * makes RemoveSink mark entries, and the outermost Emit erases them.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace platform {

namespace {
struct LogState {
    struct Entry {
        Debug::Sink sink;
        bool removed = false;  // removed while a record was being handed out; erased once it is done
    };
    std::map<int, Entry> sinks;
    int nextId = 1;
    int emitting = 0;  // depth of Emit calls under way
    bool anyRemoved = false;
    // Read once, when the state is first used; the variable only has to exist, whatever its value.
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
    // A string_view need not end in a null byte, so the length is passed along.
    if (!s.quiet) std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
    s.recent.emplace_back(text);
    // Keeps the newest 256 by dropping the oldest from the front.
    if (s.recent.size() > 256) s.recent.erase(s.recent.begin());
    Emit({"warning", std::string(text), {}});
}

void Debug::Log(std::string_view text) {
    if (S().verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Debug::Emit(const LogRecord& record) {
    auto& s = S();
    // A sink may add or remove sinks: one added now waits for the next record, one removed gets no more,
    // and none is destroyed while it may still be running.
    const int last = s.nextId - 1;
    ++s.emitting;
    // Ids only grow and the map is sorted by id, so stopping after last skips sinks added during
    // this call. Map iterators stay valid across such insertions.
    for (auto it = s.sinks.begin(); it != s.sinks.end() && it->first <= last; ++it)
        if (!it->second.removed) it->second.sink(record);
    // A sink that logs re-enters Emit; erasing at an inner depth would pull entries from under the
    // outer loop.
    if (--s.emitting == 0 && s.anyRemoved) {
        std::erase_if(s.sinks, [](const auto& entry) { return entry.second.removed; });
        s.anyRemoved = false;
    }
}

int Debug::AddSink(Sink sink) {
    int id = S().nextId++;
    S().sinks[id] = {std::move(sink)};
    return id;
}
void Debug::RemoveSink(int id) {
    auto& s = S();
    auto it = s.sinks.find(id);
    if (it == s.sinks.end()) return;
    if (s.emitting == 0) {
        s.sinks.erase(it);
    } else {
        it->second.removed = true;
        s.anyRemoved = true;
    }
}
bool Debug::HasSinks() {
    for (const auto& [id, entry] : S().sinks)
        if (!entry.removed) return true;
    return false;
}
void Debug::SetQuiet(bool quiet) { S().quiet = quiet; }
void Debug::SetVerbose(bool verbose) { S().verbose = verbose; }
const std::vector<std::string>& Debug::RecentWarnings() { return S().recent; }
void Debug::ClearRecentWarnings() { S().recent.clear(); }

std::string Debug::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    // Unsigned, so UTF-8 bytes from 0x80 up do not look like control characters; they are copied
    // unchanged.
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
