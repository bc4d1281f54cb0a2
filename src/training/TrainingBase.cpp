/*
 * Turns training events into treadmill animation, particle fades and wind motion. `Start` shows
 * the selected runner and sets the walking state; after that `AccelerationStart` and
 * `AccelerationStop` move everything between walking and sprinting, and `SequenceEnd` fades it
 * out. `speed` and `blend` are the shared values: `AccelerationController` tweens them and
 * `ApplyTreadmillValues` hands them to the current animator. Tween handles are stored so that a
 * new phase can end the previous one before it writes to the same values.
 */
#include "training/TrainingBase.h"

#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "services/VestrelManager.h"

namespace Tween = platform::Tween;
using platform::Ease;

namespace {
constexpr float kBackWindFrom = 1.253f;  // local z of the wind streaks; each swings forth and back
constexpr float kBackWindTo = 1.35f;
constexpr float kFrontWindFrom = 1.76f;
constexpr float kFrontWindTo = 1.79f;
constexpr float kFrontWindDelay = 0.1f;
// One swing is one direction, so a full forth and back takes 0.7 s walking and 0.4 s sprinting.
constexpr float kWalkWind = 0.35f;    // seconds per swing
constexpr float kSprintWind = 0.2f;
constexpr float kDustAlpha = 0.085f;
constexpr float kSprintMachineSpeed = 3;
constexpr float kWalkMachineSpeed = 1;

float Alpha(const platform::ParticleSystem* p) { return p ? p->startColor.a : 0.0f; }
}  // namespace

// Keeps the address of the record, not a copy, so `AnimatorSet` sees later changes of the
// treadmill level. It holds only while the database keeps that record in place.
void TrainingBase::Awake() { offerData = &Database::Instance().GetOfferData(); }

void TrainingBase::OnEnable() {
    Subscribe(EventManager::accelerationStart, &TrainingBase::AccelerationStart);
    Subscribe(EventManager::accelerationStop, &TrainingBase::AccelerationStop);
    Subscribe(EventManager::startTraining, &TrainingBase::SequenceStart);
    Subscribe(EventManager::animatorSet, &TrainingBase::AnimatorSet);
    Subscribe(EventManager::racePanelOpened, &TrainingBase::RacePanelActive);
    Subscribe(EventManager::racePanelClosed, &TrainingBase::RacePanelClose);
    Subscribe(EventManager::accelerationPeak, &TrainingBase::AccelerationPeakFX);
    Subscribe(EventManager::endTraining, &TrainingBase::SequenceEnd);
}

void TrainingBase::Start() {
    const int selected = Database::Instance().GetTeamData().selectedCharacterIndex;
    // The sign is tested before the cast, since -1 as `std::size_t` would become a huge index.
    // This only switches the selected model on; the other models are not switched off here.
    if (selected >= 0 && static_cast<std::size_t>(selected) < characters.size() && characters[static_cast<std::size_t>(selected)]) {
        characters[static_cast<std::size_t>(selected)]->SetActive(true);
        if (static_cast<std::size_t>(selected) < bodyMeshComponents.size() && bodyMeshComponents[static_cast<std::size_t>(selected)])
            bodyMeshComponents[static_cast<std::size_t>(selected)]->SetEnabled(true);
    } else {
        platform::Debug::LogWarning("TrainingBase: no runner model for runner " + std::to_string(selected));
    }
    // Effects begin fully transparent so that the first sprint can fade them in. For the dusts
    // this is the only reset: `AccelerationStart` zeroes just the speed lines and lets the dusts
    // continue from their present alpha.
    for (platform::ParticleSystem* effect : {speedLineParticle, dustRearRight, dustFrontRight, dustRearLeft, dustFrontLeft}) {
        if (effect) effect->startColor = platform::Color(1, 1, 1, 0);
    }
    WindAction(kWalkWind);
    AnimatorSet();
}

std::vector<platform::ParticleSystem*> TrainingBase::Dusts() const {
    return {dustRearRight, dustFrontRight, dustRearLeft, dustFrontLeft};
}

int TrainingBase::TrainingProcess() const { return Database::Instance().GetTrainData().trainingProcess; }

