// The player's runners and the records each runner owns.
//
// Every record lists its fields in declared order in VisitFields(self, visitor): visitor(name, field).
// That one list drives the save file's writer and reader and the driver's field access, so a field cannot be
// written in one order and read in another. The order is the save file's key order: never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"

struct StatStruct {
    static constexpr std::string_view kRecordName = "StatStruct";

    std::string statName;
    std::int32_t statLevel = 0;
    float baseStatValue = 0;  // value at level 1
    float statIncrementFactor = 0;
    float baseCost = 0;  // price at level 1
    float costIncrementFactor = 0;

    StatStruct() = default;
    StatStruct(std::string statName, std::int32_t statLevel, float baseStatValue, float statIncrementFactor,
               float baseCost, float costIncrementFactor);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("statName", s.statName);
        v("statLevel", s.statLevel);
        v("baseStatValue", s.baseStatValue);
        v("statIncrementFactor", s.statIncrementFactor);
        v("baseCost", s.baseCost);
        v("costIncrementFactor", s.costIncrementFactor);
    }
    bool operator==(const StatStruct&) const = default;
};

// Five named stats of a runner; stored, not read by any logic.
struct CharacterStatsData {
    static constexpr std::string_view kRecordName = "CharacterStatsData";

    StatStruct speed;
    StatStruct stamina;
    StatStruct power;
    StatStruct spirit;
    StatStruct wisdom;

    CharacterStatsData() = default;
    CharacterStatsData(StatStruct speed, StatStruct stamina, StatStruct power, StatStruct spirit, StatStruct wisdom);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("speed", s.speed);
        v("stamina", s.stamina);
        v("power", s.power);
        v("spirit", s.spirit);
        v("wisdom", s.wisdom);
    }
    bool operator==(const CharacterStatsData&) const = default;
};

struct EffortHistory {
    static constexpr std::string_view kRecordName = "EffortHistory";

    EffortTypes effortType = EffortTypes::None;
    StatTypes trainedStat = StatTypes::None;
    std::int32_t raceFinishOrder = 0;

    EffortHistory() = default;
    EffortHistory(EffortTypes effortType, StatTypes trainedStat, std::int32_t raceFinishOrder);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("effortType", s.effortType);
        v("trainedStat", s.trainedStat);
        v("raceFinishOrder", s.raceFinishOrder);
    }
    bool operator==(const EffortHistory&) const = default;
};

// The three race skills of a runner: owned flags, use times ("StartDelay") and cool-downs ("ActivityInterval"),
// in seconds. The initialisers are overwritten by the constructor that TeamData calls.
struct SkillData {
    static constexpr std::string_view kRecordName = "SkillData";

    float skillStartDelay = 4;
    float skillActivityInterval = 7;
    bool isSpeedSkillSelected = false;
    float skillBlockStartDelay = 4;
    float skillBlockActivityInterval = 14;
    bool isBlockSkillSelected = false;
    float skillStaminaStartDelay = 1;
    float skillStaminaActivityInterval = 8;
    bool isStaminaSkillSelected = false;

    SkillData() = default;
    SkillData(bool isSpeedSkillSelected, float skillStartDelay, float skillActivityInterval, bool isBlockSkillSelected,
              float skillBlockStartDelay, float skillBlockActivityInterval, bool isStaminaSkillSelected,
              float skillStaminaStartDelay, float skillStaminaActivityInterval);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("skillStartDelay", s.skillStartDelay);
        v("skillActivityInterval", s.skillActivityInterval);
        v("isSpeedSkillSelected", s.isSpeedSkillSelected);
        v("skillBlockStartDelay", s.skillBlockStartDelay);
        v("skillBlockActivityInterval", s.skillBlockActivityInterval);
        v("isBlockSkillSelected", s.isBlockSkillSelected);
        v("skillStaminaStartDelay", s.skillStaminaStartDelay);
        v("skillStaminaActivityInterval", s.skillStaminaActivityInterval);
        v("isStaminaSkillSelected", s.isStaminaSkillSelected);
    }
    bool operator==(const SkillData&) const = default;
};

// One runner. The default constructor leaves every field at its zero value (the reader builds extra list
// entries from it); TeamData builds the three real runners through the full constructor.
struct CharacterData {
    static constexpr std::string_view kRecordName = "CharacterData";

