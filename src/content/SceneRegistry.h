// Every scene of the game by name, and the layers that build it. A scene is a base (scene flow,
// camera, canvas) plus feature layers; each layer is the one place where that feature's content lives.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/Engine.h"

namespace content {

inline constexpr const char* kSplashScene = "Splash";

// Scene-authored values of the scene flow components.
struct SceneFlags {
    sceneTypes gameType = sceneTypes::Level;
    bool isTrainingScene = false;
    bool isLoadingScene = false;
    bool isRaceScene = false;
    bool isPaidRace = false;
    bool isRwRace = false;
};

using SceneLayer = void (*)(platform::SceneContext&, const SceneFlags&);

struct SceneEntry {
    std::string name;
    SceneFlags flags;
    std::vector<SceneLayer> layers;
};

// The whole table, in the order the game meets the scenes.
const std::vector<SceneEntry>& GameScenes();
const SceneEntry* FindScene(const std::string& name);
// Registers every scene with the engine.
void RegisterGameScenes();

// Layers (each defined in its own file).
void BuildSceneBase(platform::SceneContext&, const SceneFlags&);        // SceneBase.cpp: flow, camera, canvas, panel
void BuildSplash(platform::SceneContext&, const SceneFlags&);           // Splash.cpp
void BuildPlaceholder(platform::SceneContext&, const SceneFlags&);      // Placeholder.cpp: name + way back
void BuildTrainingTreadmill(platform::SceneContext&, const SceneFlags&);  // training/: treadmill, runner, stamina
void BuildTrainingMenu(platform::SceneContext&, const SceneFlags&);     // lobby/: the menu layer of the training scene
void BuildLobbyMenu(platform::SceneContext&, const SceneFlags&);        // lobby/: roster and race selection
void BuildSkillMenu(platform::SceneContext&, const SceneFlags&);        // lobby/: skills scene
void BuildRaceCourse(platform::SceneContext&, const SceneFlags&);       // race/: driver, runners, volumes, race screen
void BuildResults(platform::SceneContext&, const SceneFlags&);          // results/: podium, leaderboard, rewards
void BuildRacePodium(platform::SceneContext&, const SceneFlags&);       // results/: a race's depth-of-field pull

}  // namespace content
