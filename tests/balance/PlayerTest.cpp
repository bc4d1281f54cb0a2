#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "balance/Player.h"
#include "support/Harness.h"
#include "support/ProcessState.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// Hours of play must not pile up in memory: each minute's line is in the file while the bot plays on.
TEST(BalancePlayer, EachTimelineLineIsInTheFileBeforeTheNextMinuteIsPlayed) {
    testing_support::TempFolder folder;
    const fs::path players = folder.path();
    balance::PlayerSettings settings;
    settings.hours = 4.0 / 60;
    std::vector<std::size_t> linesSeen;
    std::vector<double> times;
    const int status = balance::RunPlayer(settings, 1, players, [&](double t) {
        linesSeen.push_back(Lines(players / "1.jsonl").size());
        times.push_back(t);
    });
    ASSERT_EQ(status, 0);
    // A line at minutes 0..3 and one at the end.
    ASSERT_EQ(linesSeen.size(), 5u);
    for (std::size_t i = 0; i < linesSeen.size(); ++i) EXPECT_EQ(linesSeen[i], i + 1) << "at game second " << times[i];
    const std::vector<std::string> lines = Lines(players / "1.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i]);
        EXPECT_NEAR(j["t"].get<double>(), times[i], 0.5) << lines[i];
    }
}

TEST(BalancePlayer, AFolderItCannotWriteToFailsThePlayerAtOnce) {
    testing_support::TempFolder folder;
    balance::PlayerSettings settings;
    settings.hours = 1;
    int calls = 0;
    EXPECT_EQ(balance::RunPlayer(settings, 1, fs::path(folder.path()) / "missing", [&](double) { ++calls; }), 2);
    EXPECT_EQ(calls, 0);  // nothing was played into a file that does not exist
}

// A session script that cannot be written fails the player, and the game it played is the one it would have
// played with the script kept (the recorder moves the clock either way).
TEST(BalancePlayer, AScriptItCannotWriteFailsThePlayerWithoutChangingTheGame) {
    testing_support::TempFolder plain, blocked;
    balance::PlayerSettings settings;
    settings.hours = 3.0 / 60;
    ASSERT_EQ(balance::RunPlayer(settings, 2, plain.path()), 0);
    const std::vector<std::string> expected = Lines(fs::path(plain.path()) / "2.jsonl");

    testing_support::ResetProcessState(blocked.path());
    fs::create_directory(fs::path(blocked.path()) / "2.stride");  // where the script would go
    settings.scripts = true;
    EXPECT_EQ(balance::RunPlayer(settings, 2, blocked.path()), 2);
    EXPECT_EQ(Lines(fs::path(blocked.path()) / "2.jsonl"), expected);
}
