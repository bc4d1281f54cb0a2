// The engine log: warnings with fixed texts, and the event log that the driver and tools read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One structured line of the event log: a kind ("warning", "scene", "sound", ...) and JSON members.
struct LogRecord {
    std::string kind;
    std::string message;                                      // human text (warnings), may be empty
    std::vector<std::pair<std::string, std::string>> fields;  // extra members: name -> JSON-encoded value
};

class Debug {
public:
    // Warning to the engine log (stderr unless silenced) and to every event sink.
    static void LogWarning(std::string_view text);
    static void Log(std::string_view text);  // plain information, stderr only when verbose
    // Structured event for the event log (scene loads, sounds, ads, analytics...).
    static void Emit(const LogRecord& record);

    using Sink = std::function<void(const LogRecord&)>;
    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static bool HasSinks();         // lets a frequent emitter skip building a record nobody reads
    static void RemoveSink(int id);
    static void SetQuiet(bool quiet);   // true: warnings are not echoed to stderr
    static void SetVerbose(bool verbose);
    static const std::vector<std::string>& RecentWarnings();  // last warnings, newest last (at most 256)
    static void ClearRecentWarnings();

    // JSON string literal of `text`, with quotes and escapes.
    static std::string Quote(std::string_view text);
};

}  // namespace platform
