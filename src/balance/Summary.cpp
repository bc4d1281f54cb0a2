/*
 * Condenses folders of player timelines into one JSON summary, and renders that summary, or a
 * comparison of two, as Markdown. Summarise maps seeds to files, reads each file line by line,
 * gathers one value per player for each quantity and hands the lists to Band, which reduces them
 * to percentiles. Compare needs no timelines: it works on two finished summaries and lines up
 * their medians. The Markdown functions find their values by JSON key, so a key renamed where it
 * is written must be renamed where it is read.
 */
#include "balance/Summary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace balance {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Takes its own copy because it sorts. The percentiles cover only the values given: if 3 of 10
// players got there, the median is that of those 3, and "reached" beside "players" shows it.
ordered_json Band(std::vector<double> v, std::size_t players) {
    ordered_json b;
    std::sort(v.begin(), v.end());
    b["reached"] = v.size();
    b["players"] = players;
    // Percentile cannot take an empty list, so nulls stand in, and the readers test for them.
    if (v.empty()) {
        b["p10"] = nullptr, b["median"] = nullptr, b["p90"] = nullptr;
        return b;
    }
    auto r = [](double x) { return std::round(x * 100) / 100; };
    b["p10"] = r(Percentile(v, 0.1));
    b["median"] = r(Percentile(v, 0.5));
    b["p90"] = r(Percentile(v, 0.9));
    return b;
}

// The null test comes first because get<double> throws on null. The stream keeps its default six
// significant digits, so 1234567 prints as 1.23457e+06.
std::string Cell(const json& v) {
    if (v.is_null()) return "-";
    std::ostringstream s;
    s << v.get<double>();
    return s.str();
}

