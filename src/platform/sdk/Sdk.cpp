/*
 * Keeps the installed SDK backends in one shared record, which the static classes read and write.
 * A setter replaces whatever its slot held, and a null pointer empties the slot. The raw-pointer
 * getters pass on no ownership, so what they return lasts only as long as the slot or another
 * owner keeps it.
 */
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/RemoteConfig.h"

namespace platform {

namespace {
struct SdkState {
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<AdNetwork> adNetwork;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<AttributionService> attribution;
    std::shared_ptr<HapticsDevice> haptics;
};
// Built on the first call, so a setter that runs during another file's static initialisation still
// finds the record constructed.
SdkState& S() {
    static SdkState s;
    return s;
}
}  // namespace

void RemoteConfig::SetService(std::shared_ptr<RemoteConfigService> service) { S().remoteConfig = std::move(service); }
RemoteConfigService* RemoteConfig::Service() { return S().remoteConfig.get(); }
std::optional<std::string> RemoteConfig::GetString(const std::string& key) {
    // No service and a service without the key both give an empty optional, so a caller has one
    // absent case to handle.
    if (!S().remoteConfig) return std::nullopt;
    return S().remoteConfig->GetString(key);
}

AdNetwork* AdNetwork::Manager() { return S().adNetwork.get(); }
// The returned copy is one more owner, so the network stays alive after SetManager puts another in
// the slot.
std::shared_ptr<AdNetwork> AdNetwork::SharedManager() { return S().adNetwork; }
void AdNetwork::SetManager(std::shared_ptr<AdNetwork> network) { S().adNetwork = std::move(network); }

void Analytics::SetService(std::shared_ptr<AnalyticsService> service) { S().analytics = std::move(service); }
AnalyticsService* Analytics::Service() { return S().analytics.get(); }
void Analytics::SetAttribution(std::shared_ptr<AttributionService> service) { S().attribution = std::move(service); }
AttributionService* Analytics::Attribution() { return S().attribution.get(); }

void Haptics::SetDevice(std::shared_ptr<HapticsDevice> device) { S().haptics = std::move(device); }
HapticsDevice* Haptics::Device() { return S().haptics.get(); }
void Haptics::Play(HapticPreset preset) {
    if (S().haptics) S().haptics->Play(preset);
}

}  // namespace platform
