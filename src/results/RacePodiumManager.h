// The race scene's depth-of-field pull when the player's runner goes to the podium.
#pragma once

#include "platform/Object.h"
#include "platform/SceneData.h"

class RacePodiumManager : public platform::Component {
public:
    platform::GameObject* m_Volume = nullptr;            // scene: the post-processing volume
    platform::DepthOfField* m_depthOfField = nullptr;    // its depth of field, taken at start
    float focusFinish = 3, apertureFinish = 1.4f, lenghtFinish = 85;  // scene: the targets
    float focusV = 0, apertureV = 0, leghtV = 0;         // the current values
    float finishDuration = 1.5f;                         // scene: seconds

    void ReadyPodium();
    void UpdateFocus();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};