// Restarts both streaks at a new pace. The old endless tweens must be killed first, or two would
// write the same z. The z is also put back, because a swing runs between its starting point and
// its target: restarted at 1.30, the back streak would cover only 1.30 to 1.35.
void TrainingBase::WindAction(float windSpeed) {
    backWindTween_.Kill();
    frontWindTween_.Kill();
    if (backWind) {
        backWind->transform.localPosition.z = kBackWindFrom;
        backWindTween_ = Tween::LocalMoveZ(backWind->transform, kBackWindTo, windSpeed)
                             .SetLoops(-1, platform::LoopType::Yoyo)
                             .SetEase(Ease::OutQuad);
    }
    if (frontWind) {
        frontWind->transform.localPosition.z = kFrontWindFrom;
        frontWindTween_ = Tween::LocalMoveZ(frontWind->transform, kFrontWindTo, windSpeed)
                              .SetDelay(kFrontWindDelay)
                              .SetLoops(-1, platform::LoopType::Yoyo)
                              .SetEase(Ease::OutQuad);
    }
}

void TrainingBase::ApplyTreadmillValues() {
    if (!animator) return;
    // These strings must equal the parameter names in the animation controller, so keep them
    // exactly as spelled.
    animator->SetFloat("TMacachineSpeed", speed);
    animator->SetFloat("Blend", blend);
}

// Ramps both values together. Callers pass the current `speed` and `blend` as the start, so a
// change in the middle of a ramp carries on without a jump. Each tween changes one value but
// applies both.
void TrainingBase::AccelerationController(float fromV, float fromB, float toV, float toB, float time) {
    speedTween_.Kill();
    blendTween_.Kill();
    speed = fromV;
    blend = fromB;
    // Reached in practice: callers pass `trainingProcess / 5` in whole numbers, so a value of 4
    // gives 0 and the target is set at once.
    if (time <= 0) {
        speed = toV;
        blend = toB;
        ApplyTreadmillValues();
        return;
    }
    speedTween_ = Tween::To(this, [this] { return speed; },
                            [this](float v) {
                                speed = v;
                                ApplyTreadmillValues();
                            },
                            toV, time)
                      .SetTarget(this);
    blendTween_ = Tween::To(this, [this] { return blend; },
                            [this](float v) {
                                blend = v;
                                ApplyTreadmillValues();
                            },
                            toB, time)
                      .SetTarget(this);
}

platform::TweenHandle TrainingBase::FadeParticle(platform::ParticleSystem* effect, float alpha, float duration, Ease ease,
                                                 std::function<void()> onComplete) {
    // A missing effect yields an empty handle and its `onComplete` is never called, so nothing
    // essential may depend on that callback.
    if (!effect) return {};
    if (duration <= 0) {
        effect->startColor.a = alpha;
        // Runs inside the call, before the caller has received the handle.
        if (onComplete) onComplete();
        return {};
    }
    // Ends with the effect and with this component, which the completions act for.
    return Tween::To(effect, [effect] { return Alpha(effect); }, [effect](float a) { effect->startColor.a = a; },
                     alpha, duration)
        .SetLink(this)
        .SetEase(ease)
        .SetTarget(effect)
        .OnComplete(std::move(onComplete));
}

// Only reports the start; the visuals wait for `AccelerationStart`.
void TrainingBase::SequenceStart(std::string /*tag*/) { VestrelManager::instance->TrainStarted(); }

void TrainingBase::AccelerationStart() {
    const int tp = TrainingProcess();
    // A fade-out left running would pull the alpha down during the sprint, and its completion
    // would stop the effects just started below.
    for (auto& t : fadeOuts_) t.Kill();
    fadeOuts_.clear();
    for (auto& t : fadeIns_) t.Kill();
    fadeIns_.clear();
    if (speedLineParticle) {
        speedLineParticle->startColor.a = 0;
        speedLineParticle->Play();
    }
    for (platform::ParticleSystem* dust : Dusts()) {
        if (dust) dust->Play();
    }
    WindAction(kSprintWind);
    // The division is done on integers before the cast: 5 gives 2 s, not 2.5, and 1 gives 0, which
    // shows the effects at full strength at once.
    const float fadeIn = static_cast<float>(tp / 2);
    fadeIns_.push_back(FadeParticle(speedLineParticle, 1.0f, fadeIn, Ease::OutQuad));
    for (platform::ParticleSystem* dust : Dusts()) fadeIns_.push_back(FadeParticle(dust, kDustAlpha, fadeIn, Ease::OutQuad));
    AccelerationController(speed, blend, kSprintMachineSpeed, 1, static_cast<float>(tp / 5));
}

