// Turns the game's moments into calls of the publisher's analytics SDK: a fixed event name per method,
// the player's level (GameplayData.raceCounter + 1) attached. Stateless; one per scene.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "services/ServiceInstance.h"

class VestrelManager : public platform::Component {
public:
    static inline ServiceInstance<VestrelManager> instance;  // VestrelManager::instance->RaceStarted("Normal")
    static VestrelManager& Instance();

    void SendPlayerStartsPlayLevel();
    void SendPlayerCompletesLevel();
    void SendPlayerFailsLevel();

    void RaceStarted(const std::string& raceType);  // "Normal", "Paid" or "RW"
    void RaceFinished(const std::string& raceType, const std::string& raceOrder);
    void RaceFailed(const std::string& raceType, const std::string& raceOrder);
    void TrainStarted();
    void TrainFinished();
    void SkillLearned();
    void SpeedIncClicked();
    void StaminaIncClicked();
    void IncomeIncClicked();
    void RwSpeedIncClicked();
    void RwSpeedSuccess();
    void RwStaminaIncClicked();
    void RwStaminaSuccess();
    void RwIncomeClicked();
    void RwIncomeSuccess();
    void TrainingButtonClicked();
    void LobbyButtonClicked();
    void SkillsButtonClicked();
    void SkillBought(const std::string& str);  // "Speed", "BlockOthers" or "Stamina"
    void RaceButtonClicked();
    void FreeRaceButtonClicked();
    void PaidRaceButtonClicked();
    void RewardedRaceButtonClicked();
    void SecondCharUnlocked();
    void ThirdCharUnlocked();
    void RwClaimPressed();
    void RwClaimSuccess();
    void ClaimUnderGetClicked();
    void FirstCharacterLevelUp();
    void SecondCharLevelUp();
    void ThirCharLevelUp();
    void AutoRunRWButtonClicked();
    void AutoRunRWSuccess();
    void DoubleIncomeRWButtonClicked();
    void DoubleIncomeRWSuccess();
    void InfiniteStaminaRWButtonClicked();
    void InfiniteStaminaRWSuccess();
    void InfiniteStaminaNoThanks();
    void NewTreadmillRWClicked();
    void NewTreadmillRWSuccess();
    void NewTreadmillNotThanks();
    void RaceRWClicked();
    void RaceRWClickedSuccess();

    // Passes its arguments unchanged; callers pass GameplayData.raceCounter itself and use the report rule
    // of ReportMoneyMovement below.
    void EconomyTransaction(const std::string& type, int currentLevel, std::int64_t amount, std::int64_t finalAmount,
                            const std::string& source);

    // The shared report rule of a money movement from `before` to `after`: reported (type "Money", level
    // raceCounter, amounts with the fraction dropped) only when `after` differs from
    // GameplayData.lastFinalAmountMoney, which is set to `after` first. Does not change the money.
    static void ReportMoneyMovement(float before, float after, const std::string& source);

protected:
    void Awake() override;

private:
    void Custom(const char* eventName);
    static int Level();
};
