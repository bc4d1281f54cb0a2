// The offer pop-ups (infinite stamina, new treadmill) and the timed offer buttons (auto-run, double
// income) of the training screen: show the offer, ask for the rewarded video, start the boost.
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/UIManager.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "services/RewardedButton.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {

// Both colours are white and differ only in alpha, so a tween between them fades a picture without
// tinting it.
constexpr Color kOpaqueWhite{1, 1, 1, 1};
constexpr Color kClearWhite{1, 1, 1, 0};

// Scales an object to 0 and hides it when the scaling ends (the tween ends with the object).
void ScaleOutAndHide(GameObject* object, float duration) {
    if (!object) return;
    // Hiding waits for the end of the tween; done at once, it would cut off the shrinking.
    Tween::Scale(object->transform, 0.0f, duration).OnComplete([object] { object->SetActive(false); });
}

// The pop-up's entrance: a scale pop, its picture fading in after it, the lose-it button after the delay.
void PopUpEntrance(GameObject* popUp, GameObject* loseIt, float loseItDelay) {
    if (!popUp) return;
    // A show that follows an exit closely must not be hidden by that exit's end.
    Tween::Kill(&popUp->transform);
    popUp->SetActive(true);
    auto sequence = Tween::Sequence();
    // Grows to 1.1 in 0.5 s, then settles to 1.0 in 0.1 s. The picture's 0.6 s delay below is the
    // sum of the two, so changing either duration means changing that delay too.
    sequence.Append(Tween::Scale(popUp->transform, 1.1f, 0.5f)).Append(Tween::Scale(popUp->transform, 1.0f, 0.1f));
    if (auto* image = popUp->GetComponent<Image>()) Tween::Color(*image, kOpaqueWhite, 0.2f).SetDelay(0.6f);
    if (loseIt) {
        Tween::Kill(&loseIt->transform);
        // Starts from zero so the button stays unseen until its delay is over. With a delay of 3 s
        // it begins to grow at 3 s and is full size at 3.5 s.
        loseIt->transform.localScale = Vector3::Zero();
        Tween::Scale(loseIt->transform, 1.0f, 0.5f).SetDelay(loseItDelay);
    }
}

// The picture fades in 0.2 s, well inside the 0.5 s the pop-up takes to shrink, after which the
// object is hidden.
void PopUpExit(GameObject* popUp, GameObject* loseIt, float loseItDuration) {
    if (!popUp) return;
    ScaleOutAndHide(popUp, 0.5f);
    if (auto* image = popUp->GetComponent<Image>()) Tween::Color(*image, kClearWhite, 0.2f);
    if (loseIt) {
        // The entrance may still have a delayed scale-in waiting for this button; left alive, it
        // could bring the button back during the exit.
        Tween::Kill(&loseIt->transform);
        Tween::Scale(loseIt->transform, 0.0f, loseItDuration);
    }
}

void ShowAndScaleIn(GameObject* button) {
    if (!button) return;
    // Stops a ScaleOutAndHide still running on this button, whose end would hide it just after it
    // was shown.
    Tween::Kill(&button->transform);
    button->SetActive(true);
    Tween::Scale(button->transform, 1.0f, 0.25f);
}

}  // namespace

// --- Infinite stamina -----------------------------------------------------------------------------

void UIManager::StaminaFreezeShowed() {
    if (sceneTypes != ::sceneTypes::Training) return;
    EventManager::staminaPopUpActivity.Raise(true);
    // The claim button is hidden after a claim; a later offer needs it back.
    if (staminaFreezeButton) staminaFreezeButton->SetActive(true);
    if (staminaPopUp) staminaPopUp->SetActive(true);
    EventManager::closeSkillShop.Raise();
    // Without offer data the delay is 0, so the lose-it button starts growing at once.
    PopUpEntrance(staminaPopUp, loseItStaminaPopup, offerData ? offerData->loseItTimer : 0);
}

