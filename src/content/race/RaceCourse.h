// Pieces of the race course layer shared between its files.
#pragma once

#include <vector>

#include "platform/UI.h"

namespace content::racecourse {

struct RaceScreenParts {
    std::vector<platform::Image*> runnerFlags;  // one per runner slot: the opponent's flag beside its slider
    std::vector<const platform::Transform*> hintPictures;  // the hand of each tutorial and release hint
};

// The race screen on its own canvas "RaceCanvas", with every widget wired into its Race_UIManager.
RaceScreenParts BuildRaceScreen();

}  // namespace content::racecourse
