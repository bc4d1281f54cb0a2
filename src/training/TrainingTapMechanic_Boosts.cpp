// The boosts granted by offers, the pop-ups and panels that cover the treadmill, and the recovery after an
// interstitial: how each one suspends or changes the rules of the tap mechanic.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "training/TrainingTapMechanic.h"

using platform::Input;
using platform::Time;
namespace Tween = platform::Tween;

namespace {
constexpr float kSprintBeltSpeed = 3.0f;
constexpr float kBeltToSprint = 2.0f;
constexpr float kAutoRunPaceFactor = 1.15f;  // auto-run pays this much more often than a sprint
constexpr float kStopAfterAutoRun = 0.1f;    // seconds after the end of auto-run, an untouched runner walks
constexpr float kInterstitialSettle = 0.1f;
constexpr float kTreadmillLevel3Height = -2.79f;  // the top treadmill's deck is higher
constexpr float kLeadingZeroUpTo = 9.45f;
}  // namespace

// ----- infinite stamina -------------------------------------------------------------------------------

void TrainingTapMechanic::FreezeReady() { canPopFreeze = true; }

void TrainingTapMechanic::OpenFreezeOffer() {
    EventManager::freezeStaminaShowed.Raise();
    popUpOpen = true;
    canPopFreeze = false;
    EventManager::SetpopUpActivity.Raise(true);
    TrainingStop();
    Mute();
}

void TrainingTapMechanic::FreezeStaminaUsed() {
    staminaUpBool = true;
    staminaFreeze = true;
    popUpOpen = false;
    EventManager::SetpopUpActivity.Raise(false);
    RestoreVolume();
}

void TrainingTapMechanic::FreezeStaminaLoseIt() {
    popUpOpen = false;
    EventManager::SetpopUpActivity.Raise(false);
    canPopFreeze = false;
    RestoreVolume();
}

void TrainingTapMechanic::FreezeStaminaEnd() {
    canPopFreeze = false;
    staminaFreeze = false;
}

// ----- auto-run ----------------------------------------------------------------------------------------

void TrainingTapMechanic::AutoRunButtonActivator() { autoRunButtonOpen = true; }

void TrainingTapMechanic::AutoRunEnum() {
    idleTraining = false;
    CancelInvoke(&TrainingTapMechanic::IdleStart);
    CancelInvoke(&TrainingTapMechanic::SprintEnd);
    autoRun = true;
    staminaFreeze = true;
    sprint = true;
    // A sprint drains: a runner held through the end of auto-run must tire like any sprinting runner, even
    // if its press had not got past the walk when auto-run began.
    staminaDown = true;
    SetAnimatorBool("Walk", false);
    SetAnimatorBool("TiredRun", false);
    SetAnimatorBool("Run", true);
    walkTween_.Complete();
    if (auto belt = BeltMaterial()) sprintTween_ = Tween::Float(belt, "_Speed", kSprintBeltSpeed, kBeltToSprint);
    textFadeTween_.Complete();
    Invoke(&TrainingTapMechanic::AutoRunEvetUpdate, autoRunTime);
    // A runner the player holds keeps sprinting under the player's hand when auto-run ends.
    if (!mouseDowned) Invoke(&TrainingTapMechanic::TrainingStop, autoRunTime + kStopAfterAutoRun);
    autoRunButtonOpen = autoRunFirstSet = false;
    ClearCountdown(autoRunTimerText);
    if (speedParticle) speedParticle->Play();
}

void TrainingTapMechanic::AutoRunEvetUpdate() {
    EventManager::autoRunEnd.Raise();
    staminaFreeze = false;
    autoRun = false;
    // Held when auto-run began but let go during it, while input was ignored: nobody holds the runner now,
    // so it stops as an untouched one does instead of sprinting on without pay. (Tap-tap stops by itself.)
    if (tapMechanic == 0 && mouseDowned && !Input::GetMouseButton(0)) {
        mouseDowned = false;
        Invoke(&TrainingTapMechanic::TrainingStop, kStopAfterAutoRun);
    }
}

void TrainingTapMechanic::AutoRunButtonClose() {
    autoRunButtonOpen = autoRunFirstSet = false;
    ClearCountdown(autoRunTimerText);
}

void TrainingTapMechanic::AutoRunMoney() {
    if (racePanelActive) return;
    moneyTimer -= kAutoRunPaceFactor * Time::deltaTime();
    if (moneyTimer > 0) return;
    moneyTimer += addMoneyTime;
    TextSpawn();
    EventManager::moneyUpgraded.Raise();
}

// ----- double income --------------------------------------------------------------------------------

void TrainingTapMechanic::DoubleIncomeActivator() { doubleIncButtonOpen = true; }

void TrainingTapMechanic::DoubleIncome() {
    doubleIncButtonOpen = doubleIncFirstSet = false;
    ClearCountdown(doubleIncTimerText);
    doubleInc = true;
    RestoreVolume();
    staminaUpBool = true;
}

void TrainingTapMechanic::DoubleIncomeButtonClose() {
    doubleIncButtonOpen = doubleIncFirstSet = false;
    ClearCountdown(doubleIncTimerText);
}

