// Pieces of the three menu screens (training, lobby, skills) that more than one screen shows: the screen
// controller with its flags, the top bar, the championship track, the runner's stat and level widgets,
// the upgrade panel, the race-types panel and the skill shop. Each builder names every widget after the
// UIManager field that refers to it (a field whose name another field already uses on the same screen
// gets its record's name in front: "raceRequierments.moneyText"), binds the buttons and fills the fields.
//
// Layout: 720 x 1280 portrait; information at the top, the thumb's buttons in the lower third.
#pragma once

#include <string>

#include "content/Widgets.h"
#include "core/Enums.h"
#include "platform/Object.h"
#include "platform/UI.h"

class UIManager;

namespace content::menu {

// Scene values of the screen controller.
struct ScreenFlags {
    sceneTypes screen = sceneTypes::Level;
    bool isLobbyScene = false;
    bool checkTrainingMenu = false;
    bool arLobby = false;
};

// Picture names of the menu art (drawn in code by the renderer).
namespace sprites {
inline constexpr const char* kUpgradeNormal = "card_upgrade";
inline constexpr const char* kUpgradeRewarded = "card_upgrade_ad";
inline constexpr const char* kUpgradeBoost = "card_upgrade_boost";
inline constexpr const char* kStageGray = "stage_gray";
inline constexpr const char* kStageGreen = "stage_green";
inline constexpr const char* kStagePurple = "stage_purple";
}  // namespace sprites

// The controller object "UIManager" with its flags; its start-up runs after the builder returns.
UIManager& CreateUIManager(const ScreenFlags& flags);
// The scene's main canvas (made by the scene base).
platform::Transform* MainCanvas();

// Binds a button to an operation; the press does nothing once the controller is gone.
void Bind(platform::Button* button, UIManager& ui, void (UIManager::*operation)());

// An empty rectangle that groups widgets.
platform::GameObject* Group(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                            Vector2 anchor = {0.5f, 0.5f});
// A picture that never takes the pointer.
platform::Image* Decor(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                       Color color, const std::string& sprite = "", float cornerRadius = 0);
// A gold coin.
platform::Image* Coin(platform::Transform* parent, const std::string& name, Vector2 position, float size);

// Money counter (top centre; lobbyPanel.moneyText, also the skill shop's money label), team level (top
// right), the money-short tip and notice.
void BuildTopBar(platform::Transform* canvas, UIManager& ui);
// The five championship stages with the race numbers of the current block (training screen).
void BuildChampionshipTrack(platform::Transform* canvas, UIManager& ui);
// The shown runner's speed and stamina bars (statPanel) and the level widget (levelProgress).
void BuildStatWidgets(platform::Transform* canvas, UIManager& ui);
// The three upgrade cards with their price, advertisement and boost looks (training screen).
void BuildUpgradePanel(platform::Transform* canvas, UIManager& ui);
// The race-types panel: free, paid and rewarded race cards, the second championship track, close button.
void BuildRaceTypesPanel(platform::Transform* canvas, UIManager& ui);
// The skill shop: three skill cards, the learn button, the learned notice. `overlay` builds the shop that
// slides in over the training screen's upgrade panel (hidden until opened); otherwise it is the screen.
void BuildSkillShop(platform::Transform* canvas, UIManager& ui, bool overlay);
// A full-screen catcher shown after the first race press, so nothing else is pressed while the race loads.
void BuildFirstRaceBlocker(platform::Transform* canvas, UIManager& ui);

}  // namespace content::menu
