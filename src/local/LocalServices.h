// Our stand-ins for the publisher's services on this machine: the remote-configuration folder, the
// simulated ad network, the analytics log, behind the engine's SDK interfaces. The boot code installs them
// once and hands in what the game expects of them; they know nothing else of the game.
#pragma once

#include <string>
#include <vector>

namespace local {

struct ServiceOptions {
    std::string remoteConfigDir;     // --remote-config DIR (empty: none)
    float adFillRate = 1;            // 0..1: chance that a rewarded video or interstitial is ready when asked for
    float adLength = 5;              // seconds a test ad runs before it ends by itself (real time)
    bool internetReachable = true;   // false: the game sees no network (no ads)
    bool analyticsFile = true;       // append every analytics event to analytics.jsonl in the data folder

    // The game's settings, checked for their form (a warning, never a refusal):
    std::string adAppKey;                         // the key the game initialises the network with
    std::vector<std::string> attributionTokens;   // the milestone tokens, races 10, 20, ...
    std::vector<std::string> documentKeys;        // the tuning documents the game reads; others get a warning
};

void InstallLocalServices(const ServiceOptions& options);

}  // namespace local
