// The advertising facade: the interstitial gate, the rewarded flow and the pause around full-screen ads.
#include "ServiceFixture.h"
#include "platform/Audio.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "services/CameraAdController.h"

namespace services_test {
namespace {

using platform::RewardedAdResult;

// Drives the facade against a fake network and a clock set by hand. Ready stores the remote values
// and announces them at 1000; RequestAt then asks at an offset from that moment, so the tests can
// reason in seconds since the values arrived.
class AdFacade : public ServiceTest {
protected:
    // The remote values arrive at clock 1000 (a later play, interval 30 unless set).
    ADManager& Ready(float interval = 30, float start = 60, bool firstPlay = false, bool activity = true) {
        // The order matters: values are written first and the clock is set before remoteDataReaded
        // is raised, because that event starts the interval from the current clock.
        Database::Instance();
        data().interstitialData.interstitialInterval = interval;
        data().interstitialData.interstitialStartCountdown = start;
        data().interstitialData.interstitialActivity = activity;
        data().gameplayData.isFirstPlay = firstPlay;
        ADManager& ads = Ads();
        SetClock(1000);
        EventManager::remoteDataReaded.Raise();
        return ads;
    }
    // Asks for an interstitial at `at` seconds after the values arrived: whether one was shown.
    bool RequestAt(ADManager& ads, double at, int* closedNow = nullptr) {
        // The offset counts from the arrival of the values, not from the last ad: at = 60.5 means
        // clock 1060.5.
        SetClock(1000 + at);
        // Shows are compared before and after, so the answer concerns this request even when
        // earlier ads were shown.
        const int shownBefore = network_->interstitialShows;
        int closed = 0;
        ads.ShowInterstitial([&closed] { ++closed; });
        // Reports how often the callback ran during the call itself: 1 when the request was turned
        // down, 0 while an ad is on screen.
        if (closedNow) *closedNow = closed;
        return network_->interstitialShows > shownBefore;
    }
};

// The wait must be exceeded, not just reached: with an interval of 30, a request at 30.0 is
// refused and one at 30.5 goes through. On the first play the start countdown of 60 rules instead,
// so 45 is still too early.
TEST_F(AdFacade, InterstitialGateCountsFromTheLastAdvertisement) {
    struct Case {
        const char* name;
        bool firstPlay;
        double at;
        bool shown;
        const char* warning;
    } cases[] = {
        {"interval not passed", false, 30.0, false, "Interstitial Time Not OK"},
        {"interval passed", false, 30.5, true, "Interstitial Time OK!"},
        {"first play waits for the start countdown", true, 45.0, false, "Interstitial Time Not OK"},
        {"first play after the start countdown", true, 60.5, true, "Interstitial Time OK!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a facade that has shown nothing yet. The records are cleared and the
        // fake replaced before SetUp, so warnings and shows count from zero.
        TearDown();
        records_.clear();
        network_ = std::make_shared<FakeAdNetwork>();
        SetUp();
        ADManager& ads = Ready(30, 60, c.firstPlay);
        // Starts at a value the callback count cannot take, so a result that was never written
        // would fail both outcomes.
        int closedNow = -1;
        EXPECT_EQ(RequestAt(ads, c.at, &closedNow), c.shown);
        EXPECT_EQ(Warnings(c.warning), 1);
        // Not shown: the caller goes on at once. Shown: it waits for the close.
        EXPECT_EQ(closedNow, c.shown ? 0 : 1);
    }
}

TEST_F(AdFacade, AShownInterstitialRestartsTheIntervalAndClosesOnce) {
    ADManager& ads = Ready(30);
    int closed = 0;
    SetClock(1031);
    ads.ShowInterstitial([&closed] { ++closed; });
    ASSERT_EQ(network_->interstitialShows, 1);
    network_->OpenInterstitial();
    network_->CloseInterstitial();
    // The callback is used up by the first close, so the second must find nothing left to call.
    network_->CloseInterstitial();  // a network that reports the close twice
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(RequestAt(ads, 60.0));  // 29 s after the last one
    EXPECT_TRUE(RequestAt(ads, 61.5));
}

// A video counts as an advertisement for the gate too. It closes at 1105, so a request at 1115 is
// refused and one at 1135.5, 30.5 s later, is granted.
TEST_F(AdFacade, ARewardedVideoPushesTheInterstitialBack) {
    ADManager& ads = Ready(30);
    SetClock(1100);
    ads.ShowRewardAds([] {}, [] {}, [] {});
    SetClock(1105);
    network_->CloseRewarded(RewardedAdResult::Finished);
    EXPECT_FALSE(RequestAt(ads, 115.0));  // 10 s after the video, although 115 s since the values
    EXPECT_TRUE(RequestAt(ads, 135.5));
}

TEST_F(AdFacade, NoInterstitialBeforeTheRemoteValuesOrWhenSwitchedOff) {
    Database::Instance();
    // Taken without Ready, so the remote values have not been announced yet. The caller's callback
    // must still run, or a game waiting for the close would hang.
    ADManager& ads = Ads();
    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(network_->interstitialShows, 0);
    EXPECT_EQ(Warnings("Interstitial Activity Disabled"), 1);
    EXPECT_FALSE(ads.CanShowInterstatial());

    ADManager& off = Ready(30, 60, false, /*activity*/ false);
    // 500 s is far beyond the interval, which leaves the switch as the reason for the refusal. The
    // warning count is 2 because the records still hold the first one.
    EXPECT_FALSE(RequestAt(off, 500));
    EXPECT_EQ(Warnings("Interstitial Activity Disabled"), 2);
}

TEST_F(AdFacade, InterstitialNotReadyLetsTheCallerGoOn) {
    ADManager& ads = Ready(30);
    // The interval has long passed at 100 s, so readiness is what stops the ad, and the caller
    // goes on at once.
    network_->interstitialReady = false;
    int closedNow = 0;
    EXPECT_FALSE(RequestAt(ads, 100, &closedNow));
    EXPECT_EQ(closedNow, 1);
    EXPECT_EQ(Warnings("Interstitial Not Ready"), 1);
}

TEST_F(AdFacade, CreativeBuildGrantsAtOnceAndShowsNoAds) {
    Database::Instance();
    data().gameSettingsData.creative = true;
    ADManager& ads = Ready(30);
    Count watched;
    EventManager::rwWatched.Add(&watched, &Count::On);
    int finished = 0;
    ads.ShowRewardAds([&finished] { ++finished; }, [] {}, [] {});
    EXPECT_EQ(finished, 1);
    // The reward is granted without a video, so rwWatched stays silent and its listeners do not
    // treat this as a watched ad.
    EXPECT_EQ(watched.n, 0);
    EXPECT_EQ(network_->rewardedShows, 0);
    int closedNow = 0;
    EXPECT_FALSE(RequestAt(ads, 500, &closedNow));
    EXPECT_EQ(closedNow, 1);
    EXPECT_EQ(Warnings("Interstitial Activity Disabled or Creative Build"), 1);

    platform::GameObject* frame = platform::GameObject::Create("BannerFrame");
    // Hidden first, so that finding it active later proves BannerAds switched it on.
    frame->SetActive(false);
    ads._frame = frame->Handle();
    // With the SDK reported ready, a missing banner cannot be blamed on a network still starting
    // up.
    network_->sdkInitialized.Raise();
    ads.BannerAds(true);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(network_->bannerShows, 0);
}

// Each result leads to one callback of the three, and rwWatched is raised for Finished alone.
TEST_F(AdFacade, RewardedResultRunsExactlyTheMatchingCallbackOnce) {
    struct Case {
        RewardedAdResult result;
        int finished, skipped, failed, watched;
    } cases[] = {
        {RewardedAdResult::Finished, 1, 0, 0, 1},
        {RewardedAdResult::Skipped, 0, 1, 0, 0},
        {RewardedAdResult::Failed, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToString(c.result));
        ADManager& ads = Ready(30);
        Count watched;
        EventManager::rwWatched.Add(&watched, &Count::On);
        int finished = 0, skipped = 0, failed = 0;
        ASSERT_TRUE(ads.CanShowReward());
        ads.ShowRewardAds([&] { ++finished; }, [&] { ++skipped; }, [&] { ++failed; });
        network_->OpenRewarded();
        network_->CloseRewarded(c.result);
        network_->CloseRewarded(c.result);  // delivered twice: pays once
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(watched.n, c.watched);
        // The counter lives for one pass of the loop, so it must leave the event before it goes
        // out of scope; the next pass would otherwise raise the event into a dead object.
        EventManager::rwWatched.RemoveMember(&watched, &Count::On);
    }
}

// Together the cases place the end of the grace between 1.5 s and 3 s after the close. A result
// inside it pays; one after it is ignored with a warning, because Failed has already been
// reported.
TEST_F(AdFacade, AVideoClosedWithoutAResultFailsAfterAGrace) {
    // A result may trail the close a little; none at all counts as a failure, and a result after that is late.
    struct Case {
        const char* name;
        float resultAfter;  // seconds after the close; < 0: never
        int finished, failed, late;
    } cases[] = {
        {"result with the close", 0, 1, 0, 0},
        {"result within the grace", 1.5f, 1, 0, 0},
        {"no result", -1, 0, 1, 0},
        {"result after the grace", 3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records_.clear();
        ADManager& ads = Ready(30);
        int finished = 0, skipped = 0, failed = 0;
        ads.ShowRewardAds([&] { ++finished; }, [&] { ++skipped; }, [&] { ++failed; });
        network_->OpenRewarded();
        // Raises the closed event by itself, since CloseRewarded would deliver a result as well.
        network_->rewardedVideoClosed.Raise();
        if (c.resultAfter >= 0) {
            Step(c.resultAfter);
            network_->rewardedResultHandler(RewardedAdResult::Finished);
        }
        // Long enough to run the grace out in all cases: it brings the failure when no result came
        // and shows that none follows when one did.
        Step(4);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(skipped, 0);
        EXPECT_EQ(Warnings("Rewarded video closed without a result; taken as Failed"), c.failed);
        EXPECT_EQ(Warnings("Rewarded result Finished without a pending request ignored"), c.late);
    }
}

// A new request replaces the callbacks of the one before. All three callbacks of a request share a
// counter, so whichever ran by mistake would show; the repeated close must not pay again.
TEST_F(AdFacade, OnlyTheLatestRequestsCallbacksRun) {
    ADManager& ads = Ready(30);
    int first = 0, second = 0;
    ads.ShowRewardAds([&] { ++first; }, [&] { ++first; }, [&] { ++first; });
    ads.ShowRewardAds([&] { ++second; }, [&] { ++second; }, [&] { ++second; });
    network_->CloseRewarded(RewardedAdResult::Finished);
    network_->CloseRewarded(RewardedAdResult::Finished);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// A request made without a video is dropped, not kept for later, so a result that turns up
// afterwards has nothing to call.
TEST_F(AdFacade, NoVideoMeansNoCallbackEvenForAStrayResult) {
    ADManager& ads = Ready(30);
    network_->rewardedAvailable = false;
    EXPECT_FALSE(ads.CanShowReward());
    int any = 0;
    ads.ShowRewardAds([&] { ++any; }, [&] { ++any; }, [&] { ++any; });
    EXPECT_EQ(network_->rewardedShows, 0);
    network_->CloseRewarded(RewardedAdResult::Finished);
    EXPECT_EQ(any, 0);
}

TEST_F(AdFacade, NoRewardWithoutNetworkReachability) {
    ADManager& ads = Ready(30);
    // After the same Ready(30) another test finds CanShowReward true, so reachability is what
    // turns it false here.
    platform::Application::SetInternetReachable(false);
    EXPECT_FALSE(ads.CanShowReward());
    EXPECT_FALSE(ads.CanShowInterstatial());
}

// A screen left while its video plays: the callback is dropped, nothing crashes.
class RewardButton : public platform::Component {
public:
    // Static, so the test can still read it after the component is freed.
    static inline int granted = 0;
    int reward = 0;
    void Press() {
        // The component is passed as the owner so the facade can drop the callbacks once it is
        // gone. The lambda writes to a member through `this` and must not run after that.
        ADManager::Instance().ShowRewardAds(this, [this] { ++reward; ++granted; }, [] {}, [] {});
    }
};

TEST_F(AdFacade, ACallbackOfADestroyedScreenDoesNothing) {
    Ready(30);
    // A static keeps its value between runs in one process, so it is reset here.
    RewardButton::granted = 0;
    platform::GameObject* screen = platform::GameObject::Create("Screen");
    RewardButton* button = screen->AddComponent<RewardButton>();
    button->Press();
    platform::GameObject::Destroy(screen);
    // Destroy takes effect at the end of the frame; without this step the button would still be
    // alive when the result arrives.
    Step(0.1f);  // freed at the end of the frame
    network_->CloseRewarded(RewardedAdResult::Finished);
    EXPECT_EQ(network_->rewardedShows, 1);
    EXPECT_EQ(RewardButton::granted, 0);
}

// Follows time scale, audio pause and the camera through opening and closing, then through a
// result with no closed event, then through an interstitial. All of these must hand the game back,
// or it would stay frozen.
TEST_F(AdFacade, FullScreenAdsPauseTimeAndAudioAndRestoreBoth) {
    ADManager& ads = Ready(30);
    platform::GameObject* cam = platform::GameObject::Create("MainCamera");
    cam->AddComponent<platform::VirtualCamera>();
    cam->AddComponent<CameraAdController>();
    Count opened;
    // Counts the event for either value, so one video gives two: one on opening and one on
    // closing.
    EventManager::adActivity.Add(&opened, &Count::OnBool);

    ads.ShowRewardAds([] {}, [] {}, [] {});
    network_->OpenRewarded();
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(platform::AudioListener::pause());
    EXPECT_FALSE(cam->GetComponent<platform::VirtualCamera>()->enabled());
    network_->CloseRewarded(RewardedAdResult::Skipped);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(platform::AudioListener::pause());
    EXPECT_TRUE(cam->GetComponent<platform::VirtualCamera>()->enabled());
    EXPECT_EQ(opened.n, 2);

    // A failure the network reports without its closed event still gives the game back.
    ads.ShowRewardAds([] {}, [] {}, [] {});
    network_->OpenRewarded();
    network_->rewardedResultHandler(RewardedAdResult::Failed);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(platform::AudioListener::pause());

    // Moves 100 s past the arrival of the values, beyond the interval of 30, so the gate lets the
    // interstitial through.
    SetClock(1100);
    // An empty callback is allowed; closing the ad must cope with having nothing to call.
    ads.ShowInterstitial({});
    network_->OpenInterstitial();
    EXPECT_EQ(platform::Time::timeScale(), 0);
    network_->CloseInterstitial();
    EXPECT_EQ(platform::Time::timeScale(), 1);
}

// The tries come at 5, 7 and 9 s. The SDK is ready from 8 s, yet at 8.9 s nothing has loaded; the
// try at 9 s, inside the step to 9.1 s, loads and shows the banner once.
TEST_F(AdFacade, BannerWaitsForTheSdkAndRetriesEveryTwoSeconds) {
    ADManager& ads = Ready(30);
    EXPECT_EQ(network_->key, "7e2b94d6c");
    platform::Time::SetTimeScale(0);  // the banner routine runs on real time
    Step(8.0f);                       // first try at 5 s, retry at 7 s: not initialised yet
    EXPECT_EQ(network_->bannerLoads, 0);
    network_->sdkInitialized.Raise();
    Step(0.9f);
    EXPECT_EQ(network_->bannerLoads, 0);
    Step(0.2f);  // the retry at 9 s
    EXPECT_EQ(network_->bannerLoads, 1);
    EXPECT_EQ(network_->bannerShows, 1);
    ads.bannerDisabled = true;
    // Passes false, which hides the banner that is already on screen.
    ads.BannerAds(!ads.bannerDisabled);
    EXPECT_EQ(network_->bannerHides, 1);
}

TEST_F(AdFacade, ASecondFacadeRemovesItselfAndTheFirstStays) {
    ADManager& first = Ready(30);
    platform::GameObject* copy = platform::GameObject::Create("ADManager");
    copy->AddComponent<ADManager>();
    // Checked without a step between: the extra facade marks its object destroyed while it is
    // being added. The single initialise call shows that it never started the network a second
    // time.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_EQ(&ADManager::Instance(), &first);
    EXPECT_EQ(network_->initializeCalls, 1);
}

}  // namespace
}  // namespace services_test
