// The pieces of a results scene, shared between its files: the 3D podium with its runners, cups,
// trumpets and effects, the scenery of each scene, and the screen.
#pragma once

#include <string>
#include <vector>

#include "content/results/ResultsSceneValues.h"
#include "platform/Object.h"
#include "platform/SceneData.h"

class PodiumManager;

namespace content::results {

// The entry of the scene named `name` (the first, the city stadium, when the name is not a results scene).
const values::ResultsScene& SceneNamed(const std::string& name);

struct BuiltPodium {
    std::vector<platform::GameObject*> characters;  // one runner model per character index, hidden
    std::vector<platform::GameObject*> winParticles;
};

// The podium, the runner models standing on the step of `place`, the cups, the trumpets, the effects and
// the camera.
BuiltPodium BuildPodium(int place);
// Sky, floor, light and the props of the scene's surroundings.
void BuildScenery(values::Scenery scenery);

// The screen: money counter, place flag and prize, leaderboard, multiplier panel, lose button and need-more
// sign, coin flight. Fills the podium's scene references.
void BuildScreen(platform::Transform* canvas, PodiumManager& podium);

}  // namespace content::results
