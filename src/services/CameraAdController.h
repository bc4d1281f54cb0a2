// Completes the pause of a full-screen advertisement: the scene's cameras off and all audio paused while
// it is open, both back when it closes. Sits on the main camera's object.
#pragma once

#include "platform/Object.h"

class CameraAdController : public platform::Component {
public:
    platform::GameObject* cameraObj = nullptr;  // the main camera (this object), taken when created
    platform::GameObject* camera2 = nullptr;    // optional further cameras of the scene
    platform::GameObject* camera3 = nullptr;

    void AdActivity(bool isOpen);

protected:
    void Awake() override;
    void OnEnable() override;
};
