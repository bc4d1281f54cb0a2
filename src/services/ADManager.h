// The one component that talks to the advertising network: banner, the interstitial gate (activity
// switch, readiness, a countdown on the engine's wall clock since the last advertisement), the
// rewarded-video flow with its three callbacks, and the game's pause while a full-screen advertisement is
// open. Created once and kept for the whole run.
//
// Rewarded buttons go through RewardedButton::Press, which checks, marks and clears their pending flag.
// Passing the calling component to ShowRewardAds cuts the callbacks if it is destroyed before the result
// arrives (the player left the screen); the overload without an owner is for callers that outlive any ad.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/sdk/AdNetwork.h"

using RewardedAdResult = platform::RewardedAdResult;

// Build settings of the facade, set by the boot code before the first scene.
struct ADManagerSettings {
    static constexpr const char* kDefaultAppKey = "7e2b94d6c";
    static inline std::string appKey = kDefaultAppKey;  // the network's application key
};

class ADManager : public platform::Component {
public:
    using Callback = std::function<void()>;
    using WallClock = std::chrono::system_clock;

    // The facade: the registered one, else one found among the loaded objects, else a new object
    // "ADManager" carrying one. Never null.
    static ADManager& Instance();

    void BannerAds(bool value);
    // Shows an interstitial if the rules allow; onAdClosed runs exactly once, when it closes or at once.
    void ShowInterstitial(Callback onAdClosed = {});
    void ShowInterstitial(platform::Component* owner, Callback onAdClosed);
    bool CanShowInterstatial();
    bool CanShowReward();
    // Exactly one of the callbacks runs later (none if no video could be started).
    void ShowRewardAds(Callback rewardedFinished, Callback rewardedSkipped, Callback rewardedFailed);
    void ShowRewardAds(platform::Component* owner, Callback rewardedFinished, Callback rewardedSkipped,
                       Callback rewardedFailed);
    // The network's rewarded-result handler.
    void Claim(RewardedAdResult result);

    const std::string appKey = ADManagerSettings::appKey;
    platform::Ref<platform::GameObject> _frame;  // decoration shown with the banner (the facade outlives scenes)
    bool sdkInitiliazed = false;
    bool bannerDisabled = false;             // set by the skill shop while it is open
    static inline WallClock::time_point lastTime = WallClock::time_point::min();
    float interstitialInterval = 30;
    float interstitialStartCountdown = 60;
    float interstitialCountdown = 0;
    bool interstitialActivity = false;
    bool creativeBuild = false;
    Callback rewardedFinished, rewardedSkipped, rewardedFailed;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

private:
    platform::Routine LoadBanner(float waitingDuration);
    void AdSDKInitialized();
    void GetInterstitialData();
    bool CanShowInterstitial();
    void PauseGame();
    void ContinueGame();
    void RewardedClosed();
    platform::Routine AwaitResult(int request);
    static constexpr float kResultGrace = 2;  // real seconds a result may trail its video's close
    static Callback Guard(platform::Component* owner, Callback callback);

    static inline platform::Ref<ADManager> instance;
    bool initialised_ = false;
    bool paused_ = false;        // a full-screen ad holds the game
    int rewardedRequest_ = 0;    // id of the request whose callbacks are stored
    int answeredRequest_ = 0;    // id of the last request that got its result
    std::shared_ptr<platform::AdNetwork> network_;  // the network subscribed to, kept alive until disabled
    void Initialise();
};
