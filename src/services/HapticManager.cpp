/*
 * Maps the game's vibration kinds to platform presets and plays them on request. Two bus events
 * drive it: one asks for a vibration, the other keeps popUpActive up to date, and VibrateDevice
 * checks that flag before doing anything else.
 */
#include "services/HapticManager.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "platform/sdk/Haptics.h"

using platform::HapticPreset;

namespace {
// Writes preset only when it returns true. The switch has no default, so a value outside the
// listed kinds, such as a cast integer, falls through to false.
bool PresetOf(vibrationTypes kind, HapticPreset& preset) {
    switch (kind) {
        case vibrationTypes::Failure: preset = HapticPreset::Failure; return true;
        case vibrationTypes::HeavyImpact: preset = HapticPreset::HeavyImpact; return true;
        case vibrationTypes::LightImpact: preset = HapticPreset::LightImpact; return true;
        case vibrationTypes::MediumImpact: preset = HapticPreset::MediumImpact; return true;
        case vibrationTypes::RigidImpact: preset = HapticPreset::RigidImpact; return true;
        case vibrationTypes::Selection: preset = HapticPreset::Selection; return true;
        case vibrationTypes::SoftImpact: preset = HapticPreset::SoftImpact; return true;
        case vibrationTypes::Success: preset = HapticPreset::Success; return true;
        case vibrationTypes::Warning: preset = HapticPreset::Warning; return true;
    }
    return false;
}
}  // namespace

void HapticManager::OnEnable() {
    Subscribe(EventManager::invokeHaptic, &HapticManager::VibrateDevice);
    Subscribe(EventManager::SetpopUpActivity, &HapticManager::SetPopUpActive);
}

void HapticManager::VibrateDevice(vibrationTypes hapticTypes) {
    // A suppressed request is dropped, not held until the pop-up closes. The setting is read on
    // each call, so switching haptics off applies to the next request.
    if (popUpActive || Database::Instance().GetGameSettingsData().noHaptic) return;
    HapticPreset preset;
    if (!PresetOf(hapticTypes, preset)) {
        platform::Debug::LogWarning("Haptic: unknown kind " + std::to_string(static_cast<int>(hapticTypes)) + " ignored");
        return;
    }
    platform::Haptics::Play(preset);
    if (!platform::Debug::HasSinks()) return;  // footsteps vibrate every few frames
    platform::Debug::Emit({"haptic", {}, {{"preset", platform::Debug::Quote(platform::ToString(preset))}}});
}

void HapticManager::SetPopUpActive(bool active) { popUpActive = active; }