// The boost starts in the finished callback, not on the press. There the pop-up closes, the
// stamina incremental is disabled and OpenStamina is started to undo that later; the mark is
// cleared last so that a later offer can be claimed.
void UIManager::FreezeStamina() {
    RewardedButton::Press(this, staminaButtonClicked,
                          {.pressed = [] { VestrelManager::instance->InfiniteStaminaRWButtonClicked(); },
                           .accepted = [this] { ClickFeedback(); },
                           .finished =
                               [this] {
                                   VestrelManager::instance->InfiniteStaminaRWSuccess();
                                   PopUpExit(staminaPopUp, loseItStaminaPopup, 0.1f);
                                   EventManager::infinityStaminaStarted.Raise();
                                   DisableStaminaIncremental();
                                   StartCoroutine(OpenStamina());
                                   SetActive(staminaFreezeButton, false);
                                   staminaButtonClicked = false;
                               }});
}

Routine UIManager::OpenStamina() {
    // Read once before the wait, so a later change to the offer data does not alter a boost
    // already running. Without offer data the boost ends after a zero wait.
    const float duration = offerData ? offerData->infiniteStaminaTimer : 0;
    co_await WaitForSeconds(duration);
    EnableStaminaIncremental();
    EventManager::infinityStaminaEnd.Raise();
}

// Declining closes the pop-up just as a claim does, but starts no boost and leaves the incremental
// alone.
void UIManager::FreezeStaminaLoseIt() {
    VestrelManager::instance->InfiniteStaminaNoThanks();
    EventManager::freezeStaminaLoseIt.Raise();
    PopUpExit(staminaPopUp, loseItStaminaPopup, 0.1f);
}

// --- Auto-run -------------------------------------------------------------------------------------

void UIManager::AutoRunButtonActivator() {
    if (sceneTypes != ::sceneTypes::Training) return;
    ShowAndScaleIn(autoRunButton);
    StartCoroutine(AutorunLoseDelay());
}

// Tests first, then waits in steps of one second: a timer of 3 goes 3, 2, 1, 0 and closes the
// offer after about 3 s. A timer of 2.5 also takes 3 steps, and 0 closes it at once.
Routine UIManager::AutorunLoseDelay() {
    float secondsLeft = offerData ? offerData->autoRunOfferTimer : 0;
    while (true) {
        if (secondsLeft <= 0) {
            AutoRunLoseIt();
            co_return;
        }
        // An open pop-up pauses the offer, but the flag is read only once per step, so one that
        // opens and closes between two reads costs no time.
        if (!popUpOpen) secondsLeft -= 1;
        co_await WaitForSeconds(1);
    }
}

void UIManager::AutoRun() {
    // The mark is cleared by AutoRunEnum, once the boost has started.
    RewardedButton::Press(this, autoRunButtonClicked,
                          {.pressed = [] { VestrelManager::instance->AutoRunRWButtonClicked(); },
                           .accepted = [this] { ClickFeedback(); },
                           .finished =
                               [this] {
                                   VestrelManager::instance->AutoRunRWSuccess();
                                   StartCoroutine(AutoRunEnum());
                                   EventManager::closeSkillShop.Raise();
                               }});
}

// The mark stays set through the 0.2 s wait and is cleared after the start events. The speed
// incremental disabled here comes back with autoRunEnd.
Routine UIManager::AutoRunEnum() {
    co_await WaitForSeconds(0.2f);
    EventManager::autoRunStarted.Raise();
    EventManager::accelerationStart.Raise();
    autoRunButtonClicked = false;
    DisableSpeedIncremental();
    AutoRunLoseIt();
}

// Serves both the timeout and a started boost, so autoRunClosed alone does not mean the player
// declined; after a claim, autoRunStarted is raised first.
void UIManager::AutoRunLoseIt() {
    ScaleOutAndHide(autoRunButton, 0.25f);
    EventManager::autoRunClosed.Raise();
}

// --- Double income --------------------------------------------------------------------------------

void UIManager::DoubleIncomeActivator() {
    if (sceneTypes != ::sceneTypes::Training) return;
    ShowAndScaleIn(doubleMoneyButton);
    StartCoroutine(DoubleIncomeLoseDelay());
}

