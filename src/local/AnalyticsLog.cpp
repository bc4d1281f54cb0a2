/*
 * Turns analytics calls into records that go to the event log and, when file writing is on, also
 * to a local file with one JSON object per line. The public methods differ in the fields they
 * prepare; all of them end in Write, which does the output and keeps track of write failures.
 */
#include "local/AnalyticsLog.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"

using platform::Debug;

namespace local {

// Field values go into the line as they are, so callers must pass finished JSON: numbers through
// to_string, text through Debug::Quote. A raw string would break the line.
void AnalyticsLog::Write(const char* kind, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& fields) {
    platform::LogRecord record{"analytics", {}, {{"type", Debug::Quote(kind)}, {"name", Debug::Quote(name)}}};
    for (const auto& field : fields) record.fields.push_back(field);
    Debug::Emit(record);
    if (!writeFile_) return;
    std::string line = "{\"game_time\":" + std::to_string(platform::Time::timeAsDouble()) +
                       ",\"wall_time\":" + std::to_string(platform::Clock::UnixMillis());
    for (const auto& [key, value] : record.fields) line += "," + Debug::Quote(key) + ":" + value;
    line += "}\n";
    const bool written =
        platform::Files::AppendText(platform::Files::Join(platform::Files::PersistentDataPath(), kFileName), line);
    // Said once per run of failures, as the save does: the events still reach the event log.
    if (!written && !writeFailing_) {
        Debug::LogWarning(std::string("could not append to ") + kFileName +
                          "; analytics events go only to the event log until it can be written");
    } else if (written && writeFailing_) {
        Debug::Emit({"analytics-recovered", std::string(kFileName) + " is written again", {}});
    }
    // Remembers the last outcome, so three failed writes followed by a good one give one warning
    // and one recovery record.
    writeFailing_ = !written;
}

void AnalyticsLog::LevelStarted(int level) { Write("level", "level_started", {{"level", std::to_string(level)}}); }
void AnalyticsLog::LevelCompleted(int level) { Write("level", "level_completed", {{"level", std::to_string(level)}}); }
void AnalyticsLog::LevelFailed(int level) { Write("level", "level_failed", {{"level", std::to_string(level)}}); }

void AnalyticsLog::CustomEvent(const std::string& name, int level, const platform::AnalyticsParameters* parameters) {
    std::string encoded = "{";
    if (parameters) {
        for (std::size_t i = 0; i < parameters->entries.size(); ++i) {
            if (i) encoded += ",";
            encoded += Debug::Quote(parameters->entries[i].first) + ":" + Debug::Quote(parameters->entries[i].second);
        }
    }
    encoded += "}";
    std::vector<std::pair<std::string, std::string>> fields{{"level", std::to_string(level)}};
    // No parameters object means no such field, while an empty one is written as {}.
    if (parameters) fields.emplace_back("parameters", encoded);
    Write("custom", name, fields);
}

void AnalyticsLog::EconomyTransaction(const std::string& type, int currentLevel, std::int64_t amount,
                                      std::int64_t finalAmount, const std::string& source) {
    // The transaction type becomes the record's name, since the "type" field already holds
    // "economy".
    Write("economy", type,
          {{"level", std::to_string(currentLevel)},
           {"amount", std::to_string(amount)},
           {"final_amount", std::to_string(finalAmount)},
           {"source", Debug::Quote(source)}});
}

void AnalyticsLog::TrackEvent(const platform::AttributionEvent& event) {
    Write("attribution", event.token, {{"token", Debug::Quote(event.token)}});
}

}  // namespace local
