// The first training tutorial (hold or tap the treadmill), the release hint, the upgrade tutorial's three
// steps, and the button isolation every tutorial step uses.
#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/UIManager.h"
#include "platform/Log.h"
#include "platform/WidgetOps.h"

using namespace platform;

// Shows the first training tutorial until TapHoldTutorialClosed has set isFirstTrain, so true
// there means the tutorial has been dismissed. While it stays false, each call in the training
// scene shows the panel again.
void UIManager::TrainStart() {
    if (sceneTypes != ::sceneTypes::Training) return;
    Database& db = Database::Instance();
    const OfferData& offer = offerData ? *offerData : db.GetOfferData();
    const bool tapTap = offer.trainingMechanicType == 1;
    if (tapTap) {
        // The chosen panel replaces the member itself, so TapHoldTutorialClosed later hides the
        // same panel that was shown here.
        if (tapTaptutorialPanel)
            tutorialPanel = tapTaptutorialPanel;
        else
            Debug::LogWarning("UIManager: the tap-tap tutorial panel is missing; showing the hold panel");
    }
    TrainData& train = trainData ? *trainData : db.GetTrainData();
    if (train.isFirstTrain) return;

    SetActive(tutorialPanel, true);
    if (tutorialText) {
        if (tapTap) tutorialText->text = "Tap Tap";
        tutorialText->gameObject().SetActive(true);
    }
    TutorialData& tutorial = tutorialData ? *tutorialData : db.GetTutorialData();
    // Set on showing as well as on closing. TutorialController keeps the upgrade cards hidden
    // while this flag is false.
    tutorial.trainingTutorialFirst = true;
    db.SetTutorialData(tutorial);
    db.SaveData();
}

void UIManager::TapHoldTutorialClosed() {
    Database& db = Database::Instance();
    TrainData& train = trainData ? *trainData : db.GetTrainData();
    train.isFirstTrain = true;
    db.SetTrainData(train);
    db.SaveData();
    SetActive(tutorialPanel, false);
    if (tutorialText) tutorialText->gameObject().SetActive(false);
    TutorialData& tutorial = tutorialData ? *tutorialData : db.GetTutorialData();
    tutorial.trainingTutorialFirst = true;
    db.SetTutorialData(tutorial);
    db.SaveData();
}

void UIManager::ReleaseTextActivity(bool active) { SetActive(releaseText, active); }

bool UIManager::TutorialIsOpen() { return isTutorialActive; }

void UIManager::CloseInteractables() {
    for (Button* button : tutorialButtons)
        if (button) button->interactable = false;
}

void UIManager::OpenInteractables() {
    // Unlock everything first, then lock the boosted buttons again; in the reverse order this loop
    // would re-enable a button whose boost still runs.
    for (Button* button : tutorialButtons)
        if (button) button->interactable = true;
    // A running boost keeps its upgrade button locked until the boost itself ends.
    const std::pair<Button*, bool> stats[] = {{incrementals.speedButton, isSpeedIncrementalCheckable},
                                              {incrementals.staminaButton, isStaminaIncrementalCheckable},
                                              {incrementals.incomeButton, isIncomeIncrementalCheckable}};
    for (const auto& [button, checkable] : stats)
        if (button && !checkable) button->interactable = false;
}

// Picks the tutorial stage from saved flags: no cards before the training tutorial, then three
// isolated steps, then nothing more to do. The step comes from tutorialCounter, which Upgrade
// raises on a paid speed upgrade, and CheckIncrementals calls this at its end, so the next step
// appears with that redraw.
void UIManager::TutorialController() {
    Database& db = Database::Instance();
    const OfferData& offer = offerData ? *offerData : db.GetOfferData();
    if (offer.hardTutorialType == 1) return;
    TutorialData& tutorial = tutorialData ? *tutorialData : db.GetTutorialData();
    if (!tutorial.trainingTutorialFirst) {
        SetActive(incrementalsParent, false);
        return;
    }
    SetActive(incrementalsParent, true);
    if (tutorial.trainingTutorialSecond) return;

    // Locks every tutorial button and then frees one. The order matters because the freed button
    // may itself be in tutorialButtons.
    auto isolate = [this](Button* only) {
        CloseInteractables();
        if (only) only->interactable = true;
    };
    switch (tutorial.tutorialCounter) {
        case 0:
            SetActive(step1, true), SetActive(step2, false), SetActive(step3, false);
            isolate(button1);
            isTutorialActive = true;
            break;
        case 1:
            SetActive(step1, false), SetActive(step2, true), SetActive(step3, false);
            isolate(button2);
            break;
        case 2:
            SetActive(step1, false), SetActive(step2, false), SetActive(step3, true);
            isolate(button3);
            // Stored as soon as the third step is shown: later calls return before the switch, and
            // Upgrade stops raising tutorialCounter.
            tutorial.trainingTutorialSecond = true;
            db.SetTutorialData(tutorial);
            db.SaveData();
            break;
        default:
            SetActive(step1, false), SetActive(step2, false), SetActive(step3, false);
            isTutorialActive = false;
            break;
    }
}
