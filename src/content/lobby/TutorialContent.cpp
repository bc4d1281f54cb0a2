// Tutorial content: the first training tutorial's hold and tap-tap panels, the release hint, the upgrade
// tutorial's three hints, the list of buttons a tutorial step disables, and the TutorialManager with the
// skill-shop and new-runner hints.
#include <algorithm>
#include <string>

#include "content/lobby/MenuParts.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/Widgets.h"
#include "lobby/TutorialManager.h"
#include "lobby/UIManager.h"
#include "platform/Tween.h"

using namespace platform;

namespace content {

namespace {

using menuparts::MakeHint;

Button* ButtonOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* b = object->GetComponent<Button>()) return b;
    return object->GetComponentInChildren<Button>(true);
}

Button* NamedButton(Transform* canvas, const std::string& name) {
    Transform* t = canvas->FindDeep(name);
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}

Transform* TransformOf(Button* button) { return button ? &button->transform() : nullptr; }

// The first training tutorial sits over the treadmill and lets every press through to it.
void BuildTrainingTutorial(Transform* canvas, UIManager& ui) {
    // Over the treadmill in the lower part of the free band; a band squeezed by a safe area shrinks the hand.
    Transform* band = &MiddleBand(canvas)->transform;
    const float handScale = std::clamp(MiddleBandHeight(canvas) / hud::kFullBandHeight, 0.5f, 1.0f);
    auto makePanel = [canvas, band, handScale](const std::string& name, const std::string& handSprite, bool tapping) {
        GameObject* panel = GameObject::CreateUI(name, canvas);
        panel->transform.SetParent(band);
        Place(panel, {0, 0}, {420, 300}, {0.5f, 0.25f});
        panel->transform.localScale = {handScale, handScale, 1};
        Image* ring = MakeImage(&panel->transform, name + "Ring", {40, 40}, {150, 150}, Color(1, 1, 1, 0.45f),
                                "ring", 75);
        ring->raycastTarget = false;
        Image* hand = MakeImage(&panel->transform, name + "Hand", {70, -20}, {130, 130}, Color::White(), handSprite);
        hand->raycastTarget = false;
        if (tapping) {
            Tween::LocalMoveY(hand->transform(), 0.0f, 0.25f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        } else {
            Tween::Scale(ring->transform(), 1.25f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
        panel->SetActive(false);
        return panel;
    };
    ui.tutorialPanel = makePanel("tutorialPanel", "tutorial_hand_hold", false);
    ui.tapTaptutorialPanel = makePanel("tapTaptutorialPanel", "tutorial_hand_tap", true);

    // Between the stat widgets and the upgrade cards, clear of the offer buttons on the left edge; in a band
    // squeezed by a safe area its box still starts below the band's top.
    const Vector2 holdAt{0, -std::clamp(MiddleBandHeight(canvas) * 0.3f, 45.0f, 74.0f)};
    ui.tutorialText = MakeText(band, "tutorialText", holdAt, {420, 90}, "Hold To Run", 56);
    Place(&ui.tutorialText->gameObject(), holdAt, {420, 90}, {0.5f, 1});
    ui.tutorialText->gameObject().SetActive(false);

    Text* release = MakeText(band, "releaseText", {0, 0}, {420, 80}, "RELEASE!", 56, palette::kWarning);
    Place(&release->gameObject(), {0, 0}, {420, 80}, {0.5f, 0.62f});
    release->outlineColor = Color::White();
    release->outlineWidth = 3;
    Tween::Scale(release->transform(), 1.12f, 0.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    ui.releaseText = &release->gameObject();
    ui.releaseText->SetActive(false);
}

void CollectTutorialButtons(Transform* canvas, UIManager& ui) {
    std::vector<Button*> all = {
        ui.incrementals.speedButton,
        ui.incrementals.staminaButton,
        ui.incrementals.incomeButton,
        ButtonOf(ui.raceButtonObj),
        ButtonOf(ui.raceButton),
        ButtonOf(ui.skillButtonObj),
        ButtonOf(ui.skillButton),
        ButtonOf(ui.lobbyButton),
        ButtonOf(ui.trainingButton),
        ButtonOf(ui.unlockButton),
        NamedButton(canvas, "arrowLeftButton"),
        NamedButton(canvas, "arrowRightButton"),
        ui.skillPanel.skill1Toggle,
        ui.skillPanel.skill2Toggle,
        ui.skillPanel.skill3Toggle,
        ui.skillPanel.learnButton,
        ui.raceRequierments.openFreeButton,
        ui.raceRequierments.openPaidButton,
        ui.raceRequierments.openRwButton,
        ButtonOf(ui.raceRequierments.closeButton),
        NamedButton(canvas, "settingsButton"),
    };
    for (Button* b : all) {
        if (b && std::find(ui.tutorialButtons.begin(), ui.tutorialButtons.end(), b) == ui.tutorialButtons.end())
            ui.tutorialButtons.push_back(b);
    }
}

}  // namespace

TutorialManager* BuildTutorials(Transform* canvas, UIManager& ui) {
    if (ui.sceneTypes == ::sceneTypes::Training) BuildTrainingTutorial(canvas, ui);
    CollectTutorialButtons(canvas, ui);

    // The upgrade tutorial: upgrade speed, open the race types, start the free race.
    if (!ui.incrementalsParent) {
        if (Transform* group = canvas->FindDeep("incrementalsParent")) {
            ui.incrementalsParent = &group->gameObject();
        } else if (ui.incrementals.speedButton && ui.incrementals.speedButton->transform().parent() != canvas) {
            ui.incrementalsParent = &ui.incrementals.speedButton->transform().parent()->gameObject();
        }
    }
    ui.button1 = ui.incrementals.speedButton;
    ui.button2 = ButtonOf(ui.raceButtonObj) ? ButtonOf(ui.raceButtonObj) : ButtonOf(ui.raceButton);
    ui.button3 = ui.raceRequierments.openFreeButton;
    ui.step1 = MakeHint(TransformOf(ui.button1), "step1", "Upgrade your speed");
    ui.step2 = MakeHint(TransformOf(ui.button2), "step2", "Time to race!");
    // Under its button: above it stands the race's title.
    ui.step3 = MakeHint(TransformOf(ui.button3), "step3", "Start a free race", /*above*/ false);

    // The skill shop and the new runner.
    ui.ttSkillButton = ButtonOf(ui.skillButtonObj) ? ButtonOf(ui.skillButtonObj) : ButtonOf(ui.skillButton);
    ui.ttFirstSkillButton = ui.skillPanel.skill1Toggle;
    ui.ttLearnButton = ui.skillPanel.learnButton;
    ui.ttLeftCharSwipeButton = NamedButton(canvas, "arrowRightButton");
    ui.ttLeftCharUnlockButton = ButtonOf(ui.unlockButton);
    const bool skillChain = ui.ttSkillButton && ui.ttFirstSkillButton && ui.ttLearnButton;
    const bool runnerChain = ui.ttLeftCharSwipeButton && ui.ttLeftCharUnlockButton;
    if (!skillChain && !runnerChain) return nullptr;

    GameObject* object = GameObject::Create("TutorialManager");
    auto* manager = object->AddComponent<TutorialManager>();
    manager->uIManager = &ui;
    if (skillChain) {
        manager->skillMenuButton = MakeHint(TransformOf(ui.ttSkillButton), "skillMenuButton", "Learn a skill");
        manager->skillFirstClick = MakeHint(TransformOf(ui.ttFirstSkillButton), "skillFirstClick", "Pick Super Speed");
        manager->skillLearn = MakeHint(TransformOf(ui.ttLearnButton), "skillLearn", "Learn it!");
    } else {
        // Without the shop's buttons the chain could never end; keep it from starting.
        manager->skillState = 4;
    }
    if (runnerChain) {
        manager->newCharChange = MakeHint(TransformOf(ui.ttLeftCharSwipeButton), "newCharChange", "Meet a new runner",
                                           /*above*/ false);
        manager->newCharOpen = MakeHint(TransformOf(ui.ttLeftCharUnlockButton), "newCharOpen", "Unlock them!");
    } else {
        manager->charState = 3;
    }
    return manager;
}

}  // namespace content
