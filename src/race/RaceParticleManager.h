// One runner's particle effects: speed lines (the player's runner only) whose rate follows the runner's
// speed scale and ramps up while the speed skill is on; the speed skill's lightning, drips, one-shot burst and
// trail; the sprint and stamina-skill effects of the player's runner; the block effect on opponents.
#pragma once

#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

class RaceCharacterMovement;

class RaceParticleManager : public platform::Component {
public:
    static constexpr float kSkillRate = 100;      // speed lines while the speed skill is shown
    static constexpr float kFinishRate = 10;      // after the player's finish
    static constexpr float kSkillRampUp = 3, kSkillRampDown = 2, kFinishRamp = 1;  // seconds
    static constexpr float kTrailTime = 0.75f, kTrailOff = 0.1f;

    RaceCharacterMovement* CharMovement = nullptr;
    platform::Transform* SpeedParticle = nullptr;  // holder of the speed lines
    platform::GameObject* SkillOneShotParticle = nullptr;
    platform::GameObject* SkillTrailParticle = nullptr;
    platform::GameObject* LightningParticle = nullptr;
    platform::GameObject* WaterDrippingParticle = nullptr;
    platform::ParticleSystem* SpeedParticleSystem = nullptr;  // found on SpeedParticle at creation
    platform::ParticleSystem* SpeedTapParticle = nullptr;
    platform::ParticleSystem* StaminaParticle = nullptr;
    platform::ParticleSystem* SpeedDownParticle = nullptr;
    float SpeedParticleMinValue = 0;
    float SpeedParticleMaxValue = 0;
    float speedParticleCount = 0;  // the rate during skill ramps and after the finish
    float multiplierRatio = 0;     // where the runner sits in its speed scale, 0..1
    bool isRaceStarted = false;
    bool isSkillOnUsage = false;
    bool isEndRaceTriggered = false;  // not read
    bool isFinished = false;
    platform::TweenHandle tween;      // the running rate tween
    bool isPlayer = false;

    void OnRaceStart();
    void SkillParticles(bool on);
    void SkillTwoParticle(bool on);
    void SkillThreeParticle(bool on);
    void TapParticle(bool on);
    void OnRaceFinish();
    void PlayerRaceCharMovement(RaceCharacterMovement* runner);
    float NormalRate() const;  // the speed lines' rate without the skill

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void TrailOff();
    static void PlayShown(platform::ParticleSystem* system, bool on);
};
