#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "balance/Summary.h"

namespace fs = std::filesystem;

TEST(BalancePercentile, InterpolatesBetweenRanks) {
    struct Case {
        std::vector<double> values;
        double p, expected;
    } cases[] = {
        {{5}, 0.9, 5}, {{1, 2, 3, 4, 5}, 0.5, 3}, {{1, 2, 3, 4, 5}, 0.1, 1.4}, {{1, 2, 3, 4, 5}, 0.9, 4.6}, {{0, 10}, 0.5, 5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(balance::Percentile(c.values, c.p), c.expected) << c.p;
}

namespace {
// A two-line timeline: the player reaches `level` and `runners` at minute `minute`; `reached` is the second
// line's "reached" object, if any.
void WriteTimeline(const fs::path& dir, int seed, int minute, int level, int runners, const std::string& reached = "") {
    fs::create_directories(dir / "players");
    std::ofstream f(dir / "players" / (std::to_string(seed) + ".jsonl"));
    auto line = [&](int t, int lv, int rn, const std::string& extra) {
        f << R"({"t":)" << t << R"(,"teamLevel":)" << lv << R"(,"runnersOwned":)" << rn
          << R"(,"skillsOwned":0,"championshipsFinished":0,"rewardedAds":)" << t / 60
          << R"(,"interstitialAds":0,"moneyFromTraining":100,"moneyFromRaces":0,"racesRun":{"free":1})" << extra
          << "}\n";
    };
    line(0, 1, 1, "");
    line(minute * 60, level, runners, reached.empty() ? "" : R"(,"reached":)" + reached);
}
}  // namespace

TEST(BalanceSummary, MilestonesOverPlayersAndShardsMergeAsOne) {
    fs::path root = fs::temp_directory_path() / ("balance-summary-" + std::to_string(::getpid()));
    fs::remove_all(root);
    WriteTimeline(root / "all", 1, 10, 2, 1);
    WriteTimeline(root / "all", 2, 20, 3, 2);
    WriteTimeline(root / "all", 3, 30, 1, 1);
    WriteTimeline(root / "a", 1, 10, 2, 1);
    WriteTimeline(root / "a", 3, 30, 1, 1);
    WriteTimeline(root / "b", 2, 20, 3, 2);

    nlohmann::ordered_json one, merged;
    std::string error;
    ASSERT_TRUE(balance::Summarise({(root / "all").string()}, one, error)) << error;
    ASSERT_TRUE(balance::Summarise({(root / "a").string(), (root / "b").string()}, merged, error)) << error;
    EXPECT_EQ(one.dump(), merged.dump());

    const auto& m = one["milestonesMinutes"];
    EXPECT_EQ(m["teamLevel2"]["reached"], 2);  // player 3 never levels up
    EXPECT_EQ(m["teamLevel2"]["median"], 15);
    EXPECT_EQ(m["teamLevel3"]["reached"], 1);
    EXPECT_EQ(m["secondRunner"]["median"], 20);
    EXPECT_TRUE(m["teamLevel10"]["median"].is_null());
    // One rewarded ad a minute over the timeline: 60 an hour, whatever its length.
    EXPECT_EQ(one["perHour"]["rewardedAds"]["median"], 60);

    // A seed in two shards, or a broken line, is refused with where.
    EXPECT_FALSE(balance::Summarise({(root / "all").string(), (root / "a").string()}, merged, error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    std::ofstream(root / "b" / "players" / "2.jsonl", std::ios::app) << "not json\n";
    EXPECT_FALSE(balance::Summarise({(root / "b").string()}, merged, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;

    nlohmann::ordered_json later = one;
    later["milestonesMinutes"]["secondRunner"] = {{"reached", 3}, {"players", 3}, {"p10", 40}, {"median", 45}, {"p90", 50}};
    auto c = balance::Compare(one, later);
    EXPECT_EQ(c["medians"]["secondRunner"]["difference"], 25);
    EXPECT_EQ(c["medians"]["secondRunner"]["beyondSpread"], true);
    fs::remove_all(root);
}

TEST(BalanceSummary, AMilestoneCountsFromTheMomentTheBotSawItNotFromTheMinuteOfItsLine) {
    fs::path root = fs::temp_directory_path() / ("balance-reached-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Both reach level 2 and a second runner on the line of minute 10; the bot saw them earlier.
    WriteTimeline(root, 1, 10, 2, 2, R"({"teamLevel2":555,"secondRunner":591})");
    WriteTimeline(root, 2, 10, 2, 2, R"({"teamLevel2":573})");  // the runner's moment is not given: the line's
    nlohmann::ordered_json s;
    std::string error;
    ASSERT_TRUE(balance::Summarise({root.string()}, s, error)) << error;
    const auto& m = s["milestonesMinutes"];
    EXPECT_DOUBLE_EQ(m["teamLevel2"]["p10"].get<double>(), 9.28);  // 9.25 and 9.55 minutes
    EXPECT_DOUBLE_EQ(m["teamLevel2"]["median"].get<double>(), 9.4);
    EXPECT_DOUBLE_EQ(m["secondRunner"]["median"].get<double>(), 9.93);  // 9.85 and 10
    fs::remove_all(root);
}
