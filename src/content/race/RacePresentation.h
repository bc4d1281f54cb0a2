// The race scenes' surroundings and presentation: what the race looks like around the runners that the
// course builder places. The scenery builds the ground, the five-lane track, the finish line and the
// place's own look (palette, props, light, sky); the presentation adds the cameras, effects, finish tape,
// photo-finish detector and body tint to the course's runners.
#pragma once

#include <string>

#include "content/SceneRegistry.h"

namespace content {

void BuildRaceScenery(platform::SceneContext&, const SceneFlags&);
void BuildRacePresentation(platform::SceneContext&, const SceneFlags&);

namespace racescenery {
// The place a race scene shows, chosen from its name.
enum class Look { CityStadium, BeachRock, Seaside, Forest, Desert };
Look LookOf(const std::string& sceneName);
const char* LookName(Look look);
}  // namespace racescenery

}  // namespace content
