// The advertising SDK as the game sees it: an ad-mediation network with a banner, interstitials and
// rewarded videos. Knows nothing of the game; the game's advertising facade is its only caller.
//
// Callbacks arrive on the main thread, from inside a frame. The network shows full-screen ads on top of
// the game; while one is open the renderer draws it from ScreenState() and forwards the close button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace platform {

// Result of a rewarded video, as the SDK delivers it.
enum class RewardedAdResult : int { Failed = 0, Skipped = 1, Finished = 2 };

constexpr const char* ToString(RewardedAdResult result) {
    switch (result) {
        case RewardedAdResult::Failed: return "Failed";
        case RewardedAdResult::Skipped: return "Skipped";
        case RewardedAdResult::Finished: return "Finished";
    }
    return "Unknown";
}

enum class AdKind { None, Interstitial, Rewarded };

// What a renderer needs to draw the network's own screens (read-only; refreshed every frame).
struct AdScreenState {
    bool fullScreenShowing = false;  // an interstitial or rewarded video covers the game
    AdKind kind = AdKind::None;
    float secondsLeft = 0;           // real seconds until it ends by itself
    float length = 0;                // real seconds it lasts in total
    bool closeOffered = false;       // a close button is shown (top right)
    bool bannerVisible = false;      // the banner bar at the bottom of the screen
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The installed network (the package's manager object), or null when none is installed.
    static AdNetwork* Manager();
    static std::shared_ptr<AdNetwork> SharedManager();  // for subscribers that must outlive a replacement
    static void SetManager(std::shared_ptr<AdNetwork> network);

    virtual void Initialize(const std::string& appKey) = 0;  // raises sdkInitialized later
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;  // runs interstitialClosedHandler when it closes
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;  // delivers its result to rewardedResultHandler
    virtual void OnApplicationPause(bool paused) = 0;

    // For the renderer (and tests): what is on screen, and the close button.
    virtual AdScreenState ScreenState() const = 0;
    virtual void PressClose() = 0;

    // The package's handler slots: one callback each, replaced by the caller before each request.
    std::function<void()> interstitialClosedHandler;
    std::function<void(RewardedAdResult)> rewardedResultHandler;

    // Mediation events (subscribe with Component::Subscribe, so they end with the subscriber).
    Event<> sdkInitialized;
    Event<> interstitialOpened;
    Event<> interstitialClosed;
    Event<> rewardedVideoOpened;
    Event<> rewardedVideoClosed;
};

}  // namespace platform
