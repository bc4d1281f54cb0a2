/*
 * Builds the starting state of the player's roster. TeamData's constructor walks a table of three
 * rows and asks DefaultRunner for each one, which joins the row's own numbers with the values all
 * runners share and hands the lot to the full CharacterData constructor. The record constructors
 * only store their arguments, taking strings, lists and nested records by value and moving them
 * into place. Nothing here reads a save.
 */
#include "core/TeamData.h"

#include <array>
#include <utility>

#include "platform/Clock.h"

// Parameters carry the field names, so inside the parentheses each name means the parameter, and
// the string is moved out of the by-value copy.
StatStruct::StatStruct(std::string statName, std::int32_t statLevel, float baseStatValue, float statIncrementFactor,
                       float baseCost, float costIncrementFactor)
    : statName(std::move(statName)),
      statLevel(statLevel),
      baseStatValue(baseStatValue),
      statIncrementFactor(statIncrementFactor),
      baseCost(baseCost),
      costIncrementFactor(costIncrementFactor) {}

CharacterStatsData::CharacterStatsData(StatStruct speed, StatStruct stamina, StatStruct power, StatStruct spirit,
                                       StatStruct wisdom)
    : speed(std::move(speed)),
      stamina(std::move(stamina)),
      power(std::move(power)),
      spirit(std::move(spirit)),
      wisdom(std::move(wisdom)) {}

EffortHistory::EffortHistory(EffortTypes effortType, StatTypes trainedStat, std::int32_t raceFinishOrder)
    : effortType(effortType), trainedStat(trainedStat), raceFinishOrder(raceFinishOrder) {}

// The arguments come flag first, then start delay, then interval, for each skill, while the
// initialisers follow the declared field order with the flag last. Calls must keep the argument
// order: a swapped delay and interval are both floats and would still compile.
SkillData::SkillData(bool isSpeedSkillSelected, float skillStartDelay, float skillActivityInterval,
                     bool isBlockSkillSelected, float skillBlockStartDelay, float skillBlockActivityInterval,
                     bool isStaminaSkillSelected, float skillStaminaStartDelay, float skillStaminaActivityInterval)
    : skillStartDelay(skillStartDelay),
      skillActivityInterval(skillActivityInterval),
      isSpeedSkillSelected(isSpeedSkillSelected),
      skillBlockStartDelay(skillBlockStartDelay),
      skillBlockActivityInterval(skillBlockActivityInterval),
      isBlockSkillSelected(isBlockSkillSelected),
      skillStaminaStartDelay(skillStaminaStartDelay),
      skillStaminaActivityInterval(skillStaminaActivityInterval),
      isStaminaSkillSelected(isStaminaSkillSelected) {}

// Five fields have no parameter and keep their header initialisers: repeatingWins, isTrained,
// repeatTrains, trainSession and currentBodyIndex start at zero or false.
CharacterData::CharacterData(CharacterStatsData stats, float currentStaminaValue, std::string lastStaminaUpgradeTime,
                             std::vector<EffortHistory> history, SkillData skill, std::int32_t lastRaceFinishOrder,
                             std::int32_t winStreak, std::int32_t loseStreak, std::int32_t raceGroup, float baseSpeed,
                             float baseStamina, float income, std::int32_t baseSpeedLevel,
                             std::int32_t baseStaminaLevel, std::int32_t incomeLevel, bool isUnlocked,
                             std::int32_t unlockLevel, std::int32_t characterLevel, float characterExp,
                             std::int32_t speedLevel, std::int32_t staminaLevel)
    : stats(std::move(stats)),
      currentStaminaValue(currentStaminaValue),
      lastStaminaUpgradeTime(std::move(lastStaminaUpgradeTime)),
      history(std::move(history)),
      skill(std::move(skill)),
      lastRaceFinishOrder(lastRaceFinishOrder),
      winStreak(winStreak),
      loseStreak(loseStreak),
      raceGroup(raceGroup),
      baseSpeed(baseSpeed),
      baseStamina(baseStamina),
      income(income),
      baseSpeedLevel(baseSpeedLevel),
      baseStaminaLevel(baseStaminaLevel),
      incomeLevel(incomeLevel),
      isUnlocked(isUnlocked),
      unlockLevel(unlockLevel),
      characterLevel(characterLevel),
      characterExp(characterExp),
      speedLevel(speedLevel),
      staminaLevel(staminaLevel) {}

namespace {

// Holds only what differs from runner to runner; the shared values stand in DefaultRunner and
// DefaultStat. Rows are filled by position, so the field order here must match the table.
struct RunnerDefaults {
    float currentStaminaValue;
    float baseStamina;
    std::int32_t baseSpeedLevel;
    std::int32_t baseStaminaLevel;
    bool isUnlocked;
    std::int32_t unlockLevel;
    std::array<float, 5> statValues;  // Speed, Stamina, Power, Spirit, Wisdom
};

// The row number is the runner's index. The second row, for example, starts with stamina 120 over
// a base of 100, base levels 12 and 20, locked, with unlock level 5. A fourth row would lengthen
// characters by itself, but the two order lists in the header would still name only 0, 1 and 2.
constexpr std::array<RunnerDefaults, 3> kRunners{{
    {130, 100, 0, 0, true, 1, {150, 130, 120, 100, 110}},
    {120, 100, 12, 20, false, 5, {100, 120, 150, 110, 130}},
    {100, 150, 35, 25, false, 15, {120, 100, 130, 150, 110}},
}};

// Every stat starts at level 1 with increment 10, base cost 150 and cost increment 50; just the
// name and base value vary.
StatStruct DefaultStat(const char* name, float baseStatValue) {
    return StatStruct(name, 1, baseStatValue, 10, 150, 50);
}

}  // namespace

CharacterData TeamData::DefaultRunner(int index) {
    // A bad index throws std::out_of_range: at() checks the upper end, and a negative index
    // becomes a huge unsigned number in the cast, so it fails the same check.
    const RunnerDefaults& r = kRunners.at(static_cast<std::size_t>(index));
    CharacterStatsData stats(DefaultStat("Speed", r.statValues[0]), DefaultStat("Stamina", r.statValues[1]),
                             DefaultStat("Power", r.statValues[2]), DefaultStat("Spirit", r.statValues[3]),
                             DefaultStat("Wisdom", r.statValues[4]));
    std::vector<EffortHistory> history(5, EffortHistory(EffortTypes::None, StatTypes::None, 0));
    // Read in threes: speed not owned, 3 s and 8 s; block not owned, 3 s and 15 s; stamina not
    // owned, 1 s and 20 s.
    SkillData skill(false, 3, 8, false, 3, 15, false, 1, 20);
    return CharacterData(std::move(stats), r.currentStaminaValue, std::to_string(platform::Clock::NowTicks()),
                         std::move(history), std::move(skill), /*lastRaceFinishOrder*/ 0, /*winStreak*/ 0,
                         /*loseStreak*/ 0, /*raceGroup*/ 4, /*baseSpeed*/ 10, r.baseStamina, /*income*/ 1,
                         r.baseSpeedLevel, r.baseStaminaLevel, /*incomeLevel*/ 1, r.isUnlocked, r.unlockLevel,
                         /*characterLevel*/ 1, /*characterExp*/ 0, /*speedLevel*/ 1, /*staminaLevel*/ 1);
}

TeamData::TeamData() {
    characters.reserve(kRunners.size());
    for (int i = 0; i < static_cast<int>(kRunners.size()); ++i) characters.push_back(DefaultRunner(i));
}
