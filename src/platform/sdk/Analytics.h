// The publisher's analytics SDK (level events, custom events with string parameters, economy
// transactions) and the attribution SDK (milestone events by token). Both know nothing of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A parameter set of a custom event: string values in the order set.
class AnalyticsParameters {
public:
    AnalyticsParameters& SetString(std::string key, std::string value) {
        entries.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    std::vector<std::pair<std::string, std::string>> entries;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    // `parameters` may be null (an event without a parameter set).
    virtual void CustomEvent(const std::string& name, int level, const AnalyticsParameters* parameters) = 0;
    virtual void EconomyTransaction(const std::string& type, int currentLevel, std::int64_t amount,
                                    std::int64_t finalAmount, const std::string& source) = 0;
};

// An attribution event, made from its token.
struct AttributionEvent {
    std::string token;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

// The installed services; when none is installed the calls are dropped.
class Analytics {
public:
    static void SetService(std::shared_ptr<AnalyticsService> service);
    static AnalyticsService* Service();  // may be null
    static void SetAttribution(std::shared_ptr<AttributionService> service);
    static AttributionService* Attribution();  // may be null
};

}  // namespace platform
