// The game's persistent records: the root Data and the thirteen records it owns.
//
// Defaults are the member initialisers. Every record lists its fields in declared order in
// VisitFields(self, visitor), calling visitor(name, field); that one list drives the save file's writer and
// reader and the driver's field access. The order is the save file's key order: never reorder, only append.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TeamData.h"

// Player settings.
struct GameSettingsData {
    // Having kRecordName is what makes a type a records::Record for the path code. The text is
    // also the first segment of driver paths, so changing it breaks paths such as
    // GameSettingsData.noSound.
    static constexpr std::string_view kRecordName = "GameSettingsData";

    bool noSound = false;
    bool noHaptic = false;
    bool noAds = false;
    bool creative = false;

    // Self is deduced as const or not from the argument, so one list serves code that only reads
    // the record and code that fills it. The visitor is called once per line, in this order, and
    // gets a reference to the member itself, not a copy.
    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        // Nothing ties the quoted name to the member beside it or checks that every member is
        // listed. A member without a line here is not found by FindField, and a wrong name
        // silently changes its key.
        v("noSound", s.noSound);
        v("noHaptic", s.noHaptic);
        v("noAds", s.noAds);
        v("creative", s.creative);
    }
    // Compares the members themselves, not the VisitFields list, so a field left out of the list
    // still makes two records differ.
    bool operator==(const GameSettingsData&) const = default;
};

// Money and global counters.
struct GameplayData {
    static constexpr std::string_view kRecordName = "GameplayData";

    // A float holds every whole number exactly only up to 16777216; above that, adding 1 can leave
    // the amount unchanged.
    float money = 0;
    float baseMoneyAmount = 300;
    float lastFinalAmountMoney = 0;
    // Starts true. OfferData.playerFirstPlay is a separate field that starts false, so the two
    // cannot stand in for each other.
    bool isFirstPlay = true;
    float staminaFillDuration = 1;
    float staminaFillValue = 5;
    bool isRaceTutorial = false;
    std::int32_t raceCounter = 0;
    std::int32_t rateUsRaceCount = 3;
    std::int32_t totalRaceCounter = 0;
    // Tuning values are saved next to progress. Changing a default here therefore does not change
    // the value read back from a save that already holds the key.
    std::int32_t fixedRaceCount = 4;

    // The fields are a mix of bool, float and 32-bit integer, so the visitor must be callable with
    // each type; a generic lambda taking auto& does this.
    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("money", s.money);
        v("baseMoneyAmount", s.baseMoneyAmount);
        v("lastFinalAmountMoney", s.lastFinalAmountMoney);
        v("isFirstPlay", s.isFirstPlay);
        v("staminaFillDuration", s.staminaFillDuration);
        v("staminaFillValue", s.staminaFillValue);
        v("isRaceTutorial", s.isRaceTutorial);
        v("raceCounter", s.raceCounter);
        v("rateUsRaceCount", s.rateUsRaceCount);
        v("totalRaceCounter", s.totalRaceCounter);
        v("fixedRaceCount", s.fixedRaceCount);
    }
    // Floats are compared by value: 0 equals -0.0 although they are written differently, and a
    // record holding a NaN is not equal even to its own copy.
    bool operator==(const GameplayData&) const = default;
};

// Counter of the numbered level scenes ("Level " followed by the number).
struct LevelData {
    static constexpr std::string_view kRecordName = "LevelData";

    // Starts at 1, as does levelTextValue. They are stored apart, so advancing one leaves the
    // other where it was.
    std::int32_t levelValue = 1;
    std::int32_t levelTextValue = 1;
    std::int32_t tutorialLevelCount = 1;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("levelValue", s.levelValue);
        v("levelTextValue", s.levelTextValue);
        v("tutorialLevelCount", s.tutorialLevelCount);
    }
    bool operator==(const LevelData&) const = default;
};

// Training sequence tuning and flags.
struct TrainData {
    static constexpr std::string_view kRecordName = "TrainData";

    // RaceData has a field of the same name and default. Only the record name in the path tells
    // TrainData.staminaCost from RaceData.staminaCost, and changing one leaves the other alone.
    std::int32_t staminaCost = 5;
    std::int32_t trainingProcess = 10;
    // Whole numbers by type, so SetField refuses 20.5 here. The default start of 20 lies below the
    // default stop of 85, but nothing in the record enforces that order.
    std::int32_t t_AccelerateStartPercent = 20;
    std::int32_t t_AccelerateStopPercent = 85;
    bool isFirstTrain = false;
    bool releaseTutorialShow = false;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("staminaCost", s.staminaCost);
        v("trainingProcess", s.trainingProcess);
        v("t_AccelerateStartPercent", s.t_AccelerateStartPercent);
        v("t_AccelerateStopPercent", s.t_AccelerateStopPercent);
        v("isFirstTrain", s.isFirstTrain);
        v("releaseTutorialShow", s.releaseTutorialShow);
    }
    bool operator==(const TrainData&) const = default;
};

