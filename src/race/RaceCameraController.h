// The race camera's behaviour: weights of the framed group so that runners near the player's runner share
// the frame, a wider framing and more shake as the pack around it gets denser, more shake while the speed
// skill is on, a wider lens when the player leads or runs last, the photo finish's slow motion, and at the
// end a still shot settling on the player's runner.
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

class RaceCameraController : public platform::Component {
public:
    static constexpr int kHandOverPriority = 8;  // the intro camera's priority once the race is on
    static constexpr float kBaseDistance = 6;   // framing distance with nobody near
    static constexpr float kCueTime = 1;        // seconds of the lens and offset tweens
    static constexpr float kSlowMotion = 0.05f;

    platform::Transform* TargetTransform = nullptr;      // the player's runner
    platform::TargetGroup* TargetGroup = nullptr;        // scene
    platform::VirtualCamera* raceCamera = nullptr;       // scene
    platform::VirtualCamera* cameraTransposer = nullptr;  // the race camera's body (follow and offset); not changed
    platform::GroupComposer* groupComposer = nullptr;    // fetched at start-up
    platform::VirtualCamera* InitCamera = nullptr;       // scene: the intro camera
    platform::CameraNoise* cameraNoise = nullptr;        // fetched at start-up
    float DistanceValue = 10;         // scene: distance along the track at which a runner's weight is 0
    float CamDistanceMultiplier = 1;  // scene: framing distance per unit of summed weight
    float TweenDelay = 1;             // scene: seconds of the noise and end-shot tweens
    float value = 0;                  // current shake level
    float sumWeight = 0;
    bool isRaceStarted = false;
    bool isOnce = false;  // not read
    bool isSkillOnUsage = false;
    std::vector<float> NoiseValues;  // scene: sparse, medium, dense pack, speed skill
    bool isNearMiss = false;         // scene: no slow motion; the finish restores time and sound

    void SetCameraTargetTransform(platform::Transform* target);
    void RaceStart();
    void SkillStatus(bool on);
    void FirstCamera(bool on);
    void LastCamera(bool on);
    void NearMiss();
    void EndTrigger();
    void RaceEnd();
    void OrderTargetList();
    void SetCamNoise(float n);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Cue(float fieldOfView, float offsetZ);
    platform::TweenHandle noiseTween_;
    float noiseLevel_ = 0;  // the level the running (or last) shake tween goes to
};
