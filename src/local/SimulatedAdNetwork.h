// The ad network of the desktop and headless builds: a banner, interstitials and rewarded videos that
// run for a set time on the real clock, with a test mode a person or a script can steer (fill rate, ad
// length, the answer of the next rewarded video, forced unavailability).
#pragma once

#include <memory>
#include <random>
#include <string>

#include "platform/Object.h"
#include "platform/sdk/AdNetwork.h"

namespace local {

class SimulatedAdNetwork : public platform::AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    // How the next rewarded video ends.
    enum class Answer { Finish, Skip, Fail, NoReply };

    struct Settings {
        float fillRate = 1;         // chance that a load fills
        float adLength = 5;         // seconds an ad runs (real time)
        float initDelay = 0.5f;     // seconds until the SDK reports it is initialised
        float retryDelay = 3;       // seconds before a load that did not fill is tried again
        float earlyEndAfter = 1;    // seconds before a scripted skip or failure ends the video
        std::uint32_t seed = 7;     // the fill draws (kept apart from the game's random source)
    };

    explicit SimulatedAdNetwork(Settings settings);

    // platform::AdNetwork
    void Initialize(const std::string& appKey) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;
    platform::AdScreenState ScreenState() const override;
    void PressClose() override;

    // Test mode.
    void SetNextAnswer(Answer answer);     // applies to the next rewarded video, or ends the open one now
    void SetForcedUnavailable(bool rewarded, bool interstitial);
    bool forcedUnavailableRewarded() const { return forceNoRewarded_; }
    bool forcedUnavailableInterstitial() const { return forceNoInterstitial_; }
    Settings& settings() { return settings_; }
    bool initialized() const { return initialized_; }
    bool paused() const { return paused_; }  // the app is in the background: ads stand still
    const std::string& appKey() const { return appKey_; }

    // Advances the network's own clock (real seconds); called every frame by its clock object.
    void Tick(float realSeconds);

private:
    struct Load {
        bool ready = false;
        float retryIn = 0;  // > 0: a new load is tried when it reaches 0
    };
    void EnsureClock();
    void TryLoad(Load& load);
    void Open(platform::AdKind kind);
    void End(bool rewardedEarly);
    void Deliver(platform::RewardedAdResult result);

    Settings settings_;
    std::mt19937 fill_;
    std::string appKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    float initIn_ = 0;
    bool paused_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    Load interstitial_, rewarded_;
    bool forceNoRewarded_ = false, forceNoInterstitial_ = false;
    Answer next_ = Answer::Finish;
    Answer current_ = Answer::Finish;
    platform::AdKind showing_ = platform::AdKind::None;
    float left_ = 0;
    float length_ = 0;
    bool failPending_ = false;  // a show was asked without a video: Failed on the next tick
    platform::Ref<platform::GameObject> clock_;
};

}  // namespace local
