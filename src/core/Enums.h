#pragma once
// Enumerations shared by the records and the event bus. The records store them as their integer value,
// so the numbers below are part of the save file and must never be renumbered.

namespace enumnames {
template <typename E, int N>
constexpr const char* EnumName(E value, const char* const (&names)[N]) {
    const int index = static_cast<int>(value);
    return index >= 0 && index < N ? names[index] : "Unknown";
}
}  // namespace enumnames

// The screen a controller runs on.
enum class sceneTypes : int { SplashScreen = 0, Level = 1, Training = 2, Race = 3, Lobby = 4 };

// Key of a tutorial panel entry.
enum class tutorialTypes : int { Swerve = 0, Joystick = 1, Tap = 2, TapAndHold = 3, Drag = 4, Draw = 5, DragAndRelease = 6 };

// Haptic presets, the argument of the haptic event.
enum class vibrationTypes : int {
    Failure = 0,
    HeavyImpact = 1,
    LightImpact = 2,
    MediumImpact = 3,
    RigidImpact = 4,
    Selection = 5,
    SoftImpact = 6,
    Success = 7,
    Warning = 8
};

// Declared for the content; no logic reads it.
enum class inGamePanelTypes : int { LevelBar = 0, ProgressBar = 1 };

enum class EffortTypes : int { None = 0, Train = 1, Race = 2 };

enum class StatTypes : int { None = 0, Speed = 1, Stamina = 2, Power = 3, Spirit = 4, Wisdom = 5 };

// Declared for the content; no logic reads it.
enum class Characters : int { First = 0, Second = 1, Third = 2 };

// Kind of the race being run: free, paid, unlocked by a rewarded video.
enum class RaceTypes : int { normal = 0, paid = 1, rw = 2 };

// Names as written above; "Unknown" for a value outside the enum (a hand-edited save file can hold one).
constexpr const char* ToString(vibrationTypes value) {
    constexpr const char* kNames[] = {"Failure",     "HeavyImpact", "LightImpact", "MediumImpact", "RigidImpact",
                                      "Selection",   "SoftImpact",  "Success",     "Warning"};
    return enumnames::EnumName(value, kNames);
}

constexpr const char* ToString(RaceTypes value) {
    constexpr const char* kNames[] = {"normal", "paid", "rw"};
    return enumnames::EnumName(value, kNames);
}

constexpr const char* ToString(sceneTypes value) {
    constexpr const char* kNames[] = {"SplashScreen", "Level", "Training", "Race", "Lobby"};
    return enumnames::EnumName(value, kNames);
}
