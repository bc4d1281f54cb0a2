/*
 * Answers the driver's queries about a results scene by finding the live component and formatting
 * one of its fields. An empty optional means that the path is unknown or its component is absent.
 */
#include "results/ResultsProbes.h"

#include "platform/ScriptProbes.h"
#include "results/LeaderboardManager.h"
#include "results/PodiumManager.h"
#include "results/RacePodiumManager.h"

using namespace platform;

namespace results {

namespace {
constexpr auto Number = &ScriptProbes::Number;
constexpr auto Flag = &ScriptProbes::Flag;
}  // namespace

std::optional<std::string> ReadResultsValue(const std::string& path) {
    // With no such component these three paths fall through to the final empty result.
    if (auto* pull = FindObjectOfType<RacePodiumManager>(true)) {
        if (path == "results.focus") return Number(pull->focusV);
        if (path == "results.aperture") return Number(pull->apertureV);
        if (path == "results.focalLength") return Number(pull->leghtV);
    }
    if (path == "results.leaderboard.scrolling") {
        auto* board = FindObjectOfType<LeaderboardManager>(true);
        // The explicit optional gives both branches a common type.
        return board ? std::optional<std::string>(Flag(board->isInVibration)) : std::nullopt;
    }
    PodiumManager* podium = FindObjectOfType<PodiumManager>(true);
    if (!podium) return std::nullopt;
    // Computed on request, while the prize below is a stored field that stays 0 until the bar or
    // the lose path sets it.
    if (path == "results.place") return Number(podium->Place());
    if (path == "results.multiplier") return Number(podium->multiplier);
    if (path == "results.prize") return Number(podium->currentLevelMoney);
    if (path == "results.choiceMade") return Flag(podium->buttonClicked);
    if (path == "results.championshipFinished") return Flag(podium->isChampionshipFinished);
    return std::nullopt;
}

void RegisterResultsProbes() { ScriptProbes::Register("results", ReadResultsValue); }

}  // namespace results
