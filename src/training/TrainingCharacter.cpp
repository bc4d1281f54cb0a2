/*
 * Connects a runner model to the saved team data and the sound and haptic events. Training results
 * go to the selected runner's record and are saved at once, while footfalls arrive through
 * `OnAnimationEvent` and become sounds and vibrations.
 */
#include "training/TrainingCharacter.h"

#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Random.h"

namespace {
// Null when the selected index is outside the team. The pointer leads into the vector, so use it
// at once and do not store it.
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
    // Falls back to the children, with `true` to include inactive ones, for models whose animator
    // sits below this object.
    return gameObject().GetComponentInChildren<platform::Animator>(true);
}

void TrainingCharacter::CheckGrowth() {
    CharacterData* runner = SelectedRunner();
    if (!runner) return;
    // Writes the selected runner's record, not the one of `myIndex`, so each model that starts
    // makes the same write.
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

namespace {
// One of the four variants of a footstep, 1 to 4. The names are made once: a foot comes down every few
// frames, and a name this long would be allocated each time.
const std::string& FootstepSound(bool low, int variant) {
    static const std::string names[2][4] = {
        {"Player_Footstep_Treadmill_1", "Player_Footstep_Treadmill_2", "Player_Footstep_Treadmill_3",
         "Player_Footstep_Treadmill_4"},
        {"Player_LowFootstep_Treadmill_1", "Player_LowFootstep_Treadmill_2", "Player_LowFootstep_Treadmill_3",
         "Player_LowFootstep_Treadmill_4"}};
    // `variant` is not checked here: 1 to 4 map to columns 0 to 3, and other values would read
    // outside the row.
    return names[low ? 1 : 0][variant - 1];
}
}  // namespace

void TrainingCharacter::StepSFX(int isLow) {
    // While the race panel is reported active, steps give neither sound nor vibration.
    if (EventManager::racePanelActive.Ask()) return;
    if (isLow == -1) {
        // `Range` leaves out its upper bound, so 5 is needed to reach variant 4.
        EventManager::playSound.RaiseConstant(FootstepSound(true, platform::Random::Range(1, 5)));
    } else if (isLow == 1) {
        EventManager::playSound.RaiseConstant(FootstepSound(true, platform::Random::Range(1, 5)));
        EventManager::invokeHaptic.Raise(vibrationTypes::LightImpact);
    } else {
        EventManager::playSound.RaiseConstant(FootstepSound(false, platform::Random::Range(1, 5)));
        EventManager::invokeHaptic.Raise(vibrationTypes::MediumImpact);
    }
}

void TrainingCharacter::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "StepSFX") StepSFX(event.intParameter);
}

void TrainingCharacter::CheckForBodies() {
    CharacterData* runner = SelectedRunner();
    if (!runner) return;
    // Unlike `TrainedOnce`, this leaves `repeatTrains` alone and does not compare `myIndex`.
    runner->isTrained = true;
    Database::Instance().SaveData();
    CheckGrowth();
}
