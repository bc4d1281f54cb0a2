/*
 * Switches one runner's particle effects on and off from race events and feeds the speed lines
 * their emission rate. The rate lives in speedParticleCount, which has one writer at a time:
 * Update derives it from the runner's speed during normal running, and a tween drives it during
 * skill ramps and after the finish. isPlayer picks which effects this runner shows, so
 * playerRaceCharacterMovement has to arrive before StartRace and the skill events.
 */
#include "race/RaceParticleManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "race/RaceCharacterMovement.h"

void RaceParticleManager::Awake() {
    if (SpeedParticle) SpeedParticleSystem = SpeedParticle->gameObject().GetComponent<platform::ParticleSystem>();
    if (SpeedParticleSystem) SpeedParticleSystem->Stop();
}

void RaceParticleManager::OnEnable() {
    Subscribe(EventManager::StartRace, &RaceParticleManager::OnRaceStart);
    Subscribe(EventManager::SkillACtiveness, &RaceParticleManager::SkillParticles);
    Subscribe(EventManager::SkillACtivenessTwo, &RaceParticleManager::SkillTwoParticle);
    Subscribe(EventManager::SkillACtivenessThree, &RaceParticleManager::SkillThreeParticle);
    Subscribe(EventManager::raceTap, &RaceParticleManager::TapParticle);
    Subscribe(EventManager::EndTrigger, &RaceParticleManager::OnRaceFinish);
    Subscribe(EventManager::playerRaceCharacterMovement, &RaceParticleManager::PlayerRaceCharMovement);
}

void RaceParticleManager::PlayerRaceCharMovement(RaceCharacterMovement* runner) { isPlayer = runner == CharMovement; }

void RaceParticleManager::OnRaceStart() {
    isRaceStarted = true;
    if (SpeedParticle) SpeedParticle->gameObject().SetActive(isPlayer);
    if (SpeedParticleSystem) SpeedParticleSystem->Play();
}

float RaceParticleManager::NormalRate() const {
    // Linear between the two limits: with 10 and 50, a ratio of 0.5 gives 30.
    return SpeedParticleMinValue + (SpeedParticleMaxValue - SpeedParticleMinValue) * multiplierRatio;
}

void RaceParticleManager::Update() {
    float rate = speedParticleCount;
    if (isRaceStarted && CharMovement) {
        const float span = CharMovement->MaxSpeedMultiplier - CharMovement->MinSpeedMultiplier;
        // A multiplier below the minimum counts as 0, and an empty span gives 0 instead of a
        // division by zero. On a scale from 1 to 2, a multiplier of 1.25 gives 0.25.
        multiplierRatio = span != 0 ? std::max(0.0f, CharMovement->randomMultiplier - CharMovement->MinSpeedMultiplier) / span : 0;
        // Skipped during the skill, where it would overwrite the tween's value. Storing the rate
        // here also makes a ramp start from the rate last shown.
        if (!isSkillOnUsage) speedParticleCount = rate = NormalRate();
    }
    if (SpeedParticleSystem) SpeedParticleSystem->emissionRate = rate;
}

void RaceParticleManager::SkillParticles(bool on) {
    if (!isPlayer || isFinished) return;
    if (LightningParticle && CharMovement && CharMovement->body)
        LightningParticle->transform.SetParent(&CharMovement->body->transform, false);
    for (platform::GameObject* effect : {LightningParticle, WaterDrippingParticle, SkillOneShotParticle}) {
        if (effect) effect->SetActive(on);
    }
    // The previous ramp has to end first, or two tweens would write speedParticleCount at once.
    tween.Kill();
    auto get = [this] { return speedParticleCount; };
    auto set = [this](float v) { speedParticleCount = v; };
    if (on) {
        isSkillOnUsage = true;
        tween = platform::Tween::To(get, set, kSkillRate, kSkillRampUp).SetLink(this);
        if (SkillTrailParticle) {
            platform::Tween::Scale(SkillTrailParticle->transform, 1.0f, kTrailTime).SetLink(this);
            SkillTrailParticle->SetActive(true);
        }
    } else {
        // The target is fixed when the ramp begins, from the ratio Update keeps current even
        // during the skill. isSkillOnUsage stays set until the ramp completes; only then does
        // Update compute the rate again.
        tween = platform::Tween::To(get, set, NormalRate(), kSkillRampDown)
                    .OnComplete([this] { isSkillOnUsage = false; })
                    .SetLink(this);
        TrailOff();
    }
}

void RaceParticleManager::TrailOff() {
    if (!SkillTrailParticle) return;
    platform::GameObject* trail = SkillTrailParticle;
    // The trail is hidden only after it has shrunk. The tween is linked to the trail too, because
    // the callback holds a raw pointer to it.
    platform::Tween::Scale(trail->transform, kTrailOff, kTrailTime)
        .OnComplete([trail] { trail->SetActive(false); })
        .SetLink(this)
        .SetLink(trail);
}

void RaceParticleManager::PlayShown(platform::ParticleSystem* system, bool on) {
    if (!system) return;
    if (on) {
        system->gameObject().SetActive(true);
        system->Play();
    } else {
        // The object stays active here; OnRaceFinish is what deactivates it.
        system->Stop();
    }
}

void RaceParticleManager::TapParticle(bool on) {
    if (isPlayer && !isFinished) PlayShown(SpeedTapParticle, on);
}

void RaceParticleManager::SkillThreeParticle(bool on) {
    if (isPlayer && !isFinished) PlayShown(StaminaParticle, on);
}

// The player test is the reverse of the two methods above: this effect shows on opponents.
void RaceParticleManager::SkillTwoParticle(bool on) {
    if (!isPlayer && !isFinished) PlayShown(SpeedDownParticle, on);
}

// There is no isPlayer test, so the effects of opponents end here as well.
void RaceParticleManager::OnRaceFinish() {
    tween.Kill();
    tween = platform::Tween::To([this] { return speedParticleCount; }, [this](float v) { speedParticleCount = v; },
                                kFinishRate, kFinishRamp)
                .SetLink(this);
    TrailOff();
    for (platform::GameObject* effect : {SkillOneShotParticle, SkillTrailParticle, LightningParticle, WaterDrippingParticle}) {
        if (effect) effect->SetActive(false);
    }
    for (platform::ParticleSystem* effect : {SpeedTapParticle, StaminaParticle, SpeedDownParticle}) {
        if (effect) effect->gameObject().SetActive(false);
    }
    // isFinished makes the skill and tap handlers ignore later events that would switch effects
    // back on. Clearing isRaceStarted stops Update from computing the rate, which leaves the
    // finish tween as its only writer.
    isFinished = true;
    isRaceStarted = false;
    if (SpeedParticleSystem) SpeedParticleSystem->Stop();
}