// Race prize tuning.
struct RaceData {
    static constexpr std::string_view kRecordName = "RaceData";

    std::int32_t staminaCost = 5;
    // This record is an argument of the free, paid and rewarded prize functions in
    // ExtensionMethods, so a change here can move the prizes of all three race kinds.
    float firstPlacePrizeMultiplier = 2;
    // The nearest float to 0.8 is about 0.800000012. AppendFloat still writes it as 0.8, because
    // that is the shortest text that gives the same float back.
    float prizeDecrementFactor = 0.8f;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("staminaCost", s.staminaCost);
        v("firstPlacePrizeMultiplier", s.firstPlacePrizeMultiplier);
        v("prizeDecrementFactor", s.prizeDecrementFactor);
    }
    bool operator==(const RaceData&) const = default;
};

// Economy and stat tuning; durations in seconds.
struct ValuesData {
    static constexpr std::string_view kRecordName = "ValuesData";

    float speedFactor = 0.1f;
    // A whole float like this one is formatted as 5, without a decimal point. The text does not
    // show whether a field is a float; its C++ type does, and that is why SetField takes 5.5 here
    // but not for teamLevel.
    float staminaFactor = 5;
    float incomeFactor = 0.1f;
    float trainingTimer = 1;
    float raceStaminaSkillValue = 10;
    float raceStaminaIncreaseFactor = 20;
    float raceStaminaDecreaseFactor = 30;
    float trainStaminaIncreaseFactor = 7;
    float trainStaminaDecreaseFactor = 2;
    float raceSprintSpeedFactor = 1.1f;
    float baseSpeedCost = 100;
    float baseStaminaCost = 100;
    float baseIncomeCost = 100;
    float baseSpeedCostFactor = 50;
    float baseStaminaCostFactor = 50;
    float baseIncomeCostFactor = 50;
    // expOne to expFive have the same defaults as expOnePaid to expFivePaid in RaceRequirementData
    // (30, 20, 10, 7, 5). They are separate copies, so tuning one set does not carry over to the
    // other.
    float expOne = 30;
    float expTwo = 20;
    float expThree = 10;
    float expFour = 7;
    float expFive = 5;
    float expLimit = 50;
    float secondCharCost = 5000;
    float thirdCharCost = 15000;
    float firstSkillCost = 1500;
    float secondSkillCost = 3000;
    float thirdSkillCost = 5000;
    // Kept in this record, so the path is ValuesData.teamLevel. The prize functions take
    // ValuesData beside TeamData, so a test that builds its own records has to supply both.
    std::int32_t teamLevel = 1;
    float trainingStamina = 100;

    // A swapped pair is easy to miss in a list this long: the neighbours are nearly all floats, so
    // pairing the name expOne with s.expTwo would compile and store one value under the other's
    // key.
    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("speedFactor", s.speedFactor);
        v("staminaFactor", s.staminaFactor);
        v("incomeFactor", s.incomeFactor);
        v("trainingTimer", s.trainingTimer);
        v("raceStaminaSkillValue", s.raceStaminaSkillValue);
        v("raceStaminaIncreaseFactor", s.raceStaminaIncreaseFactor);
        v("raceStaminaDecreaseFactor", s.raceStaminaDecreaseFactor);
        v("trainStaminaIncreaseFactor", s.trainStaminaIncreaseFactor);
        v("trainStaminaDecreaseFactor", s.trainStaminaDecreaseFactor);
        v("raceSprintSpeedFactor", s.raceSprintSpeedFactor);
        v("baseSpeedCost", s.baseSpeedCost);
        v("baseStaminaCost", s.baseStaminaCost);
        v("baseIncomeCost", s.baseIncomeCost);
        v("baseSpeedCostFactor", s.baseSpeedCostFactor);
        v("baseStaminaCostFactor", s.baseStaminaCostFactor);
        v("baseIncomeCostFactor", s.baseIncomeCostFactor);
        v("expOne", s.expOne);
        v("expTwo", s.expTwo);
        v("expThree", s.expThree);
        v("expFour", s.expFour);
        v("expFive", s.expFive);
        v("expLimit", s.expLimit);
        v("secondCharCost", s.secondCharCost);
        v("thirdCharCost", s.thirdCharCost);
        v("firstSkillCost", s.firstSkillCost);
        v("secondSkillCost", s.secondSkillCost);
        v("thirdSkillCost", s.thirdSkillCost);
        v("teamLevel", s.teamLevel);
        v("trainingStamina", s.trainingStamina);
    }
    bool operator==(const ValuesData&) const = default;
};

