/*
 * Holds a constant table of lower bounds for tuning values and answers questions about it. A
 * caller looks a value up by its document and path, tests the number against the row it gets back,
 * and can put the row's bound into words for a message. The same rows are also printed as a
 * Markdown table, so the check and the designers' text come from one source. Nothing here changes
 * at run time, so the functions can be called in whatever order suits the caller. The table sets
 * no upper bounds.
 */
#include "remote/TuningRanges.h"

#include <array>
#include <cmath>

#include "core/JsonFloat.h"

namespace {

using Low = TuningRange::Low;

// These shared reasons end up in the "Why" column that Markdown prints, so rewording one changes
// the generated table in several rows.
constexpr const char* kPrice = "a negative price pays the player";
constexpr const char* kFactor = "a negative factor makes a price or a prize fall below zero";
constexpr const char* kIncome = "negative income takes money away";

// Paths are matched character by character, with their quotes, brackets and single spaces, so a
// row with a mistyped path is never found and its value goes unchecked. Low::Above is for values
// where zero itself does harm, such as a divisor or an interval; Low::AtLeast lets the bound
// itself through, so a price of 0 is accepted. The array takes its length from the rows, and their
// order here is their order in the Markdown table.
constexpr std::array kRanges = {
    TuningRange{"IncrementalSettings", R"("EffectIncrementFactors" [0] "Stamina")", "ValuesData.staminaFactor", Low::Above, 0,
                "stamina that does not grow with its level"},
    TuningRange{"IncrementalSettings", R"("EffectIncrementFactors" [0] "Income")", "ValuesData.incomeFactor", Low::AtLeast, 0, kFactor},
    TuningRange{"IncrementalSettings", R"("EffectIncrementFactors" [0] "TrainingIncome")", "RaceRequirementData.trainingIncomeFactor",
                Low::AtLeast, 0, kIncome},
    TuningRange{"IncrementalSettings", R"("BaseCosts" [0] "Speed")", "ValuesData.baseSpeedCost", Low::AtLeast, 0, kPrice},
    TuningRange{"IncrementalSettings", R"("BaseCosts" [0] "Stamina")", "ValuesData.baseStaminaCost", Low::AtLeast, 0, kPrice},
    TuningRange{"IncrementalSettings", R"("BaseCosts" [0] "Income")", "ValuesData.baseIncomeCost", Low::AtLeast, 0, kPrice},
    TuningRange{"IncrementalSettings", R"("CostIncrementFactors" [0] "Speed")", "ValuesData.baseSpeedCostFactor", Low::AtLeast, 0, kFactor},
    TuningRange{"IncrementalSettings", R"("CostIncrementFactors" [0] "Stamina")", "ValuesData.baseStaminaCostFactor", Low::AtLeast, 0,
                kFactor},
    TuningRange{"IncrementalSettings", R"("CostIncrementFactors" [0] "Income")", "ValuesData.baseIncomeCostFactor", Low::AtLeast, 0, kFactor},
    TuningRange{"IncrementalSettings", R"("IncrementalIncreaseValue")", "TempData.incrementalIncreaseValue", Low::AtLeast, 0, kIncome},
    TuningRange{"TrainingSettings", R"("EarningInterval")", "ValuesData.trainingTimer", Low::Above, 0,
                "0 pays the treadmill's income on every frame"},
    TuningRange{"TrainingSettings", R"("StaminaIncreaseDuration")", "ValuesData.trainStaminaIncreaseFactor", Low::Above, 0,
                "the refill divides by it"},
    TuningRange{"TrainingSettings", R"("StaminaDecreaseFactor")", "ValuesData.trainStaminaDecreaseFactor", Low::Above, 0,
                "the sprint length divides by it"},
    TuningRange{"TrainingSettings", R"("IdleEarningIncome")", "RaceRequirementData.adIdleMoneyTime", Low::AtLeast, 0, kIncome},
    TuningRange{"RaceSettings", R"("StaminaIncreaseFactor")", "ValuesData.raceStaminaIncreaseFactor", Low::Above, 0,
                "race stamina that never refills"},
    TuningRange{"RaceSettings", R"("StaminaDecreaseFactor")", "ValuesData.raceStaminaDecreaseFactor", Low::Above, 0,
                "race stamina that never drains"},
    TuningRange{"RaceSettings", R"("JoiningDuration")", "RaceRequirementData.joiningTime", Low::AtLeast, 0.45f,
                "the opponents' reveal window is empty below it"},
    TuningRange{"RaceSettings", R"("PaidRacePrizeMultiplier")", "OfferData.paidRaceMultiplier", Low::AtLeast, 0, kFactor},
    TuningRange{"RaceSettings", R"("RwRacePrizeMultiplier")", "OfferData.rwRaceMultiplier", Low::AtLeast, 0, kFactor},
    TuningRange{"RaceSettings", R"("PaidRaceCostMultiplier")", "OfferData.paidRaceCostFactor", Low::Above, 0,
                "the paid race's price divides by it; negative pays the player"},
    TuningRange{"SkillSettings", R"("SkillCosts" [0] "First")", "ValuesData.firstSkillCost", Low::AtLeast, 0, kPrice},
    TuningRange{"SkillSettings", R"("SkillCosts" [0] "Second")", "ValuesData.secondSkillCost", Low::AtLeast, 0, kPrice},
    TuningRange{"SkillSettings", R"("SkillCosts" [0] "Third")", "ValuesData.thirdSkillCost", Low::AtLeast, 0, kPrice},
    TuningRange{"GameplaySettings", R"("RequiredExperienceForLevelUpgrade")", "ValuesData.expLimit", Low::Above, 0,
                "a level-up divides by it"},
    TuningRange{"GameplaySettings", R"("ChampionshipCompletionPrizaMultiplier")", "OfferData.championshipFinishMoneyFactor",
                Low::AtLeast, 0, kFactor},
    TuningRange{"CharacterSettings", R"("Costs" [0] "SecondCharacter")", "ValuesData.secondCharCost", Low::AtLeast, 0, kPrice},
    TuningRange{"CharacterSettings", R"("Costs" [0] "ThirdCharacter")", "ValuesData.thirdCharCost", Low::AtLeast, 0, kPrice},
    TuningRange{"RewardedSettings", R"("StaminaOffer" [0] "Interval")", "OfferData.infiniteStaminaDelay", Low::Above, 0,
                "0 offers again on every frame"},
    TuningRange{"RewardedSettings", R"("AutoRunOffer" [0] "Interval")", "OfferData.autoRunDelay", Low::Above, 0,
                "0 offers again on every frame"},
    TuningRange{"RewardedSettings", R"("DoubleIncomeOffer" [0] "Interval")", "OfferData.doubleIncomeDelay", Low::Above, 0,
                "0 offers again on every frame"},
    TuningRange{"TreadmillSetting", R"("BaseStaminaValues" [0] "0")", "OfferData.treadmillBaseStamina1", Low::Above, 0,
                "a treadmill worn out before it starts"},
    TuningRange{"TreadmillSetting", R"("BaseStaminaValues" [0] "1")", "OfferData.treadmillBaseStamina2", Low::Above, 0,
                "a treadmill worn out before it starts"},
    TuningRange{"TreadmillSetting", R"("BaseStaminaValues" [0] "2")", "OfferData.treadmillBaseStamina3", Low::Above, 0,
                "a treadmill worn out before it starts"},
    TuningRange{"TreadmillSetting", R"("BaseStaminaValues" [0] "3")", "OfferData.treadmillBaseStamina4", Low::Above, 0,
                "a treadmill worn out before it starts"},
    TuningRange{"TreadmillSetting", R"("ExtraIncomeValue" [0] "0")", "OfferData.secondTreadmillAddPercentValue", Low::AtLeast, 0, kIncome},
    TuningRange{"TreadmillSetting", R"("ExtraIncomeValue" [0] "1")", "OfferData.thirdTreadmillAddPercentValue", Low::AtLeast, 0, kIncome},
    TuningRange{"TreadmillSetting", R"("ExtraIncomeValue" [0] "2")", "OfferData.fourthTreadmillAddPercentValue", Low::AtLeast, 0, kIncome},
    TuningRange{"InterstitialSettings", R"("InterstitialInterval")", "InterstitialData.interstitialInterval", Low::Above, 0,
                "0 shows an advertisement on every frame"},
};

// AppendFloat adds to the end of a string, hence the empty one to start from. std::to_string would
// pad the bound 0.45 to 0.450000.
std::string Number(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and costs no copy.
std::span<const TuningRange> TuningRanges::All() { return kRanges; }

// A linear search that returns the first match, so a second row with the same document and path
// would have no effect. The pointer leads into the constant table and must not be freed.
const TuningRange* TuningRanges::Find(std::string_view document, std::string_view path) {
    for (const TuningRange& range : kRanges) {
        // Both keys are needed: "StaminaDecreaseFactor" stands in TrainingSettings and in
        // RaceSettings, and the two rows set different fields. Comparing through string_view
        // compares the characters, not the addresses.
        if (document == range.document && path == range.path) return &range;
    }
    // Null is an ordinary answer here, not an error. Accepts and Describe take a reference, so the
    // caller has to test for null first.
    return nullptr;
}

// The wording mirrors the comparison in Accepts: "more than" stands for > and "or more" for >=.
// Change the two together, or the messages and the table will disagree with the check.
std::string TuningRanges::Describe(const TuningRange& range) {
    return range.low == Low::Above ? "more than " + Number(range.bound) : Number(range.bound) + " or more";
}

bool TuningRanges::Accepts(const TuningRange& range, float value) {
    // Infinity would pass both comparisons below, so it has to be refused here. NaN is turned away
    // at the same point.
    if (!std::isfinite(value)) return false;
    // With a bound of 0, Above refuses 0 and takes 0.01, while AtLeast takes 0 and refuses -0.01.
    // With the bound 0.45 and AtLeast, 0.45f passes and 0.4f does not.
    return range.low == Low::Above ? value > range.bound : value >= range.bound;
}

// Builds the introduction and then one line per row, in table order. The output depends on nothing
// but the table and the fixed text, so repeated calls give the same string and it can be compared
// with a kept copy.
std::string TuningRanges::Markdown() {
    std::string out =
        "# Accepted tuning values\n\n"
        "A tuning document's value outside its range is refused on its own, with a warning naming the document,\n"
        "the path and the value; the record keeps what it held before (the shipped value on a first run).\n"
        "Every other number is taken as it is. Zero is accepted where it means \"at once\": `DismissDelay`,\n"
        "`RaceButtonActivateDuration`, `LoseItTimer` and the offers' and the interstitial's start countdowns.\n"
        "This table is the one the game checks against (`src/remote/TuningRanges.cpp`); a test keeps the two\n"
        "equal.\n\n"
        "| Document | Path | Sets | Accepted | Why |\n"
        "|---|---|---|---|---|\n";
    for (const TuningRange& range : kRanges) {
        // The five cells must stay in the order of the heading above. A "|" inside a path or
        // reason would split its cell in Markdown. The first literal is wrapped in std::string
        // because two plain character pointers cannot be added.
        out += std::string("| ") + range.document + " | `" + range.path + "` | `" + range.field + "` | " + Describe(range) +
               " | " + range.why + " |\n";
    }
    return out;
}
