// A bare engine with the save store and whatever services a test adds; time moves only when the test
// steps it, and the advertising facade's wall clock is a hand-set value.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "services/ADManager.h"
#include "support/Harness.h"

namespace services_test {

// An ad network whose every answer the test sets and whose results the test delivers.
class FakeAdNetwork : public platform::AdNetwork {
public:
    bool interstitialReady = true;
    bool rewardedAvailable = true;
    int initializeCalls = 0, bannerLoads = 0, bannerShows = 0, bannerHides = 0, interstitialShows = 0, rewardedShows = 0;
    std::string key;
    bool pausedFlag = false;

    void Initialize(const std::string& appKey) override {
        ++initializeCalls;
        key = appKey;
    }
    void LoadBanner() override { ++bannerLoads; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialShows; }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo() override { ++rewardedShows; }
    void OnApplicationPause(bool paused) override { pausedFlag = paused; }
    platform::AdScreenState ScreenState() const override { return {}; }
    void PressClose() override {}

    // What the real network does around a full-screen ad.
    void OpenRewarded() { rewardedVideoOpened.Raise(); }
    void CloseRewarded(platform::RewardedAdResult result) {
        rewardedVideoClosed.Raise();
        if (rewardedResultHandler) rewardedResultHandler(result);
    }
    void OpenInterstitial() { interstitialOpened.Raise(); }
    void CloseInterstitial() {
        interstitialClosed.Raise();
        if (interstitialClosedHandler) interstitialClosedHandler();
    }
};

struct Count {
    int n = 0;
    void On() { ++n; }
    void OnBool(bool) { ++n; }
};

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(float seconds, float dt = 1.0f / 30);
    // The facade's wall clock, in seconds from an arbitrary origin.
    void SetClock(double seconds);
    ADManager& Ads();  // created on first use, with the remote values taken
    Data& data() { return Database::Instance().data; }
    int Warnings(const std::string& text) const;

    testing_support::TempFolder folder_;
    std::shared_ptr<FakeAdNetwork> network_ = std::make_shared<FakeAdNetwork>();
    std::vector<platform::LogRecord> records_;
    int sink_ = 0;
    double clock_ = 1000;
};

}  // namespace services_test