// Upgrades taken for a rewarded video since the last results screen.
struct RewardedData {
    static constexpr std::string_view kRecordName = "RewardedData";

    // These flags are saved, so one that is set in the save is set again after loading, until code
    // clears it.
    bool playerIncSpeedWatchRewarded = false;
    bool playerIncStaminaWatchRewarded = false;
    bool playerIncIncomeWatchRewarded = false;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("playerIncSpeedWatchRewarded", s.playerIncSpeedWatchRewarded);
        v("playerIncStaminaWatchRewarded", s.playerIncStaminaWatchRewarded);
        v("playerIncIncomeWatchRewarded", s.playerIncIncomeWatchRewarded);
    }
    bool operator==(const RewardedData&) const = default;
};

// Interstitial timing, in seconds.
struct InterstitialData {
    static constexpr std::string_view kRecordName = "InterstitialData";

    // The similarly named interstitialTimer is a field of TempData, not of this record, and starts
    // at 0.
    float interstitialStartCountdown = 60;
    float interstitialInterval = 30;
    bool interstitialActivity = true;
    float dismissDelay = 5;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("interstitialStartCountdown", s.interstitialStartCountdown);
        v("interstitialInterval", s.interstitialInterval);
        v("interstitialActivity", s.interstitialActivity);
        v("dismissDelay", s.dismissDelay);
    }
    bool operator==(const InterstitialData&) const = default;
};

// Race access, experience tables and training-ad tuning.
struct RaceRequirementData {
    static constexpr std::string_view kRecordName = "RaceRequirementData";

    // The teamRankRace and rewardedRace fields are parallel groups, each with a required level,
    // base reward, reward factor and level. Only the first also has a required money amount and
    // its factor.
    std::int32_t teamRankRaceRequireLevel = 3;
    float teamRankRaceRequireMoney = 500;
    float teamRankRaceRequireMoneyFactor = 30;
    float teamRankRaceBaseReward = 1500;
    float teamRankRaceRewardFactor = 30;
    std::int32_t teamRankRaceLevel = 1;
    std::int32_t rewardedRaceRequireLevel = 1;
    float rewardedRaceBaseReward = 3000;
    float rewardedRaceRewardFactor = 30;
    std::int32_t rewardedRaceLevel = 1;
    float expOnePaid = 30;
    float expTwoPaid = 20;
    float expThreePaid = 10;
    float expFourPaid = 7;
    float expFivePaid = 5;
    float expOneRw = 45;
    float expTwoRw = 20;
    float expThreeRw = 10;
    float expFourRw = 7;
    float expFiveRw = 5;
    float joiningTime = 2;
    float claimDelay = 2;
    float trainingFreezeTime = 10;
    float trainingIncomeFactor = 10;
    std::int32_t characterUpgradePerAmount = 5;
    float adIdleMoneyTime = 4;
    float idleAdShowTime = 32;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("teamRankRaceRequireLevel", s.teamRankRaceRequireLevel);
        v("teamRankRaceRequireMoney", s.teamRankRaceRequireMoney);
        v("teamRankRaceRequireMoneyFactor", s.teamRankRaceRequireMoneyFactor);
        v("teamRankRaceBaseReward", s.teamRankRaceBaseReward);
        v("teamRankRaceRewardFactor", s.teamRankRaceRewardFactor);
        v("teamRankRaceLevel", s.teamRankRaceLevel);
        v("rewardedRaceRequireLevel", s.rewardedRaceRequireLevel);
        v("rewardedRaceBaseReward", s.rewardedRaceBaseReward);
        v("rewardedRaceRewardFactor", s.rewardedRaceRewardFactor);
        v("rewardedRaceLevel", s.rewardedRaceLevel);
        v("expOnePaid", s.expOnePaid);
        v("expTwoPaid", s.expTwoPaid);
        v("expThreePaid", s.expThreePaid);
        v("expFourPaid", s.expFourPaid);
        v("expFivePaid", s.expFivePaid);
        v("expOneRw", s.expOneRw);
        v("expTwoRw", s.expTwoRw);
        v("expThreeRw", s.expThreeRw);
        v("expFourRw", s.expFourRw);
        v("expFiveRw", s.expFiveRw);
        v("joiningTime", s.joiningTime);
        v("claimDelay", s.claimDelay);
        v("trainingFreezeTime", s.trainingFreezeTime);
        v("trainingIncomeFactor", s.trainingIncomeFactor);
        v("characterUpgradePerAmount", s.characterUpgradePerAmount);
        v("adIdleMoneyTime", s.adIdleMoneyTime);
        v("idleAdShowTime", s.idleAdShowTime);
    }
    bool operator==(const RaceRequirementData&) const = default;
};

