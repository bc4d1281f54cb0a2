/*
 * Decides when interstitials may show, runs rewarded videos and keeps the banner loaded, stopping
 * game time while a full-screen ad is open. Setup runs once through Initialise, reached from Awake
 * or from Instance, and OnEnable then attaches the registered copy to the network's events. A
 * rewarded request is pending while rewardedRequest_ and answeredRequest_ differ: ShowRewardAds
 * raises the first, and Claim, called by the network or by the AwaitResult timeout, makes them
 * equal and runs one stored callback. Both ad kinds share lastTime, so a rewarded video also
 * delays the next interstitial.
 */
#include "services/ADManager.h"

#include <cmath>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Time.h"

using platform::AdNetwork;
using platform::Debug;

namespace {

void EmitAd(const char* ad, const char* action, std::vector<std::pair<std::string, std::string>> extra = {}) {
    platform::LogRecord record{"ad", {}, {{"ad", Debug::Quote(ad)}, {"action", Debug::Quote(action)}}};
    for (auto& field : extra) record.fields.push_back(std::move(field));
    Debug::Emit(record);
}

// Runs the wrapped callback at most once, however many paths lead to it.
ADManager::Callback Once(ADManager::Callback callback) {
    // The slot is shared because copying a std::function copies its target. ShowInterstitial hands
    // one copy to the network and keeps another, and running either empties the slot for both.
    auto pending = std::make_shared<ADManager::Callback>(std::move(callback));
    return [pending] {
        // Emptied before the call, so a callback that leads back here finds nothing left to run.
        ADManager::Callback run = std::move(*pending);
        *pending = nullptr;
        if (run) run();
    };
}

}  // namespace

ADManager& ADManager::Instance() {
    if (ADManager* live = instance.Get()) return *live;
    if (auto* found = platform::FindObjectOfType<ADManager>()) {
        found->Initialise();
        return *found;
    }
    // The new component's own Awake, whenever it comes, finds initialised_ set and repeats
    // nothing.
    auto* created = platform::GameObject::Create("ADManager")->AddComponent<ADManager>();
    // While a scene is being built Awake waits for the builder; the facade is needed now.
    created->Initialise();
    return *created;
}

void ADManager::Awake() {
    ADManager* live = instance.Get();
    if (live && live != this) {
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    Initialise();
}

void ADManager::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    platform::Application::SetTargetFrameRate(30);
    platform::Application::SetRunInBackground(false);
    instance = Handle<ADManager>();
    platform::GameObject::DontDestroyOnLoad(&gameObject());
    if (AdNetwork* network = AdNetwork::Manager()) {
        network->Initialize(appKey);
        network->rewardedResultHandler = [self = Handle<ADManager>()](RewardedAdResult result) {
            if (ADManager* live = self.Get()) live->Claim(result);
        };
    }
    StartCoroutine(LoadBanner(5));
}

void ADManager::OnEnable() {
    if (instance.Get() != this) return;  // a second copy, being destroyed
    network_ = AdNetwork::SharedManager();
    if (network_) {
        Subscribe(network_->sdkInitialized, &ADManager::AdSDKInitialized);
        Subscribe(network_->interstitialOpened, &ADManager::PauseGame);
        Subscribe(network_->interstitialClosed, &ADManager::ContinueGame);
        Subscribe(network_->rewardedVideoOpened, &ADManager::PauseGame);
        Subscribe(network_->rewardedVideoClosed, &ADManager::RewardedClosed);
    }
    Subscribe(EventManager::remoteDataReaded, &ADManager::GetInterstitialData);
}

void ADManager::OnApplicationPause(bool paused) {
    if (AdNetwork* network = AdNetwork::Manager()) network->OnApplicationPause(paused);
}

void ADManager::AdSDKInitialized() { sdkInitiliazed = true; }

// Polls until the SDK is ready: first 5 seconds after Initialise, then every 2 seconds, each time
// in a new coroutine. The wait uses real time, so a time scale of 0 does not stretch it.
platform::Routine ADManager::LoadBanner(float waitingDuration) {
    co_await platform::WaitForSecondsRealtime(waitingDuration);
    if (creativeBuild) co_return;
    if (sdkInitiliazed) {
        if (AdNetwork* network = AdNetwork::Manager()) network->LoadBanner();
        BannerAds(!bannerDisabled);
    } else {
        StartCoroutine(LoadBanner(2));
    }
}