    CharacterStatsData stats;
    float currentStaminaValue = 0;        // not read
    std::string lastStaminaUpgradeTime;   // creation time in 100 ns ticks, decimal text; not read
    std::vector<EffortHistory> history;   // not read
    SkillData skill;
    std::int32_t lastRaceFinishOrder = 0;  // 1 = first
    std::int32_t winStreak = 0;
    std::int32_t loseStreak = 0;
    std::int32_t raceGroup = 0;  // 0 best .. 4 worst: the planned place of the next race
    std::int32_t repeatingWins = 0;
    bool isTrained = false;           // upgraded since the last race
    std::int32_t repeatTrains = 0;    // speed and stamina upgrades since the last race
    std::int32_t trainSession = 0;
    std::int32_t currentBodyIndex = 0;
    float baseSpeed = 0;
    float baseStamina = 0;
    float income = 0;
    std::int32_t baseSpeedLevel = 0;
    std::int32_t baseStaminaLevel = 0;
    std::int32_t incomeLevel = 0;
    bool isUnlocked = false;
    std::int32_t unlockLevel = 0;
    std::int32_t characterLevel = 0;
    float characterExp = 0;
    std::int32_t speedLevel = 0;
    std::int32_t staminaLevel = 0;

    CharacterData() = default;
    CharacterData(CharacterStatsData stats, float currentStaminaValue, std::string lastStaminaUpgradeTime,
                  std::vector<EffortHistory> history, SkillData skill, std::int32_t lastRaceFinishOrder,
                  std::int32_t winStreak, std::int32_t loseStreak, std::int32_t raceGroup, float baseSpeed,
                  float baseStamina, float income, std::int32_t baseSpeedLevel, std::int32_t baseStaminaLevel,
                  std::int32_t incomeLevel, bool isUnlocked, std::int32_t unlockLevel, std::int32_t characterLevel,
                  float characterExp, std::int32_t speedLevel, std::int32_t staminaLevel);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("stats", s.stats);
        v("currentStaminaValue", s.currentStaminaValue);
        v("lastStaminaUpgradeTime", s.lastStaminaUpgradeTime);
        v("history", s.history);
        v("skill", s.skill);
        v("lastRaceFinishOrder", s.lastRaceFinishOrder);
        v("winStreak", s.winStreak);
        v("loseStreak", s.loseStreak);
        v("raceGroup", s.raceGroup);
        v("repeatingWins", s.repeatingWins);
        v("isTrained", s.isTrained);
        v("repeatTrains", s.repeatTrains);
        v("trainSession", s.trainSession);
        v("currentBodyIndex", s.currentBodyIndex);
        v("baseSpeed", s.baseSpeed);
        v("baseStamina", s.baseStamina);
        v("income", s.income);
        v("baseSpeedLevel", s.baseSpeedLevel);
        v("baseStaminaLevel", s.baseStaminaLevel);
        v("incomeLevel", s.incomeLevel);
        v("isUnlocked", s.isUnlocked);
        v("unlockLevel", s.unlockLevel);
        v("characterLevel", s.characterLevel);
        v("characterExp", s.characterExp);
        v("speedLevel", s.speedLevel);
        v("staminaLevel", s.staminaLevel);
    }
    bool operator==(const CharacterData&) const = default;
};

// The player's three runners; only the first is owned at the start.
struct TeamData {
    static constexpr std::string_view kRecordName = "TeamData";

    std::int32_t selectedCharacterIndex = 0;      // the runner in use
    std::int32_t tempSelectedCharacterIndex = 0;  // the runner shown while swiping the roster
    std::vector<std::int32_t> characterOrder{0, 1, 2};
    std::vector<std::int32_t> tempCharacterOrder{0, 1, 2};
    std::vector<CharacterData> characters;

    TeamData();

    // The runner at `index` as a new game has it (its time stamp taken now).
    static CharacterData DefaultRunner(int index);

    template <class Self, class V>
    static void VisitFields(Self& s, V&& v) {
        v("selectedCharacterIndex", s.selectedCharacterIndex);
        v("tempSelectedCharacterIndex", s.tempSelectedCharacterIndex);
        v("characterOrder", s.characterOrder);
        v("tempCharacterOrder", s.tempCharacterOrder);
        v("characters", s.characters);
    }
    bool operator==(const TeamData&) const = default;
};