void TrainingBase::AccelerationStop() {
    const int tp = TrainingProcess();
    AccelerationController(speed, blend, kWalkMachineSpeed, 0, static_cast<float>(tp / 5));
    WindAction(kWalkWind);
    // A fade-in still running would fight the fade-out.
    for (auto& t : fadeIns_) t.Kill();
    fadeIns_.clear();
    for (auto& t : fadeOuts_) t.Kill();
    fadeOuts_.clear();
    // With `trainingProcess` 24 the speed lines fade in 2 s, and their completion stops the dusts
    // too, while the dust alpha goes on fading until 6 s. Below 12 the duration is 0, so this
    // completion runs before the dust fades are even created.
    fadeOuts_.push_back(FadeParticle(speedLineParticle, 0.0f, static_cast<float>(tp / 12), Ease::Linear, [this] {
        if (speedLineParticle) speedLineParticle->Stop();
        for (platform::ParticleSystem* dust : Dusts()) {
            if (dust) dust->Stop();
        }
    }));
    for (platform::ParticleSystem* dust : Dusts()) {
        if (!dust) continue;
        fadeOuts_.push_back(
            FadeParticle(dust, 0.0f, static_cast<float>(tp / 4), Ease::Linear, [dust] { dust->Stop(); }));
    }
}

void TrainingBase::AnimatorSet() {
    // A level outside the models (a hand-edited save) uses the nearest one, as the treadmill shows it.
    const int level = offerData ? offerData->treadmillLevel : 0;
    animator = nullptr;
    if (!treadmilAnimators.empty()) {
        const int last = static_cast<int>(treadmilAnimators.size()) - 1;
        // With five models, level 7 uses index 4 and level -1 uses index 0.
        animator = treadmilAnimators[static_cast<std::size_t>(std::clamp(level, 0, last))];
    }
    // The newly chosen animator has not received the current values yet; without this it would
    // keep its own until the next ramp. With no animator the call does nothing.
    ApplyTreadmillValues();
}

void TrainingBase::RacePanelActive() { racePanelOpen = true; }

void TrainingBase::RacePanelClose() { racePanelOpen = false; }

void TrainingBase::HapticRoutine() {
    if (EventManager::getIsRuning.Ask()) EventManager::invokeHaptic.Raise(vibrationTypes::LightImpact);
}

// The effect plays even when the selected index is out of range; only the record keeping is
// skipped then. `runner` is a reference into the stored team, so the three changes are in place
// before `SaveData`.
void TrainingBase::AccelerationPeakFX() {
    if (trainingUpFX) trainingUpFX->Play();
    Database& db = Database::Instance();
    TeamData& team = db.GetTeamData();
    const int selected = team.selectedCharacterIndex;
    if (selected < 0 || static_cast<std::size_t>(selected) >= team.characters.size()) return;
    CharacterData& runner = team.characters[static_cast<std::size_t>(selected)];
    runner.isTrained = true;
    runner.repeatTrains += 1;
    runner.trainSession += 1;
    db.SaveData();
}

void TrainingBase::SequenceEnd(std::string /*tag*/) {
    VestrelManager::instance->TrainFinished();
    CancelInvoke(&TrainingBase::HapticRoutine);
    const int tp = TrainingProcess();
    // Giving `speed` as both start and target ends any running speed ramp and holds the value
    // reached, say 2.4, while `blend` alone runs down to 0.
    AccelerationController(speed, blend, speed, 0, static_cast<float>(tp / 5));
    for (auto& t : fadeIns_) t.Kill();
    fadeIns_.clear();
    // No completion is passed, so these fades make the effects invisible without stopping them.
    FadeParticle(speedLineParticle, 0.0f, static_cast<float>(tp / 4), Ease::Linear);
    for (platform::ParticleSystem* dust : Dusts()) FadeParticle(dust, 0.0f, static_cast<float>(tp / 4), Ease::Linear);
}
