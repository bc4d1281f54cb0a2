// The treadmill's presentation: shows the runner in use on the treadmill and, as the runner starts or
// stops sprinting, drives the treadmill model's animation, the speed lines, the dust puffs and the two
// wind streaks. Durations are whole-second fractions of TrainData.trainingProcess (integer division).
//
// A particle effect's colour (its start colour) is the material the effect draws with: fading the
// material's alpha fades every particle.
#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

class TrainingBase : public platform::Component {
public:
    // --- scene values ---------------------------------------------------------------------------------
    std::vector<platform::GameObject*> characters;  // the runner models, index = runner index
    platform::ParticleSystem* speedLineParticle = nullptr;
    platform::ParticleSystem* dustRearRight = nullptr;
    platform::ParticleSystem* dustFrontRight = nullptr;
    platform::ParticleSystem* dustRearLeft = nullptr;
    platform::ParticleSystem* dustFrontLeft = nullptr;
    platform::ParticleSystem* trainingUpFX = nullptr;
    platform::GameObject* backWind = nullptr;
    platform::GameObject* frontWind = nullptr;
    std::vector<platform::Animator*> treadmilAnimators;  // index = treadmill level
    std::vector<platform::Component*> bodyMeshComponents;  // each model's body tint (off), index = runner index

    // --- runtime state ----------------------------------------------------------------------------------
    platform::Animator* animator = nullptr;  // the current treadmill model's controller
    float speed = 1;                          // "TMacachineSpeed"
    float blend = 0;                          // "Blend"
    bool racePanelOpen = false;
    OfferData* offerData = nullptr;

    void WindAction(float windSpeed);
    void AccelerationController(float fromV, float fromB, float toV, float toB, float time);
    void SequenceStart(std::string tag);
    void AccelerationStart();
    void AccelerationStop();
    void AnimatorSet();
    void RacePanelActive();
    void RacePanelClose();
    void HapticRoutine();
    void AccelerationPeakFX();
    void SequenceEnd(std::string tag);

    // The four dust effects, rear right, front right, rear left, front left.
    std::vector<platform::ParticleSystem*> Dusts() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    int TrainingProcess() const;
    void ApplyTreadmillValues();
    // Fades a particle effect's colour alpha; a zero duration applies at once and completes at once.
    platform::TweenHandle FadeParticle(platform::ParticleSystem* effect, float alpha, float duration, platform::Ease ease,
                                       std::function<void()> onComplete = {});

    platform::TweenHandle backWindTween_;
    platform::TweenHandle frontWindTween_;
    platform::TweenHandle speedTween_;
    platform::TweenHandle blendTween_;
    std::vector<platform::TweenHandle> fadeIns_;
    std::vector<platform::TweenHandle> fadeOuts_;  // the group the next sprint stops
};
