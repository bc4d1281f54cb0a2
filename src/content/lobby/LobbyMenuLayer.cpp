// The lobby scene "LobbyHyper": the roster stage with the arrows and the unlock button, the shown
// runner's stats and level, the race button with the race-types panel, the skills and training buttons.
#include "content/SceneRegistry.h"
#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuParts.h"
#include "lobby/UIManager.h"
#include "platform/Tween.h"

namespace content {

using namespace platform;

namespace {

// The bottom row fits a 720-unit width: the race button covers -175 to 175 from the centre, and
// the 156-wide side buttons at -268 and 268 cover 190 to 346 on either side. That leaves 15 units
// between neighbours and 14 at the screen edge, so widening one button means moving the others.
void BuildLobbyButtons(Transform* canvas, UIManager& ui) {
    // The slot carries the bottom-centre anchor and the button sits at its origin, so moving the
    // slot moves both. The controller gets the two objects in separate fields.
    GameObject* raceSlot = menu::Group(canvas, "raceButton", {0, band::kBottomRowY}, {350, 112}, {0.5f, 0});
    Button* race = MakeButton(&raceSlot->transform, "raceButtonObj", {0, 0}, {350, 112}, "RACE", ButtonStyle::Primary, 58);
    ui.raceButton = raceSlot;
    ui.raceButtonObj = &race->gameObject();
    menu::Bind(race, ui, &UIManager::OpenRaceTypesPanel);

    GameObject* skillSlot = menu::Group(canvas, "skillButton", {-268, band::kBottomRowY}, {156, 108}, {0.5f, 0});
    Button* skills =
        MakeButton(&skillSlot->transform, "skillButtonObj", {0, 0}, {156, 108}, "SKILLS", ButtonStyle::Secondary, 30);
    ui.skillButton = skillSlot;
    ui.skillButtonObj = &skills->gameObject();
    menu::Bind(skills, ui, &UIManager::OpenSkillsMenu);

    Button* training = MakeButton(canvas, "trainingButton", {268, band::kBottomRowY}, {156, 108}, "TRAIN", ButtonStyle::Secondary, 30);
    // Repeats the rectangle given to MakeButton, this time with the bottom-centre anchor; change
    // the numbers in both calls.
    Place(&training->gameObject(), {268, band::kBottomRowY}, {156, 108}, {0.5f, 0});
    ui.trainingButton = &training->gameObject();
    menu::Bind(training, ui, &UIManager::MainMenuButton);

    // Events are not in the game yet: the button says so. Under the team level, above the runners' heads.
    Button* events = MakeButton(canvas, "eventsButton", {-82, -168}, {130, 70}, "EVENTS", ButtonStyle::Locked, 26);
    Place(&events->gameObject(), {-82, -168}, {130, 70}, {1, 1});
    menu::Bind(events, ui, &UIManager::ComingSoonTriggger);
    GameObject* noticeParent = menu::Group(canvas, "comingSoonParent", {0, 300}, {600, 120});
    SetUiLayer(noticeParent, UiLayer::Message);
    ui.comingSoonProperties.panelInstantiatePos = noticeParent;
    // Builds a fresh card on each call and captures nothing, so it stays usable after this builder
    // has returned.
    ui.comingSoonProperties.comingSoonPanel = [](Transform* parent) -> GameObject* {
        if (!parent) parent = menu::MainCanvas();
        Image* card = MakePanel(parent, "comingSoonPanel", {0, 0}, {460, 110}, Color::White(), 28);  // opaque
        card->raycastTarget = false;
        MakeText(&card->transform(), "comingSoonText", {0, 0}, {420, 80}, "Coming soon!", 44, palette::kTextDark);
        Transform& t = card->transform();
        // Starting from nothing lets the first tween pop the card in.
        t.localScale = {0, 0, 0};
        Tween::Sequence().Append(Tween::Scale(t, 1.0f, 0.25f).SetEase(Ease::OutBack)).AppendInterval(1.0f)
            .Append(Tween::Scale(t, 0.0f, 0.2f));
        // The sequence lasts 0.25 + 1.0 + 0.2 = 1.45 seconds, so the card is gone from view just
        // before it is destroyed. Lengthen both together.
        GameObject::Destroy(&card->gameObject(), 1.5f);
        return &card->gameObject();
    };
}

}  // namespace

void BuildLobbyMenu(SceneContext&, const SceneFlags&) {
    Transform* canvas = menu::MainCanvas();
    // Comes before the other builders because each of them writes into this controller's fields.
    UIManager& ui = menu::CreateUIManager({sceneTypes::Lobby, /*isLobbyScene*/ true, /*checkTrainingMenu*/ false,
                                           /*arLobby*/ true});
    menu::BuildTopBar(canvas, ui);
    menu::BuildStatWidgets(canvas, ui);
    BuildLobbyButtons(canvas, ui);
    BuildRoster(canvas, ui);
    menu::BuildRaceTypesPanel(canvas, ui);
    BuildSettings(canvas, ui);
    BuildTutorials(canvas, ui);
    menu::BuildFirstRaceBlocker(canvas, ui);
    // Runs last, when the widgets given a layer by the builders above exist, the first-race
    // blocker among them.
    SortUiLayers(canvas);
}

}  // namespace content
