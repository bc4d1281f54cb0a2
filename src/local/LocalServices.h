// Our stand-ins for the publisher's services on this machine: the remote-configuration folder, the
// simulated ad network, the analytics log. The apps install them once at boot.
#pragma once

#include <array>
#include <string>

namespace local {

struct ServiceOptions {
    std::string remoteConfigDir;     // --remote-config DIR (empty: none)
    std::string adAppKey = "7e2b94d6c";  // the ad network's application key
    float adFillRate = 1;            // 0..1: chance that a rewarded video or interstitial is ready when asked for
    float adLength = 5;              // seconds a test ad runs before it ends by itself (real time)
    bool internetReachable = true;   // false: the game sees no network (no ads)
    std::array<std::string, 5> attributionTokens{"w9plc4", "r6dqo8", "m5bxe2", "k2yfn7", "q3vzr1"};  // races 10..50
    bool analyticsFile = true;       // append every analytics event to analytics.jsonl in the data folder
};

void InstallLocalServices(const ServiceOptions& options);

}  // namespace local
