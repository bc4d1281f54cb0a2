// The body tint of the runner in use: its body turns redder as the stamina bar empties, faster below a
// fifth of the bar. On the race screen it reads the race's stamina bar from the start of the race on; on the
// training screen the treadmill's bar from the start.
//
// Our body materials carry their own colour where an engine's would carry a texture, so the tint is
// multiplied into the colour each material had when the tint took it over (white leaves it as it was).
#pragma once

#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"

class Race_UIManager;
class TrainingTapMechanic;

class BodyMeshFinder : public platform::Component {
public:
    std::vector<platform::MeshRenderer*> bodyMeshs;              // scene: the body's meshes
    std::vector<std::shared_ptr<platform::Material>> bodyMat;    // filled at start-up
    bool bugfixMan = false;                                      // not read
    Race_UIManager* race_UIManager = nullptr;                    // found at start-up on the race screen
    bool isTrainingScane = false;                                // scene: the training screen
    TrainingTapMechanic* trainingTapMechanic = nullptr;          // scene, on the training screen
    float maxSliderValue = 0;                                    // not read
    bool isRaceStart = false;
    float redDivise = 0;
    float multiRedDivise = 0;
    float intervalTime = 0.05f;

    void StartRace();
    // The tint for a bar at `value` of `maximum` (the HSV colour hue 0, saturation s, value 1; s unclamped above 1).
    platform::Color TintFor(float value, float maximum) const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Tint();
    std::vector<platform::Color> baseColours_;  // per entry of bodyMat
};
