/*
 * Pins the defaults of freshly made records. The flat records are turned into one line of text
 * each through ForEachField and compared with a table, which checks names, order and values
 * together. The team is checked member by member, because its runners differ from each other and
 * carry the time at which they were made. SkillData is checked on its own as well, since its
 * initialisers are not the values the team's runners get.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/RecordFields.h"
#include "core/Records.h"
#include "platform/Clock.h"

namespace {

// "field=default" of every field of the flat records, in declared order, as the game's tables give them.
const std::vector<std::pair<std::string, std::string>> kFlatDefaults = {
    {"GameSettingsData",
     "noSound=false noHaptic=false noAds=false creative=false"},
    {"GameplayData",
     "money=0 baseMoneyAmount=300 lastFinalAmountMoney=0 isFirstPlay=true staminaFillDuration=1 "
     "staminaFillValue=5 isRaceTutorial=false raceCounter=0 rateUsRaceCount=3 totalRaceCounter=0 "
     "fixedRaceCount=4"},
    {"LevelData",
     "levelValue=1 levelTextValue=1 tutorialLevelCount=1"},
    {"TrainData",
     "staminaCost=5 trainingProcess=10 t_AccelerateStartPercent=20 t_AccelerateStopPercent=85 "
     "isFirstTrain=false releaseTutorialShow=false"},
    {"RaceData",
     "staminaCost=5 firstPlacePrizeMultiplier=2 prizeDecrementFactor=0.8"},
    {"ValuesData",
     "speedFactor=0.1 staminaFactor=5 incomeFactor=0.1 trainingTimer=1 raceStaminaSkillValue=10 "
     "raceStaminaIncreaseFactor=20 raceStaminaDecreaseFactor=30 trainStaminaIncreaseFactor=7 "
     "trainStaminaDecreaseFactor=2 raceSprintSpeedFactor=1.1 baseSpeedCost=100 baseStaminaCost=100 "
     "baseIncomeCost=100 baseSpeedCostFactor=50 baseStaminaCostFactor=50 baseIncomeCostFactor=50 expOne=30 "
     "expTwo=20 expThree=10 expFour=7 expFive=5 expLimit=50 secondCharCost=5000 thirdCharCost=15000 "
     "firstSkillCost=1500 secondSkillCost=3000 thirdSkillCost=5000 teamLevel=1 trainingStamina=100"},
    {"RewardedData",
     "playerIncSpeedWatchRewarded=false playerIncStaminaWatchRewarded=false "
     "playerIncIncomeWatchRewarded=false"},
    {"InterstitialData",
     "interstitialStartCountdown=60 interstitialInterval=30 interstitialActivity=true dismissDelay=5"},
    {"RaceRequirementData",
     "teamRankRaceRequireLevel=3 teamRankRaceRequireMoney=500 teamRankRaceRequireMoneyFactor=30 "
     "teamRankRaceBaseReward=1500 teamRankRaceRewardFactor=30 teamRankRaceLevel=1 "
     "rewardedRaceRequireLevel=1 rewardedRaceBaseReward=3000 rewardedRaceRewardFactor=30 "
     "rewardedRaceLevel=1 expOnePaid=30 expTwoPaid=20 expThreePaid=10 expFourPaid=7 expFivePaid=5 "
     "expOneRw=45 expTwoRw=20 expThreeRw=10 expFourRw=7 expFiveRw=5 joiningTime=2 claimDelay=2 "
     "trainingFreezeTime=10 trainingIncomeFactor=10 characterUpgradePerAmount=5 adIdleMoneyTime=4 "
     "idleAdShowTime=32"},
    {"TutorialData",
     "firstTrainingTutorial=false staminaRaceReleaseTutorial=false trainingTutorialFirst=false "
     "trainingTutorialSecond=false canBuySkillTutorial=false boughtCharacterTutorial=false "
     "tutorialCounter=0"},
    {"OfferData",
     "randomFreeIncOffer1=2 randomFreeIncOffer2=4 randomFreeIncOffer3=6 raceMechanicType=0 "
     "trainingMechanicType=0 championshipStateIndex=1 incrementalRwUsed=false "
     "infiniteStaminaStartCountdown=110 infiniteStaminaDelay=60 infiniteStaminaTimer=25 "
     "autoRunStartCountdown=55 autoRunDelay=50 autoRunOfferTimer=15 autoRunTimer=25 "
     "doubleIncomeStartCountdown=65 doubleIncomeDelay=60 doubleIncomeOfferTimer=15 doubleIncomeTimer=25 "
     "treadmillBaseStamina1=700 treadmillBaseStamina2=900 treadmillBaseStamina3=1100 "
     "treadmillBaseStamina4=1300 treadmillDecreaseFactor=5 treadmillAbrasionLevel1=0.6 "
     "treadmillAbrasionLevel2=0.3 treadmillAbrasionLevel3=0.1 secondTreadmillAddPercentValue=0.15 "
     "thirdTreadmillAddPercentValue=0.3 fourthTreadmillAddPercentValue=0.45 treadmillStamina=700 "
     "treadmillLevel=0 championshipFinishMoneyFactor=2 chamoionshipFinishedCount=0 playerFirstPlay=false "
     "treadmillSecondDecreaseFactor=0.2 hardTutorialType=1 loseItTimer=3 paidRaceMultiplier=1.7 "
     "rwRaceMultiplier=2 paidRaceCostFactor=3"},
    {"TempData",
     "incrementalBaseValue=10 incrementalIncreaseValue=2 raceButtonActivateDuration=90 "
     "tempRaceButtonActivateDuration=0 rewardedStartDelay=50 popupDelayTimer=90 "
     "skillButtonActivateRaceCount=2 lobbyButtonActivateRaceCount=3 raceButtonActivity=false "
     "skillButtonActivity=false lobbyButtonActivity=false isFirstRaceButton=false popUpTimerPassed=false "
     "staminaOfferShowedForFirstTime=false doubleIncomeShowedForFirstTime=false "
     "interstitialShowedForFirstTime=false autoRunShowedForFirstTime=false staminaFreezeTimer=0 "
     "doubleIncomeTimer=0 autoRunTimer=0 interstitialTimer=0 blockOthersSkillEffect=0.5 "
     "staminaSkillEffect=1 teamStatLimit=60 leaderBoardScore=0 leaderBoardOrder=8012 "
     "levelEventAvaible=true"},
};

// Every value field of a fresh tree, grouped by record: "field=value ..." in visiting order.
std::map<std::string, std::string> DefaultsByRecord(Data& data) {
    // The map sorts records by name, so the order between records is lost here; only the order of
    // the fields within a record is kept and compared.
    std::map<std::string, std::string> byRecord;
    ForEachField(data, [&](const std::string& path, const FieldRef& field) {
        // The record name ends at the first dot and the rest stays whole: LevelData.levelValue
        // adds levelValue=1 to the line of LevelData, and a path into the team would keep its
        // further dots and indexes.
        const std::size_t dot = path.find('.');
        std::string& line = byRecord[path.substr(0, dot)];
        // A blank goes between fields only, so the line matches the table without one at its start
        // or end.
        if (!line.empty()) line += ' ';
        line += path.substr(dot + 1) + "=" + FormatField(field);
    });
    return byRecord;
}

}  // namespace

TEST(RecordDefaults, FlatRecordsHoldEveryFieldWithItsDefaultInDeclaredOrder) {
    Data data;
    const auto byRecord = DefaultsByRecord(data);
    // The loop follows the table, so TeamData, which the visit also lists, is not compared here.
    for (const auto& [record, expected] : kFlatDefaults) {
        // Checked first because at() throws for a missing key, which would hide the record's name.
        ASSERT_TRUE(byRecord.count(record)) << record;
        // One comparison of the whole line: a field that is added, dropped, renamed or moved fails
        // it just as a changed default does.
        EXPECT_EQ(byRecord.at(record), expected) << record;
    }
    // Two values read straight from the structs, without the path and text layer in between.
    EXPECT_EQ(data.tempData.leaderBoardOrder, 8012);
    EXPECT_EQ(data.valuesData.trainingStamina, 100.0f);
}

TEST(RecordDefaults, TeamHoldsThreeRunnersOnlyTheFirstUnlocked) {
    // The team has to be built between these two clock readings, as each runner's time text is
    // checked against them further down.
    const std::int64_t before = platform::Clock::NowTicks();
    const TeamData team;
    const std::int64_t after = platform::Clock::NowTicks();

    EXPECT_EQ(team.selectedCharacterIndex, 0);
    EXPECT_EQ(team.tempSelectedCharacterIndex, 0);
    EXPECT_EQ(team.characterOrder, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(team.tempCharacterOrder, (std::vector<std::int32_t>{0, 1, 2}));
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(team.characters.size(), 3u);

    // Holds only what differs between the runners or is passed per runner; values common to all
    // three are written out in the loop.
    struct Runner {
        float currentStaminaValue, baseStamina;
        int baseSpeedLevel, baseStaminaLevel;
        bool isUnlocked;
        int unlockLevel;
        float speed, stamina, power, spirit, wisdom;
    };
    // The five stats are the same numbers, 100, 110, 120, 130 and 150, dealt out differently, so
    // each row adds up to 610. The current stamina equals the stamina stat, while baseStamina is
    // separate: the second runner has 120 and 100.
    const Runner kRunners[] = {
        {130, 100, 0, 0, true, 1, 150, 130, 120, 100, 110},
        {120, 100, 12, 20, false, 5, 100, 120, 150, 110, 130},
        {100, 150, 35, 25, false, 15, 120, 100, 130, 150, 110},
    };
    for (int i = 0; i < 3; ++i) {
        // Adds the runner's index to every failure in this pass, as the same checks run three
        // times.
        SCOPED_TRACE("runner " + std::to_string(i));
        const CharacterData& c = team.characters[static_cast<std::size_t>(i)];
        const Runner& r = kRunners[i];
        EXPECT_EQ(c.currentStaminaValue, r.currentStaminaValue);
        EXPECT_EQ(c.baseStamina, r.baseStamina);
        EXPECT_EQ(c.baseSpeedLevel, r.baseSpeedLevel);
        EXPECT_EQ(c.baseStaminaLevel, r.baseStaminaLevel);
        EXPECT_EQ(c.isUnlocked, r.isUnlocked);
        EXPECT_EQ(c.unlockLevel, r.unlockLevel);
        // Shared by all three.
        EXPECT_EQ(c.lastRaceFinishOrder, 0);
        EXPECT_EQ(c.winStreak, 0);
        EXPECT_EQ(c.loseStreak, 0);
        EXPECT_EQ(c.raceGroup, 4);
        EXPECT_EQ(c.baseSpeed, 10.0f);
        EXPECT_EQ(c.income, 1.0f);
        EXPECT_EQ(c.incomeLevel, 1);
        EXPECT_EQ(c.characterLevel, 1);
        EXPECT_EQ(c.characterExp, 0.0f);
        EXPECT_EQ(c.speedLevel, 1);
        EXPECT_EQ(c.staminaLevel, 1);
        // Not taken by the constructor: zero.
        EXPECT_FALSE(c.isTrained);
        EXPECT_EQ(c.repeatTrains, 0);
        EXPECT_EQ(c.trainSession, 0);
        EXPECT_EQ(c.currentBodyIndex, 0);
        EXPECT_EQ(c.repeatingWins, 0);

        // Pointers to the stats paired with name and base value, so one loop can check all five
        // without copying them.
        const std::pair<const StatStruct*, std::pair<const char*, float>> stats[] = {
            {&c.stats.speed, {"Speed", r.speed}},       {&c.stats.stamina, {"Stamina", r.stamina}},
            {&c.stats.power, {"Power", r.power}},       {&c.stats.spirit, {"Spirit", r.spirit}},
            {&c.stats.wisdom, {"Wisdom", r.wisdom}},
        };
        for (const auto& [stat, expected] : stats) {
            // Compares the whole struct: the name, level 1 and the base value from the row, then
            // the increment and cost values 10, 150 and 50 that all stats share.
            EXPECT_EQ(*stat, StatStruct(expected.first, 1, expected.second, 10, 150, 50)) << expected.first;
        }
        // A new runner starts with five blank entries, not with an empty list.
        EXPECT_EQ(c.history, std::vector<EffortHistory>(5, EffortHistory(EffortTypes::None, StatTypes::None, 0)));

        // The team's skill timings, not the field initialisers.
        EXPECT_EQ(c.skill.skillStartDelay, 3.0f);
        EXPECT_EQ(c.skill.skillActivityInterval, 8.0f);
        EXPECT_EQ(c.skill.skillBlockStartDelay, 3.0f);
        EXPECT_EQ(c.skill.skillBlockActivityInterval, 15.0f);
        EXPECT_EQ(c.skill.skillStaminaStartDelay, 1.0f);
        EXPECT_EQ(c.skill.skillStaminaActivityInterval, 20.0f);
        EXPECT_FALSE(c.skill.isSpeedSkillSelected);
        EXPECT_FALSE(c.skill.isBlockSkillSelected);
        EXPECT_FALSE(c.skill.isStaminaSkillSelected);

        // A 64-bit tick count as decimal text, taken when the runner was made.
        const std::int64_t ticks = std::stoll(c.lastStaminaUpgradeTime);
        // stoll stops at the first character that is not a digit, so printing the number again is
        // what catches trailing text or leading zeros.
        EXPECT_EQ(std::to_string(ticks), c.lastStaminaUpgradeTime);
        // Equality is allowed at both ends, since the clock may give the same tick for
        // neighbouring readings.
        EXPECT_GE(ticks, before);
        EXPECT_LE(ticks, after);
    }
}

// A SkillData made on its own waits 4 before the speed skill where a team runner's waits 3. Only
// skillStaminaStartDelay is the same in both, at 1.
TEST(RecordDefaults, SkillDataInitialisersDifferFromTheTeamsTimings) {
    const SkillData skill;
    EXPECT_EQ(skill.skillStartDelay, 4.0f);
    EXPECT_EQ(skill.skillActivityInterval, 7.0f);
    EXPECT_EQ(skill.skillBlockStartDelay, 4.0f);
    EXPECT_EQ(skill.skillBlockActivityInterval, 14.0f);
    EXPECT_EQ(skill.skillStaminaStartDelay, 1.0f);
    EXPECT_EQ(skill.skillStaminaActivityInterval, 8.0f);

    // The constructor's argument order is not the field order.
    const SkillData built(true, 1, 2, false, 3, 4, true, 5, 6);
    // The arguments come in threes with the flag first: true, 1, 2 fill isSpeedSkillSelected,
    // skillStartDelay and skillActivityInterval. The numbers 1 to 6 all differ, so a swapped pair
    // of timings shows up.
    EXPECT_EQ(built.skillStartDelay, 1.0f);
    EXPECT_EQ(built.skillActivityInterval, 2.0f);
    EXPECT_TRUE(built.isSpeedSkillSelected);
    EXPECT_EQ(built.skillBlockStartDelay, 3.0f);
    EXPECT_EQ(built.skillBlockActivityInterval, 4.0f);
    EXPECT_FALSE(built.isBlockSkillSelected);
    EXPECT_EQ(built.skillStaminaStartDelay, 5.0f);
    EXPECT_EQ(built.skillStaminaActivityInterval, 6.0f);
    EXPECT_TRUE(built.isStaminaSkillSelected);
}