// Tutorial progress flags.
struct TutorialData {
    static constexpr std::string_view kRecordName = "TutorialData";

    // The flags and tutorialCounter are independent: setting a flag does not advance the counter,
    // and the record allows any combination, so one cannot be derived from another.
    bool firstTrainingTutorial = false;
    bool staminaRaceReleaseTutorial = false;
    bool trainingTutorialFirst = false;
    bool trainingTutorialSecond = false;
    bool canBuySkillTutorial = false;
    bool boughtCharacterTutorial = false;
    std::int32_t tutorialCounter = 0;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("firstTrainingTutorial", s.firstTrainingTutorial);
        v("staminaRaceReleaseTutorial", s.staminaRaceReleaseTutorial);
        v("trainingTutorialFirst", s.trainingTutorialFirst);
        v("trainingTutorialSecond", s.trainingTutorialSecond);
        v("canBuySkillTutorial", s.canBuySkillTutorial);
        v("boughtCharacterTutorial", s.boughtCharacterTutorial);
        v("tutorialCounter", s.tutorialCounter);
    }
    bool operator==(const TutorialData&) const = default;
};

// Offer, treadmill and race-variant tuning and state; durations in seconds.
struct OfferData {
    static constexpr std::string_view kRecordName = "OfferData";

    std::int32_t randomFreeIncOffer1 = 2;
    std::int32_t randomFreeIncOffer2 = 4;
    std::int32_t randomFreeIncOffer3 = 6;
    std::int32_t raceMechanicType = 0;
    std::int32_t trainingMechanicType = 0;
    std::int32_t championshipStateIndex = 1;
    bool incrementalRwUsed = false;
    float infiniteStaminaStartCountdown = 110;
    float infiniteStaminaDelay = 60;
    float infiniteStaminaTimer = 25;
    float autoRunStartCountdown = 55;
    float autoRunDelay = 50;
    float autoRunOfferTimer = 15;
    // TempData has an autoRunTimer and a doubleIncomeTimer too, both starting at 0.
    // OfferData.autoRunTimer is 25 by default and TempData.autoRunTimer is 0, so check the record
    // name before setting either.
    float autoRunTimer = 25;
    float doubleIncomeStartCountdown = 65;
    float doubleIncomeDelay = 60;
    float doubleIncomeOfferTimer = 15;
    float doubleIncomeTimer = 25;
    float treadmillBaseStamina1 = 700;
    float treadmillBaseStamina2 = 900;
    float treadmillBaseStamina3 = 1100;
    float treadmillBaseStamina4 = 1300;
    float treadmillDecreaseFactor = 5;
    float treadmillAbrasionLevel1 = 0.6f;
    float treadmillAbrasionLevel2 = 0.3f;
    float treadmillAbrasionLevel3 = 0.1f;
    // The defaults here are below one, while the Percent fields of TrainData hold 20 and 85, so
    // the same word in a name does not mean the same scale. The group starts with the second
    // treadmill; there is no such field for a first.
    float secondTreadmillAddPercentValue = 0.15f;
    float thirdTreadmillAddPercentValue = 0.3f;
    float fourthTreadmillAddPercentValue = 0.45f;
    // Equals treadmillBaseStamina1 by default, but as a literal of its own. Changing that base to
    // 800 would leave a fresh record with 700 here unless both are edited.
    float treadmillStamina = 700;
    std::int32_t treadmillLevel = 0;
    float championshipFinishMoneyFactor = 2;
    // The member and its key share this spelling. Correcting the key would leave values saved
    // under the old one without a matching field and break existing paths, so keep it.
    std::int32_t chamoionshipFinishedCount = 0;
    bool playerFirstPlay = false;
    float treadmillSecondDecreaseFactor = 0.2f;
    std::int32_t hardTutorialType = 1;
    float loseItTimer = 3;
    // Multiplies the free first prize, and the result is cut toward zero. A free first prize of
    // 333 gives 566.1, so the paid race's first prize is 566; with rwRaceMultiplier at 2 the
    // rewarded one is 666.
    float paidRaceMultiplier = 1.7f;
    float rwRaceMultiplier = 2;
    float paidRaceCostFactor = 3;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("randomFreeIncOffer1", s.randomFreeIncOffer1);
        v("randomFreeIncOffer2", s.randomFreeIncOffer2);
        v("randomFreeIncOffer3", s.randomFreeIncOffer3);
        v("raceMechanicType", s.raceMechanicType);
        v("trainingMechanicType", s.trainingMechanicType);
        v("championshipStateIndex", s.championshipStateIndex);
        v("incrementalRwUsed", s.incrementalRwUsed);
        v("infiniteStaminaStartCountdown", s.infiniteStaminaStartCountdown);
        v("infiniteStaminaDelay", s.infiniteStaminaDelay);
        v("infiniteStaminaTimer", s.infiniteStaminaTimer);
        v("autoRunStartCountdown", s.autoRunStartCountdown);
        v("autoRunDelay", s.autoRunDelay);
        v("autoRunOfferTimer", s.autoRunOfferTimer);
        v("autoRunTimer", s.autoRunTimer);
        v("doubleIncomeStartCountdown", s.doubleIncomeStartCountdown);
        v("doubleIncomeDelay", s.doubleIncomeDelay);
        v("doubleIncomeOfferTimer", s.doubleIncomeOfferTimer);
        v("doubleIncomeTimer", s.doubleIncomeTimer);
        v("treadmillBaseStamina1", s.treadmillBaseStamina1);
        v("treadmillBaseStamina2", s.treadmillBaseStamina2);
        v("treadmillBaseStamina3", s.treadmillBaseStamina3);
        v("treadmillBaseStamina4", s.treadmillBaseStamina4);
        v("treadmillDecreaseFactor", s.treadmillDecreaseFactor);
        v("treadmillAbrasionLevel1", s.treadmillAbrasionLevel1);
        v("treadmillAbrasionLevel2", s.treadmillAbrasionLevel2);
        v("treadmillAbrasionLevel3", s.treadmillAbrasionLevel3);
        v("secondTreadmillAddPercentValue", s.secondTreadmillAddPercentValue);
        v("thirdTreadmillAddPercentValue", s.thirdTreadmillAddPercentValue);
        v("fourthTreadmillAddPercentValue", s.fourthTreadmillAddPercentValue);
        v("treadmillStamina", s.treadmillStamina);
        v("treadmillLevel", s.treadmillLevel);
        v("championshipFinishMoneyFactor", s.championshipFinishMoneyFactor);
        v("chamoionshipFinishedCount", s.chamoionshipFinishedCount);
        v("playerFirstPlay", s.playerFirstPlay);
        v("treadmillSecondDecreaseFactor", s.treadmillSecondDecreaseFactor);
        v("hardTutorialType", s.hardTutorialType);
        v("loseItTimer", s.loseItTimer);
        v("paidRaceMultiplier", s.paidRaceMultiplier);
        v("rwRaceMultiplier", s.rwRaceMultiplier);
        v("paidRaceCostFactor", s.paidRaceCostFactor);
    }
    bool operator==(const OfferData&) const = default;
};

