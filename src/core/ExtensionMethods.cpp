/*
 * Turns upgrade levels and tuning values into whole-number race prizes. The overloads that take
 * records compute from their arguments alone; the shorter ones pass them the live store's records.
 * A free prize averages three upgrade prices, then applies the income bonus, the place decrement
 * and the championship factor, while paid and rewarded prizes scale the truncated free first
 * prize. A bad place or runner index logs a warning and falls back, and no record is changed here.
 */
#include "core/ExtensionMethods.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Database.h"
#include "platform/Log.h"

namespace {

// Cut toward zero. A float outside the int range (absurd tuning or a hand-edited save) saturates
// instead of being undefined; NaN gives 0.
int Truncate(float value) {
    if (std::isnan(value)) return 0;
    // The int maximum has no exact float, so the test uses 2^31, the first float above the range;
    // casting that would be undefined.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int SaturatingSum(int a, int b) {
    // Widened before adding, since signed int overflow is undefined and could not be detected
    // afterwards.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// (level - 1) as the float the price formulas multiply by, without overflowing at the int minimum.
float LevelsAboveFirst(int level) { return static_cast<float>(static_cast<std::int64_t>(level) - 1); }

// The result points into the team's own list, so it must not be kept across a change to that list;
// null means no such runner.
const CharacterData* FindCharacter(const TeamData& team, int characterIndex) {
    if (characterIndex < 0 || static_cast<std::size_t>(characterIndex) >= team.characters.size()) return nullptr;
    return &team.characters[static_cast<std::size_t>(characterIndex)];
}

// Each place below first costs one multiplication by the factor; successive multiplications, not a power,
// so every screen rounds the same way.
float ApplyPlaceDecrement(float amount, const RaceData& race, int place) {
    // First place runs no pass; third place at a factor of 0.5 runs two, so 600 becomes 150.
    for (int i = 1; i < place; ++i) amount *= race.prizeDecrementFactor;
    return amount;
}

bool IsValidPlace(int place, const char* formula) {
    if (place >= 1) return true;
    platform::Debug::LogWarning(std::string(formula) + ": finishing place " + std::to_string(place) +
                                " is not a place (1 = first); no prize");
    return false;
}

// A free first prize of 100.9 is cut to 100 before scaling, so a multiplier of 3 and second place
// at 0.5 give 150, not 151. Places past third are decremented further here, not cut to 0.
int MultipliedRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race, const OfferData& offer,
                     int place, float raceMultiplier, const char* formula) {
    if (!IsValidPlace(place, formula)) return 0;
    // The base is the free first prize already cut to an integer, championship factor included.
    const int firstPrize = ExtensionMethods::GetRacePrize(team, values, race, offer, 1);
    const float amount = static_cast<float>(firstPrize) * raceMultiplier;
    return Truncate(ApplyPlaceDecrement(amount, race, place));
}

}  // namespace

int ExtensionMethods::CalculateSpeedLevel(const TeamData& team, int characterIndex) {
    const CharacterData* character = FindCharacter(team, characterIndex);
    if (!character) {
        platform::Debug::LogWarning("CalculateSpeedLevel: no runner " + std::to_string(characterIndex));
        return 0;
    }
    return SaturatingSum(character->baseSpeedLevel, character->speedLevel);
}

int ExtensionMethods::CalculateStaminaLevel(const TeamData& team, int characterIndex) {
    const CharacterData* character = FindCharacter(team, characterIndex);
    if (!character) {
        platform::Debug::LogWarning("CalculateStaminaLevel: no runner " + std::to_string(characterIndex));
        return 0;
    }
    return SaturatingSum(character->baseStaminaLevel, character->staminaLevel);
}

int ExtensionMethods::GetRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                                   const OfferData& offer, int place) {
    if (!IsValidPlace(place, "GetRacePrize")) return 0;
    if (place > 3) return 0;
    // Checked before the selection, because runner 0 supplies the income level and is also the
    // fallback, so the pricing below always has a runner.
    const CharacterData* first = FindCharacter(team, 0);
    if (!first) {
        platform::Debug::LogWarning("GetRacePrize: the team has no runners; no prize");
        return 0;
    }
    int selected = team.selectedCharacterIndex;
    if (!FindCharacter(team, selected)) {
        // Pricing with the starter keeps the prize sane; a prize of 0 would cost the player the race.
        platform::Debug::LogWarning("GetRacePrize: selected runner " + std::to_string(selected) +
                                    " does not exist; pricing with runner 0");
        selected = 0;
    }

    // Level 1 costs the base alone; base 100, factor 20 and a combined level of 4 give 100 + 20 *
    // 3 = 160.
    const float speedPrice =
        values.baseSpeedCost + values.baseSpeedCostFactor * LevelsAboveFirst(CalculateSpeedLevel(team, selected));
    const float staminaPrice = values.baseStaminaCost +
                               values.baseStaminaCostFactor * LevelsAboveFirst(CalculateStaminaLevel(team, selected));
    // Income is upgraded once for the whole team, so it always lives on runner 0.
    const float incomeLevelsAboveFirst = LevelsAboveFirst(first->incomeLevel);
    const float incomePrice = values.baseIncomeCost + values.baseIncomeCostFactor * incomeLevelsAboveFirst;

    float amount = (speedPrice + staminaPrice + incomePrice) / 3.0f * race.firstPlacePrizeMultiplier;
    // At income level 1 the bonus is zero. With an average price of 200, a prize multiplier of 2,
    // an income factor of 0.25 and income level 3, 400 becomes 400 + 400 * 0.25 * 2 = 600.
    amount = amount + amount * values.incomeFactor * incomeLevelsAboveFirst;
    amount = ApplyPlaceDecrement(amount, race, place);
    // Applied before the cut, so the fraction is dropped only once in a free prize.
    if (offer.championshipStateIndex == 5) amount *= offer.championshipFinishMoneyFactor;
    return Truncate(amount);
}

int ExtensionMethods::GetPaidRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                                       const OfferData& offer, int place) {
    return MultipliedRacePrize(team, values, race, offer, place, offer.paidRaceMultiplier, "GetPaidRacePrize");
}

int ExtensionMethods::GetRwRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                                     const OfferData& offer, int place) {
    return MultipliedRacePrize(team, values, race, offer, place, offer.rwRaceMultiplier, "GetRwRacePrize");
}

int ExtensionMethods::CalculateSpeedLevel(int characterIndex) {
    return CalculateSpeedLevel(Database::Instance().GetTeamData(), characterIndex);
}

int ExtensionMethods::CalculateStaminaLevel(int characterIndex) {
    return CalculateStaminaLevel(Database::Instance().GetTeamData(), characterIndex);
}

// The getters return references to the live records, so upgrades not yet written to the save file
// already count.
int ExtensionMethods::GetRacePrize(int place) {
    Database& db = Database::Instance();
    return GetRacePrize(db.GetTeamData(), db.GetValuesData(), db.GetRaceData(), db.GetOfferData(), place);
}

int ExtensionMethods::GetPaidRacePrize(int place) {
    Database& db = Database::Instance();
    return GetPaidRacePrize(db.GetTeamData(), db.GetValuesData(), db.GetRaceData(), db.GetOfferData(), place);
}

int ExtensionMethods::GetRwRacePrize(int place) {
    Database& db = Database::Instance();
    return GetRwRacePrize(db.GetTeamData(), db.GetValuesData(), db.GetRaceData(), db.GetOfferData(), place);
}
