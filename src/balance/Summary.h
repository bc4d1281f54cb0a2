// Reading the players' timelines back and summing them up: milestones with their percentiles over the
// players, ads and money per hour; the A/B comparison of two summaries.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace balance {

// The players/<seed>.jsonl files of `dirs` (shards of one study), as one summary. False with `error` when a
// timeline cannot be read.
bool Summarise(const std::vector<std::string>& dirs, nlohmann::ordered_json& summary, std::string& error);
std::string SummaryMarkdown(const nlohmann::ordered_json& summary);
nlohmann::ordered_json Compare(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
std::string CompareMarkdown(const nlohmann::ordered_json& comparison);

// Linear interpolation between the closest ranks; `values` sorted, not empty.
double Percentile(const std::vector<double>& values, double p);

}  // namespace balance
