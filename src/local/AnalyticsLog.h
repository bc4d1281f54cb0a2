// The analytics and attribution services of this machine: every event becomes one JSON line (game time,
// wall time, kind, name, level, parameters) in "analytics.jsonl" in the data folder, and one "analytics"
// record in the event log. Nothing is sent anywhere.
#pragma once

#include <string>

#include "platform/sdk/Analytics.h"

namespace local {

class AnalyticsLog : public platform::AnalyticsService, public platform::AttributionService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsLog(bool writeFile) : writeFile_(writeFile) {}

    void LevelStarted(int level) override;
    void LevelCompleted(int level) override;
    void LevelFailed(int level) override;
    void CustomEvent(const std::string& name, int level, const platform::AnalyticsParameters* parameters) override;
    void EconomyTransaction(const std::string& type, int currentLevel, std::int64_t amount, std::int64_t finalAmount,
                            const std::string& source) override;
    void TrackEvent(const platform::AttributionEvent& event) override;

private:
    // `fields` are JSON members "name": value, already encoded.
    void Write(const char* kind, const std::string& name, const std::vector<std::pair<std::string, std::string>>& fields);
    bool writeFile_;
    bool writeFailing_ = false;
};

}  // namespace local
