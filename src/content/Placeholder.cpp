#include "content/SceneRegistry.h"
#include "content/Widgets.h"
#include "core/EventManager.h"

namespace content {

// A scene whose content comes later shows a friendly title and a way back, so a player is never stuck.
void BuildPlaceholder(platform::SceneContext&, const SceneFlags& flags) {
    platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    MakePanel(&canvas->transform, "placeholderCard", {0, 80}, {600, 520});
    const bool results = flags.gameType == sceneTypes::Race && !flags.isRaceScene;
    const char* title = flags.isRaceScene ? "Race" : results ? "Results" : "More";
    MakeText(&canvas->transform, "sceneNameText", {0, 220}, {560, 100}, title, 56, palette::kTextDark);
    MakeText(&canvas->transform, "comingSoonText", {0, 110}, {560, 60}, "coming soon", 32, palette::kTextDark,
             platform::TextAnchor::MiddleCenter, false);
    platform::Button* back = MakeButton(&canvas->transform, "backButton", {0, -60}, {420, 120}, "MAIN MENU");
    back->AddListener([] {
        EventManager::playSound.Raise("UI_Click_General");
        EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
        EventManager::backToMainMenu.Raise();
    });
}

}  // namespace content
