// Tops the saved treadmill stamina (ValuesData.trainingStamina, a percentage) back up to 95 % while it is
// in a scene, saving once a second, then switches itself off for good; a change of runner resets it to full.
// Here trainStaminaIncreaseFactor counts percentage points per second (on the treadmill: seconds of a
// full refill).
#pragma once

#include "core/Records.h"
#include "platform/Object.h"

class TrainingStaminaController : public platform::Component {
public:
    static constexpr float kTopUpTo = 95;

    bool staminaUp = false;
    float staminaUpSpeed = 0;  // percentage points per second
    ValuesData* valuesData = nullptr;

    void ResetStamina();
    void SaveRecords();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
};
