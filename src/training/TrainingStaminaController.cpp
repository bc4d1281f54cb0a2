/*
 * Start arms the refill, Update raises the percentage in the shared record each frame, and a
 * repeating timer writes that record to the database. When the target is reached, or Start found
 * nothing to refill, Update cancels the timer and disables the component.
 */
#include "training/TrainingStaminaController.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Time.h"

void TrainingStaminaController::OnEnable() {
    Subscribe(EventManager::staminaReset, &TrainingStaminaController::ResetStamina);
}

void TrainingStaminaController::Start() {
    valuesData = &Database::Instance().GetValuesData();
    if (valuesData->trainingStamina < 100) {
        staminaUpSpeed = valuesData->trainStaminaIncreaseFactor;
        staminaUp = true;
        InvokeRepeating(&TrainingStaminaController::SaveRecords, 1, 1);
    }
}

void TrainingStaminaController::Update() {
    if (staminaUp && valuesData->trainingStamina < kTopUpTo) {
        valuesData->trainingStamina += platform::Time::deltaTime() * staminaUpSpeed;
        return;
    }
    CancelInvoke(&TrainingStaminaController::SaveRecords);
    SetEnabled(false);
}

void TrainingStaminaController::ResetStamina() {
    // The reset does not rely on Start having fetched the record first.
    if (!valuesData) valuesData = &Database::Instance().GetValuesData();
    valuesData->trainingStamina = 100;
}

void TrainingStaminaController::SaveRecords() {
    Database& db = Database::Instance();
    db.SetValuesData(*valuesData);
    db.SaveData();
}