void ADManager::BannerAds(bool value) {
    AdNetwork* network = AdNetwork::Manager();
    // A request made before the SDK is ready is dropped, not queued; LoadBanner later applies
    // bannerDisabled instead.
    if (!sdkInitiliazed || !network) return;
    if (platform::GameObject* frame = _frame.Get()) frame->SetActive(value);
    if (creativeBuild) return;
    if (value) {
        network->ShowBanner();
    } else {
        network->HideBanner();
    }
    EmitAd("banner", value ? "show" : "hide");
}

void ADManager::GetInterstitialData() {
    Database& database = Database::Instance();
    const InterstitialData& data = database.GetInterstitialData();
    creativeBuild = database.GetGameSettingsData().creative;
    interstitialInterval = data.interstitialInterval;
    interstitialStartCountdown = data.interstitialStartCountdown;
    interstitialActivity = data.interstitialActivity;
    // The wait runs from this read, because lastTime is set to now below. With values of 60 and
    // 30, a first play waits 60 seconds; CanShowInterstitial then switches to 30 for later ads.
    interstitialCountdown = database.GetGamePlayData().isFirstPlay ? interstitialStartCountdown : interstitialInterval;
    lastTime = platform::Clock::Wall();
    Debug::LogWarning("Interstitial Remotes Readed");
}

bool ADManager::CanShowInterstatial() {
    AdNetwork* network = AdNetwork::Manager();
    return platform::Application::internetReachable() && interstitialActivity && network &&
           network->IsInterstitialReady();
}

bool ADManager::CanShowReward() {
    AdNetwork* network = AdNetwork::Manager();
    return platform::Application::internetReachable() && network && network->IsRewardedVideoAvailable();
}

// Not a pure query: a true answer restarts the countdown, so call it only when the ad is shown
// straight after. The time check comes last, so a disabled or unready ad does not use up the
// elapsed time.
bool ADManager::CanShowInterstitial() {
    if (!interstitialActivity || creativeBuild) {
        Debug::LogWarning("Interstitial Activity Disabled or Creative Build");
        return false;
    }
    AdNetwork* network = AdNetwork::Manager();
    if (!network || !network->IsInterstitialReady()) {
        Debug::LogWarning("Interstitial Not Ready");
        return false;
    }
    const WallClock::time_point current = platform::Clock::Wall();
    // lastTime starts at the earliest representable moment; subtracting it would overflow.
    const double elapsed = lastTime == WallClock::time_point::min()
                               ? INFINITY
                               : std::chrono::duration<double>(current - lastTime).count();
    // The comparison is strict: with a countdown of 30, exactly 30 seconds is refused and 30.1
    // passes.
    if (elapsed > interstitialCountdown) {
        Debug::LogWarning("Interstitial Time OK!");
        lastTime = current;
        interstitialCountdown = interstitialInterval;
        return true;
    }
    Debug::LogWarning("Interstitial Time Not OK");
    return false;
}

void ADManager::ShowInterstitial(Callback onAdClosed) {
    Callback closed = Once(std::move(onAdClosed));
    EmitAd("interstitial", "request");
    AdNetwork* network = AdNetwork::Manager();
    // Installed before the show, so it is in place when the ad closes. If the ad is refused it
    // stays installed, but closed() below has emptied its slot and a later call does nothing.
    if (network) network->interstitialClosedHandler = closed;
    if (!interstitialActivity) {
        Debug::LogWarning("Interstitial Activity Disabled");
    } else if (CanShowInterstitial()) {
        EmitAd("interstitial", "show");
        network->ShowInterstitial();
        return;
    }
    EmitAd("interstitial", "not_shown");
    closed();
}

void ADManager::ShowInterstitial(platform::Component* owner, Callback onAdClosed) {
    ShowInterstitial(Guard(owner, std::move(onAdClosed)));
}

