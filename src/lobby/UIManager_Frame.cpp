// The screen frame: creation, bus subscriptions, start-up order, the frame step, first appearance,
// navigation, panels, the periodic saver, interstitials and the developer keys.
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/LaunchOptions.h"
#include "lobby/UIManager.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/WidgetOps.h"
#include "services/ADManager.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {
constexpr float kSaverFirstDelay = 1;  // seconds to the first periodic save
// With the first delay of 1 s, saves fall about 1, 6 and 11 s after Start, and so on.
constexpr float kSaverInterval = 5;
}  // namespace

// These pointers refer to objects owned by the Database, so edits made through them change its
// data directly. Awake has to run before Start, because ArrangeFirstAppearance and TempDataSaver
// dereference tempData without a null test.
void UIManager::Awake() {
    Database& db = Database::Instance();
    tempData = &db.GetTempData();
    offerData = &db.GetOfferData();
    trainData = &db.GetTrainData();
    tutorialData = &db.GetTutorialData();
}

void UIManager::OnEnable() {
    Subscribe(EventManager::getSceneType, &UIManager::GetSceneTypes);
    Subscribe(EventManager::showWinPanel, &UIManager::ShowWinPanel);
    // MainMenuButton raises this same event itself; its isPressed guard is what ends the loop.
    Subscribe(EventManager::backToMainMenu, &UIManager::MainMenuButton);
    Subscribe(EventManager::lobbyCharacterChanged, &UIManager::RefreshStamina);
    Subscribe(EventManager::buttonActivity, &UIManager::ButtonActivity);
    Subscribe(EventManager::moneyUpgraded, &UIManager::MoneyUpgrade);
    // AutoRunEnum disables the speed incremental when the boost starts, and this event turns it
    // back on. Double income works the same way through doubleMoneyEnd, while infinite stamina
    // needs no entry here because OpenStamina times its own end.
    Subscribe(EventManager::autoRunEnd, &UIManager::EnableSpeedIncremental);
    Subscribe(EventManager::doubleMoneyEnd, &UIManager::EnableIncomeIncremental);
    Subscribe(EventManager::firstTutorialClosed, &UIManager::TapHoldTutorialClosed);
    Subscribe(EventManager::tutorial1Activity, &UIManager::TutorialIsOpen);
    Subscribe(EventManager::closeSkillShop, &UIManager::CloseSkillsShop);
    Subscribe(EventManager::releaseTextActivity, &UIManager::ReleaseTextActivity);
    Subscribe(EventManager::autoRunShowed, &UIManager::AutoRunButtonActivator);
    Subscribe(EventManager::doubleIncomeShowed, &UIManager::DoubleIncomeActivator);
    Subscribe(EventManager::freezeStaminaShowed, &UIManager::StaminaFreezeShowed);
    Subscribe(EventManager::treadmillShowed, &UIManager::TreadmillPopUpActivator);
    Subscribe(EventManager::racePanelActive, &UIManager::RacePanelActive);
    Subscribe(EventManager::SetpopUpActivity, &UIManager::SetPopUpOpen);
    Subscribe(EventManager::showInter, &UIManager::ShowInterAd);
}

// ArrangeFirstAppearance comes before the checks so that, on a first play in the lobby, they run
// with the starting money already set. The saver is scheduled last, once the start-up values are
// in place.
void UIManager::Start() {
    TrainStart();
    SetRandomFreeInc();
    TeamLevelUpdate();
    RaceRequirementUpdate();
    ArrangeFirstAppearance();
    CheckIncrementals();
    CheckArPanel();
    CheckRaceArPanel();
    CheckSliderMap();
    InvokeRepeating(&UIManager::TempDataSaver, kSaverFirstDelay, kSaverInterval);
}

// The countdowns advance only in the lobby, and the race button's also needs isRaceShowable. The
// developer keys work in any scene but depend on the launch option.
void UIManager::Update() {
    if (lobbyPanel.isLobbyScene) {
        BoostCountdowns();
        if (isRaceShowable) RaceButtonCountdown();
    }
    if (LaunchOptions::developerKeys) DeveloperKeys();
}

// The keys pair up as off and on: A/S for speed, Q/W for stamina, Z/X for income. If A and S go
// down in the same frame, only A acts.
void UIManager::DeveloperKeys() {
    // The first key found pressed wins; the others are not looked at this frame.
    if (Input::GetKeyDown(KeyCode::A)) DisableSpeedIncremental();
    else if (Input::GetKeyDown(KeyCode::S)) EnableSpeedIncremental();
    else if (Input::GetKeyDown(KeyCode::Q)) DisableStaminaIncremental();
    else if (Input::GetKeyDown(KeyCode::W)) EnableStaminaIncremental();
    else if (Input::GetKeyDown(KeyCode::Z)) DisableIncomeIncremental();
    else if (Input::GetKeyDown(KeyCode::X)) EnableIncomeIncremental();
}

