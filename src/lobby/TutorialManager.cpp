/*
 * Runs two hint chains as small state machines, skillState and charState. Update starts a chain
 * when its conditions hold, and from then on button events move it along, each handler acting only
 * in the state it expects. A step closes the screen's buttons, opens the one it points at and
 * swaps the hint objects; the last step opens the buttons again. The saved flag is set when a
 * chain starts, not when it ends, so a chain cut short by leaving the screen does not start again.
 */
#include "lobby/TutorialManager.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/UIManager.h"
#include "platform/WidgetOps.h"

using namespace platform;

namespace {
// A missing button counts as not on screen, so a screen without that widget never starts the
// chain.
bool OnScreen(const Button* button) { return button && button->gameObject().activeInHierarchy(); }
}  // namespace

void TutorialManager::OnEnable() {
    Subscribe(EventManager::skillButtonClicked, &TutorialManager::SkillButtonClicked);
    Subscribe(EventManager::firstSkillClicked, &TutorialManager::ShowSkillLearn);
    Subscribe(EventManager::skillLearnClicked, &TutorialManager::SkillLearned);
    Subscribe(EventManager::leftCharChangeClicked, &TutorialManager::ChangeChar);
    Subscribe(EventManager::leftCharOpen, &TutorialManager::CharOpen);
    Subscribe(EventManager::tutorial2Activity, &TutorialManager::GetSkillTutActive);
    Subscribe(EventManager::tutorial3Activity, &TutorialManager::GetBuyCharTutActive);
    Subscribe(EventManager::skillPanelClosed, &TutorialManager::SkillShopClosed);
}

void TutorialManager::Start() {
    Database& db = Database::Instance();
    tutorialData = &db.GetTutorialData();
    gameplayData = &db.GetGamePlayData();
    valuesData = &db.GetValuesData();
    teamData = &db.GetTeamData();
}

void TutorialManager::Update() {
    // Start fills the four record pointers together, so testing tutorialData covers the other
    // three. The Due checks use uIManager without testing it and rely on this line.
    if (!uIManager || !tutorialData) return;
    // At most one chain starts per frame, and the skill chain goes first when both are due.
    if (SkillTutorialDue()) {
        SkillTutorial();
    } else if (BuyCharTutorialDue()) {
        BuyChar();
    }
}

bool TutorialManager::ScreenIsIdle() const {
    const UIManager& ui = *uIManager;
    if (ui.isPressed || ui.popUpOpen || ui.IsRacePanelActive || ui.isSkillShopOpen || ui.isTutorialActive) return false;
    // The first training tutorial still waits for the first run.
    if (ui.tutorialPanel && ui.tutorialPanel->activeInHierarchy()) return false;
    // State 0 (not started) and the end states, 4 here and 3 for the runner chain, count as idle,
    // so one chain can follow the other on the same screen.
    const bool skillChainRunning = skillState >= 1 && skillState <= 3;
    const bool charChainRunning = charState >= 1 && charState <= 2;
    return !skillChainRunning && !charChainRunning;
}

bool TutorialManager::SkillTutorialDue() const {
    if (skillState != 0 || tutorialData->canBuySkillTutorial) return false;
    if (!OnScreen(uIManager->ttSkillButton) || !ScreenIsIdle()) return false;
    const int inUse = teamData->selectedCharacterIndex;
    if (inUse < 0 || inUse >= static_cast<int>(teamData->characters.size())) return false;
    if (teamData->characters[inUse].skill.isSpeedSkillSelected) return false;
    // Having exactly the price is enough: with a cost of 500, 500 passes and 499 does not.
    return gameplayData->money >= valuesData->firstSkillCost;
}

bool TutorialManager::BuyCharTutorialDue() const {
    if (charState != 0 || tutorialData->boughtCharacterTutorial) return false;
    // The unlock button only has to exist here, not be on screen, because it is the target of the
    // second step.
    if (!OnScreen(uIManager->ttLeftCharSwipeButton) || !uIManager->ttLeftCharUnlockButton) return false;
    if (!ScreenIsIdle()) return false;
    if (teamData->characters.size() < 2 || teamData->characters[1].isUnlocked) return false;
    // One press of the right arrow from runner 0 brings runner 1 to the front.
    if (uIManager->GetTempSelectedCharIndex() != 0) return false;
    return gameplayData->money >= valuesData->secondCharCost;
}

// Closing comes first, since the button may be among those just closed. With a null button
// everything stays closed.
void TutorialManager::MakeOnlyInteractable(Button* button) {
    uIManager->CloseInteractables();
    if (button) button->interactable = true;
}

// --- Skill shop -----------------------------------------------------------------------------------

void TutorialManager::SkillTutorial() {
    MakeOnlyInteractable(uIManager->ttSkillButton);
    // Set in the live record and saved at once; SkillTutorialDue reads it as "already started".
    tutorialData->canBuySkillTutorial = true;
    skillTutorialActive = false;
    Database::Instance().SetTutorialData(*tutorialData);
    Database::Instance().SaveData();
    SetActive(skillMenuButton, true);
    skillState += 1;
}

// The state test makes ordinary presses harmless: skillButtonClicked changes nothing unless the
// chain is waiting for it in state 1.
void TutorialManager::SkillButtonClicked() {
    if (skillState != 1 || !uIManager) return;
    MakeOnlyInteractable(uIManager->ttFirstSkillButton);
    skillState = 2;
    SetActive(skillMenuButton, false);
    SetActive(skillFirstClick, true);
}

void TutorialManager::ShowSkillLearn() {
    if (skillState != 2 || !uIManager) return;
    MakeOnlyInteractable(uIManager->ttLearnButton);
    skillState = 3;
    SetActive(skillFirstClick, false);
    SetActive(skillLearn, true);
}

void TutorialManager::SkillLearned() {
    if (skillState != 3 || !uIManager) return;
    uIManager->OpenInteractables();
    skillState = 4;
    SetActive(skillLearn, false);
}

void TutorialManager::SkillShopClosed() {
    // After learning, the state is 4, so closing the shop then is ignored and the buttons stay
    // open. From 2 or 3 the chain returns to 1 and can run through the same steps again.
    if ((skillState != 2 && skillState != 3) || !uIManager) return;
    MakeOnlyInteractable(uIManager->ttSkillButton);
    skillState = 1;
    SetActive(skillFirstClick, false);
    SetActive(skillLearn, false);
    SetActive(skillMenuButton, true);
}

// --- New runner -----------------------------------------------------------------------------------

void TutorialManager::BuyChar() {
    MakeOnlyInteractable(uIManager->ttLeftCharSwipeButton);
    tutorialData->boughtCharacterTutorial = true;
    Database::Instance().SetTutorialData(*tutorialData);
    Database::Instance().SaveData();
    SetActive(newCharChange, true);
    charState += 1;
    // The chain follows the arrow; a swipe would carry the roster past the runner it leads to.
    EventManager::swipeLock.Raise(true);
}

void TutorialManager::ChangeChar() {
    if (charState != 1 || !uIManager) return;
    MakeOnlyInteractable(uIManager->ttLeftCharUnlockButton);
    charState = 2;
    SetActive(newCharChange, false);
    SetActive(newCharOpen, true);
}

// Ends the chain and releases the swipe lock taken in BuyChar. The roster applies that release
// after its own delay, so swipes return slightly later than the buttons.
void TutorialManager::CharOpen() {
    if (charState != 2 || !uIManager) return;
    uIManager->OpenInteractables();
    charState = 3;
    SetActive(newCharOpen, false);
    EventManager::swipeLock.Raise(false);
}
