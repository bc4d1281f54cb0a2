// The real menu scenes (training, lobby, skills), booted through the game and reopened after a test has
// shaped the records, so the screen's start-up reads them as a player's save would hold them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/UIManager.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "support/Harness.h"

namespace menu_screen {

inline constexpr const char* kTraining = "TrainingHC";
inline constexpr const char* kLobby = "LobbyHyper";
inline constexpr const char* kSkills = "SkillMenuHC";

// Counts raises of a bus notification.
struct RaiseCounter {
    int count = 0;
    void Hit() { ++count; }
};

class MenuScreen : public ::testing::Test {
protected:
    // Boots to the training scene; its first appearance has run (money 300, race countdown armed).
    void SetUp() override {
        game.Boot();
        game.Frames(2);
        ASSERT_FALSE(game.data().gameplayData.isFirstPlay);
    }

    void Open(const std::string& scene) {
        game.LoadScene(scene);
        game.Frames(2);
        ui = platform::FindObjectOfType<UIManager>();
        ASSERT_NE(ui, nullptr) << scene << " has no screen controller";
    }

    // A player past the first minutes: the race button is out, the tutorials are done.
    void Settled() {
        data().tempData.tempRaceButtonActivateDuration = 0;
        data().tempData.isFirstRaceButton = true;
        data().trainData.isFirstTrain = true;
        data().tutorialData.trainingTutorialFirst = true;
        data().tutorialData.trainingTutorialSecond = true;
    }

    Data& data() { return game.data(); }
    GameplayData& gameplay() { return data().gameplayData; }
    CharacterData& runner(int i) { return data().teamData.characters[static_cast<std::size_t>(i)]; }

    std::string TextOf(const std::string& name) { return game.TextOf(name); }
    bool Active(const std::string& name) { return game.IsActive(name); }
    bool Interactable(const std::string& name) { return game.IsInteractable(name); }
    std::string SpriteOf(const std::string& name) {
        auto* i = game.Widget<platform::Image>(name);
        return i ? i->sprite.name : "<no image " + name + ">";
    }

    template <class Slot>
    RaiseCounter& Watch(Slot& slot) {
        counters.push_back(std::make_unique<RaiseCounter>());
        slot.Add(counters.back().get(), &RaiseCounter::Hit);
        return *counters.back();
    }

    // Economy reports with this source text.
    int EconomyReports(const std::string& source) {
        int n = 0;
        for (const auto& r : game.events().Of("analytics"))
            for (const auto& [k, v] : r.fields)
                if (k == "source" && v == "\"" + source + "\"") ++n;
        return n;
    }
    int AnalyticsNamed(const std::string& name) {
        int n = 0;
        for (const auto& r : game.events().Of("analytics"))
            for (const auto& [k, v] : r.fields)
                if (k == "name" && v == "\"" + name + "\"") ++n;
        return n;
    }

    testing_support::GameHarness game;
    UIManager* ui = nullptr;
    std::vector<std::unique_ptr<RaiseCounter>> counters;
};

}  // namespace menu_screen