// Lobby progress, offer countdowns and miscellaneous tuning.
struct TempData {
    // Despite the name, this record is part of the saved tree: Data::VisitFields lists it like the
    // others, so its values can outlast a session.
    static constexpr std::string_view kRecordName = "TempData";

    float incrementalBaseValue = 10;
    float incrementalIncreaseValue = 2;
    float raceButtonActivateDuration = 90;
    // Separate from raceButtonActivateDuration: it starts at 0 and not at 90, and nothing in the
    // record copies one into the other.
    float tempRaceButtonActivateDuration = 0;
    float rewardedStartDelay = 50;
    float popupDelayTimer = 90;
    std::int32_t skillButtonActivateRaceCount = 2;
    std::int32_t lobbyButtonActivateRaceCount = 3;
    bool raceButtonActivity = false;
    bool skillButtonActivity = false;
    bool lobbyButtonActivity = false;
    bool isFirstRaceButton = false;
    bool popUpTimerPassed = false;
    bool staminaOfferShowedForFirstTime = false;
    bool doubleIncomeShowedForFirstTime = false;
    bool interstitialShowedForFirstTime = false;
    bool autoRunShowedForFirstTime = false;
    // The four timers are saved as they stand, so a loaded record holds the stored values instead
    // of 0.
    float staminaFreezeTimer = 0;
    float doubleIncomeTimer = 0;
    float autoRunTimer = 0;
    float interstitialTimer = 0;
    float blockOthersSkillEffect = 0.5f;
    float staminaSkillEffect = 1;
    float teamStatLimit = 60;
    std::int32_t leaderBoardScore = 0;
    std::int32_t leaderBoardOrder = 8012;
    bool levelEventAvaible = true;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("incrementalBaseValue", s.incrementalBaseValue);
        v("incrementalIncreaseValue", s.incrementalIncreaseValue);
        v("raceButtonActivateDuration", s.raceButtonActivateDuration);
        v("tempRaceButtonActivateDuration", s.tempRaceButtonActivateDuration);
        v("rewardedStartDelay", s.rewardedStartDelay);
        v("popupDelayTimer", s.popupDelayTimer);
        v("skillButtonActivateRaceCount", s.skillButtonActivateRaceCount);
        v("lobbyButtonActivateRaceCount", s.lobbyButtonActivateRaceCount);
        v("raceButtonActivity", s.raceButtonActivity);
        v("skillButtonActivity", s.skillButtonActivity);
        v("lobbyButtonActivity", s.lobbyButtonActivity);
        v("isFirstRaceButton", s.isFirstRaceButton);
        v("popUpTimerPassed", s.popUpTimerPassed);
        v("staminaOfferShowedForFirstTime", s.staminaOfferShowedForFirstTime);
        v("doubleIncomeShowedForFirstTime", s.doubleIncomeShowedForFirstTime);
        v("interstitialShowedForFirstTime", s.interstitialShowedForFirstTime);
        v("autoRunShowedForFirstTime", s.autoRunShowedForFirstTime);
        v("staminaFreezeTimer", s.staminaFreezeTimer);
        v("doubleIncomeTimer", s.doubleIncomeTimer);
        v("autoRunTimer", s.autoRunTimer);
        v("interstitialTimer", s.interstitialTimer);
        v("blockOthersSkillEffect", s.blockOthersSkillEffect);
        v("staminaSkillEffect", s.staminaSkillEffect);
        v("teamStatLimit", s.teamStatLimit);
        v("leaderBoardScore", s.leaderBoardScore);
        v("leaderBoardOrder", s.leaderBoardOrder);
        v("levelEventAvaible", s.levelEventAvaible);
    }
    bool operator==(const TempData&) const = default;
};
// The root of all persistent state; the save file is this record, field by field.
struct Data {
    // Data is itself a records::Record, but its name is no valid start of a path: FindField
    // compares only the type names of the members, so Data.teamData is reported as an unknown
    // record.
    static constexpr std::string_view kRecordName = "Data";