// A number member of a timeline line, `fallback` when it is absent and may be; false with `why` when it is
// of another kind, or absent and needed.
bool Member(const json& line, const char* name, bool needed, double fallback, double& out, std::string& why) {
    auto it = line.find(name);
    if (it == line.end() && !needed) {
        out = fallback;
        return true;
    }
    // Only absence earns the fallback: an optional member that is present with another type, null
    // included, is still refused.
    if (it == line.end() || !it->is_number()) {
        why = std::string(it == line.end() ? "has no " : "has a non-number ") + "\"" + name + "\"";
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

// For {10, 20, 40} and p = 0.9, `at` is 1.8, so the result lies 0.8 of the way from 20 to 40: 36.
// On an empty list size() - 1 would wrap around.
double Percentile(const std::vector<double>& v, double p) {
    double at = p * static_cast<double>(v.size() - 1);
    auto lo = static_cast<std::size_t>(std::floor(at));
    // With p = 1, or a single value, `lo` is already the last index; the clamp keeps `hi` inside
    // the list.
    std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

bool Summarise(const std::vector<std::string>& dirs, ordered_json& summary, std::string& error) {
    std::map<int, fs::path> files;  // by seed, so shards merge in the order of one run
    for (const std::string& d : dirs) {
        std::error_code ec;
        fs::path players = fs::path(d) / "players";
        if (!fs::is_directory(players, ec)) {
            error = players.string() + " is not a folder of timelines";
            return false;
        }
        for (const auto& e : fs::directory_iterator(players, ec)) {
            if (e.path().extension() != ".jsonl") continue;
            // atoi gives 0 for a name that does not start with a number, which the next test
            // refuses. A seed found in two folders is refused too, as it would count one player
            // twice.
            int seed = std::atoi(e.path().stem().string().c_str());
            if (seed <= 0 || files.count(seed)) {
                error = e.path().string() + ": not a seed's timeline, or a seed given twice";
                return false;
            }
            files[seed] = e.path();
        }
    }
    if (files.empty()) {
        error = "no timelines under the folders given";
        return false;
    }
    // Minutes to each milestone, from just the players who reached it, so these lists can be
    // shorter than the per-player ones below.
    std::map<std::string, std::vector<double>> hits;
    std::vector<double> rewardedPerHour, interstitialPerHour, trainingPerHour, racesPerHour, racesRun, hoursPlayed;
    std::vector<int> seeds, stuck;
    for (const auto& [seed, path] : files) {
        std::ifstream in(path);
        std::string line;
        json last;
        std::map<std::string, double> first;
        int n = 0;
        std::string why;
        // Returns false so that a caller can refuse and leave in one statement. `why` is captured
        // by reference and holds whatever Member last complained of.
        auto refuse = [&](int lineNumber) {
            error = path.string() + ": line " + std::to_string(lineNumber) + " is not a timeline record" +
                    (why.empty() ? "" : ": it " + why);
            return false;
        };
        while (std::getline(in, line)) {
            // With exceptions off, a broken line comes back as a discarded value instead of
            // throwing.
            json j = json::parse(line, nullptr, false);
            double t = 0;
            if (j.is_discarded() || !j.is_object()) return refuse(n + 1);
            if (!Member(j, "t", true, 0, t, why)) return refuse(n + 1);
            // Counted once the line has a usable time: refusals above name n + 1, those below n,
            // and both mean the current line.
            ++n;
            for (const Milestone& m : kMilestones) {
                double value = 0;
                if (!Member(j, m.field, false, 0, value, why)) return refuse(n);
                // The first line at or over the threshold settles the milestone; later lines leave
                // it alone.
                if (first.count(m.name) || value < m.atLeast) continue;
                const json* at = j.contains("reached") && j["reached"].contains(m.name) ? &j["reached"][m.name] : nullptr;
                first[m.name] = (at && at->is_number() ? at->get<double>() : t) / 60;
            }
            // Moved only after the milestones are done, since `at` points into j. One line is held
            // at a time, however long the timeline.
            last = std::move(j);
        }
        if (n == 0) {
            error = path.string() + " is empty";
            return false;
        }
        // The last line's totals make the per-hour figures.
        double rewarded = 0, interstitial = 0, training = 0, fromRaces = 0;
        if (!Member(last, "rewardedAds", true, 0, rewarded, why) || !Member(last, "interstitialAds", true, 0, interstitial, why) ||
            !Member(last, "moneyFromTraining", true, 0, training, why) || !Member(last, "moneyFromRaces", true, 0, fromRaces, why))
            return refuse(n);
        double races = 0;
        auto run = last.find("racesRun");
        if (run == last.end() || !run->is_object()) {
            why = "has no \"racesRun\" object";
            return refuse(n);
        }
        for (const auto& [kind, count] : run->items()) {
            if (!count.is_number()) {
                why = "has a non-number \"racesRun\" count";
                return refuse(n);
            }
            races += count.get<double>();
        }
        seeds.push_back(seed);
        // A stuck player is listed here but still counts in every band.
        if (fs::exists(path.parent_path() / (std::to_string(seed) + ".stuck.json"))) stuck.push_back(seed);
        for (const auto& [name, minutes] : first) hits[name].push_back(minutes);
        // At least one minute, so a timeline ending at t = 0 does not divide by zero. With t =
        // 1800 it is half an hour, and 3 ads become 6 per hour.
        double hours = std::max(1.0 / 60, last["t"].get<double>() / 3600);
        hoursPlayed.push_back(hours);
        rewardedPerHour.push_back(rewarded / hours);
        interstitialPerHour.push_back(interstitial / hours);
        trainingPerHour.push_back(training / hours);
        racesPerHour.push_back(fromRaces / hours);
        racesRun.push_back(races);
    }
    const std::size_t players = seeds.size();
    summary = ordered_json::object();
    summary["players"] = players;
    summary["seeds"] = seeds;
    summary["stuck"] = stuck;
    summary["hoursPlayed"] = Band(hoursPlayed, players);
    ordered_json milestones;
    // Indexing creates an empty list for a milestone nobody reached, so it still gets a row, with
    // 0 reached and nulls.
    for (const Milestone& m : kMilestones) milestones[m.name] = Band(hits[m.name], players);
    summary["milestonesMinutes"] = milestones;
    summary["perHour"] = {{"rewardedAds", Band(rewardedPerHour, players)},
                          {"interstitialAds", Band(interstitialPerHour, players)},
                          {"moneyFromTraining", Band(trainingPerHour, players)},
                          {"moneyFromRaces", Band(racesPerHour, players)}};
    summary["racesRun"] = Band(racesRun, players);
    return true;
}

std::string SummaryMarkdown(const ordered_json& s) {
    std::ostringstream md;
    md << "# Balance study\n\n" << s["players"].get<int>() << " players";
    if (!s["stuck"].empty()) md << "; stuck: " << s["stuck"].dump();
    md << ".\n\n## Milestones (game minutes)\n\n| milestone | reached | p10 | median | p90 |\n|---|---|---|---|---|\n";
    for (const auto& [name, b] : s["milestonesMinutes"].items())
        md << "| " << name << " | " << b["reached"] << "/" << b["players"] << " | " << Cell(b["p10"]) << " | "
           << Cell(b["median"]) << " | " << Cell(b["p90"]) << " |\n";
    md << "\n## Per game hour\n\n| quantity | p10 | median | p90 |\n|---|---|---|---|\n";
    for (const auto& [name, b] : s["perHour"].items())
        md << "| " << name << " | " << Cell(b["p10"]) << " | " << Cell(b["median"]) << " | " << Cell(b["p90"]) << " |\n";
    const auto& r = s["racesRun"];
    md << "\nRaces run per player: p10 " << Cell(r["p10"]) << ", median " << Cell(r["median"]) << ", p90 " << Cell(r["p90"])
       << ".\n";
    return md.str();
}

// `b` must have the milestone and perHour keys of `a`, because a const lookup cannot add a missing
// one.
ordered_json Compare(const ordered_json& a, const ordered_json& b) {
    ordered_json c;
    c["a"] = a;
    c["b"] = b;
    ordered_json rows;
    auto row = [](const json& x, const json& y) {
        ordered_json r;
        r["a"] = x["median"];
        r["b"] = y["median"];
        // Without a median on both sides there is nothing to subtract; such a row gets no "spread"
        // key at all.
        if (x["median"].is_null() || y["median"].is_null()) {
            r["difference"] = nullptr;
            r["beyondSpread"] = nullptr;
            return r;
        }
        double d = y["median"].get<double>() - x["median"].get<double>();
        // The spread between seeds: half the wider of the two 10th-90th percentile bands.
        double spread = std::max(x["p90"].get<double>() - x["p10"].get<double>(), y["p90"].get<double>() - y["p10"].get<double>()) / 2;
        r["difference"] = std::round(d * 100) / 100;
        r["spread"] = std::round(spread * 100) / 100;
        // Judged on the unrounded numbers, and a tie is not beyond. Bands 10-30 and 12-40 give a
        // spread of 14, so medians 18 and 33, 15 apart, are beyond it.
        r["beyondSpread"] = std::fabs(d) > spread;
        return r;
    };
    for (const auto& [name, x] : a["milestonesMinutes"].items()) rows[name] = row(x, b["milestonesMinutes"][name]);
    // The suffix marks these as rates in the table they share with the milestones. racesRun gets
    // no row and shows only in the full summaries.
    for (const auto& [name, x] : a["perHour"].items()) rows[std::string(name) + "PerHour"] = row(x, b["perHour"][name]);
    c["medians"] = rows;
    return c;
}

std::string CompareMarkdown(const ordered_json& c) {
    std::ostringstream md;
    md << "# A/B\n\nMedians of A and B; the difference is B - A; it counts as larger than the spread between seeds "
          "when it exceeds half the wider 10th-90th percentile band.\n\n"
          "| quantity | A | B | B - A | spread | beyond spread |\n|---|---|---|---|---|---|\n";
    for (const auto& [name, r] : c["medians"].items()) {
        // "spread" may be missing from a row, hence the contains test; "beyondSpread" is there in
        // each row, if only as null.
        md << "| " << name << " | " << Cell(r["a"]) << " | " << Cell(r["b"]) << " | " << Cell(r["difference"]) << " | "
           << (r.contains("spread") ? Cell(r["spread"]) : "-") << " | "
           << (r["beyondSpread"].is_null() ? "-" : (r["beyondSpread"].get<bool>() ? "yes" : "no")) << " |\n";
    }
    md << "\n" << SummaryMarkdown(c["a"]) << "\n(A above, B below)\n\n" << SummaryMarkdown(c["b"]);
    return md.str();
}

}  // namespace balance
