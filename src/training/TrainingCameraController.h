// The training camera: the treadmill camera takes over when the run starts and shakes while the runner
// sprints (the noise stage's amplitude and frequency gain both follow camNoise).
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

class TrainingCameraController : public platform::Component {
public:
    platform::VirtualCamera* vCamMain = nullptr;  // the treadmill camera, with a noise stage
    platform::VirtualCamera* vCamMenu = nullptr;

    float camNoise = 0;  // current shake strength, 0..1

    void SwitchToMainCam(std::string tag);
    void SwitchToMenuCam(std::string tag);
    void StartNoise();
    void StopNoise();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void NoiseTo(float value, float duration);
    void ApplyNoise();

    platform::Ref<platform::VirtualCamera> noiseStage_;  // vCamMain, whose noise stage shakes
    platform::TweenHandle noiseTween_;
};
