/*
 * Plays the part of an ad SDK without showing anything: its state moves with Tick, which a clock
 * component calls every frame with unscaled time. Tick finishes the initialisation, retries failed
 * loads, delivers a postponed failure and runs down the ad on screen. Open and End are the two
 * ends of a full-screen ad, and End raises the closed event before it delivers a rewarded result.
 * Scripts steer it by choosing the next answer, pressing close or forcing a kind to be
 * unavailable.
 */
#include "local/SimulatedAdNetwork.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

using platform::AdKind;
using platform::Debug;
using platform::RewardedAdResult;

namespace local {

namespace {

// Drives the network's clock on real time, so ads run while the game's time scale is 0.
class AdNetworkClock : public platform::Component {
public:
    // The clock object survives scene changes, so a shared pointer here would keep the network
    // alive with it.
    std::weak_ptr<SimulatedAdNetwork> network;

protected:
    void Update() override {
        if (auto live = network.lock()) live->Tick(platform::Time::unscaledDeltaTime());
    }
};

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        default: return "none";
    }
}

void EmitNetwork(const char* ad, const char* action) {
    Debug::Emit({"ad", {}, {{"ad", Debug::Quote(ad)}, {"action", Debug::Quote(action)}, {"source", "\"network\""}}});
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : settings_(settings), fill_(settings.seed) {}

void SimulatedAdNetwork::EnsureClock() {
    if (clock_) return;
    platform::GameObject* object = platform::GameObject::Create("AdNetworkClock");
    platform::GameObject::DontDestroyOnLoad(object);
    // This needs a shared_ptr to own the network already; without one the weak pointer is empty
    // and the clock ticks nothing.
    object->AddComponent<AdNetworkClock>()->network = weak_from_this();
    clock_ = object->Handle();
}

void SimulatedAdNetwork::Initialize(const std::string& appKey) {
    appKey_ = appKey;
    if (appKey.empty()) Debug::LogWarning("Ad network: initialised without an application key");
    EnsureClock();
    // A repeated call changes the key but neither restarts the delay nor raises the event again.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    initIn_ = settings_.initDelay;
}

void SimulatedAdNetwork::TryLoad(Load& load) {
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    const float rate = std::clamp(settings_.fillRate, 0.0f, 1.0f);
    // A rate of 1 skips the draw. At 0.25 the ad loads when the draw falls below 0.25, and at 0 no
    // draw is low enough.
    load.ready = rate >= 1.0f || draw(fill_) < rate;
    // Tick skips a load whose retryIn is not positive, so a retryDelay of 0 means no further
    // attempt after a failure.
    load.retryIn = load.ready ? 0 : settings_.retryDelay;
}

void SimulatedAdNetwork::Tick(float realSeconds) {
    // While paused, everything below stands still: initialisation, retries, a pending failure and
    // the running ad.
    if (paused_ || realSeconds <= 0) return;
    if (initializing_) {
        initIn_ -= realSeconds;
        if (initIn_ <= 0) {
            initializing_ = false;
            initialized_ = true;
            // Both loads are tried before the event, so a listener that asks at once gets the real
            // readiness.
            TryLoad(interstitial_);
            TryLoad(rewarded_);
            sdkInitialized.Raise();
        }
    }
    for (Load* load : {&interstitial_, &rewarded_}) {
        if (!initialized_ || load->ready || load->retryIn <= 0) continue;
        load->retryIn -= realSeconds;
        if (load->retryIn <= 0) TryLoad(*load);
    }
    if (failPending_) {
        // Cleared before the delivery: if the handler asks for another video that is not
        // available, the flag it sets survives for the next tick.
        failPending_ = false;
        Deliver(RewardedAdResult::Failed);
    }
    if (showing_ == AdKind::None) return;
    left_ -= realSeconds;
    const bool early = showing_ == AdKind::Rewarded && (current_ == Answer::Skip || current_ == Answer::Fail);
    // Skip and Fail do not wait for the full length: with a 5 s ad and earlyEndAfter at 2, the
    // video ends once left_ is down to 3. An ad shorter than earlyEndAfter ends by the branch
    // below.
    if (early && length_ - left_ >= settings_.earlyEndAfter) {
        End(true);
    } else if (left_ <= 0) {
        End(false);
    }
}

void SimulatedAdNetwork::LoadBanner() {
    EnsureClock();
    // A banner requested before initialisation has finished is not loaded later by itself;
    // LoadBanner has to be called again, or ShowBanner does nothing.
    bannerLoaded_ = initialized_;
}
void SimulatedAdNetwork::ShowBanner() {
    if (!bannerLoaded_) return;
    if (!bannerVisible_) EmitNetwork("banner", "visible");
    bannerVisible_ = true;
}
void SimulatedAdNetwork::HideBanner() {
    if (bannerVisible_) EmitNetwork("banner", "hidden");
    bannerVisible_ = false;
}

bool SimulatedAdNetwork::IsInterstitialReady() {
    return initialized_ && !forceNoInterstitial_ && interstitial_.ready && showing_ == AdKind::None;
}
bool SimulatedAdNetwork::IsRewardedVideoAvailable() {
    return initialized_ && !forceNoRewarded_ && rewarded_.ready && showing_ == AdKind::None;
}

void SimulatedAdNetwork::ShowInterstitial() {
    EnsureClock();
    if (!IsInterstitialReady()) {
        // The package still reports a close, so a caller waiting for it is never stuck.
        Debug::LogWarning("Ad network: interstitial shown without one ready; closed at once");
        if (auto handler = interstitialClosedHandler) handler();
        return;
    }
    Open(AdKind::Interstitial);
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    EnsureClock();
    if (!IsRewardedVideoAvailable()) {
        Debug::LogWarning("Ad network: rewarded video shown without one available; it fails");
        // The failure comes with the next Tick, so the handler does not run inside the caller's
        // own ShowRewardedVideo call.
        failPending_ = true;
        return;
    }
    current_ = next_;
    // A chosen answer serves one video; the one after it finishes normally again.
    next_ = Answer::Finish;
    Open(AdKind::Rewarded);
}

void SimulatedAdNetwork::Open(AdKind kind) {
    showing_ = kind;
    // The length is fixed here, so a later change of the setting does not affect this ad.
    length_ = left_ = std::max(settings_.adLength, 0.0f);
    (kind == AdKind::Interstitial ? interstitial_ : rewarded_).ready = false;
    EmitNetwork(KindName(kind), "opened");
    if (kind == AdKind::Interstitial) {
        interstitialOpened.Raise();
    } else {
        rewardedVideoOpened.Raise();
    }
}

void SimulatedAdNetwork::End(bool rewardedEarly) {
    const AdKind kind = showing_;
    if (kind == AdKind::None) return;
    // State is settled before any listener runs: it finds no ad on screen and the next load
    // already tried.
    showing_ = AdKind::None;
    left_ = 0;
    TryLoad(kind == AdKind::Interstitial ? interstitial_ : rewarded_);
    EmitNetwork(KindName(kind), "closed");
    if (kind == AdKind::Interstitial) {
        interstitialClosed.Raise();
        if (auto handler = interstitialClosedHandler) handler();
        return;
    }
    rewardedVideoClosed.Raise();
    switch (current_) {
        // The video closes, but no result follows, so a caller can be tested for a reply that does
        // not come.
        case Answer::NoReply: break;
        case Answer::Fail: Deliver(RewardedAdResult::Failed); break;
        case Answer::Skip: Deliver(RewardedAdResult::Skipped); break;
        case Answer::Finish: Deliver(rewardedEarly ? RewardedAdResult::Skipped : RewardedAdResult::Finished); break;
    }
}

void SimulatedAdNetwork::Deliver(RewardedAdResult result) {
    // Calls a copy, so a handler may replace or clear the member while it runs.
    if (auto handler = rewardedResultHandler) handler(result);
}

void SimulatedAdNetwork::PressClose() {
    if (showing_ == AdKind::None) return;
    // A rewarded video closed before its end is skipped.
    const bool early = showing_ == AdKind::Rewarded && left_ > 0;
    // Only Finish becomes Skip; a Fail or NoReply chosen by a script still holds when the video is
    // closed by hand.
    if (early && current_ == Answer::Finish) current_ = Answer::Skip;
    End(early);
}

void SimulatedAdNetwork::SetNextAnswer(Answer answer) {
    // The answer goes to the running video and leaves next_ alone. During an interstitial it is
    // stored for the next rewarded video.
    if (showing_ == AdKind::Rewarded) {
        current_ = answer;
        End(answer != Answer::Finish);
        return;
    }
    next_ = answer;
}

void SimulatedAdNetwork::SetForcedUnavailable(bool rewarded, bool interstitial) {
    // The flags only hide readiness: a loaded ad stays loaded and can be shown as soon as its flag
    // is cleared.
    forceNoRewarded_ = rewarded;
    forceNoInterstitial_ = interstitial;
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) { paused_ = paused; }

platform::AdScreenState SimulatedAdNetwork::ScreenState() const {
    platform::AdScreenState state;
    state.fullScreenShowing = showing_ != AdKind::None;
    state.kind = showing_;
    state.secondsLeft = std::max(left_, 0.0f);
    // Keeps the length of the last ad after it has closed; fullScreenShowing tells whether it
    // still applies.
    state.length = length_;
    state.closeOffered = state.fullScreenShowing;
    state.bannerVisible = bannerVisible_;
    return state;
}

}  // namespace local
