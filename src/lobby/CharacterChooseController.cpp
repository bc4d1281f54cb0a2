/*
 * Turns a list of runners like a carousel: node i of characterLinkedList belongs on slot i, and a
 * turn moves the node at one end to the other. Start builds that list from the saved selection,
 * and a turn then comes from a drag measured in Update or from a swipe event. Both ways end in
 * ListRefresh, which slides the models to their slots, works out who stands in front, saves the
 * team record and tells the listeners. Start has to fill the list first, because RightSwipe and
 * LeftSwipe return at once on an empty one.
 */
#include "lobby/CharacterChooseController.h"

#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Tween.h"

using namespace platform;

void CharacterChooseController::OnEnable() {
    Subscribe(EventManager::leftCharacterSwipe, &CharacterChooseController::LeftSwipe);
    Subscribe(EventManager::rightCharacterSwipe, &CharacterChooseController::RightSwipe);
    Subscribe(EventManager::notSwipe, &CharacterChooseController::NotSwipe);
    Subscribe(EventManager::incrementFX, &CharacterChooseController::CharIncrement);
    Subscribe(EventManager::swipeLock, &CharacterChooseController::LockSwipe);
    Subscribe(EventManager::listRefresh, &CharacterChooseController::ListRefresh);
    Subscribe(EventManager::getTempSelectedCharacterIndex, &CharacterChooseController::GetTempCharIndex);
}

void CharacterChooseController::Start() {
    const int count = static_cast<int>(characters.size());
    if (count == 0) {
        Debug::LogWarning("CharacterChooseController: no runners in the roster");
        return;
    }
    // Checked before anything is placed, because the loop at the end of Start indexes one slot per
    // runner without a bounds check. Returning here leaves the list empty, so turns do nothing.
    if (characterPositions.size() < characters.size()) {
        Debug::LogWarning("CharacterChooseController: fewer slots than runners; the roster stays as placed");
        return;
    }
    int s = Database::Instance().GetTeamData().selectedCharacterIndex;
    if (s < 0 || s >= count) {
        Debug::LogWarning("CharacterChooseController: runner in use " + std::to_string(s) +
                          " is not in the roster; showing runner 0");
        s = 0;
    }
    tempSelectedCharacterIndex = s;

    // The runner in use first, then the others in cyclic index order: 0 -> [0,1,2], 1 -> [1,2,0], 2 -> [2,0,1].
    characterOrder.clear();
    for (int k = 0; k < count; ++k) characterOrder.push_back((s + k) % count);
    tempCharacterOrder = characterOrder;

    characterLinkedList.clear();
    for (int k : characterOrder) characterLinkedList.push_back(characters[k]);

    int slot = 0;
    for (const CharacterProperties& p : characterLinkedList) {
        if (p.character) p.character->transform.SetPosition(characterPositions[slot].positions);
        ++slot;
    }
}

void CharacterChooseController::Update() {
    // A lock that begins in mid-drag also drops the press, so the later release turns nothing even
    // if the lock has ended by then.
    if (swipeLock || notSwipe) {
        pressSeen_ = false;
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        inputStartPosition = Input::mousePosition();
        pressSeen_ = true;
    }
    if (Input::GetMouseButtonUp(0)) {
        if (!pressSeen_) return;
        pressSeen_ = false;
        currentMousePosition = Input::mousePosition() - inputStartPosition;
        // Both limits are inclusive and only x counts: with a threshold of 50, a drag from 300 to
        // 350 turns right, 300 to 250 turns left, and 300 to 349 does nothing.
        if (currentMousePosition.x >= kSwipeThreshold) {
            RightSwipe();
        } else if (currentMousePosition.x <= -kSwipeThreshold) {
            LeftSwipe();
        }
    }
}

void CharacterChooseController::RightSwipe() {
    if (characterLinkedList.empty()) return;
    characterLinkedList.push_back(characterLinkedList.front());
    characterLinkedList.pop_front();
    EventManager::playSound.Raise("UI_Change_Character");
    ListRefresh();
}

void CharacterChooseController::LeftSwipe() {
    if (characterLinkedList.empty()) return;
    characterLinkedList.push_front(characterLinkedList.back());
    characterLinkedList.pop_back();
    EventManager::playSound.Raise("UI_Change_Character");
    ListRefresh();
}

// Brings models, animators and the saved selection in line with the list. Example with runner 0
// owned and in use and runner 1 locked: RightSwipe gives the list [1, 2, 0],
// tempSelectedCharacterIndex becomes 1, selectedCharacterIndex stays 0, and characterOrder falls
// back to [0, 1, 2] while the list keeps its turn.
void CharacterChooseController::ListRefresh() {
    TeamData& team = Database::Instance().GetTeamData();
    tempCharacterOrder = characterOrder;
    characterOrder.clear();

    int slot = 0;
    for (const CharacterProperties& p : characterLinkedList) {
        if (slot >= static_cast<int>(characterPositions.size())) break;
        if (p.character) Tween::Move(p.character->transform, characterPositions[slot].positions, movementSpeed);
        characterOrder.push_back(p.index);
        Animator* animator = AnimatorOf(p);
        if (characterPositions[slot].selectedPosition) {
            if (animator) animator->SetBool("IsChoosed", true);
            if (IsUnlocked(p.index)) team.selectedCharacterIndex = p.index;
            tempSelectedCharacterIndex = p.index;
        } else if (animator) {
            animator->SetBool("IsChoosed", false);
            animator->SetTrigger("IsNotChoosed");
        }
        ++slot;
    }
    // A locked runner may stand in front, but the runner in use stays the last owned one shown there.
    if (!characterOrder.empty() && !IsUnlocked(characterOrder.front())) characterOrder = tempCharacterOrder;

    // Stored before lobbyCharacterChanged goes out, so a listener that reads the team record finds
    // the new selection.
    Database::Instance().SetTeamData(team);
    Database::Instance().SaveData();
    EventManager::lobbyCharacterChanged.Raise();
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
}

// Refreshes without turning the list: if the runner already in front has become owned, it now
// becomes the runner in use.
void CharacterChooseController::CharIncrement() {
    if (gainParticle) gainParticle->Play();
    ListRefresh();
}

// Locking is immediate, unlocking waits. A new lock cancels the pending unlock; otherwise an
// unlock asked for 0.3 s earlier would lift the new lock 0.2 s later.
void CharacterChooseController::LockSwipe(bool lockState) {
    if (lockState) {
        CancelInvoke(&CharacterChooseController::UnlockSwipe);
        swipeLock = true;
    } else {
        Invoke(&CharacterChooseController::UnlockSwipe, kSwipeUnlockDelay);
    }
}

// The child count is tested before GetChild(0) is reached. Callers must expect nullptr.
Animator* CharacterChooseController::AnimatorOf(const CharacterProperties& p) const {
    if (!p.character || p.character->transform.childCount() == 0) return nullptr;
    return p.character->transform.GetChild(0)->gameObject().GetComponent<Animator>();
}

// An index outside the team's list counts as locked, so it can never be stored as the runner in
// use.
bool CharacterChooseController::IsUnlocked(int runnerIndex) const {
    const auto& runners = Database::Instance().GetTeamData().characters;
    if (runnerIndex < 0 || runnerIndex >= static_cast<int>(runners.size())) return false;
    return runners[runnerIndex].isUnlocked;
}
