// The lobby roster: the player's three runners on fixed slots, turned like a carousel by swipes and by
// the arrow buttons. The runner on the selected slot becomes the runner in use when it is owned.
#pragma once

#include <list>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"

struct CharacterProperties {
    platform::GameObject* character = nullptr;  // the runner; its first child carries the animation controller
    int index = 0;                              // the runner's index in TeamData.characters
};

struct CharacterPositions {
    platform::Vector3 positions;   // where the slot stands (world)
    bool selectedPosition = false; // this slot is the selected one
};

class CharacterChooseController : public platform::Component {
public:
    static constexpr float kSwipeThreshold = 50;  // canvas units of horizontal drag that turn the roster
    static constexpr float kSwipeUnlockDelay = 0.5f;  // seconds from LockSwipe(false) to swipes working again

    std::vector<CharacterProperties> characters;          // the three runners, in runner-index order (scene)
    std::vector<CharacterPositions> characterPositions;   // one slot per runner; slot 0 is the selected one (scene)
    float movementSpeed = 0.35f;                          // seconds of a runner's move to its new slot (scene)
    platform::ParticleSystem* gainParticle = nullptr;     // played by CharIncrement (scene)
    std::list<CharacterProperties> characterLinkedList;   // the carousel: node i stands on slot i
    platform::Vector3 inputStartPosition;                 // pointer position at the last press
    platform::Vector3 currentMousePosition;               // pointer movement from press to release
    bool notSwipe = false;                                // swipes ignored for the rest of the screen's life
    bool swipeLock = false;                               // swipes ignored for now (skill shop open)
    int tempSelectedCharacterIndex = 0;                   // runner on the selected slot, owned or not
    std::vector<int> characterOrder{0, 1, 2};             // runner indices in slot order
    std::vector<int> tempCharacterOrder{0, 1, 2};         // previous characterOrder

    void RightSwipe();  // [a, b, c] -> [b, c, a]
    void LeftSwipe();   // [a, b, c] -> [c, a, b]
    void ListRefresh();
    int GetTempCharIndex() { return tempSelectedCharacterIndex; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void NotSwipe() { notSwipe = true; }
    void CharIncrement();
    void LockSwipe(bool lockState);
    void UnlockSwipe() { swipeLock = false; }
    platform::Animator* AnimatorOf(const CharacterProperties& p) const;
    bool IsUnlocked(int runnerIndex) const;

    // A release only counts when this roster saw its press: a press made while swipes were locked must not
    // turn the roster against an old start position when it is released after the lock ends.
    bool pressSeen_ = false;
};
