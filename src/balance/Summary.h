// Reading the players' timelines back and summing them up: milestones with their percentiles over the
// players, ads and money per hour; the A/B comparison of two summaries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace balance {

// A milestone: the first moment a timeline field reaches a value.
struct Milestone {
    const char* name;
    const char* field;
    int atLeast;
};
inline constexpr Milestone kMilestones[] = {
    {"teamLevel2", "teamLevel", 2},         {"teamLevel3", "teamLevel", 3},
    {"teamLevel5", "teamLevel", 5},         {"teamLevel10", "teamLevel", 10},
    {"secondRunner", "runnersOwned", 2},    {"thirdRunner", "runnersOwned", 3},
    {"firstSkill", "skillsOwned", 1},       {"firstChampionship", "championshipsFinished", 1},
};
inline constexpr std::size_t kMilestoneCount = sizeof kMilestones / sizeof kMilestones[0];

// The players/<seed>.jsonl files of `dirs` (shards of one study), as one summary. A milestone counts from the
// moment a line's "reached" gives for it, else from the first line that shows it. False with `error` when a
// timeline cannot be read.
bool Summarise(const std::vector<std::string>& dirs, nlohmann::ordered_json& summary, std::string& error);
std::string SummaryMarkdown(const nlohmann::ordered_json& summary);
nlohmann::ordered_json Compare(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
std::string CompareMarkdown(const nlohmann::ordered_json& comparison);

// Linear interpolation between the closest ranks; `values` sorted, not empty.
double Percentile(const std::vector<double>& values, double p);

}  // namespace balance