    // Records are held by value, so a FieldRef taken from one Data does not reach into a copy of
    // it.
    GameSettingsData gameSettingsData;
    GameplayData gameplayData;
    LevelData levelData;
    // Has to provide kRecordName, VisitFields and operator== as the records above do, since
    // FindField, ForEachField and the comparison below use it in the same way.
    TeamData teamData;
    TrainData trainData;
    RaceData raceData;
    ValuesData valuesData;
    RewardedData rewardedData;
    InterstitialData interstitialData;
    RaceRequirementData raceRequirementData;
    TutorialData tutorialData;
    OfferData offerData;
    TempData tempData;

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        // The names here are the member names, while FindField matches type names: the key is
        // gameplayData, but the path is GameplayData.money.
        v("gameSettingsData", s.gameSettingsData);
        v("gameplayData", s.gameplayData);
        v("levelData", s.levelData);
        v("teamData", s.teamData);
        v("trainData", s.trainData);
        v("raceData", s.raceData);
        v("valuesData", s.valuesData);
        v("rewardedData", s.rewardedData);
        v("interstitialData", s.interstitialData);
        v("raceRequirementData", s.raceRequirementData);
        v("tutorialData", s.tutorialData);
        v("offerData", s.offerData);
        // A further record goes below this line and needs a kRecordName of its own, because
        // FindField takes the first match and a duplicate could not be reached.
        v("tempData", s.tempData);
    }
    bool operator==(const Data&) const = default;
};