// The team data is stored and saved in any scene; the view updates are for the lobby, and the
// starting values are written only while isFirstPlay is still set.
void UIManager::ArrangeFirstAppearance() {
    Database& db = Database::Instance();
    db.SetTeamData(db.GetTeamData());
    db.SaveData();
    if (!lobbyPanel.isLobbyScene) return;
    UpdateSkillPanelView();
    CheckProgress();
    GameplayData& gameplay = db.GetGamePlayData();
    if (!gameplay.isFirstPlay) return;
    // Cleared before the save below, so the flag and the starting money are stored together and a
    // later start skips this block.
    gameplay.isFirstPlay = false;
    tempData->tempRaceButtonActivateDuration = tempData->raceButtonActivateDuration;
    gameplay.money = gameplay.baseMoneyAmount;
    gameplay.lastFinalAmountMoney = gameplay.baseMoneyAmount;
    // Progress was already checked above, but with the money from before the reset, so it is
    // checked again; the skill panel is refreshed a second time for the same reason.
    CheckProgress();
    db.SetGamePlayData(gameplay);
    db.SaveData();
    UpdateSkillPanelView();
}

void UIManager::TempDataSaver() {
    Database& db = Database::Instance();
    db.SetTempData(*tempData);
    db.SaveData();
}

void UIManager::ClickFeedback() {
    EventManager::playSound.Raise("UI_Click_General");
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
}

// Gives a pointer into the team's own list, so edits reach the stored runner and the pointer must
// not be kept across changes to that list. With 3 runners, 0 to 2 are valid; -1 or 3 logs a
// warning and returns null, which callers must test.
CharacterData* UIManager::RunnerAt(int index) {
    auto& characters = Database::Instance().GetTeamData().characters;
    if (index < 0 || index >= static_cast<int>(characters.size())) {
        Debug::LogWarning("UIManager: the team has no runner " + std::to_string(index));
        return nullptr;
    }
    return &characters[static_cast<std::size_t>(index)];
}

int UIManager::GetTempSelectedCharIndex() {
    // The member sceneTypes hides the enum of the same name, hence the leading ::. In the lobby
    // the index comes from whoever answers on the bus, elsewhere from the saved team data.
    if (sceneTypes == ::sceneTypes::Lobby) return EventManager::getTempSelectedCharacterIndex.Ask();
    return Database::Instance().GetTeamData().selectedCharacterIndex;
}

::sceneTypes UIManager::GetSceneTypes() { return sceneTypes; }

// Gates the training, skills and race buttons; MainMenuButton does not look at it.
void UIManager::ButtonActivity(bool value) { buttonActivity = value; }

// While this is set, the auto-run and double income offers stop counting down.
void UIManager::SetPopUpOpen(bool active) { popUpOpen = active; }

// --- Navigation: one scene change per screen; isPressed is never cleared (the screen is left) ---

void UIManager::MainMenuButton() {
    if (isPressed) return;
    VestrelManager::instance->TrainingButtonClicked();
    ClickFeedback();
    // Must be set before the raise below: this method is subscribed to that event, and without the
    // mark it would call itself again.
    isPressed = true;
    CheckIncrementals();
    Database::Instance().SaveData();
    EventManager::backToMainMenu.Raise();
}

void UIManager::OpenTrainingMenu() {
    if (isPressed || !buttonActivity) return;
    VestrelManager::instance->LobbyButtonClicked();
    EventManager::notSwipe.Raise();
    ClickFeedback();
    isPressed = true;
    CheckIncrementals();
    // Saved before the raise, since the event leads away from this screen.
    Database::Instance().SaveData();
    EventManager::loadTrainMenu.Raise();
}

void UIManager::OpenSkillsMenu() {
    if (isPressed || !buttonActivity) return;
    EventManager::notSwipe.Raise();
    ClickFeedback();
    isPressed = true;
    Database::Instance().SaveData();
    EventManager::loadSkillMenu.Raise();
}

void UIManager::OpenRaceMenu() {
    if (isPressed || !buttonActivity) return;
    VestrelManager::instance->RaceButtonClicked();
    ClickFeedback();
    EventManager::notSwipe.Raise();
    isPressed = true;
    Database::Instance().SaveData();
    EventManager::loadRaceMenu.Raise();
}

void UIManager::LobbySceneMethod() {
    ClickFeedback();
    EventManager::backToMainMenu.Raise();
}

// Uses its own mark, buttonClicked, so repeated taps raise winGame once while it stays set.
void UIManager::NextButtonClicked() {
    if (buttonClicked) return;
    ClickFeedback();
    buttonClicked = true;
    EventManager::winGame.Raise();
}

// --- Panels ---

void UIManager::OpenSpesificPanel(GameObject* panel) {
    // Hiding the six first means the requested panel may be one of them and still ends up as the
    // only one shown.
    for (GameObject* p : {uiPanels.lobbyPanel, uiPanels.racePanel, uiPanels.trainingPanel, uiPanels.skillPanel,
                          uiPanels.winPanel, uiPanels.failPanel})
        SetActive(p, false);
    SetActive(panel, true);
}

void UIManager::ShowWinPanel() { OpenSpesificPanel(uiPanels.winPanel); }

void UIManager::ComingSoonTriggger() {
    EventManager::invokeHaptic.Raise(vibrationTypes::Failure);
    Instantiate(comingSoonProperties.comingSoonPanel, comingSoonProperties.panelInstantiatePos);
}

void UIManager::ShowInterAd() {
    // Outside training nothing is raised, so a caller must not wait for returnFromInterstitial
    // there.
    if (sceneTypes != ::sceneTypes::Training) return;
    ADManager::Instance().ShowInterstitial(this, [] { EventManager::returnFromInterstitial.Raise(); });
}
