/*
 * Switches up to three virtual cameras off and pauses the audio listener when adActivity reports
 * true, and reverses both on false.
 */
#include "services/CameraAdController.h"

#include "core/EventManager.h"
#include "platform/Audio.h"
#include "platform/SceneData.h"

namespace {
// A null object or one without a VirtualCamera is skipped, so optional slots may stay empty.
void SetCamerasEnabled(platform::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* camera = object->GetComponent<platform::VirtualCamera>()) camera->SetEnabled(enabled);
}
}  // namespace

void CameraAdController::Awake() { cameraObj = &gameObject(); }

void CameraAdController::OnEnable() { Subscribe(EventManager::adActivity, &CameraAdController::AdActivity); }

void CameraAdController::AdActivity(bool isOpen) {
    SetCamerasEnabled(cameraObj, !isOpen);
    SetCamerasEnabled(camera2, !isOpen);
    SetCamerasEnabled(camera3, !isOpen);
    platform::AudioListener::SetPause(isOpen);
}
