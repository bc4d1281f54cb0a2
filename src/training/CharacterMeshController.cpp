/*
 * Passes two bus events on to the `TrainingCharacter` on the same object, and does nothing if
 * there is none.
 */
#include "training/CharacterMeshController.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "training/TrainingCharacter.h"

void CharacterMeshController::OnEnable() {
    Subscribe(EventManager::trainedCharCheck, &CharacterMeshController::CheckTrained);
    Subscribe(EventManager::refreshChars, &CharacterMeshController::CheckAllBodies);
}

void CharacterMeshController::CheckTrained() {
    // `TrainedOnce` tests its own `myIndex` as well, so both indices must equal the selected one
    // before a training is counted.
    if (characterIndex != Database::Instance().GetTeamData().selectedCharacterIndex) return;
    if (auto* runner = GetComponent<TrainingCharacter>()) runner->TrainedOnce();
}

void CharacterMeshController::CheckAllBodies() {
    if (auto* runner = GetComponent<TrainingCharacter>()) runner->CheckForBodies();
}
