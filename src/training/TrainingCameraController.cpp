/*
 * Switches between two virtual cameras as training starts and ends, and ramps a shake up and down
 * with the sprint. Each tween step writes `camNoise`, then `ApplyNoise` copies it to the main
 * camera.
 */
#include "training/TrainingCameraController.h"

#include "core/EventManager.h"

namespace {
constexpr float kShakeIn = 0.25f;  // seconds
constexpr float kShakeOut = 0.5f;
}  // namespace

void TrainingCameraController::Awake() {
    if (vCamMain) {
        vCamMain->hasNoise = true;
        noiseStage_ = vCamMain->Handle<platform::VirtualCamera>();
    }
}

void TrainingCameraController::OnEnable() {
    Subscribe(EventManager::startTraining, &TrainingCameraController::SwitchToMainCam);
    Subscribe(EventManager::endTraining, &TrainingCameraController::SwitchToMenuCam);
    Subscribe(EventManager::accelerationStart, &TrainingCameraController::StartNoise);
    Subscribe(EventManager::accelerationStop, &TrainingCameraController::StopNoise);
}

void TrainingCameraController::SwitchToMainCam(std::string /*tag*/) {
    // The new camera goes on before the old one goes off, so with both assigned there is no moment
    // without an active one.
    if (vCamMain) vCamMain->gameObject().SetActive(true);
    if (vCamMenu) vCamMenu->gameObject().SetActive(false);
}

void TrainingCameraController::SwitchToMenuCam(std::string /*tag*/) {
    if (vCamMenu) vCamMenu->gameObject().SetActive(true);
    if (vCamMain) vCamMain->gameObject().SetActive(false);
}

void TrainingCameraController::StartNoise() { NoiseTo(1, kShakeIn); }

void TrainingCameraController::StopNoise() { NoiseTo(0, kShakeOut); }

// Starts from the current `camNoise`, so a stop at 0.6 eases from 0.6 to 0. The old tween is
// killed first, or both would write the value.
void TrainingCameraController::NoiseTo(float value, float duration) {
    noiseTween_.Kill();
    noiseTween_ = platform::Tween::To(this, [this] { return camNoise; },
                                      [this](float v) {
                                          camNoise = v;
                                          ApplyNoise();
                                      },
                                      value, duration)
                      .SetTarget(this);
}

void TrainingCameraController::ApplyNoise() {
    // Empty when `Awake` had no main camera; `camNoise` still moves, but nothing shakes.
    platform::VirtualCamera* cam = noiseStage_.Get();
    if (!cam) return;
    cam->noise.amplitudeGain = camNoise;
    cam->noise.frequencyGain = camNoise;
}
