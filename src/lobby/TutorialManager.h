// The skill-shop and new-runner tutorials: chains of hints, each step leaving only the button it points
// at pressable. The screen controller owns the buttons; this reaches it through `uIManager`.
//
// What starts a chain (once per save, through TutorialData): the skill tutorial when the skills button
// is on screen and the player can pay the first skill for the runner in use; the new-runner tutorial
// when the roster shows runner 0, runner 1 is still locked and the player can pay it. Neither starts
// over another tutorial, an open pop-up, the race-types panel or the skill shop.
#pragma once

#include "core/Records.h"
#include "platform/Object.h"
#include "platform/UI.h"

class UIManager;

class TutorialManager : public platform::Component {
public:
    platform::GameObject* goLobbyTutorial = nullptr;  // not used
    platform::GameObject* skillMenuButton = nullptr;  // hint: open the skill shop
    platform::GameObject* skillFirstClick = nullptr;  // hint: select the first skill
    platform::GameObject* skillLearn = nullptr;       // hint: press learn
    platform::GameObject* newCharChange = nullptr;    // hint: move to the new runner
    platform::GameObject* newCharOpen = nullptr;      // hint: unlock it
    UIManager* uIManager = nullptr;                   // the screen controller of the same scene
    TutorialData* tutorialData = nullptr;             // live records, taken before the first frame
    GameplayData* gameplayData = nullptr;
    ValuesData* valuesData = nullptr;
    TeamData* teamData = nullptr;
    bool skillTutorialActive = false;    // answer of tutorial2Activity
    bool buyCharTutorialActive = false;  // answer of tutorial3Activity
    int skillState = 0;                  // step of the skill tutorial, 0 to 4
    int charState = 0;                   // step of the new-runner tutorial, 0 to 3

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void SkillTutorial();
    void SkillButtonClicked();
    void ShowSkillLearn();
    void SkillLearned();
    // The shop closed before the chain reached its end (the player closed it, or an offer pop-up did): back
    // to the first step, whose button opens the shop again, so the screen is never left without a way on.
    void SkillShopClosed();
    void BuyChar();
    void ChangeChar();
    void CharOpen();
    bool GetSkillTutActive() { return skillTutorialActive; }
    bool GetBuyCharTutActive() { return buyCharTutorialActive; }

    bool ScreenIsIdle() const;
    bool SkillTutorialDue() const;
    bool BuyCharTutorialDue() const;
    void MakeOnlyInteractable(platform::Button* button);
};
