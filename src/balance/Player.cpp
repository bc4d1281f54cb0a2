#include "balance/Player.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "balance/Bot.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"

namespace fs = std::filesystem;

namespace balance {

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace

int RunPlayer(const PlayerSettings& s, int seed, const fs::path& playersDir, const std::function<void(double)>& progress) {
    std::string error;
    std::unique_ptr<Policy> policy = MakePolicy(s.policy, s.params, error);
    if (!policy) {
        std::fprintf(stderr, "\nstride-balance: player %d: %s\n", seed, error.c_str());
        return 2;
    }
    const fs::path base = playersDir / std::to_string(seed);
    const fs::path timelinePath = base.string() + ".jsonl";
    std::ofstream timeline(timelinePath, std::ios::binary);
    if (!timeline) {
        std::fprintf(stderr, "\nstride-balance: player %d: cannot write %s\n", seed, timelinePath.c_str());
        return 2;
    }

    // Saves stay in memory, so the disk does not set the pace.
    driver::BootOptions boot;
    boot.dataDir = platform::Files::kMemoryFolderName;
    boot.seed = static_cast<std::uint64_t>(seed);
    boot.clock = "2026-12-24T09:30:00Z";
    boot.services.remoteConfigDir = s.remoteConfig;
    boot.services.analyticsFile = false;
    // The session line of the script: what stride-sim needs to boot the same game (its data folder is
    // the replay's own).
    std::string flags = "--seed " + std::to_string(seed) + " --clock " + *boot.clock + " --no-analytics-file";
    if (!s.remoteConfig.empty()) flags += " --remote-config \"" + fs::absolute(s.remoteConfig).string() + "\"";
    platform::Application::SetHeadless(true);
    platform::Debug::SetQuiet(true);
    driver::BootGame(boot);
    platform::ScriptCommands::Lookahead({});  // no script will ask the log for counts: keep no records
    driver::GameSession session(30);
    Bot bot(session, *policy, flags, s.scripts ? base.string() + ".stride" : std::string());
    // Each line reaches the file before the next minute is played: the parent reads the files once the
    // player is done, and a study cut short keeps every minute played.
    StuckReport stuck = bot.Play(s.hours * 3600, timeline, [&](double t) {
        timeline.flush();
        if (progress) progress(t);
    });
    bool written = bot.Quit(error);
    if (!written) std::fprintf(stderr, "\nstride-balance: player %d: %s\n", seed, error.c_str());
    timeline.close();
    if (timeline.fail()) {
        std::fprintf(stderr, "\nstride-balance: player %d: the timeline %s was not written whole\n", seed, timelinePath.c_str());
        written = false;
    }
    if (s.scripts && !driver::DumpSave(base.string() + ".Database.txt", error)) {
        std::fprintf(stderr, "\nstride-balance: player %d: %s\n", seed, error.c_str());
        written = false;
    }
    if (stuck.stuck) {
        nlohmann::ordered_json j;
        j["seed"] = seed;
        j["gameSeconds"] = std::round(stuck.gameSeconds);
        j["scene"] = stuck.scene;
        j["openPanels"] = stuck.openPanels;
        j["lastTried"] = stuck.lastTried;
        j["clickable"] = stuck.clickable;
        j["timeScale"] = stuck.timeScale;
        j["adShowing"] = stuck.adShowing;
        if (!WriteText(base.string() + ".stuck.json", j.dump(2) + "\n")) {
            std::fprintf(stderr, "\nstride-balance: player %d: cannot write its stuck report\n", seed);
            written = false;
        }
    }
    if (!written) return 2;
    return stuck.stuck ? 3 : 0;
}

}  // namespace balance
