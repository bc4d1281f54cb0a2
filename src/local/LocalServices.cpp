/*
 * Turns the options into running services and hands them to the platform's static entry points,
 * where the game finds them. A malformed option brings a warning; only the two ad numbers are
 * replaced, the rest is used as given. The documents are loaded before their service is set, and
 * the script words come last because they need the ad network and the document store.
 */
#include "local/LocalServices.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "local/AnalyticsLog.h"
#include "local/FolderRemoteConfig.h"
#include "local/ScriptWords.h"
#include "local/SimulatedAdNetwork.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"

using platform::Debug;

namespace local {

namespace {

// Both the length and every character must fit: with length 6 and LowerAlnum, "ab12cd" passes,
// while "ab12c" and "Ab12cd" do not.
bool AllOf(const std::string& text, std::size_t length, bool (*ok)(char)) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!ok(c)) return false;
    return true;
}
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool LowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

std::string DefaultDocumentsDir() {
    // A variable that is set but empty counts as not set, so the path falls back to
    // STRIDE_ASSET_DIR.
    if (const char* assets = std::getenv("STRIDE_ASSETS"); assets && *assets)
        return platform::Files::Join(assets, "remote-config");
    return platform::Files::Join(STRIDE_ASSET_DIR, "remote-config");
}

SimulatedAdNetwork::Settings AdSettings(const ServiceOptions& options) {
    SimulatedAdNetwork::Settings settings;
    settings.fillRate = options.adFillRate;
    // Written as a negated range so that NaN is caught too: each comparison with NaN is false, and
    // a test for < 0 or > 1 would let it through.
    if (!(options.adFillRate >= 0 && options.adFillRate <= 1)) {
        Debug::LogWarning("Ad network: fill rate " + std::to_string(options.adFillRate) +
                          " is not between 0 and 1; using 1 (always ready)");
        settings.fillRate = 1;
    }
    settings.adLength = options.adLength;
    // Infinity is refused as well, since such an ad would not run out; 0 is accepted and ends at
    // the next tick.
    if (!(std::isfinite(options.adLength) && options.adLength >= 0)) {
        Debug::LogWarning("Ad network: ad length " + std::to_string(options.adLength) + " is not a duration; using 5 s");
        settings.adLength = 5;
    }
    return settings;
}

}  // namespace

void InstallLocalServices(const ServiceOptions& options) {
    auto remote = std::make_shared<FolderRemoteConfig>();
    remote->Load(DefaultDocumentsDir(), platform::Files::PersistentDataPath(), options.remoteConfigDir);
    for (const auto& [key, source] : remote->sources()) {
        bool known = false;
        // An empty list of document keys therefore warns about each document loaded.
        for (const std::string& gameKey : options.documentKeys) known = known || key == gameKey;
        if (!known) Debug::LogWarning("Remote config: \"" + key + "\" (" + source + ") is not a document the game reads");
    }
    platform::RemoteConfig::SetService(remote);

    if (!AllOf(options.adAppKey, 9, LowerHex))
        Debug::LogWarning("Ad network: the application key is not 9 lowercase hexadecimal characters; used as given");
    auto network = std::make_shared<SimulatedAdNetwork>(AdSettings(options));
    platform::AdNetwork::SetManager(network);
    platform::Application::SetInternetReachable(options.internetReachable);

    for (std::size_t i = 0; i < options.attributionTokens.size(); ++i) {
        if (!AllOf(options.attributionTokens[i], 6, LowerAlnum))
            Debug::LogWarning("Attribution: the token for race " + std::to_string((i + 1) * 10) + " \"" +
                              options.attributionTokens[i] + "\" is not 6 lowercase letters and digits; used as given");
    }
    // One object takes both roles, so game analytics and attribution events end up in the same
    // log.
    auto analytics = std::make_shared<AnalyticsLog>(options.analyticsFile);
    platform::Analytics::SetService(analytics);
    platform::Analytics::SetAttribution(analytics);

    // A fresh boot hears its sounds, whatever an advertisement of an earlier run in this process left behind.
    platform::AudioListener::SetPause(false);

    // Registering empties the log memory, so records emitted earlier in this function do not count
    // for "expect-log".
    RegisterScriptWords(network, remote);
}

}  // namespace local
