// The remote-configuration service: text documents stored under keys, as a publisher's dashboard holds them.
// Fetching and caching are the service's business; the game only reads what it holds right now.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // The text stored under `key`, or nothing when the service holds no value for it.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
};

class RemoteConfig {
public:
    static void SetService(std::shared_ptr<RemoteConfigService> service);
    // Nothing installed: every key reads as absent.
    static std::optional<std::string> GetString(const std::string& key);
    static RemoteConfigService* Service();  // may be null
};

}  // namespace platform