void ADManager::ShowRewardAds(Callback finished, Callback skipped, Callback failed) {
    rewardedFinished = std::move(finished);
    rewardedSkipped = std::move(skipped);
    rewardedFailed = std::move(failed);
    // The new number also retires an older request, whose callbacks were just overwritten: an
    // AwaitResult started for request 3 gives up once this is 4.
    const int request = ++rewardedRequest_;
    EmitAd("rewarded", "request");
    if (creativeBuild) {
        answeredRequest_ = request;
        // Moved to a local and the slots cleared before it runs, so a callback that asks for
        // another ad does not have its new callbacks wiped.
        Callback run = std::move(rewardedFinished);
        rewardedFinished = rewardedSkipped = rewardedFailed = nullptr;
        EmitAd("rewarded", "result", {{"result", Debug::Quote("Finished")}, {"creative", "true"}});
        if (run) run();
        return;
    }
    AdNetwork* network = AdNetwork::Manager();
    if (network && network->IsRewardedVideoAvailable()) {
        EmitAd("rewarded", "show");
        network->ShowRewardedVideo();
        lastTime = platform::Clock::Wall();
    } else {
        // No video: no callback runs, not even for a stray result later; the caller's button stays as it is.
        answeredRequest_ = request;
        rewardedFinished = rewardedSkipped = rewardedFailed = nullptr;
        EmitAd("rewarded", "unavailable");
    }
}

void ADManager::ShowRewardAds(platform::Component* owner, Callback finished, Callback skipped, Callback failed) {
    ShowRewardAds(Guard(owner, std::move(finished)), Guard(owner, std::move(skipped)), Guard(owner, std::move(failed)));
}

void ADManager::Claim(RewardedAdResult result) {
    // Whatever the result, the game must not stay paused if the network forgot its closed event.
    if (paused_) ContinueGame();
    // Equal numbers mean nothing is pending. Once request 1 is answered both are 1, so a second
    // result for it stops here and no callback runs twice.
    if (answeredRequest_ == rewardedRequest_) {
        EmitAd("rewarded", "result", {{"result", Debug::Quote(platform::ToString(result))}, {"ignored", "true"}});
        Debug::LogWarning(std::string("Rewarded result ") + platform::ToString(result) +
                          " without a pending request ignored");
        return;
    }
    Callback run;
    switch (result) {
        case RewardedAdResult::Finished: run = std::move(rewardedFinished); break;
        case RewardedAdResult::Skipped: run = std::move(rewardedSkipped); break;
        case RewardedAdResult::Failed: run = std::move(rewardedFailed); break;
    }
    // The request is closed before rwWatched is raised and the callback runs, since either may
    // start a new request; closing it afterwards would mark that new one as answered.
    answeredRequest_ = rewardedRequest_;
    rewardedFinished = rewardedSkipped = rewardedFailed = nullptr;
    EmitAd("rewarded", "result", {{"result", Debug::Quote(platform::ToString(result))}});
    if (result == RewardedAdResult::Finished) {
        lastTime = platform::Clock::Wall();
        EventManager::rwWatched.Raise();
    }
    if (run) run();
}

// Copes with both orders of events. If the result came first, Claim has already resumed the game
// and ContinueGame returns at once; if the close came first, the timeout starts.
void ADManager::RewardedClosed() {
    ContinueGame();
    if (answeredRequest_ != rewardedRequest_) StartCoroutine(AwaitResult(rewardedRequest_));
}

platform::Routine ADManager::AwaitResult(int request) {
    // Networks may report the result just after the close; one that never does must not leave the asking
    // button waiting for ever (on the podium there is no other way on), so silence counts as a failure.
    co_await platform::WaitForSecondsRealtime(kResultGrace);
    if (answeredRequest_ == request || rewardedRequest_ != request) co_return;
    Debug::LogWarning("Rewarded video closed without a result; taken as Failed");
    Claim(RewardedAdResult::Failed);
}

void ADManager::PauseGame() {
    if (paused_) return;
    paused_ = true;
    EventManager::adActivity.Raise(true);
    platform::Time::SetTimeScale(0);
}

// Claim and the closed event may both call this for one ad; paused_ lets only the first through,
// so adActivity(false) is raised once per pause.
void ADManager::ContinueGame() {
    if (!paused_) return;
    paused_ = false;
    platform::Time::SetTimeScale(1);
    EventManager::adActivity.Raise(false);
    EmitAd("fullscreen", "closed");
}

ADManager::Callback ADManager::Guard(platform::Component* owner, Callback callback) {
    // An empty callback is returned unwrapped, so the later tests for an empty callback still
    // work.
    if (!owner || !callback) return callback;
    return [handle = owner->Handle<platform::Component>(), callback = std::move(callback)] {
        if (handle) callback();
    };
}
