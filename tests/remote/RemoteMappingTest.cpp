// Where every value of the nine documents lands.
#include <nlohmann/json.hpp>

#include "RemoteFixture.h"
#include "core/RecordFields.h"

namespace remote_test {
namespace {

using nlohmann::json;

// Ties a place in a JSON document to the record fields that must hold its value after the pass.
// The mapping test uses each row twice, first to write a number into the document and later to
// look for that number in the record. The row's position in the table matters as well, because the
// number is derived from it.
struct Row {
    // Spelled as in kKeys. With another name the test would build a new document under that name
    // instead of changing a shipped one.
    const char* key;
    const char* member;             // top-level member, or the array whose element 0 holds `inner`
    // A member name inside that element even when it looks like an index: "RandomExtraLevelOffers"
    // with "1" means RandomExtraLevelOffers[0]["1"], not the second element of the array.
    const char* inner;              // nullptr: top-level value
    // Paths as FindField takes them, with an index for a runner, as in
    // TeamData.characters[1].baseSpeedLevel. At least one is needed, because fields[0] decides
    // whether the row's number is whole, and that one number is then expected in every field
    // listed.
    std::vector<const char*> fields;  // record fields that receive it
    // Only TeamStatLimit sets this. Its float field is then fed 100 + i instead of 1000.5 + i,
    // which checks that the pass also takes a JSON integer for a float.
    bool wholeNumber = false;       // written as a JSON whole number even if the field is a float
};

// The mapping test walks this list twice and pairs rows with written numbers by index, so the
// order must stay the same between the two walks. A new row can go anywhere; the rows after it
// just get numbers one higher.
const std::vector<Row>& Table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const std::vector<Row> rows = {
        {"IncrementalSettings", "EffectIncrementFactors", "Speed", {"ValuesData.speedFactor"}},
        {"IncrementalSettings", "EffectIncrementFactors", "Stamina", {"ValuesData.staminaFactor"}},
        {"IncrementalSettings", "EffectIncrementFactors", "Income", {"ValuesData.incomeFactor"}},
        {"IncrementalSettings", "EffectIncrementFactors", "TrainingIncome", {"RaceRequirementData.trainingIncomeFactor"}},
        {"IncrementalSettings", "BaseCosts", "Speed", {"ValuesData.baseSpeedCost"}},
        {"IncrementalSettings", "BaseCosts", "Stamina", {"ValuesData.baseStaminaCost"}},
        {"IncrementalSettings", "BaseCosts", "Income", {"ValuesData.baseIncomeCost"}},
        {"IncrementalSettings", "CostIncrementFactors", "Speed", {"ValuesData.baseSpeedCostFactor"}},
        {"IncrementalSettings", "CostIncrementFactors", "Stamina", {"ValuesData.baseStaminaCostFactor"}},
        {"IncrementalSettings", "CostIncrementFactors", "Income", {"ValuesData.baseIncomeCostFactor"}},
        {"IncrementalSettings", "RandomExtraLevelOffers", "0", {"OfferData.randomFreeIncOffer1"}},
        {"IncrementalSettings", "RandomExtraLevelOffers", "1", {"OfferData.randomFreeIncOffer2"}},
        {"IncrementalSettings", "RandomExtraLevelOffers", "2", {"OfferData.randomFreeIncOffer3"}},
        {"IncrementalSettings", "IncrementalBaseValue", nullptr, {"TempData.incrementalBaseValue"}},
        {"IncrementalSettings", "IncrementalIncreaseValue", nullptr, {"TempData.incrementalIncreaseValue"}},
        {"TrainingSettings", "EarningInterval", nullptr, {"ValuesData.trainingTimer"}},
        {"TrainingSettings", "StaminaIncreaseDuration", nullptr, {"ValuesData.trainStaminaIncreaseFactor"}},
        {"TrainingSettings", "StaminaDecreaseFactor", nullptr, {"ValuesData.trainStaminaDecreaseFactor"}},
        {"TrainingSettings", "IdleEarningIncome", nullptr, {"RaceRequirementData.adIdleMoneyTime"}},
        {"TrainingSettings", "MechanicType", nullptr, {"OfferData.trainingMechanicType"}},
        {"RaceSettings", "StaminaIncreaseFactor", nullptr, {"ValuesData.raceStaminaIncreaseFactor"}},
        {"RaceSettings", "StaminaDecreaseFactor", nullptr, {"ValuesData.raceStaminaDecreaseFactor"}},
        {"RaceSettings", "RaceExperiencePrizes", "First", {"ValuesData.expOne"}},
        {"RaceSettings", "RaceExperiencePrizes", "Second", {"ValuesData.expTwo"}},
        {"RaceSettings", "RaceExperiencePrizes", "Third", {"ValuesData.expThree"}},
        {"RaceSettings", "RaceExperiencePrizes", "Fourth", {"ValuesData.expFour"}},
        {"RaceSettings", "RaceExperiencePrizes", "Fifth", {"ValuesData.expFive"}},
        {"RaceSettings", "PaidRaceUnlockLevel", nullptr, {"RaceRequirementData.teamRankRaceRequireLevel"}},
        {"RaceSettings", "RwRaceUnlockLevel", nullptr, {"RaceRequirementData.rewardedRaceRequireLevel"}},
        {"RaceSettings", "PaidRaceExperiencePrizes", "First", {"RaceRequirementData.expOnePaid"}},
        {"RaceSettings", "PaidRaceExperiencePrizes", "Second", {"RaceRequirementData.expTwoPaid"}},
        {"RaceSettings", "PaidRaceExperiencePrizes", "Third", {"RaceRequirementData.expThreePaid"}},
        {"RaceSettings", "PaidRaceExperiencePrizes", "Fourth", {"RaceRequirementData.expFourPaid"}},
        {"RaceSettings", "PaidRaceExperiencePrizes", "Fifth", {"RaceRequirementData.expFivePaid"}},
        {"RaceSettings", "RwRaceExperiencePrizes", "First", {"RaceRequirementData.expOneRw"}},
        {"RaceSettings", "RwRaceExperiencePrizes", "Second", {"RaceRequirementData.expTwoRw"}},
        {"RaceSettings", "RwRaceExperiencePrizes", "Third", {"RaceRequirementData.expThreeRw"}},
        {"RaceSettings", "RwRaceExperiencePrizes", "Fourth", {"RaceRequirementData.expFourRw"}},
        {"RaceSettings", "RwRaceExperiencePrizes", "Fifth", {"RaceRequirementData.expFiveRw"}},
        {"RaceSettings", "JoiningDuration", nullptr, {"RaceRequirementData.joiningTime"}},
        {"RaceSettings", "MechanicType", nullptr, {"OfferData.raceMechanicType"}},
        {"RaceSettings", "PaidRacePrizeMultiplier", nullptr, {"OfferData.paidRaceMultiplier"}},
        {"RaceSettings", "RwRacePrizeMultiplier", nullptr, {"OfferData.rwRaceMultiplier"}},
        {"RaceSettings", "PaidRaceCostMultiplier", nullptr, {"OfferData.paidRaceCostFactor"}},
        {"SkillSettings", "EffectValues", "Speed", {"ValuesData.raceSprintSpeedFactor"}},
        {"SkillSettings", "EffectValues", "BlockOthers", {"TempData.blockOthersSkillEffect"}},
        {"SkillSettings", "EffectValues", "Stamina", {"TempData.staminaSkillEffect"}},
        {"SkillSettings", "SkillCosts", "First", {"ValuesData.firstSkillCost"}},
        {"SkillSettings", "SkillCosts", "Second", {"ValuesData.secondSkillCost"}},
        {"SkillSettings", "SkillCosts", "Third", {"ValuesData.thirdSkillCost"}},
        {"SkillSettings", "Duration", "Speed",
         {"TeamData.characters[0].skill.skillStartDelay", "TeamData.characters[1].skill.skillStartDelay",
          "TeamData.characters[2].skill.skillStartDelay"}},
        {"SkillSettings", "Duration", "BlockOthers",
         {"TeamData.characters[0].skill.skillBlockStartDelay", "TeamData.characters[1].skill.skillBlockStartDelay",
          "TeamData.characters[2].skill.skillBlockStartDelay"}},
        {"SkillSettings", "Duration", "Stamina",
         {"TeamData.characters[0].skill.skillStaminaStartDelay", "TeamData.characters[1].skill.skillStaminaStartDelay",
          "TeamData.characters[2].skill.skillStaminaStartDelay"}},
        {"SkillSettings", "CoolDown", "Speed",
         {"TeamData.characters[0].skill.skillActivityInterval", "TeamData.characters[1].skill.skillActivityInterval",
          "TeamData.characters[2].skill.skillActivityInterval"}},
        {"SkillSettings", "CoolDown", "BlockOthers",
         {"TeamData.characters[0].skill.skillBlockActivityInterval",
          "TeamData.characters[1].skill.skillBlockActivityInterval",
          "TeamData.characters[2].skill.skillBlockActivityInterval"}},
        {"SkillSettings", "CoolDown", "Stamina",
         {"TeamData.characters[0].skill.skillStaminaActivityInterval",
          "TeamData.characters[1].skill.skillStaminaActivityInterval",
          "TeamData.characters[2].skill.skillStaminaActivityInterval"}},
        {"GameplaySettings", "RequiredExperienceForLevelUpgrade", nullptr, {"ValuesData.expLimit"}},
        {"GameplaySettings", "RateUsRaceCount", nullptr, {"GameplayData.rateUsRaceCount"}},
        {"GameplaySettings", "FixedRaceCount", nullptr, {"GameplayData.fixedRaceCount"}},
        {"GameplaySettings", "ChampionshipCompletionPrizaMultiplier", nullptr, {"OfferData.championshipFinishMoneyFactor"}},
        {"GameplaySettings", "HardTutorial", nullptr, {"OfferData.hardTutorialType"}},
        {"GameplaySettings", "RaceButtonActivateDuration", nullptr, {"TempData.raceButtonActivateDuration"}},
        {"GameplaySettings", "SkillButtonActivateRaceCount", nullptr, {"TempData.skillButtonActivateRaceCount"}},
        {"GameplaySettings", "LobbyButtonActivateRaceCount", nullptr, {"TempData.lobbyButtonActivateRaceCount"}},
        {"GameplaySettings", "TeamStatLimit", nullptr, {"TempData.teamStatLimit"}, true},
        {"CharacterSettings", "Costs", "SecondCharacter", {"ValuesData.secondCharCost"}},
        {"CharacterSettings", "Costs", "ThirdCharacter", {"ValuesData.thirdCharCost"}},
        {"CharacterSettings", "SpeedStats", "FirstCharacter", {"TeamData.characters[0].baseSpeedLevel"}},
        {"CharacterSettings", "SpeedStats", "SecondCharacter", {"TeamData.characters[1].baseSpeedLevel"}},
        {"CharacterSettings", "SpeedStats", "ThirdCharacter", {"TeamData.characters[2].baseSpeedLevel"}},
        {"CharacterSettings", "StaminaStats", "FirstCharacter", {"TeamData.characters[0].baseStaminaLevel"}},
        {"CharacterSettings", "StaminaStats", "SecondCharacter", {"TeamData.characters[1].baseStaminaLevel"}},
        {"CharacterSettings", "StaminaStats", "ThirdCharacter", {"TeamData.characters[2].baseStaminaLevel"}},
        {"RewardedSettings", "StaminaOffer", "StartCountdown", {"OfferData.infiniteStaminaStartCountdown"}},
        {"RewardedSettings", "StaminaOffer", "Interval", {"OfferData.infiniteStaminaDelay"}},
        {"RewardedSettings", "StaminaOffer", "Duration", {"OfferData.infiniteStaminaTimer"}},
        {"RewardedSettings", "AutoRunOffer", "StartCountdown", {"OfferData.autoRunStartCountdown"}},
        {"RewardedSettings", "AutoRunOffer", "Interval", {"OfferData.autoRunDelay"}},
        {"RewardedSettings", "AutoRunOffer", "ButtonDuration", {"OfferData.autoRunOfferTimer"}},
        {"RewardedSettings", "AutoRunOffer", "Duration", {"OfferData.autoRunTimer"}},
        {"RewardedSettings", "DoubleIncomeOffer", "StartCountdown", {"OfferData.doubleIncomeStartCountdown"}},
        {"RewardedSettings", "DoubleIncomeOffer", "Interval", {"OfferData.doubleIncomeDelay"}},
        {"RewardedSettings", "DoubleIncomeOffer", "ButtonDuration", {"OfferData.doubleIncomeOfferTimer"}},
        {"RewardedSettings", "DoubleIncomeOffer", "Duration", {"OfferData.doubleIncomeTimer"}},
        {"RewardedSettings", "LoseItTimer", nullptr, {"OfferData.loseItTimer"}},
        {"RewardedSettings", "DelayBetweenTwoOffer", nullptr, {"TempData.popupDelayTimer"}},
        {"TreadmillSetting", "BaseStaminaValues", "0", {"OfferData.treadmillBaseStamina1"}},
        {"TreadmillSetting", "BaseStaminaValues", "1", {"OfferData.treadmillBaseStamina2"}},
        {"TreadmillSetting", "BaseStaminaValues", "2", {"OfferData.treadmillBaseStamina3"}},
        {"TreadmillSetting", "BaseStaminaValues", "3", {"OfferData.treadmillBaseStamina4"}},
        {"TreadmillSetting", "AbrasionValuePerSecond", nullptr, {"OfferData.treadmillDecreaseFactor"}},
        {"TreadmillSetting", "AbrasionLimits", "0", {"OfferData.treadmillAbrasionLevel1"}},
        {"TreadmillSetting", "AbrasionLimits", "1", {"OfferData.treadmillAbrasionLevel2"}},
        {"TreadmillSetting", "AbrasionLimits", "2", {"OfferData.treadmillAbrasionLevel3"}},
        {"TreadmillSetting", "ExtraIncomeValue", "0", {"OfferData.secondTreadmillAddPercentValue"}},
        {"TreadmillSetting", "ExtraIncomeValue", "1", {"OfferData.thirdTreadmillAddPercentValue"}},
        {"TreadmillSetting", "ExtraIncomeValue", "2", {"OfferData.fourthTreadmillAddPercentValue"}},
        {"TreadmillSetting", "IdleAbrasionValuePerSecond", nullptr, {"OfferData.treadmillSecondDecreaseFactor"}},
        {"InterstitialSettings", "InterstitialStartCountdown", nullptr, {"InterstitialData.interstitialStartCountdown"}},
        {"InterstitialSettings", "InterstitialInterval", nullptr, {"InterstitialData.interstitialInterval"}},
        {"InterstitialSettings", "DismissDelay", nullptr, {"InterstitialData.dismissDelay"}},
    };
    return rows;
}

// Looks up a record field by its path and reports an unknown path as a test failure with the text
// from FindField. The check is EXPECT because gtest's ASSERT macros return without a value and so
// need a void function. The test therefore goes on with an empty FieldRef after a failed lookup,
// and the first failure in the output is the one to read.
FieldRef Field(Data& data, const char* path) {
    std::string error;
    auto field = FindField(data, path, error);
    EXPECT_TRUE(field) << path << ": " << error;
    return field.value_or(FieldRef{});
}

// Every value of every document gets its own number; each lands in its field(s) and nowhere else reads it.
TEST_F(RemotePass, EveryDocumentValueLandsInItsField) {
    // A default record used only to ask for field kinds, so that data(), and with it the store, is
    // not touched before Launch.
    Data probe;
    std::map<std::string, json> docs;
    // Starts from the documents SetUp loaded, so members without a row keep their shipped values.
    // Malformed JSON makes parse throw, which gtest reports as a failure of this test.
    for (const char* key : kKeys) docs[key] = json::parse(remote_->documents[key]);
    std::vector<double> written;
    for (std::size_t i = 0; i < Table().size(); ++i) {
        const Row& row = Table()[i];
        // The kind comes from the record, not from the shipped JSON, so changing a field between
        // int and float needs no change in the table.
        const bool isInt = Field(probe, row.fields[0]).kind == FieldRef::Kind::Int || row.wholeNumber;
        // No two rows share a number, so a value that lands in the wrong field shows up. Row 10
        // would write 110 for an int field and 1010.5 for a float one: the half keeps the two
        // kinds apart, and adding i keeps rows of one kind apart. Halves of this size are also
        // exact in a float, so rounding cannot blur the comparison.
        const json value = isInt ? json(static_cast<int>(100 + i)) : json(1000.5 + static_cast<double>(i));
        // The non-const operator[] of the JSON library creates a member that does not exist. A
        // misspelt name in the table is therefore not caught here but later, when the field does
        // not hold the row's number.
        if (row.inner) docs[row.key][row.member][0][row.inner] = value;
        else docs[row.key][row.member] = value;
        written.push_back(value.get<double>());
    }
    // A bool cannot carry a number of its own, so this member has no row and is written and
    // checked separately.
    docs["InterstitialSettings"]["InterstitialActivity"] = false;
    // Has to happen before Launch, because the manager gets its documents from the fake service
    // while the frames run. SetUp has already installed that service, so replacing the texts in
    // its map is enough.
    for (auto& [key, doc] : docs) remote_->documents[key] = doc.dump();

    Launch();

    for (std::size_t i = 0; i < Table().size(); ++i) {
        // The Duration and CoolDown rows of SkillSettings name one field for each of three
        // runners, and each of them must have received the same number.
        for (const char* path : Table()[i].fields) {
            const FieldRef field = Field(data(), path);
            // Reads by the field's own kind, not by how the number was written: TeamStatLimit was
            // sent as a whole number but is read back with GetFloat.
            const double got = field.kind == FieldRef::Kind::Int ? field.GetInt() : field.GetFloat();
            EXPECT_FLOAT_EQ(got, written[i]) << Table()[i].key << " " << Table()[i].member << " -> " << path;
        }
    }
    EXPECT_FALSE(data().interstitialData.interstitialActivity);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// Launches with the documents untouched and expects the record to equal a freshly built one. The
// shipped JSON and the defaults in the record must therefore be changed together. Equality would
// also hold if the pass wrote nothing; it is the mapping test above that shows values being
// written.
TEST_F(RemotePass, ShippedDocumentsEqualTheRecordDefaults) {
    Launch();
    const Data defaults;
    // These comparisons and the runner loop cover each record named in the table's paths. A row
    // that points into a further record needs a comparison here too.
    EXPECT_EQ(data().valuesData, defaults.valuesData);
    EXPECT_EQ(data().interstitialData, defaults.interstitialData);
    EXPECT_EQ(data().gameplayData, defaults.gameplayData);
    EXPECT_EQ(data().raceRequirementData, defaults.raceRequirementData);
    EXPECT_EQ(data().offerData, defaults.offerData);
    EXPECT_EQ(data().tempData, defaults.tempData);
    // Compares only the parts of a runner that the table's rows write, the skill and the two base
    // levels, so other runner data may differ from the defaults without failing this test.
    for (std::size_t i = 0; i < 3; ++i) {
        const CharacterData& runner = data().teamData.characters[i];
        EXPECT_EQ(runner.skill, defaults.teamData.characters[i].skill) << "runner " << i;
        EXPECT_EQ(runner.baseSpeedLevel, defaults.teamData.characters[i].baseSpeedLevel) << "runner " << i;
        EXPECT_EQ(runner.baseStaminaLevel, defaults.teamData.characters[i].baseStaminaLevel) << "runner " << i;
    }
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

}  // namespace
}  // namespace remote_test
