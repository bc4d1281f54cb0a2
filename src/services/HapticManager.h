// Turns invokeHaptic(kind) into a preset vibration, unless a pop-up is open or the player switched
// haptics off. Every vibration played is also written to the event log ("haptic").
#pragma once

#include "core/Enums.h"
#include "platform/Object.h"

class HapticManager : public platform::Component {
public:
    bool popUpActive = false;

    void VibrateDevice(vibrationTypes hapticTypes);
    void SetPopUpActive(bool active);

protected:
    void OnEnable() override;
};
