/*
 * Schedules the timed offers and interstitials during training. One instance survives scene
 * changes; Start loads its countdowns, Tick lowers them once a second and raises an event when one
 * runs out, and Saver stores them regularly. Events from elsewhere restart the countdowns or pause
 * them.
 */
#include "services/ADHandler.h"

#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Input.h"

// Looks for the registered instance, then one in the scene, and creates one only if both fail. A
// found one is returned unregistered; its own Awake does that.
ADHandler& ADHandler::Instance() {
    if (ADHandler* live = instance.Get()) return *live;
    if (auto* found = platform::FindObjectOfType<ADHandler>()) return *found;
    auto* created = platform::GameObject::Create("ADHandler")->AddComponent<ADHandler>();
    instance = created->Handle<ADHandler>();
    platform::GameObject::DontDestroyOnLoad(&created->gameObject());
    created->registered_ = true;
    return *created;
}

void ADHandler::Awake() {
    // Already set when Instance() has finished creating this object, so registration is not
    // repeated.
    if (registered_) return;
    ADHandler* live = instance.Get();
    if (live && live != this) {
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    instance = Handle<ADHandler>();
    registered_ = true;
    platform::GameObject::DontDestroyOnLoad(&gameObject());
}

void ADHandler::OnEnable() {
    // Keeps a duplicate rejected by Awake from subscribing.
    if (instance.Get() != this) return;
    Subscribe(EventManager::infinityStaminaStarted, &ADHandler::FreezeStaminaClicked);
    Subscribe(EventManager::infinityStaminaEnd, &ADHandler::FreezeStaminaClicked);
    Subscribe(EventManager::freezeStaminaLoseIt, &ADHandler::FreezeStaminaClicked);
    Subscribe(EventManager::autoRunStarted, &ADHandler::AutoRunClicked);
    Subscribe(EventManager::autoRunEnd, &ADHandler::AutoRunClicked);
    Subscribe(EventManager::autoRunClosed, &ADHandler::AutoRunClicked);
    Subscribe(EventManager::doubleMoneyStarted, &ADHandler::DoubleIncomeClicked);
    Subscribe(EventManager::doubleMoneyEnd, &ADHandler::DoubleIncomeClicked);
    Subscribe(EventManager::doubleIncomeClosed, &ADHandler::DoubleIncomeClicked);
    Subscribe(EventManager::rwWatched, &ADHandler::AdWatched);
    Subscribe(EventManager::SetpopUpActivity, &ADHandler::SetPopUpOpen);
    Subscribe(EventManager::setTrainingSceneType, &ADHandler::SetIsTraining);
    Subscribe(EventManager::staminaPopUpActivity, &ADHandler::StaminaPopUpActivity);
}

void ADHandler::Start() {
    Database& database = Database::Instance();
    tempData = &database.GetTempData();
    offerData = &database.GetOfferData();
    interstitialData = &database.GetInterstitialData();
    // The start countdown applies until the offer has been shown once, the regular delay after
    // that. The other three timers follow the same pattern.
    tempData->staminaFreezeTimer = tempData->staminaOfferShowedForFirstTime ? offerData->infiniteStaminaDelay
                                                                             : offerData->infiniteStaminaStartCountdown;
    tempData->autoRunTimer =
        tempData->autoRunShowedForFirstTime ? offerData->autoRunDelay : offerData->autoRunStartCountdown;
    tempData->doubleIncomeTimer = tempData->doubleIncomeShowedForFirstTime ? offerData->doubleIncomeDelay
                                                                           : offerData->doubleIncomeStartCountdown;
    tempData->interstitialTimer = tempData->interstitialShowedForFirstTime
                                      ? interstitialData->interstitialInterval
                                      : interstitialData->interstitialStartCountdown;
    // Started last, because Saver and Tick dereference the pointers set above.
    InvokeRepeating(&ADHandler::Saver, 1, 5);
    InvokeRepeating(&ADHandler::Tick, 0.5f, 1);
}

void ADHandler::OnApplicationQuit() {
    // Quitting before Start has run leaves nothing to save.
    if (tempData) Saver();
}

void ADHandler::Saver() {
    Database& database = Database::Instance();
    database.SetTempData(*tempData);
    database.SaveData();
}

void ADHandler::Tick() {
    // Skipping the whole tick freezes the timers at their values, so they resume where they
    // stopped.
    if (popUpOpen || !isTrainingScene) return;
    FreezeStaminaController();
    AutoRunController();
    DoubleIncomeController();
    InterController();
}

void ADHandler::FreezeStaminaController() {
    tempData->staminaFreezeTimer -= 1;
    if (tempData->staminaFreezeTimer > 0) return;
    EventManager::freezeStaminaReady.Raise();
    tempData->staminaOfferShowedForFirstTime = true;
    // Set after the event, so this value replaces any that a handler assigned while it was raised.
    tempData->staminaFreezeTimer = offerData->infiniteStaminaDelay;
}

void ADHandler::AutoRunController() {
    tempData->autoRunTimer -= 1;
    if (tempData->autoRunTimer > 0) return;
    EventManager::autoRunShowed.Raise();
    tempData->autoRunShowedForFirstTime = true;
    // Covers the offer's own time plus the gap: 10 and 60 give 70. If the offer is started, ends
    // or is closed sooner, AutoRunClicked restarts the count with the gap alone.
    tempData->autoRunTimer = offerData->autoRunOfferTimer + offerData->autoRunDelay;
}

void ADHandler::DoubleIncomeController() {
    tempData->doubleIncomeTimer -= 1;
    if (tempData->doubleIncomeTimer > 0) return;
    EventManager::doubleIncomeShowed.Raise();
    tempData->doubleIncomeShowedForFirstTime = true;
    tempData->doubleIncomeTimer = offerData->doubleIncomeOfferTimer + offerData->doubleIncomeDelay;
}

void ADHandler::InterController() {
    tempData->interstitialTimer = std::max(tempData->interstitialTimer - 1, 0.0f);
    // Tick has checked this already, but an offer raised earlier in the same tick may have opened
    // a pop-up since; the interstitial is then put off by dismissDelay.
    if (popUpOpen) {
        tempData->interstitialTimer = interstitialData->dismissDelay;
        return;
    }
    // Exact comparison works because the clamp above stops the timer at 0.
    if (tempData->interstitialTimer != 0) return;
    // A held press postpones the interstitial by interDelay, so it does not cut into the player's
    // input.
    if (platform::Input::GetMouseButton(0)) {
        tempData->interstitialTimer = static_cast<float>(interDelay);
        return;
    }
    EventManager::showInter.Raise();
    tempData->interstitialShowedForFirstTime = true;
    tempData->interstitialTimer = interstitialData->interstitialInterval;
}

// Events can arrive between OnEnable and Start, when tempData is still null; the handlers below
// guard against the same gap.
void ADHandler::FreezeStaminaClicked() {
    if (tempData) tempData->staminaFreezeTimer = offerData->infiniteStaminaDelay;
}
void ADHandler::AutoRunClicked() {
    if (tempData) tempData->autoRunTimer = offerData->autoRunDelay;
}
void ADHandler::DoubleIncomeClicked() {
    if (tempData) tempData->doubleIncomeTimer = offerData->doubleIncomeDelay;
}
void ADHandler::AdWatched() {
    // Only ever lengthens the wait: with an interval of 60, a timer at 20 goes to 60 and one at 80
    // stays.
    if (tempData && tempData->interstitialTimer < interstitialData->interstitialInterval)
        tempData->interstitialTimer = interstitialData->interstitialInterval;
}
void ADHandler::SetPopUpOpen(bool active) { popUpOpen = active; }
void ADHandler::SetIsTraining(bool active) { isTrainingScene = active; }
void ADHandler::StaminaPopUpActivity(bool active) { isStaminaPopUpActive = active; }