// Same stepping as AutorunLoseDelay. A timer of 5 with a pop-up open at two of the checks closes
// the offer after about 7 s.
Routine UIManager::DoubleIncomeLoseDelay() {
    float secondsLeft = offerData ? offerData->doubleIncomeOfferTimer : 0;
    while (true) {
        if (secondsLeft <= 0) {
            DoubleIncomeButtonClose();
            co_return;
        }
        if (!popUpOpen) secondsLeft -= 1;
        co_await WaitForSeconds(1);
    }
}

void UIManager::DoubleIncome() {
    RewardedButton::Press(this, doubleIncomeButtonClicked,
                          {.pressed = [] { VestrelManager::instance->DoubleIncomeRWButtonClicked(); },
                           .accepted = [this] { ClickFeedback(); },
                           .finished =
                               [this] {
                                   VestrelManager::instance->DoubleIncomeRWSuccess();
                                   // Hides the button directly instead of calling
                                   // DoubleIncomeButtonClose, so the claim itself does not raise
                                   // doubleIncomeClosed.
                                   ScaleOutAndHide(doubleMoneyButton, 0.25f);
                                   EventManager::doubleMoneyStarted.Raise();
                                   // Undone by the doubleMoneyEnd subscription made in OnEnable.
                                   DisableIncomeIncremental();
                                   doubleIncomeButtonClicked = false;
                                   EventManager::closeSkillShop.Raise();
                               }});
}

void UIManager::DoubleIncomeButtonClose() {
    EventManager::doubleIncomeClosed.Raise();
    ScaleOutAndHide(doubleMoneyButton, 0.25f);
}

// --- New treadmill --------------------------------------------------------------------------------

void UIManager::TreadmillPopUpActivator(int level) {
    // Must come before the mute below; otherwise the event in another scene would silence the game
    // with no pop-up to answer.
    if (sceneTypes != ::sceneTypes::Training) return;
    EventManager::closeSkillShop.Raise();
    // All game sound goes quiet; the treadmill gives it back when the pop-up is answered.
    AudioListener::SetVolume(0);
    if (popUpObject) popUpObject->SetActive(true);
    PopUpEntrance(popUpObject, loseItTreadmillPopup, offerData ? offerData->loseItTimer : 0);
    if (!popUpImage) return;
    // The pop-up is already on its way in, so a bad level costs only the picture: the old sprite
    // stays and a warning is logged. With 4 pictures, levels 0 to 3 are accepted.
    if (level < 0 || level >= static_cast<int>(treadmillPopUpsImages.size())) {
        Debug::LogWarning("UIManager: no treadmill picture for level " + std::to_string(level));
        return;
    }
    popUpImage->sprite = treadmillPopUpsImages[level];
}

void UIManager::TreadmillClaim() {
    RewardedButton::Press(this, treadmillButtonClicked,
                          {.pressed = [] { VestrelManager::instance->NewTreadmillRWClicked(); },
                           .accepted = [this] { ClickFeedback(); },
                           .finished =
                               [this] {
                                   VestrelManager::instance->NewTreadmillRWSuccess();
                                   // Caps the level at 3: 2 becomes 3, and 3 stays. It is raised
                                   // before treadmillClaimed so that listeners reading the offer
                                   // data find the new level.
                                   if (offerData && offerData->treadmillLevel <= 2) offerData->treadmillLevel += 1;
                                   EventManager::treadmillClaimed.Raise();
                                   PopUpExit(popUpObject, loseItTreadmillPopup, 0.2f);
                                   treadmillButtonClicked = false;
                               }});
}

void UIManager::TreadmillLoseIt() {
    // The volume muted by TreadmillPopUpActivator is not restored here or in TreadmillClaim; the
    // events they raise report the answer, so each way of closing the pop-up has to raise one.
    EventManager::treadmillLoseIt.Raise();
    PopUpExit(popUpObject, loseItTreadmillPopup, 0.2f);
    VestrelManager::instance->NewTreadmillNotThanks();
}
