#include "training/TrainingCharacter.h"

#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Random.h"

namespace {
CharacterData* SelectedRunner() {
    TeamData& team = Database::Instance().GetTeamData();
    const int selected = team.selectedCharacterIndex;
    if (selected < 0 || static_cast<std::size_t>(selected) >= team.characters.size()) return nullptr;
    return &team.characters[static_cast<std::size_t>(selected)];
}
}  // namespace

void TrainingCharacter::OnEnable() {
    Subscribe(EventManager::charTrained, &TrainingCharacter::TrainedOnce);
    Subscribe(EventManager::returnCharacterAnimator, &TrainingCharacter::ReturnCharacterAnimator);
}

void TrainingCharacter::Start() {
    animator = ModelAnimator();
    CheckGrowth();
}

platform::Animator* TrainingCharacter::ModelAnimator() const {
    if (auto* a = GetComponent<platform::Animator>()) return a;
    return gameObject().GetComponentInChildren<platform::Animator>(true);
}

void TrainingCharacter::CheckGrowth() {
    CharacterData* runner = SelectedRunner();
    if (!runner) return;
    runner->currentBodyIndex = 2;
    Database::Instance().SaveData();
}

void TrainingCharacter::TrainedOnce() {
    // Every runner model hears the event; only the runner in use counts.
    if (myIndex != Database::Instance().GetTeamData().selectedCharacterIndex) return;
    CharacterData* runner = SelectedRunner();
    if (!runner) return;
    runner->isTrained = true;
    runner->repeatTrains += 1;
    Database::Instance().SaveData();
    CheckGrowth();
}

platform::Animator* TrainingCharacter::ReturnCharacterAnimator() {
    animator = ModelAnimator();
    return animator;
}

void TrainingCharacter::StepSFX(int isLow) {
    if (EventManager::racePanelActive.Ask()) return;
    if (isLow == -1) {
        EventManager::playSound.Raise("Player_LowFootstep_Treadmill_" + std::to_string(platform::Random::Range(1, 5)));
    } else if (isLow == 1) {
        EventManager::playSound.Raise("Player_LowFootstep_Treadmill_" + std::to_string(platform::Random::Range(1, 5)));
        EventManager::invokeHaptic.Raise(vibrationTypes::LightImpact);
    } else {
        EventManager::playSound.Raise("Player_Footstep_Treadmill_" + std::to_string(platform::Random::Range(1, 5)));
        EventManager::invokeHaptic.Raise(vibrationTypes::MediumImpact);
    }
}

void TrainingCharacter::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "StepSFX") StepSFX(event.intParameter);
}

void TrainingCharacter::CheckForBodies() {
    CharacterData* runner = SelectedRunner();
    if (!runner) return;
    runner->isTrained = true;
    Database::Instance().SaveData();
    CheckGrowth();
}
