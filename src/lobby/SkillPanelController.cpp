/*
 * Hides every runner model, then shows the one selected in the team record, once at screen start.
 */
#include "lobby/SkillPanelController.h"

#include <string>

#include "core/Database.h"
#include "platform/Log.h"

using namespace platform;

void SkillPanelController::Start() {
    for (GameObject* model : characters)
        if (model) model->SetActive(false);
    const int index = Database::Instance().GetTeamData().selectedCharacterIndex;
    // A bad index or an empty model entry leaves all models hidden, with only a warning.
    if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[static_cast<std::size_t>(index)]) {
        Debug::LogWarning("SkillPanelController: no runner model for runner " + std::to_string(index));
        return;
    }
    characters[static_cast<std::size_t>(index)]->SetActive(true);
}
