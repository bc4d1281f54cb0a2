// Pieces of the race course layer shared between its files.
#pragma once

class Race_UIManager;

namespace content::racecourse {

// The race screen on its own canvas "RaceCanvas", with every widget wired into its Race_UIManager.
Race_UIManager* BuildRaceScreen();

}  // namespace content::racecourse
