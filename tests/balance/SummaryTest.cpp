/*
 * Checks how player timelines become balance figures: percentiles, milestone times, hourly rates,
 * the merging of shards and the comparison of two summaries. Each summary test writes small
 * JSON-lines files under a temporary folder, runs Summarise on it and compares the resulting JSON
 * with figures worked out by hand. The folder name holds the process id, so test processes running
 * side by side do not share files. Bad input has to come back as false with a message that says
 * where it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "balance/Summary.h"

namespace fs = std::filesystem;

// The rank is p times (n - 1), counted from zero. For five values and p = 0.9 it is 3.6, so the
// result lies 0.6 of the way from 4 to 5, which is 4.6. A single value is its own percentile for
// whatever p.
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
    // The same three players are written twice, once in a single folder and once split over two,
    // so both summaries must match to the last character.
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
    // Players 1 and 2 get there at minutes 10 and 20, hence 15. Player 3 is left out of the median
    // and does not count as a zero or as the end of play.
    EXPECT_EQ(m["teamLevel2"]["median"], 15);
    EXPECT_EQ(m["teamLevel3"]["reached"], 1);
    EXPECT_EQ(m["secondRunner"]["median"], 20);
    // A milestone nobody reached keeps its entry, with null for the median.
    EXPECT_TRUE(m["teamLevel10"]["median"].is_null());
    // One rewarded ad a minute over the timeline: 60 an hour, whatever its length.
    EXPECT_EQ(one["perHour"]["rewardedAds"]["median"], 60);

    // A seed in two shards, or a broken line, is refused with where.
    EXPECT_FALSE(balance::Summarise({(root / "all").string(), (root / "a").string()}, merged, error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    // The file already has two lines, so the broken one is the third.
    std::ofstream(root / "b" / "players" / "2.jsonl", std::ios::app) << "not json\n";
    EXPECT_FALSE(balance::Summarise({(root / "b").string()}, merged, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;

    nlohmann::ordered_json later = one;
    // The first summary has one player with a second runner, at minute 20, so its spread is that
    // single point. The new one runs from 40 to 50 with a median of 45: the difference is 25 and
    // the two spreads do not meet.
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
    // 555 and 573 seconds are 9.25 and 9.55 minutes, and a tenth of the way between them is 9.28.
    // The line's own minute would have given 10 for both.
    EXPECT_DOUBLE_EQ(m["teamLevel2"]["p10"].get<double>(), 9.28);  // 9.25 and 9.55 minutes
    EXPECT_DOUBLE_EQ(m["teamLevel2"]["median"].get<double>(), 9.4);
    // Halfway between 9.85 and 10 is 9.925, which the summary gives rounded to two decimals.
    EXPECT_DOUBLE_EQ(m["secondRunner"]["median"].get<double>(), 9.93);  // 9.85 and 10
    fs::remove_all(root);
}

// Shards come from other machines and other builds: a line of the wrong shape is named, never a crash.
TEST(BalanceSummary, ALineOfTheWrongShapeIsRefusedWithWhere) {
    fs::path root = fs::temp_directory_path() / ("balance-shape-" + std::to_string(::getpid()));
    // The fields a line needs besides "t", with no "teamLevel", so a case can add a bad one or
    // leave it out.
    const std::string full = R"("rewardedAds":0,"interstitialAds":0,"moneyFromTraining":1,"moneyFromRaces":0,"racesRun":{"free":1})";
    struct Case {
        std::string line;
        std::string says;
    } cases[] = {
        {"[1,2]", "line 3 is not a timeline record"},
        {R"({"t":"soon",)" + full + "}", R"(line 3 is not a timeline record: it has a non-number "t")"},
        {R"({"t":180,"teamLevel":"2",)" + full + "}", R"(line 3 is not a timeline record: it has a non-number "teamLevel")"},
        {R"({"t":180})", R"(line 3 is not a timeline record: it has no "rewardedAds")"},
        {R"({"t":180,"rewardedAds":0,"interstitialAds":0,"moneyFromTraining":1,"moneyFromRaces":0})", R"(it has no "racesRun" object)"},
        {R"({"t":180,"rewardedAds":0,"interstitialAds":0,"moneyFromTraining":1,"moneyFromRaces":0,"racesRun":{"free":"x"}})",
         R"(it has a non-number "racesRun" count)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        WriteTimeline(root, 1, 1, 1, 1);
        std::ofstream(root / "players" / "1.jsonl", std::ios::app) << c.line << "\n";
        nlohmann::ordered_json s;
        std::string error;
        EXPECT_FALSE(balance::Summarise({root.string()}, s, error)) << c.line;
        // A substring is enough, which lets the last cases name just the end of the message.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    // A line without a milestone's field has not reached it.
    fs::remove_all(root);
    WriteTimeline(root, 1, 1, 1, 1);
    std::ofstream(root / "players" / "1.jsonl", std::ios::app) << R"({"t":180,)" + full + "}\n";
    nlohmann::ordered_json s;
    std::string error;
    ASSERT_TRUE(balance::Summarise({root.string()}, s, error)) << error;
    EXPECT_EQ(s["milestonesMinutes"]["teamLevel2"]["reached"], 0);
    // The last line holds running totals: 1 in 180 seconds is 20 an hour, and the 100 on the
    // earlier lines is not added.
    EXPECT_EQ(s["perHour"]["moneyFromTraining"]["median"], 20);  // 1 over the 3 minutes played
    fs::remove_all(root);
}
