// One bot player's whole session in the process that runs it: boots the game with its data folder in
// memory, plays, and leaves its files under the study's players folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace balance {

struct PlayerSettings {
    std::string policy = "grinder";
    std::vector<std::string> params;  // NAME=NUMBER
    std::string remoteConfig;         // a tuning folder; empty: the game's own
    double hours = 1;
    bool scripts = false;  // also SEED.stride and the save it left, SEED.Database.txt
};

// Plays seed `seed` and writes `playersDir`/SEED.jsonl, a line each game minute as it is played (hours of
// play are never held in memory, and a study cut short keeps what was played), and SEED.stuck.json when the
// bot got stuck. `progress` gets the game seconds after each line. Returns 0, 3 when stuck, 2 when the
// policy is unknown or a file cannot be written (said on stderr).
int RunPlayer(const PlayerSettings& settings, int seed, const std::filesystem::path& playersDir,
              const std::function<void(double)>& progress = {});

}  // namespace balance
