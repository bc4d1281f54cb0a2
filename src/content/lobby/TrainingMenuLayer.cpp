// The menu layer of the training scene "TrainingHC" (the game's main menu): money and team level on
// top, the championship track, the runner's stats and level, the upgrade cards, the race button with the
// skills and lobby buttons, the skill shop that slides in over the upgrades, the race-types panel, the
// offers, the settings and the tutorials. The treadmill layer has built the 3D scene and its own widgets.
#include "content/SceneRegistry.h"
#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuParts.h"
#include "content/lobby/StateMotion.h"
#include "lobby/UIManager.h"
#include "training/TrainingTapMechanic.h"
#include "platform/SceneData.h"

namespace content {

using namespace platform;

namespace {

// A button in a slot that stays active: the slot carries the controller that slides it out while the
// skill shop is open, so the button itself can be hidden and popped in by the unlocking.
Button* SlottedButton(Transform* canvas, const std::string& slotName, const std::string& buttonName, Vector2 position,
                      Vector2 size, const std::string& label, ButtonStyle style, float fontSize, const char* outState,
                      const char* inState, Vector3 away, Animator** animator) {
    GameObject* slot = menu::Group(canvas, slotName, position, size, {0.5f, 0});
    auto* slotAnimator = slot->AddComponent<Animator>();
    slotAnimator->controller = "ui";
    auto* motion = slot->AddComponent<StateMotion>();
    motion->animator = slotAnimator;
    motion->motions[outState] = {StateMotion::Kind::SlideAway, away, 0.3f};
    motion->motions[inState] = {StateMotion::Kind::SlideHome, {}, 0.3f};
    *animator = slotAnimator;
    return MakeButton(&slot->transform, buttonName, {0, 0}, size, label, style, fontSize);
}

void BuildMainButtons(Transform* canvas, UIManager& ui) {
    Button* race = SlottedButton(canvas, "raceButton", "raceButtonObj", {0, band::kBottomRowY}, {350, 112}, "RACE",
                                 ButtonStyle::Primary, 58, "RaceButOut", "RaceButIn", {0, -320, 0}, &ui.raceButAnimator);
    ui.raceButton = &race->transform().parent()->gameObject();
    ui.raceButtonObj = &race->gameObject();
    // The first race press shines until it is made. A shine that comes while the skill shop is open stays
    // out with the slot: the shop's closing brings the button home and shines it again.
    auto* shine = ui.raceButton->GetComponent<StateMotion>();
    shine->motions["RaceButShine"] = {StateMotion::Kind::Pulse, {}, 0.6f, nullptr, 1.5f,
                                      [owner = &ui] { return owner->isSkillShopOpen; }};
    menu::Bind(race, ui, &UIManager::OpenRaceTypesPanel);

    Button* skills = SlottedButton(canvas, "skillButton", "skillButtonObj", {-268, band::kBottomRowY}, {156, 108}, "SKILLS",
                                   ButtonStyle::Secondary, 30, "SkillsOut", "SkillsIn", {-320, 0, 0},
                                   &ui.skillButAnimator);
    ui.skillButton = &skills->transform().parent()->gameObject();
    ui.skillButtonObj = &skills->gameObject();
    menu::Bind(skills, ui, &UIManager::OpenSkillsShop);

    Button* lobby = SlottedButton(canvas, "lobbyButtonSlot", "lobbyButton", {268, band::kBottomRowY}, {156, 108}, "LOBBY",
                                  ButtonStyle::Secondary, 30, "RaceButOut", "RaceButIn", {320, 0, 0},
                                  &ui.lobbyButAnimator);
    ui.lobbyButton = &lobby->gameObject();
    menu::Bind(lobby, ui, &UIManager::OpenTrainingMenu);

    // Shown by the unlocking once earned.
    ui.raceButtonObj->SetActive(false);
    ui.skillButtonObj->SetActive(false);
    ui.lobbyButton->SetActive(false);
}

// The treadmill and the menu both write the balance; on this screen they write one counter, so a player
// never sees two balances that disagree (the treadmill's own label serves screens without the menu).
void ShareTheMoneyCounter(UIManager& ui) {
    auto* tap = FindObjectOfType<TrainingTapMechanic>(true);
    if (!tap || !ui.lobbyPanel.moneyText) return;
    if (tap->trainingMoneyText && tap->trainingMoneyText != ui.lobbyPanel.moneyText)
        tap->trainingMoneyText->gameObject().SetActive(false);
    tap->trainingMoneyText = ui.lobbyPanel.moneyText;
}

}  // namespace

void BuildTrainingMenu(SceneContext&, const SceneFlags&) {
    Transform* canvas = menu::MainCanvas();
    UIManager& ui = menu::CreateUIManager({sceneTypes::Training, /*isLobbyScene*/ true, /*checkTrainingMenu*/ true,
                                           /*arLobby*/ false});
    menu::BuildTopBar(canvas, ui);
    menu::BuildChampionshipTrack(canvas, ui);
    menu::BuildStatWidgets(canvas, ui);
    menu::BuildUpgradePanel(canvas, ui);
    BuildMainButtons(canvas, ui);
    menu::BuildSkillShop(canvas, ui, /*overlay*/ true);
    menu::BuildRaceTypesPanel(canvas, ui);
    BuildSettings(canvas, ui);
    BuildOffers(canvas, ui);
    BuildTutorials(canvas, ui);
    menu::BuildFirstRaceBlocker(canvas, ui);
    ShareTheMoneyCounter(ui);
    SortUiLayers(canvas);
}

}  // namespace content
