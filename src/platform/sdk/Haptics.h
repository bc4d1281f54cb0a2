// The haptics library: one operation, play a preset vibration. A backend provides the device (a game
// controller's rumble on the desktop); without one the request goes nowhere.
#pragma once

#include <memory>

namespace platform {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

constexpr const char* ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class Haptics {
public:
    static void SetDevice(std::shared_ptr<HapticsDevice> device);
    static HapticsDevice* Device();  // may be null
    static void Play(HapticPreset preset);  // to the device, if any
};

}  // namespace platform
