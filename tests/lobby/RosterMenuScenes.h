// Small screens for the roster, offer, tutorial and settings tests: the scene base, a screen controller
// with the flags a test asks for, and only the parts under test, so a test sees exactly those widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/SceneRegistry.h"
#include "content/lobby/MenuParts.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/CharacterChooseController.h"
#include "lobby/TutorialManager.h"
#include "lobby/UIManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "support/Harness.h"

namespace menu_test {

inline constexpr const char* kScreen = "MenuPartsTest";

struct ScreenSetup {
    sceneTypes type = sceneTypes::Lobby;
    bool isLobbyScene = true;
    bool roster = false;
    bool offers = false;
    bool settings = false;
    bool tutorials = false;
    // Extra widgets a test wants the controller to hold (stand-ins for the other screens' buttons).
    std::function<void(platform::Transform* canvas, UIManager& ui)> extra;
};

inline void RegisterScreen(const ScreenSetup& setup) {
    platform::SceneManager::RegisterScene(kScreen, [setup](platform::SceneContext& ctx) {
        content::BuildSceneBase(ctx, {});
        auto* ui = platform::GameObject::Create("UIManager")->AddComponent<UIManager>();
        ui->sceneTypes = setup.type;
        ui->lobbyPanel.isLobbyScene = setup.isLobbyScene;
        platform::Transform* canvas = &platform::GameObject::Find("Canvas")->transform;
        if (setup.extra) setup.extra(canvas, *ui);
        if (setup.settings) content::BuildSettings(canvas, *ui);
        if (setup.offers) content::BuildOffers(canvas, *ui);
        if (setup.roster) content::BuildRoster(canvas, *ui);
        if (setup.tutorials) content::BuildTutorials(canvas, *ui);
    });
}

// Counts raises of a bus notification.
struct Counter {
    int count = 0;
    template <class... A>
    void Hit(A...) {
        ++count;
    }
};

class MenuPartsTest : public ::testing::Test {
protected:
    // Boots the game to the training screen; the test then shapes the records and opens its screen.
    void SetUp() override {
        game.Boot();
        // Past the first appearance, which would set the balance to its start amount.
        game.data().gameplayData.isFirstPlay = false;
    }

    void Open(const ScreenSetup& setup) {
        RegisterScreen(setup);
        game.LoadScene(kScreen);
        game.Frames(2);  // start-up of every component
        ui = platform::FindObjectOfType<UIManager>();
        roster = platform::FindObjectOfType<CharacterChooseController>();
        ASSERT_NE(ui, nullptr);
    }

    // Listens to a bus slot for the rest of the test (the harness empties the bus afterwards).
    template <class... A>
    Counter& Watch(platform::Event<A...>& slot) {
        counters.emplace_back(std::make_unique<Counter>());
        slot.Add(counters.back().get(), &Counter::Hit<A...>);
        return *counters.back();
    }

    bool Active(const std::string& name) {
        platform::GameObject* o = game.Find(name);
        return o && o->activeInHierarchy();
    }

    Data& data() { return game.data(); }
    // What the save file says now.
    std::string SavedFile() { return platform::Files::ReadAllText(Database::SavePath()).value_or(""); }

    testing_support::GameHarness game;
    UIManager* ui = nullptr;
    CharacterChooseController* roster = nullptr;
    std::vector<std::unique_ptr<Counter>> counters;
};

}  // namespace menu_test
