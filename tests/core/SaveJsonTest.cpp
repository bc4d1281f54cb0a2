/*
 * Checks how a Data tree is written as JSON and read back over a tree that already holds values.
 * The writer side pins key order, both layouts, float texts, escaping and the count of non-finite
 * floats. The reader side pins what it tolerates: missing and unknown keys pass silently, a bad
 * value costs its own field and gives a warning, and a text that is not a JSON object is refused
 * with the tree unchanged. Most cases go through ReadFresh, which reads over defaults, so a field
 * that was not read shows its default.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonFloat.h"
#include "core/SaveJson.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// The key order of every record, as the game's tables declare the fields.
const std::map<std::string, std::string> kKeys = {
    {"GameSettingsData",
     "noSound noHaptic noAds creative"},
    {"GameplayData",
     "money baseMoneyAmount lastFinalAmountMoney isFirstPlay staminaFillDuration staminaFillValue "
     "isRaceTutorial raceCounter rateUsRaceCount totalRaceCounter fixedRaceCount"},
    {"LevelData",
     "levelValue levelTextValue tutorialLevelCount"},
    {"TeamData",
     "selectedCharacterIndex tempSelectedCharacterIndex characterOrder tempCharacterOrder characters"},
    {"TrainData",
     "staminaCost trainingProcess t_AccelerateStartPercent t_AccelerateStopPercent isFirstTrain "
     "releaseTutorialShow"},
    {"RaceData",
     "staminaCost firstPlacePrizeMultiplier prizeDecrementFactor"},
    {"ValuesData",
     "speedFactor staminaFactor incomeFactor trainingTimer raceStaminaSkillValue raceStaminaIncreaseFactor "
     "raceStaminaDecreaseFactor trainStaminaIncreaseFactor trainStaminaDecreaseFactor "
     "raceSprintSpeedFactor baseSpeedCost baseStaminaCost baseIncomeCost baseSpeedCostFactor "
     "baseStaminaCostFactor baseIncomeCostFactor expOne expTwo expThree expFour expFive expLimit "
     "secondCharCost thirdCharCost firstSkillCost secondSkillCost thirdSkillCost teamLevel trainingStamina"},
    {"RewardedData",
     "playerIncSpeedWatchRewarded playerIncStaminaWatchRewarded playerIncIncomeWatchRewarded"},
    {"InterstitialData",
     "interstitialStartCountdown interstitialInterval interstitialActivity dismissDelay"},
    {"RaceRequirementData",
     "teamRankRaceRequireLevel teamRankRaceRequireMoney teamRankRaceRequireMoneyFactor "
     "teamRankRaceBaseReward teamRankRaceRewardFactor teamRankRaceLevel rewardedRaceRequireLevel "
     "rewardedRaceBaseReward rewardedRaceRewardFactor rewardedRaceLevel expOnePaid expTwoPaid expThreePaid "
     "expFourPaid expFivePaid expOneRw expTwoRw expThreeRw expFourRw expFiveRw joiningTime claimDelay "
     "trainingFreezeTime trainingIncomeFactor characterUpgradePerAmount adIdleMoneyTime idleAdShowTime"},
    {"TutorialData",
     "firstTrainingTutorial staminaRaceReleaseTutorial trainingTutorialFirst trainingTutorialSecond "
     "canBuySkillTutorial boughtCharacterTutorial tutorialCounter"},
    {"OfferData",
     "randomFreeIncOffer1 randomFreeIncOffer2 randomFreeIncOffer3 raceMechanicType trainingMechanicType "
     "championshipStateIndex incrementalRwUsed infiniteStaminaStartCountdown infiniteStaminaDelay "
     "infiniteStaminaTimer autoRunStartCountdown autoRunDelay autoRunOfferTimer autoRunTimer "
     "doubleIncomeStartCountdown doubleIncomeDelay doubleIncomeOfferTimer doubleIncomeTimer "
     "treadmillBaseStamina1 treadmillBaseStamina2 treadmillBaseStamina3 treadmillBaseStamina4 "
     "treadmillDecreaseFactor treadmillAbrasionLevel1 treadmillAbrasionLevel2 treadmillAbrasionLevel3 "
     "secondTreadmillAddPercentValue thirdTreadmillAddPercentValue fourthTreadmillAddPercentValue "
     "treadmillStamina treadmillLevel championshipFinishMoneyFactor chamoionshipFinishedCount "
     "playerFirstPlay treadmillSecondDecreaseFactor hardTutorialType loseItTimer paidRaceMultiplier "
     "rwRaceMultiplier paidRaceCostFactor"},
    {"TempData",
     "incrementalBaseValue incrementalIncreaseValue raceButtonActivateDuration "
     "tempRaceButtonActivateDuration rewardedStartDelay popupDelayTimer skillButtonActivateRaceCount "
     "lobbyButtonActivateRaceCount raceButtonActivity skillButtonActivity lobbyButtonActivity "
     "isFirstRaceButton popUpTimerPassed staminaOfferShowedForFirstTime doubleIncomeShowedForFirstTime "
     "interstitialShowedForFirstTime autoRunShowedForFirstTime staminaFreezeTimer doubleIncomeTimer "
     "autoRunTimer interstitialTimer blockOthersSkillEffect staminaSkillEffect teamStatLimit "
     "leaderBoardScore leaderBoardOrder levelEventAvaible"},
    {"CharacterData",
     "stats currentStaminaValue lastStaminaUpgradeTime history skill lastRaceFinishOrder winStreak "
     "loseStreak raceGroup repeatingWins isTrained repeatTrains trainSession currentBodyIndex baseSpeed "
     "baseStamina income baseSpeedLevel baseStaminaLevel incomeLevel isUnlocked unlockLevel characterLevel "
     "characterExp speedLevel staminaLevel"},
    {"StatStruct",
     "statName statLevel baseStatValue statIncrementFactor baseCost costIncrementFactor"},
    {"EffortHistory",
     "effortType trainedStat raceFinishOrder"},
    {"SkillData",
     "skillStartDelay skillActivityInterval isSpeedSkillSelected skillBlockStartDelay "
     "skillBlockActivityInterval isBlockSkillSelected skillStaminaStartDelay skillStaminaActivityInterval "
     "isStaminaSkillSelected"},
};

// Cuts at single blanks. Two blanks in a row would give an empty word, so the pieces of the
// wrapped key lists each end in exactly one blank. An empty text gives an empty list.
std::vector<std::string> Split(const std::string& words) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos) end = words.size();
        out.push_back(words.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Gives the keys in document order, which works because ordered_json keeps the order of insertion;
// the plain json type would sort them and hide a misplaced key.
std::vector<std::string> KeysOf(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Floats are compared by their bits where == is too weak: it takes 0.0 and -0.0 as equal. Copying
// the bytes is the well-defined way to see them.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
// The reverse of Bits, used to make a float from an exact pattern.
float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The one-line form, for cases that need the text but not the count that WriteJson returns.
std::string Compact(const Data& data) {
    std::string text;
    WriteJson(data, text, false);
    return text;
}

// Reads `text` over a fresh tree; fails the test if it is not read at all.
Data ReadFresh(const std::string& text, std::vector<std::string>& warnings) {
    Data data;
    // Not a fatal assertion, because those return without a value and this function has to return
    // a Data. After a failure the caller still gets the tree.
    EXPECT_TRUE(ReadJson(text, data, warnings)) << text;
    return data;
}

// A substring search over all lines, for when the position of a warning in the list does not
// matter; false for an empty list.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(SaveJson, EveryRecordsKeysAreWrittenInDeclaredOrder) {
    const Data data;
    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty ? "pretty" : "compact");
        std::string text;
        WriteJson(data, text, pretty);
        const OrderedJson doc = OrderedJson::parse(text);
        EXPECT_EQ(KeysOf(doc), Split("gameSettingsData gameplayData levelData teamData trainData raceData valuesData "
                                     "rewardedData interstitialData raceRequirementData tutorialData offerData tempData"));
        // The document names a record by its member, such as levelData, while the key table goes
        // by type name, so the two are paired here.
        const std::pair<const char*, const char*> members[] = {
            {"gameSettingsData", "GameSettingsData"}, {"gameplayData", "GameplayData"},
            {"levelData", "LevelData"},               {"teamData", "TeamData"},
            {"trainData", "TrainData"},               {"raceData", "RaceData"},
            {"valuesData", "ValuesData"},             {"rewardedData", "RewardedData"},
            {"interstitialData", "InterstitialData"}, {"raceRequirementData", "RaceRequirementData"},
            {"tutorialData", "TutorialData"},         {"offerData", "OfferData"},
            {"tempData", "TempData"},
        };
        for (const auto& [key, record] : members) EXPECT_EQ(KeysOf(doc[key]), Split(kKeys.at(record))) << key;

        const OrderedJson& characters = doc["teamData"]["characters"];
        // Fatal, since a wrong count would let the loop below pass with too few runners, or none
        // at all.
        ASSERT_EQ(characters.size(), 3u);
        for (const OrderedJson& c : characters) {
            EXPECT_EQ(KeysOf(c), Split(kKeys.at("CharacterData")));
            EXPECT_EQ(KeysOf(c["stats"]), Split("speed stamina power spirit wisdom"));
            // The stats object is keyed by stat name, and all its values share the one StatStruct
            // layout.
            for (const auto& stat : c["stats"].items()) EXPECT_EQ(KeysOf(stat.value()), Split(kKeys.at("StatStruct")));
            EXPECT_EQ(KeysOf(c["skill"]), Split(kKeys.at("SkillData")));
            ASSERT_EQ(c["history"].size(), 5u);
            for (const OrderedJson& h : c["history"]) EXPECT_EQ(KeysOf(h), Split(kKeys.at("EffortHistory")));
        }
    }
}

TEST(SaveJson, CompactHasNoWhitespaceAndPrettyIndentsByFourSpaces) {
    const Data data;
    std::string compact, pretty;
    WriteJson(data, compact, false);
    WriteJson(data, pretty, true);
    // Holds for the default tree because its texts have no blanks in them; a stat name with a
    // space would put one into the compact form as well.
    EXPECT_EQ(compact.find_first_of(" \n\t\r"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the whole text.
    EXPECT_EQ(compact.rfind("{\"gameSettingsData\":{\"noSound\":false,\"noHaptic\":false,", 0), 0u);
    EXPECT_EQ(pretty.rfind("{\n    \"gameSettingsData\": {\n        \"noSound\": false,\n", 0), 0u);
    // Array entries go on their own lines one level deeper than their key: the key is indented by
    // 8, the numbers by 12 and the closing bracket by 8 again.
    EXPECT_NE(pretty.find("\"characterOrder\": [\n            0,\n            1,\n            2\n        ],"),
              std::string::npos);
    // Both are exactly the layout a standard JSON printer gives the same document.
    EXPECT_EQ(OrderedJson::parse(compact).dump(), compact);
    // Exact equality also needs numbers to print as they were written. The defaults do: 300 is
    // parsed as an integer and 0.8 as a double, and each prints the same again.
    EXPECT_EQ(OrderedJson::parse(pretty).dump(4), pretty);
    EXPECT_EQ(OrderedJson::parse(pretty), OrderedJson::parse(compact));
}

TEST(SaveJson, WriterReusesAndClearsTheBuffer) {
    Data data;
    // Text from an earlier use has to vanish, not stay in front of the document.
    std::string buffer = "left over";
    WriteJson(data, buffer, false);
    const std::string first = buffer;
    const std::size_t capacity = buffer.capacity();
    WriteJson(data, buffer, false);
    EXPECT_EQ(buffer, first);
    // Writing the same tree again needs no more room, so an unchanged capacity shows that the
    // buffer was kept and not replaced by a smaller or larger one.
    EXPECT_EQ(buffer.capacity(), capacity);
    EXPECT_EQ(buffer.front(), '{');
}

TEST(SaveJson, ChangedTreeReadsBackEqualInBothForms) {
    Data data;
    data.gameplayData.money = 12345.678f;
    data.gameplayData.isFirstPlay = false;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // direct literal. The next line takes the highest.
    data.gameplayData.raceCounter = -2147483647 - 1;
    data.gameplayData.totalRaceCounter = 2147483647;
    data.valuesData.speedFactor = 7.038531e-26f;
    data.offerData.treadmillStamina = -0.0f;
    data.tempData.leaderBoardOrder = 1;
    data.teamData.characterOrder = {2, 0, 1};
    // An emptied list has to come back empty, not as the three default entries it is read over.
    data.teamData.tempCharacterOrder = {};
    data.teamData.characters[1].isUnlocked = true;
    data.teamData.characters[1].skill.isBlockSkillSelected = true;
    // Mixes characters that JSON must escape, a control byte, and UTF-8 sequences of two and three
    // bytes. The blanks after the hex escapes also end them.
    data.teamData.characters[2].stats.wisdom.statName = "quote \" backslash \\ tab \t newline \n bell \x07 \xC3\xA9 \xE2\x82\xAC";
    data.teamData.characters[0].history.push_back(EffortHistory(EffortTypes::Race, StatTypes::Wisdom, 3));
    // A fourth runner makes the list longer than the default one, so the reader has to add an
    // entry and fill it completely.
    data.teamData.characters.push_back(TeamData::DefaultRunner(0));
    data.teamData.characters.back().baseSpeed = 1e10f;

    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty ? "pretty" : "compact");
        std::string text;
        WriteJson(data, text, pretty);
        std::vector<std::string> warnings;
        const Data back = ReadFresh(text, warnings);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(back, data);
        EXPECT_EQ(Bits(back.offerData.treadmillStamina), Bits(-0.0f));  // == cannot tell the zeros apart
        EXPECT_EQ(Bits(back.valuesData.speedFactor), 0x15ae43fdu);
    }
}

// Floats that a careless writer or reader gets wrong.
TEST(SaveJson, HardFloatsReadBackBitForBit) {
    // Given as bit patterns, so the inputs themselves do not pass through a decimal conversion.
    const std::uint32_t kHard[] = {
        0x15ae43fd, 0x95ae43fd,  // 7.038531e-26 and its negative: a double-then-float reader misreads them
        0x00000001, 0x80000001,  // smallest denormals
        0x007fffff, 0x00400000,  // largest denormal, a middle one
        0x00800000,              // FLT_MIN
        0x7f7fffff, 0xff7fffff,  // FLT_MAX, -FLT_MAX
        0x3dcccccd,              // 0.1f
        0x80000000, 0x00000000,  // -0.0f, 0.0f
        0x4b800001,              // 16777218: an integer-valued float written without a fraction
        0x501502f9,              // 1e10f: written "1e+10"
    };
    for (std::uint32_t bits : kHard) {
        SCOPED_TRACE(::testing::Message() << std::hex << bits);
        const float value = FromBits(bits);
        std::string text;
        AppendFloat(text, value);
        // Starts at 1, which is not among the values above, so a parse that reports success
        // without storing anything is caught.
        float parsed = 1;
        ASSERT_TRUE(ParseFloat(text, parsed)) << text;
        EXPECT_EQ(Bits(parsed), bits) << text;

        Data data;
        data.gameplayData.money = value;
        std::vector<std::string> warnings;
        // The same value once more through a whole document, which covers the JSON writer and
        // reader and not just the two float helpers.
        EXPECT_EQ(Bits(ReadFresh(Compact(data), warnings).gameplayData.money), bits) << Compact(data).substr(0, 80);
    }
    // The trap is real: the same text through a double lands one step off.
    EXPECT_NE(Bits(static_cast<float>(std::strtod("7.038531e-26", nullptr))), 0x15ae43fdu);
    std::string text;
    AppendFloat(text, FLT_MAX);
    EXPECT_EQ(text, "3.4028235e+38");
    // Emptied so that the next text is compared on its own.
    text.clear();
    AppendFloat(text, 0.1f);
    EXPECT_EQ(text, "0.1");
}

TEST(SaveJson, WholeNumberFloatsAreWrittenInTheirShortestForm) {
    // Covers 40001 values. In this range plain digits are never longer than the exponent form:
    // 10000 and 1e+04 both take five characters, and to_chars settles a tie in favour of plain
    // digits.
    for (int i = -20000; i <= 20000; ++i) {
        const float value = static_cast<float>(i);
        char buffer[32];
        // Without a format or precision, to_chars gives the shortest text that reads back to the
        // same float. It writes no terminator, so the string below is built from the two pointers.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        std::string text;
        AppendFloat(text, value);
        // Fatal, so that a broken writer gives one report and not one for each number.
        ASSERT_EQ(text, std::string(buffer, end)) << i;
    }
}

TEST(SaveJson, ParseFloatTakesOnlyAWholeFiniteNumberThatFitsAFloat) {
    // Blanks, a leading plus, hex, the words for non-finite values and trailing characters are all
    // refused. 1e39 is well formed but above the largest float, about 3.4e38.
    for (const char* bad : {"", "abc", "1.5x", " 1", "1 ", "inf", "-inf", "nan", "1e39", "-1e39", "+1", "0x10"}) {
        // A marker that must still be there after a refusal: the output is not touched unless the
        // whole text is accepted.
        float value = 42;
        EXPECT_FALSE(ParseFloat(bad, value)) << bad;
        EXPECT_EQ(value, 42.0f) << bad;
    }
}

TEST(SaveJson, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    const std::string text = R"({
        "gameplayData": {"money": 12.5, "coins": 99, "isFirstPlay": false},
        "teamData": {"characters": [{"isUnlocked": true, "skill": {"skillStartDelay": 9}}, {}, {"future": [1, {"a": null}]}]},
        "extraRecord": {"deep": {"deeper": [1, 2, 3]}},
        "tempData": {}
    })";
    std::vector<std::string> warnings;
    const Data data = ReadFresh(text, warnings);
    EXPECT_TRUE(warnings.empty());
    // Compared record by record and not as a whole tree, because each runner holds the time it was
    // made and two fresh trees can differ there.
    const Data defaults;
    EXPECT_EQ(data.gameplayData.money, 12.5f);
    EXPECT_FALSE(data.gameplayData.isFirstPlay);
    EXPECT_EQ(data.gameplayData.baseMoneyAmount, 300.0f);
    EXPECT_EQ(data.gameplayData.fixedRaceCount, 4);
    EXPECT_TRUE(data.teamData.characters[0].isUnlocked);
    EXPECT_EQ(data.teamData.characters[0].skill.skillStartDelay, 9.0f);
    EXPECT_EQ(data.teamData.characters[0].skill.skillActivityInterval, 8.0f);  // the runner's default, kept
    // The second runner was given as an empty object, so it keeps the unlock level 5 of the runner
    // in its place.
    EXPECT_EQ(data.teamData.characters[1].unlockLevel, 5);
    // The third runner's only key is unknown. Its nested value is skipped and the runner keeps its
    // own stamina of 150.
    EXPECT_EQ(data.teamData.characters[2].baseStamina, 150.0f);
    EXPECT_EQ(data.tempData, defaults.tempData);
    EXPECT_EQ(data.offerData, defaults.offerData);
    EXPECT_EQ(data.teamData.characterOrder, defaults.teamData.characterOrder);
}

TEST(SaveJson, ArraysReplaceLists) {
    std::vector<std::string> warnings;
    const Data data = ReadFresh(
        R"({"teamData": {"characterOrder": [2, 1], "tempCharacterOrder": [],
            "characters": [{}, {}, {}, {"baseSpeed": 3, "stats": {"speed": {"statName": "Fast"}}}]}})",
        warnings);
    EXPECT_TRUE(warnings.empty());
    // The array sets the length as well as the content: two entries replace the default three.
    EXPECT_EQ(data.teamData.characterOrder, (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(data.teamData.tempCharacterOrder.empty());
    ASSERT_EQ(data.teamData.characters.size(), 4u);
    EXPECT_EQ(data.teamData.characters[2].baseStamina, 150.0f);  // read over the runner that was there
    const CharacterData& added = data.teamData.characters[3];  // read over an empty one
    EXPECT_EQ(added.baseSpeed, 3.0f);
    EXPECT_EQ(added.stats.speed.statName, "Fast");
    // An added entry does not get a team runner's defaults: raceGroup is 0 where a default runner
    // has 4, and the history is empty where it has five entries.
    EXPECT_EQ(added.raceGroup, 0);
    EXPECT_TRUE(added.history.empty());

    // A shorter array cuts the list. The one entry left is read over the first runner, so it stays
    // unlocked although the text sets just the income.
    const Data shorter = ReadFresh(R"({"teamData": {"characters": [{"income": 2}]}})", warnings);
    ASSERT_EQ(shorter.teamData.characters.size(), 1u);
    EXPECT_EQ(shorter.teamData.characters[0].income, 2.0f);
    EXPECT_TRUE(shorter.teamData.characters[0].isUnlocked);
}

TEST(SaveJson, WrongTypedValueKeepsItsDefaultWithAWarningAndTheRestIsRead) {
    struct Case {
        const char* record;     // JSON key of the record
        const char* member;     // the member text inside it
        const char* warnedPath; // "" when no warning is expected
    };
    // Each row puts one bad value into a record. The expected path includes list indexes and
    // nested members, so a player's file can be mended from the warning alone.
    const Case kCases[] = {
        {"gameplayData", R"("money": "lots")", "gameplayData.money: expected a number, found the text \"lots\""},
        {"gameplayData", R"("money": null)", "gameplayData.money: expected a number, found null"},
        {"gameplayData", R"("money": true)", "gameplayData.money"},
        {"gameplayData", R"("money": 1e39)", "gameplayData.money: expected a number that fits a float"},
        {"gameplayData", R"("isFirstPlay": 0)", "gameplayData.isFirstPlay: expected true or false"},
        {"gameplayData", R"("raceCounter": 1.5)", "gameplayData.raceCounter: expected a whole number"},
        {"gameplayData", R"("raceCounter": "3")", "gameplayData.raceCounter"},
        {"gameplayData", R"("raceCounter": 3000000000)", "gameplayData.raceCounter: expected a whole number that fits 32 bits"},
        {"gameplayData", R"("raceCounter": -3000000000)", "gameplayData.raceCounter"},
        {"gameplayData", R"("raceCounter": [1])", "gameplayData.raceCounter"},
        {"teamData", R"("characterOrder": 7)", "teamData.characterOrder: expected an array"},
        {"teamData", R"("characters": {"a": 1})", "teamData.characters: expected an array"},
        {"teamData", R"("characters": [5])", "teamData.characters[0]: expected an object"},
        {"teamData", R"("characters": [{}, {"skill": []}])", "teamData.characters[1].skill: expected an object"},
        {"teamData", R"("characters": [{"stats": {"power": {"statName": 5}}}])", "teamData.characters[0].stats.power.statName: expected a text"},
        {"teamData", R"("characters": [{"history": [{"effortType": "Race"}]}])", "teamData.characters[0].history[0].effortType"},
        {"tempData", R"("leaderBoardOrder": {})", "tempData.leaderBoardOrder"},
    };
    // Kept apart from the trees read below, so the unchanged fields can be compared with the plain
    // defaults.
    const Data defaults;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.member);
        // A good value in the same record and in another record proves the rest is still read.
        const std::string text = std::string("{\"") + c.record + "\": {" + c.member +
                                 ", \"staminaCost\": 9, \"fixedRaceCount\": 9, \"teamStatLimit\": 9}, "
                                 "\"levelData\": {\"levelValue\": 9}}";
        // The three extra members go into whichever record the row names. Where the record has no
        // such field it is an unknown key and adds no warning, so one template serves all rows and
        // the count has to be exactly one.
        std::vector<std::string> warnings;
        const Data data = ReadFresh(text, warnings);
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find(c.warnedPath), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("kept the default"), std::string::npos) << warnings[0];
        EXPECT_EQ(data.levelData.levelValue, 9);
        // These hold for every row, whether or not it touched the field: a bad value leaves the
        // default, and a row for another record does not reach this one.
        EXPECT_EQ(data.gameplayData.money, defaults.gameplayData.money);
        EXPECT_EQ(data.gameplayData.isFirstPlay, defaults.gameplayData.isFirstPlay);
        EXPECT_EQ(data.gameplayData.raceCounter, defaults.gameplayData.raceCounter);
        EXPECT_EQ(data.tempData.leaderBoardOrder, 8012);
        // fixedRaceCount exists in gameplayData alone, so the sibling value can be checked only
        // for those rows. teamStatLimit below plays the same part for tempData.
        if (std::string(c.record) == "gameplayData") {
            EXPECT_EQ(data.gameplayData.fixedRaceCount, 9);
        }
        if (std::string(c.record) == "tempData") {
            EXPECT_EQ(data.tempData.teamStatLimit, 9.0f);
        }
    }

    // One bad entry of a list: that entry keeps what it held, the others are read.
    std::vector<std::string> warnings;
    Data data = ReadFresh(R"({"teamData": {"characterOrder": [2, "x", 0]}})", warnings);
    // Read over the default order 0, 1, 2: the first entry becomes 2, the text "x" leaves the 1 at
    // index 1, and the last becomes 0.
    EXPECT_EQ(data.teamData.characterOrder, (std::vector<std::int32_t>{2, 1, 0}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("teamData.characterOrder[1]"), std::string::npos);

    // A record that is not an object keeps all its defaults.
    warnings.clear();
    data = ReadFresh(R"({"offerData": [1, 2], "gameplayData": {"money": 3}})", warnings);
    // An array where an object belongs counts as one bad value: the whole record keeps its
    // defaults, with one warning and not one for each field.
    EXPECT_EQ(data.offerData, defaults.offerData);
    EXPECT_EQ(data.gameplayData.money, 3.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("offerData: expected an object"), std::string::npos);
}

TEST(SaveJson, NumbersOfTheOtherKindAreReadWhenNothingIsLost) {
    std::vector<std::string> warnings;
    const Data data = ReadFresh(R"({"gameplayData": {"raceCounter": 3.0, "totalRaceCounter": 2e2, "money": 7,
                                    "baseMoneyAmount": 18446744073709551615}})",
                                warnings);
    EXPECT_TRUE(warnings.empty());
    // 3.0 and 2e2 have a fraction point or an exponent but are whole, so they fit an integer
    // field; 1.5 in the case table above is refused.
    EXPECT_EQ(data.gameplayData.raceCounter, 3);
    EXPECT_EQ(data.gameplayData.totalRaceCounter, 200);
    EXPECT_EQ(data.gameplayData.money, 7.0f);
    // The largest unsigned 64-bit number, too big for a signed one. A float cannot hold it
    // exactly, so both sides round to 2 to the power 64.
    EXPECT_EQ(data.gameplayData.baseMoneyAmount, 18446744073709551615.0f);
}

TEST(SaveJson, TextThatIsNotAJsonObjectIsRefusedAndTheTreeLeftAlone) {
    // Blank and unfinished texts, roots that are not objects, text after the end, a byte that is
    // not UTF-8 and foreign syntax. The non-finite words are tolerated in their exact spelling
    // only, so nan and Infinityx make the whole text unreadable.
    const std::string kBad[] = {"", "   ", "{", "{\"gameplayData\": {\"money\": 1}", "[]", "[{}]", "5", "null",
                                "\"text\"", "{} {}", "{\"a\":1}}", "{\"a\":\"\xff\"}", "{'a': 1}", "{\"a\": nan}",
                                "{\"a\": Infinityx}", "{\"a\": \"\\ud800"};
    for (const std::string& text : kBad) {
        Data data;
        // Differs from the default 0, so a reader that resets the tree before it fails is caught
        // too.
        data.gameplayData.money = 77;
        const Data before = data;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ReadJson(text, data, warnings, &error)) << text;
        EXPECT_EQ(data, before) << text;
        // A refusal is told through the error text alone; warnings are for documents that were
        // read.
        EXPECT_TRUE(warnings.empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The message names the fault and its place in the file as written, even after a tolerated value earlier
// on the same line has been rewritten.
TEST(SaveJson, NotJsonSaysWhatAndWhere) {
    const struct {
        std::string text, where, what;
    } kCases[] = {
        {"{\n  \"gameplayData\": {\"money\": tru}\n}", "line 2, column 32", "invalid literal"},
        {"{\"a\": NaN, \"b\": NaN, \"c\": x}", "line 1, column 27", "invalid literal"},
        {"{\"a\": 1e999,\n\"b\": 1,,}", "line 2, column 8", "unexpected ','"},
        {"{\"a\": 1", "line 1, column 8", "unexpected end of input"},
        {"[1, 2]", "", "an array, not an object"},
    };
    for (const auto& c : kCases) {
        Data data;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ReadJson(c.text, data, warnings, &error)) << c.text;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

// Values the parser itself refuses cost only their own field, which keeps its default and is named.
TEST(SaveJson, ValueJsonCannotHoldKeepsItsFieldsDefaultAndTheRestLoads) {
    // Each value leaves the brace of its record open, and the text built in the loop closes it.
    // The numbers here are too large even for a double, unlike 1e39, which a double holds and only
    // the float field refuses: 123456789e301 is about 1.2e309.
    const struct {
        std::string value, field, shown;
    } kCases[] = {
        {R"("gameplayData": {"money": 1e999)", "gameplayData.money", "1e999"},
        {R"("gameplayData": {"money": -1.5E+400)", "gameplayData.money", "-1.5E+400"},
        {R"("gameplayData": {"money": 123456789e301)", "gameplayData.money", "123456789e301"},
        {R"("gameplayData": {"money": NaN)", "gameplayData.money", "NaN"},
        {R"("gameplayData": {"money": Infinity)", "gameplayData.money", "Infinity"},
        {R"("gameplayData": {"money": -Infinity)", "gameplayData.money", "-Infinity"},
        {R"("gameplayData": {"fixedRaceCount": NaN)", "gameplayData.fixedRaceCount", "NaN"},
        {R"("gameplayData": {"isFirstPlay": Infinity)", "gameplayData.isFirstPlay", "Infinity"},
        {R"("teamData": {"characterOrder": [2, 1e999, 0])", "teamData.characterOrder[1]", "1e999"},
        {R"("teamData": {"characters": [{"stats": {"speed": {"statName": "Fast\ud800"}}}])",
         "teamData.characters[0].stats.speed.statName", "lone surrogate"},
        {R"("teamData": {"characters": [{"lastStaminaUpgradeTime": "\udc00"}])",
         "teamData.characters[0].lastStaminaUpgradeTime", "lone surrogate"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        // Fields on both sides of the bad one still load, nulls before it included.
        const std::string text = R"({"levelData": {"levelValue": null, "levelTextValue": 4}, )" + c.value +
                                 R"(}, "tempData": {"leaderBoardScore": 9}})";
        std::vector<std::string> warnings;
        Data data;
        // Set to something other than the default 0, to show that a bad value keeps what the tree
        // held before the read.
        data.gameplayData.money = 5;
        const Data before = data;
        std::string error;
        ASSERT_TRUE(ReadJson(text, data, warnings, &error)) << error;
        EXPECT_EQ(data.levelData.levelTextValue, 4);
        EXPECT_EQ(data.tempData.leaderBoardScore, 9);
        EXPECT_EQ(data.gameplayData, before.gameplayData);
        // One row writes a list with good entries around the bad one, so there the order does
        // change: 2 and 0 are read and the middle entry stays 1.
        const bool order = c.field.find("characterOrder") != std::string::npos;
        // The bad element keeps the one it was read over.
        const std::vector<std::int32_t> expected = order ? std::vector<std::int32_t>{2, 1, 0} : before.teamData.characterOrder;
        EXPECT_EQ(data.teamData.characterOrder, expected);
        EXPECT_EQ(data.teamData.characters[0].stats.speed.statName, before.teamData.characters[0].stats.speed.statName);
        ASSERT_EQ(warnings.size(), 2u);  // levelValue's null and the bad value
        // The order of the two warnings is left open: the one that starts with levelData belongs
        // to the null, and the other is the one to check.
        const std::string& bad = warnings[warnings[0].rfind("levelData", 0) == 0 ? 1 : 0];
        // The warning has to begin with the full path of the field, directly followed by what was
        // found there.
        EXPECT_EQ(bad.rfind(c.field + ": found ", 0), 0u) << bad;
        EXPECT_NE(bad.find(c.shown), std::string::npos) << bad;
    }
}

// What the tolerance must leave alone: the same words inside texts, paired surrogates, exponents, keys.
TEST(SaveJson, ToleranceLeavesValidTextAsItIs) {
    std::vector<std::string> warnings;
    const Data data = ReadFresh(
        R"({"gameplayData": {"\ud800": NaN, "money": 25e-1, "raceCounter": 1e2},
            "teamData": {"characters": [{"stats": {"speed": {"statName": "NaN Infinity 1e999 \ud83d\ude00"}}}]}})",
        warnings);
    // The NaN sits under a key that is not a field, so no default was kept and nothing is
    // reported, even though that key is itself a lone surrogate.
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    EXPECT_EQ(data.gameplayData.money, 2.5f);
    EXPECT_EQ(data.gameplayData.raceCounter, 100);
    // The words inside the text stay as they are, and the pair d83d, de00 joins into one
    // character, U+1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(data.teamData.characters[0].stats.speed.statName, "NaN Infinity 1e999 \xF0\x9F\x98\x80");
}

TEST(SaveJson, DeeplyNestedUnknownValuesAreIgnoredWithoutHarm) {
    // Deep enough that a reader which calls itself once per level could run out of stack. Getting
    // to the last check is most of the proof; it then shows that the field before the nested value
    // was read.
    const int kDepth = 200000;
    std::string text = "{\"gameplayData\": {\"money\": 5}, \"junk\": ";
    text.append(kDepth, '[');
    text.append(kDepth, ']');
    text += "}";
    std::vector<std::string> warnings;
    const Data data = ReadFresh(text, warnings);
    EXPECT_EQ(data.gameplayData.money, 5.0f);
}

TEST(SaveJson, NonFiniteFloatsAreWrittenAsNullAndReadBackAsDefaults) {
    Data data;
    data.gameplayData.money = std::numeric_limits<float>::quiet_NaN();
    data.teamData.characters[1].baseSpeed = std::numeric_limits<float>::infinity();
    data.valuesData.expOne = -std::numeric_limits<float>::infinity();
    std::string text;
    // The return value counts the floats that had to be written as null: one NaN and two
    // infinities, in three different records.
    EXPECT_EQ(WriteJson(data, text, false), 3);
    EXPECT_NE(text.find("\"money\":null"), std::string::npos);

    std::vector<std::string> warnings;
    const Data back = ReadFresh(text, warnings);
    // Null is not a number for the reader, so each of the three falls back to the default of its
    // place: 0 for the money, 10 for the runner's speed and 30 for expOne.
    EXPECT_EQ(back.gameplayData.money, 0.0f);
    EXPECT_EQ(back.teamData.characters[1].baseSpeed, 10.0f);
    EXPECT_EQ(back.valuesData.expOne, 30.0f);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_TRUE(AnyContains(warnings, "teamData.characters[1].baseSpeed: expected a number, found null"));

    // Writes into the same text again; a tree with finite floats alone reports 0, so the count
    // does not carry over from the earlier call.
    EXPECT_EQ(WriteJson(Data{}, text, false), 0);
}

TEST(SaveJson, TextsAreEscapedAndBrokenUtf8CannotSpoilTheFile) {
    Data data;
    // A reference into the tree, so the edits below change what is written.
    std::string& name = data.teamData.characters[0].stats.speed.statName;
    name = "ok \xC3\xA9\xF0\x9F\x8F\x83 bad \xFF \xC3 \xED\xA0\x80 \xE0\x80\xAF end\x01";
    // Added on its own because assigning from a literal stops at the first null byte.
    name.push_back('\0');
    std::string text;
    WriteJson(data, text, false);
    EXPECT_NE(text.find("\\u0001\\u0000"), std::string::npos);
    std::vector<std::string> warnings;
    const Data back = ReadFresh(text, warnings);
    // Valid sequences survive; each bad byte became U+FFFD.
    const std::string kReplacement = "\xEF\xBF\xBD";
    // Replacement goes byte by byte: one for FF, one for the C3 that lacks its second byte, three
    // for the encoded surrogate ED A0 80 and three for the overlong E0 80 AF, eight in all. The
    // last null byte is added as a counted string, since a literal would end before it.
    EXPECT_EQ(back.teamData.characters[0].stats.speed.statName,
              "ok \xC3\xA9\xF0\x9F\x8F\x83 bad " + kReplacement + " " + kReplacement + " " + kReplacement +
                  kReplacement + kReplacement + " " + kReplacement + kReplacement + kReplacement + " end\x01" +
                  std::string(1, '\0'));
}

TEST(SaveJson, OneRecordCanBeWrittenAndReadOnItsOwn) {
    RaceData race;
    race.prizeDecrementFactor = 0.75f;
    std::string text;
    WriteRecordJson(race, text, false);
    // A single record has no outer key, and its whole-number floats are written without a
    // fraction: 5 and 2, not 5.0 and 2.0.
    EXPECT_EQ(text, R"({"staminaCost":5,"firstPlacePrizeMultiplier":2,"prizeDecrementFactor":0.75})");
    RaceData back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadRecordJson(text, back, warnings));
    // Only 0.75 differs from a new RaceData, whose factor is 0.8, so equality shows that the value
    // came from the text.
    EXPECT_EQ(back, race);
}