void TrainingTapMechanic::DoubleIncomeExpiry() {
    if (!doubleInc) return;
    doubleIncTimer -= Time::deltaTime();
    if (doubleIncTimer > 0) return;
    doubleInc = false;
    dobuleMultiplie = false;
    doubleIncTimer = doubleIncTime;
    EventManager::doubleMoneyEnd.Raise();
}

void TrainingTapMechanic::ApplyDoubleIncome() {
    if (doubleInc && !dobuleMultiplie) {
        // A boost that starts again before any payment restored the single amount starts from that amount,
        // not from the doubled one.
        if (!doubleDecrease) currentIncomeMoney = tempIncome;
        dobuleMultiplie = true;
        doubleDecrease = false;
        tempIncome = currentIncomeMoney;
        currentIncomeMoney *= 2.0f;
    } else if (!doubleInc && !doubleDecrease) {
        dobuleMultiplie = false;
        doubleDecrease = true;
        currentIncomeMoney = tempIncome;
    }
}

// ----- offer countdown labels ------------------------------------------------------------------------

void TrainingTapMechanic::OfferCountdowns() {
    const float dt = Time::deltaTime();
    if (autoRunButtonOpen) {
        if (!autoRunFirstSet) {
            autoRunFirstSet = true;
            autoRunTemp = offerData_->autoRunOfferTimer;
        } else if (!popUpOpen) {
            autoRunTemp -= dt;
        }
        if (autoRunTimerText) autoRunTimerText->text = CountdownText(autoRunTemp);
    }
    if (doubleIncButtonOpen) {
        if (!doubleIncFirstSet) {
            doubleIncFirstSet = true;
            doubleIncTemp = offerData_->doubleIncomeOfferTimer;
        } else if (!popUpOpen) {
            doubleIncTemp -= dt;
        }
        if (doubleIncTimerText) doubleIncTimerText->text = CountdownText(doubleIncTemp);
    }
}

// A label left outside its offer button must not keep showing the last second once the offer is gone.
void TrainingTapMechanic::ClearCountdown(platform::Text* label) {
    if (label) label->text.clear();
}

std::string TrainingTapMechanic::CountdownText(float secondsLeft) {
    // The offer is withdrawn by the pop-up side on whole seconds; meanwhile the label rests at "00".
    const float shown = std::isfinite(secondsLeft) ? std::max(secondsLeft, 0.0f) : 0.0f;
    const long rounded = std::lround(std::nearbyint(shown));
    return (shown <= kLeadingZeroUpTo ? "0" : "") + std::to_string(rounded);
}

// ----- new treadmill ---------------------------------------------------------------------------------

void TrainingTapMechanic::TreadmillPopUpActivator(int /*level*/) {
    popUpOpen = true;
    EventManager::SetpopUpActivity.Raise(true);
    TrainingStop();
}

void TrainingTapMechanic::TreadmillClaim() {
    popUpOpen = false;
    EventManager::SetpopUpActivity.Raise(false);
    RestoreVolume();
    staminaUpBool = true;
    CharactersUp();
}

void TrainingTapMechanic::TreadmillLoseIt() {
    popUpOpen = false;
    EventManager::SetpopUpActivity.Raise(false);
    RestoreVolume();
}

void TrainingTapMechanic::CharactersUp() {
    if (!offerData_ || offerData_->treadmillLevel != 3) return;
    for (platform::Transform* t : characters) {
        if (t) t->localPosition.y = kTreadmillLevel3Height;
    }
}

// ----- panels over the treadmill -----------------------------------------------------------------------

void TrainingTapMechanic::RacePanelActive() {
    racePanelActive = true;
    Mute();
}

void TrainingTapMechanic::RacePanelDeactive() {
    racePanelActive = false;
    RestoreVolume();
}

bool TrainingTapMechanic::GetRacePanelActivity() { return racePanelActive; }

void TrainingTapMechanic::SkillPanelOpened() {
    skillPanelOpened = true;
    staminaUpBool = true;
    TrainingStop();
}

void TrainingTapMechanic::SkillPanelClosed() { skillPanelOpened = false; }

// ----- after an interstitial -----------------------------------------------------------------------

void TrainingTapMechanic::InterstitialsReturn() { StartCoroutine(InterstitialReturnRoutine()); }

platform::Routine TrainingTapMechanic::InterstitialReturnRoutine() {
    co_await platform::WaitForSeconds(kInterstitialSettle);
    // A touch the advertisement interrupted counts as a release.
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) co_return;
    ReleaseAfterTouch();
}

void TrainingTapMechanic::ReleaseAfterTouch() {
    staminaUpBool = true;
    if (autoRun) return;
    mouseDowned = false;
    TrainingStop();
    up = true;
    if (releaseShow) EventManager::releaseTextActivity.Raise(false);
}

// ----- master volume -------------------------------------------------------------------------------

void TrainingTapMechanic::Mute() { platform::AudioListener::SetVolume(0); }

void TrainingTapMechanic::RestoreVolume() { platform::AudioListener::SetVolume(audioVolume); }
