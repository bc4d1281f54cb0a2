// A results scene opened the way a race leaves it: the game is booted, the finishing place and the records
// are shaped, then the scene loads and plays frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Database.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "support/Harness.h"

namespace results_test {

inline constexpr const char* kFree = "WinScene2";
inline constexpr const char* kPaid = "WinScene2 Forest";
inline constexpr const char* kRewarded = "WinScene2_desert";

// Seconds from the scene's load to the opening of the multiplier panel: the podium's delay and the
// leaderboard's second, plus the frame the podium starts in.
inline constexpr float kToPanel = 2.1f;

class ResultsScene : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        game.Run("ad unavailable interstitial");
        game.Frames(2);
        game.events().Clear();
    }

    // The place of the runner in use, then the scene.
    void Open(const std::string& scene, int place) {
        Runner().lastRaceFinishOrder = place;
        game.LoadScene(scene);
        game.Frames(1);
    }
    // Opens the scene and waits until the multiplier panel has opened.
    void OpenToPanel(const std::string& scene, int place) {
        Open(scene, place);
        game.Advance(kToPanel);
        ASSERT_TRUE(Active("multiplierPanel"));
    }
    // Runs frames until the claim button offers `multiplier` (the bar sweeps through it within 2 s).
    void WaitForMultiplier(int multiplier) {
        const std::string wanted = "CLAIM X" + std::to_string(multiplier);
        for (int i = 0; i < 60 && TextOf("claimValueText") != wanted; ++i) game.Frames(1);
        ASSERT_EQ(TextOf("claimValueText"), wanted);
    }
    // A free first prize of `prize` with the default upgrade prices (their mean is 100).
    void FreeFirstPrize(float prize) { data().raceData.firstPlacePrizeMultiplier = prize / 100; }
    void AdAnswers(const std::string& answer) {
        game.Run("ad " + answer);
        game.Frames(2);
    }

    Data& data() { return game.data(); }
    CharacterData& Runner() {
        return data().teamData.characters[static_cast<std::size_t>(data().teamData.selectedCharacterIndex)];
    }
    std::string TextOf(const std::string& name) { return game.TextOf(name); }
    bool Active(const std::string& name) { return game.IsActive(name); }
    bool Interactable(const std::string& name) { return game.IsInteractable(name); }
    // Event-log records of `kind` whose field `key` is the string `value`.
    int Records(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const platform::LogRecord& r : game.events().Of(kind))
            for (const auto& [k, v] : r.fields) n += k == key && v == "\"" + value + "\"";
        return n;
    }
    int Analytics(const std::string& name) { return Records("analytics", "name", name); }
    int Sounds(const std::string& name) { return Records("sound", "name", name); }
    int Haptics(const std::string& preset) { return Records("haptic", "preset", preset); }
    // The economy reports, as "amount>final" pairs in order.
    std::string EconomyReports() {
        std::string out;
        for (const platform::LogRecord& r : game.events().Of("analytics")) {
            std::string amount, final;
            bool economy = false;
            for (const auto& [k, v] : r.fields) {
                if (k == "type") economy = v == "\"economy\"";
                if (k == "amount") amount = v;
                if (k == "final_amount") final = v;
            }
            if (economy) out += (out.empty() ? "" : " ") + amount + ">" + final;
        }
        return out;
    }

    testing_support::GameHarness game;
};

}  // namespace results_test
