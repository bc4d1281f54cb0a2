/*
 * Pins the race prize and runner level formulas to worked numbers. A first prize is the mean of
 * the speed, stamina and income prices times a multiplier, raised by income level and by the
 * championship final, then cut to a whole number; paid and rewarded prizes start from that cut
 * number and shrink by a factor per place. Most tests pass their own records to the formulas,
 * while one swaps the shared store's data and puts it back. The last group feeds bad indices,
 * places and tuning, and counts warnings where a lookup or place is invalid.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

#include "core/Database.h"
#include "core/ExtensionMethods.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

// The four records the formulas read, at their constructor defaults.
struct PrizeRecords {
    TeamData team;
    ValuesData values;
    RaceData race;
    OfferData offer;

    int Free(int place) const { return ExtensionMethods::GetRacePrize(team, values, race, offer, place); }
    int Paid(int place) const { return ExtensionMethods::GetPaidRacePrize(team, values, race, offer, place); }
    int Rewarded(int place) const { return ExtensionMethods::GetRwRacePrize(team, values, race, offer, place); }
};

struct PlacePrizes {
    int place;
    int free;
    int paid;
    int rewarded;
};

// The trace names the place in a failure message, since the rows share the same three checks.
void ExpectPrizes(const PrizeRecords& records, std::initializer_list<PlacePrizes> table) {
    for (const PlacePrizes& row : table) {
        SCOPED_TRACE("place " + std::to_string(row.place));
        EXPECT_EQ(records.Free(row.place), row.free);
        EXPECT_EQ(records.Paid(row.place), row.paid);
        EXPECT_EQ(records.Rewarded(row.place), row.rewarded);
    }
}

TEST(RacePrize, DefaultsGiveTheTunedTable) {
    PrizeRecords records;
    // Free races pay nothing from fourth place on; paid and rewarded races pay every place.
    ExpectPrizes(records, {{1, 200, 340, 400}, {2, 160, 272, 320}, {3, 128, 217, 256}, {4, 0, 174, 204}, {5, 0, 139, 163}});
}

TEST(RacePrize, ChampionshipFinalDoublesFreePrizesAndThePaidAndRewardedBases) {
    PrizeRecords records;
    records.offer.championshipStateIndex = 4;
    EXPECT_EQ(records.Free(1), 200) << "only stage 5 is the final";

    records.offer.championshipStateIndex = 5;
    // The factor of 2 enters once, through the free first prize: 400 * 1.7 = 680 and 400 * 2 =
    // 800.
    ExpectPrizes(records, {{1, 400, 680, 800}, {2, 320, 544, 640}, {3, 256, 435, 512}, {4, 0, 348, 409}, {5, 0, 278, 327}});
}

TEST(RacePrize, SelectedRunnersLevelsSetThePriceAndFractionsAreCut) {
    PrizeRecords records;
    // The expected numbers fit a price of 100 plus 50 for each level above the first: level 13
    // costs 700 and level 21 costs 1100.
    records.team.selectedCharacterIndex = 1;  // speed level 13, stamina level 21
    // (700 + 1100 + 100) / 3 * 2 = 1266.67
    EXPECT_EQ(records.Free(1), 1266);
    EXPECT_EQ(records.Paid(1), 2152);  // 1266 * 1.7 = 2152.2: the base is the already cut free prize
}

TEST(RacePrize, IncomeLevelIsAlwaysRunnerZeros) {
    PrizeRecords records;
    records.team.selectedCharacterIndex = 1;
    records.team.characters[1].incomeLevel = 9;
    EXPECT_EQ(records.Free(1), 1266) << "the selected runner's own income level must not count";

    records.team.characters[0].incomeLevel = 3;
    // (700 + 1100 + 200) / 3 * 2 = 1333.33, plus 2 * 10 % = 1600
    EXPECT_EQ(records.Free(1), 1600);
    EXPECT_EQ(records.Free(2), 1280);

    records.team.selectedCharacterIndex = 0;
    EXPECT_EQ(records.Free(1), 320);  // (100 + 100 + 200) / 3 * 2 * 1.2
}

TEST(RacePrize, DecrementIsSuccessiveFloatMultiplications) {
    // A first prize of exactly `base`: every price equal to it, no first-place multiplier.
    auto withFirstPrize = [](float base) {
        PrizeRecords records;
        records.values.baseSpeedCost = records.values.baseStaminaCost = records.values.baseIncomeCost = base;
        records.race.firstPlacePrizeMultiplier = 1;
        return records;
    };
    // The exact product is 4124.99968, just under a whole number, so the rounding of each float
    // step decides which side the cut falls on. The order of the multiplications is therefore part
    // of the rule.
    PrizeRecords a = withFirstPrize(5924);
    ASSERT_EQ(a.Free(1), 5924);
    EXPECT_EQ(a.Paid(5), 4124) << "5924 * 1.7 * 0.8^4 with a power instead of four multiplications gives 4125";

    // The exact product is 6300.99968; here the float steps round up to 6301.
    PrizeRecords b = withFirstPrize(9049);
    ASSERT_EQ(b.Free(1), 9049);
    EXPECT_EQ(b.Paid(5), 6301) << "in double precision this is 6300";
}

TEST(RacePrize, WholeTreeOverloadReadsTheSameRecords) {
    Data data;
    data.teamData.selectedCharacterIndex = 1;
    data.offerData.championshipStateIndex = 5;
    // The final's factor applies before the cut: 1266.67 * 2 = 2533.33, not 1266 * 2.
    EXPECT_EQ(ExtensionMethods::GetRacePrize(data, 1), 2533);
    EXPECT_EQ(ExtensionMethods::GetPaidRacePrize(data, 1), 4306);  // 2533 * 1.7 = 4306.1
    EXPECT_EQ(ExtensionMethods::GetRwRacePrize(data, 2), 4052);    // 2533 * 2 * 0.8 = 4052.8
}

TEST(StatLevel, BaseLevelPlusBoughtLevel) {
    TeamData team;
    const int speed[] = {1, 13, 36};
    const int stamina[] = {1, 21, 26};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(team, i), speed[i]) << "runner " << i;
        EXPECT_EQ(ExtensionMethods::CalculateStaminaLevel(team, i), stamina[i]) << "runner " << i;
    }
    // The level is a plain sum: 39 with 4 bought leaves a base of 35, so the 36 above includes one
    // bought level.
    team.characters[2].speedLevel = 4;
    team.characters[2].staminaLevel = 7;
    EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(team, 2), 39);
    EXPECT_EQ(ExtensionMethods::CalculateStaminaLevel(team, 2), 32);
}

// The one-argument versions read the store's live records, so a change in place shows in the next call.
TEST(LiveRecords, FormulasReadTheStoresRecords) {
    const std::string previousFolder = platform::Files::PersistentDataPath();
    const auto folder = std::filesystem::temp_directory_path() / ("stride-formulas-" + std::to_string(getpid()));
    // The switch comes before the store is fetched, so a store created by this call starts with
    // the temporary folder. The process id in its name keeps parallel runs apart.
    platform::Files::SetPersistentDataPath(folder.string());
    platform::Debug::SetQuiet(true);
    Database& store = Database::Instance();
    // The store is shared with other tests in the process, so its data is copied here and put back
    // at the end. The checks between are EXPECTs, which let the test run on to that restore after
    // a failure.
    const Data saved = store.data;
    store.data = Database::InitialData();

    EXPECT_EQ(ExtensionMethods::GetRacePrize(1), 200);
    store.GetTeamData().selectedCharacterIndex = 1;
    store.GetTeamData().characters[1].speedLevel = 3;
    // The argument is a runner index here, but a place in GetRacePrize. Runner 1 has base 12, plus
    // 3 bought.
    EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(1), 15);
    EXPECT_EQ(ExtensionMethods::CalculateStaminaLevel(1), 21);
    store.GetValuesData().baseIncomeCost = 400;  // (800 + 1100 + 400) / 3 * 2 = 1533.33
    EXPECT_EQ(ExtensionMethods::GetRacePrize(1), 1533);
    store.GetRaceData().prizeDecrementFactor = 0.5f;
    EXPECT_EQ(ExtensionMethods::GetRacePrize(2), 766);
    store.GetOfferData().paidRaceMultiplier = 3;
    store.GetOfferData().rwRaceMultiplier = 4;
    // 1533 * 3 = 4599; the uncut 1533.33 would give 4600.
    EXPECT_EQ(ExtensionMethods::GetPaidRacePrize(1), 4599);
    EXPECT_EQ(ExtensionMethods::GetRwRacePrize(3), 1533);  // 1533 * 4 * 0.5 * 0.5

    store.data = saved;
    platform::Files::SetPersistentDataPath(previousFolder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The warning list is kept by the log and not by a test, so it is emptied on both sides to make
// the counts below exact.
class FormulaInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Debug::SetQuiet(true);
        platform::Debug::ClearRecentWarnings();
    }
    void TearDown() override { platform::Debug::ClearRecentWarnings(); }
    static size_t Warnings() { return platform::Debug::RecentWarnings().size(); }
};

TEST_F(FormulaInputTest, MissingRunnerWarnsInsteadOfReadingOutOfRange) {
    TeamData team;
    // There are three runners, so 3 is the first index past the end.
    EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(team, 3), 0);
    EXPECT_EQ(ExtensionMethods::CalculateStaminaLevel(team, -1), 0);
    EXPECT_EQ(Warnings(), 2u);

    PrizeRecords records;
    records.team.selectedCharacterIndex = 7;  // a hand-edited save
    EXPECT_EQ(records.Free(1), 200) << "priced with runner 0";
    EXPECT_EQ(records.Paid(1), 340);
    // The number of warnings one prize gives is left open; the check asks for at least one more.
    EXPECT_GT(Warnings(), 2u);

    records.team.characters.clear();
    EXPECT_EQ(records.Free(1), 0);
    EXPECT_EQ(records.Rewarded(2), 0);
}

TEST_F(FormulaInputTest, PlaceBeforeFirstWinsNothing) {
    PrizeRecords records;
    // INT_MIN is included because subtracting one from it would overflow an int.
    for (int place : {0, -1, INT_MIN}) {
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_EQ(records.Free(place), 0);
        EXPECT_EQ(records.Paid(place), 0);
        EXPECT_EQ(records.Rewarded(place), 0);
    }
    // Three places times three formulas, one warning each.
    EXPECT_EQ(Warnings(), 9u);
}

TEST_F(FormulaInputTest, AbsurdTuningSaturatesInsteadOfOverflowing) {
    PrizeRecords records;
    // The mean times 2 is near 6.7e29, far above INT_MAX, and C++ leaves the conversion of such a
    // float to int undefined, so the formula must clamp first.
    records.values.baseSpeedCost = 1e30f;
    EXPECT_EQ(records.Free(1), INT_MAX);
    EXPECT_EQ(records.Rewarded(1), INT_MAX);
    records.values.baseSpeedCost = -1e30f;
    EXPECT_EQ(records.Free(1), INT_MIN);

    PrizeRecords huge;
    huge.team.characters[0].speedLevel = INT_MAX;
    huge.team.characters[1].baseSpeedLevel = INT_MIN;
    // INT_MIN plus -5 does not fit an int; the sum has to stop at INT_MIN and not wrap to a large
    // positive level.
    huge.team.characters[1].speedLevel = -5;
    EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(huge.team, 0), INT_MAX);
    EXPECT_EQ(ExtensionMethods::CalculateSpeedLevel(huge.team, 1), INT_MIN);
    EXPECT_GT(huge.Free(1), 0);
}

}  // namespace
