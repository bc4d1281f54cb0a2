// The local stand-ins: the remote-config folders and their cache, and the simulated ad network's test mode.
#include <filesystem>

#include "ServiceFixture.h"
#include "local/FolderRemoteConfig.h"
#include "local/SimulatedAdNetwork.h"
#include "platform/Files.h"
#include "platform/Time.h"

namespace services_test {
namespace {

using local::FolderRemoteConfig;
using local::SimulatedAdNetwork;
using platform::Files;
using platform::RewardedAdResult;

// The key is the file name without ".json". The folder is created first, because
// data/remote-config does not exist until the test writes to it.
void Write(const std::string& folder, const std::string& key, const std::string& text) {
    Files::CreateDirectories(folder);
    Files::WriteAllText(Files::Join(folder, key + ".json"), text);
}

// The three keys are spread so that each shows a different case: RaceSettings exists in all three
// places, TrainingSettings in the defaults and the designer's folder, SkillSettings in the
// defaults only. The choice is made key by key, so the designer's folder does not hide a default
// it has no file for.
TEST(FolderRemoteConfigTest, FoldersOverrideTheDefaultsKeyByKeyAndACacheRemembersThem) {
    testing_support::TempFolder defaults, data, designer;
    Write(defaults.path(), "TrainingSettings", "default-training");
    Write(defaults.path(), "RaceSettings", "default-race");
    Write(defaults.path(), "SkillSettings", "default-skill");
    Write(Files::Join(data.path(), "remote-config"), "RaceSettings", "data-race");
    Write(designer.path(), "TrainingSettings", "designer-training");
    Write(designer.path(), "RaceSettings", "designer-race");

    FolderRemoteConfig config;
    config.Load(defaults.path(), data.path(), designer.path());
    EXPECT_EQ(config.GetString("TrainingSettings"), "designer-training");
    EXPECT_EQ(config.GetString("RaceSettings"), "designer-race");
    EXPECT_EQ(config.GetString("SkillSettings"), "default-skill");
    // A key found nowhere gives an empty result that can be told apart from a stored text.
    EXPECT_FALSE(config.GetString("Nothing"));

    // A later launch without the designer's folder still sees what it last took.
    std::filesystem::remove_all(Files::Join(data.path(), "remote-config"));
    // A new object carries nothing over in memory. With remote-config deleted as well, the
    // designer's values can only come from what the first Load left under the data path.
    FolderRemoteConfig later;
    later.Load(defaults.path(), data.path(), "");
    EXPECT_EQ(later.GetString("TrainingSettings"), "designer-training");
    EXPECT_EQ(later.GetString("RaceSettings"), "designer-race");
    EXPECT_EQ(later.GetString("SkillSettings"), "default-skill");
    // The origin is kept beside the value, so a remembered value is reported as "cache" and not as
    // the folder it first came from.
    EXPECT_EQ(later.sources().at("TrainingSettings"), "cache");
}

class TestAds : public ServiceTest {
protected:
    // The result handlers are set before Initialize, so no answer can arrive without a receiver.
    // They capture the fixture, which outlives the networks held as locals in the tests. Networks
    // made in the same test share results_ and closed_.
    std::shared_ptr<SimulatedAdNetwork> Network(SimulatedAdNetwork::Settings settings = {}) {
        auto network = std::make_shared<SimulatedAdNetwork>(settings);
        network->rewardedResultHandler = [this](RewardedAdResult r) { results_.push_back(r); };
        network->interstitialClosedHandler = [this] { ++closed_; };
        network->Initialize("7e2b94d6c");
        // Adding the listener after Initialize is early enough, since initialisation completes in
        // a later step and not inside the call.
        network->sdkInitialized.Add(&initialised_, &Count::On);
        return network;
    }
    std::vector<RewardedAdResult> results_;
    int closed_ = 0;
    Count initialised_;
};

// The video lasts 5 seconds: after 2.0 there are 3.0 left, and another 3.1 takes it past the end.
// The result arrives only then, not while the video is showing.
TEST_F(TestAds, InitialisesLaterAndRunsAVideoForItsLengthOnRealTime) {
    auto network = Network();
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    Step(0.6f);
    EXPECT_EQ(initialised_.n, 1);
    ASSERT_TRUE(network->IsRewardedVideoAvailable());
    network->ShowRewardedVideo();
    platform::Time::SetTimeScale(0);  // the game is paused; the ad is not
    Step(2.0f);
    EXPECT_TRUE(network->ScreenState().fullScreenShowing);
    EXPECT_NEAR(network->ScreenState().secondsLeft, 3.0f, 0.05f);
    EXPECT_TRUE(results_.empty());
    Step(3.1f);
    EXPECT_FALSE(network->ScreenState().fullScreenShowing);
    EXPECT_EQ(results_, (std::vector{RewardedAdResult::Finished}));
    EXPECT_TRUE(network->IsRewardedVideoAvailable()) << "the next video loads after one is shown";
}

// Four videos give three results. The first is closed after a second and counts as skipped, the
// second fails, the third ends without reporting anything, and the fourth finishes as soon as the
// answer is set, with no step in between.
TEST_F(TestAds, ClosingEarlySkipsAndScriptedAnswersEndTheVideoTheirWay) {
    auto network = Network();
    Step(0.6f);
    network->ShowRewardedVideo();
    Step(1.0f);
    network->PressClose();
    network->SetNextAnswer(SimulatedAdNetwork::Answer::Fail);
    network->ShowRewardedVideo();
    Step(1.2f);
    network->SetNextAnswer(SimulatedAdNetwork::Answer::NoReply);
    network->ShowRewardedVideo();
    Step(5.2f);
    // Without a reply the screen still closes once the video's 5 seconds are over, so the game is
    // not left behind an open ad.
    EXPECT_FALSE(network->ScreenState().fullScreenShowing);
    network->ShowRewardedVideo();
    network->SetNextAnswer(SimulatedAdNetwork::Answer::Finish);  // ends the open video now
    EXPECT_EQ(results_, (std::vector{RewardedAdResult::Skipped, RewardedAdResult::Failed, RewardedAdResult::Finished}));
}

TEST_F(TestAds, FillRateAndForcedUnavailability) {
    SimulatedAdNetwork::Settings never;
    // With a fill rate of 0 no ad ever loads. The wait of 5 seconds is far longer than the 0.6
    // that is enough for the other networks.
    never.fillRate = 0;
    auto empty = Network(never);
    Step(5.0f);
    EXPECT_FALSE(empty->IsRewardedVideoAvailable());
    EXPECT_FALSE(empty->IsInterstitialReady());

    auto network = Network();
    Step(0.6f);
    // The first flag blocks rewarded videos and the second interstitials, each independently of
    // the other.
    network->SetForcedUnavailable(true, false);
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    EXPECT_TRUE(network->IsInterstitialReady());
    network->ShowRewardedVideo();  // asked anyway: it fails, and nothing stays open
    Step(0.1f);
    EXPECT_EQ(results_, (std::vector{RewardedAdResult::Failed}));
    EXPECT_FALSE(network->ScreenState().fullScreenShowing);
}

// Both ways of closing reach the same handler, and each adds one. The first ad runs out after 5
// seconds; the second is closed by the button, and its count rises at once without a step.
TEST_F(TestAds, InterstitialClosesByItselfOrByTheCloseButton) {
    auto network = Network();
    Step(0.6f);
    network->ShowInterstitial();
    EXPECT_TRUE(network->ScreenState().closeOffered);
    EXPECT_EQ(network->ScreenState().kind, platform::AdKind::Interstitial);
    Step(5.1f);
    EXPECT_EQ(closed_, 1);
    network->ShowInterstitial();
    network->PressClose();
    EXPECT_EQ(closed_, 2);
    network->LoadBanner();
    network->ShowBanner();
    EXPECT_TRUE(network->ScreenState().bannerVisible);
    network->HideBanner();
    EXPECT_FALSE(network->ScreenState().bannerVisible);
}

}  // namespace
}  // namespace services_test
