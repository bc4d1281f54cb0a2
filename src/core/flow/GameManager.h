// Tells the scene's components what kind of scene runs, and in the splash scene starts the opening
// sequence (3 s, then loadOpeningScene). One per scene; fields are set by the scene.
#pragma once

#include "core/Enums.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class GameManager : public platform::Component {
public:
    sceneTypes gameType = sceneTypes::Level;
    bool isTrainingScene = false;

    static constexpr float kOpeningDelay = 3;  // seconds of splash before the training scene

protected:
    void OnEnable() override;
    void Start() override;

private:
    platform::Routine OpeningRoutine();
    void WinGame();
    void FailGame();
    bool ReturnSceneType();
};
