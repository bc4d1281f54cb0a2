// The race driver: the race count, the race-group update and the planned place, the runners' roles,
// bodies and sliders, the countdown, the standings, the final stretch and the settlement.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RaceFixture.h"
#include "platform/Random.h"

using namespace platform;
using race_test::kCountdown;
using race_test::kJoining;
using race_test::RaceScene;

namespace {

// Adds readers of the save file on disk to the scene fixture. Tests compare them with the live
// data, so a change that was made in memory but never written is caught.
class RaceDriver : public RaceScene {
protected:
    // The save file as written, parsed.
    nlohmann::json SavedFile() {
        // The file is read afresh on every call, so a result shows the last save before that call.
        // A missing or empty file gives empty text, on which parse throws and the test fails.
        std::ifstream in(Database::SavePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }
    // The index comes from live data and is applied to the saved list, so both must hold the
    // characters in the same order. A missing key reads as null, and get<int>() then throws rather
    // than passing as group 0.
    int SavedRaceGroup() {
        const int i = data().teamData.selectedCharacterIndex;
        return SavedFile()["teamData"]["characters"][static_cast<std::size_t>(i)]["raceGroup"].get<int>();
    }
};

TEST_F(RaceDriver, CountsTheRaceAndSavesIt) {
    // Set before Open, because the count goes up in the scene's first frame: 6 becomes 7 in memory
    // and in the file.
    data().gameplayData.totalRaceCounter = 6;
    Open();
    EXPECT_EQ(data().gameplayData.totalRaceCounter, 7);
    EXPECT_EQ(SavedFile()["gameplayData"]["totalRaceCounter"].get<int>(), 7);
}

// With raceCounter below 4 the place is 1 whatever the group. From 4 on, group g gives place g or
// g + 1, so group 3 gives 3 or 4; group 0 gives only 1.
TEST_F(RaceDriver, ThePlannedPlaceFollowsTheGroupOnlyAfterTheFirstFourRaces) {
    // raceCounter, group -> the places the table allows.
    const struct {
        int raceCounter;
        int group;
        std::set<int> places;
    } cases[] = {
        {0, 4, {1}}, {3, 4, {1}}, {3, 2, {1}}, {4, 0, {1}}, {4, 1, {1, 2}},
        {4, 2, {2, 3}}, {4, 3, {3, 4}}, {4, 4, {4, 5}}, {9, 4, {4, 5}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "raceCounter " << c.raceCounter << ", group " << c.group);
        data().gameplayData.raceCounter = c.raceCounter;
        selected().raceGroup = c.group;
        std::set<int> seen;
        for (int seed = 0; seed < 40; ++seed) {
            // A fixed seed before each draw makes the 40 draws the same on every run, so a failure
            // can be repeated.
            Random::InitState(static_cast<std::uint64_t>(seed));
            manager->DecidePlannedPlace();
            seen.insert(manager->playerEndPos);
        }
        // Comparing whole sets checks both directions: no place outside the table is drawn, and
        // each place in it turns up at least once.
        EXPECT_EQ(seen, c.places);
    }
}

// The rows agree on a simple rule. Untrained adds one, stopping at 4. Trained takes off one per
// upgrade, stopping at 0: group 4 with 1 upgrade gives 3, group 2 with 3 gives 0. A rewarded
// upgrade gives 0 even when untrained.
TEST_F(RaceDriver, TheRaceGroupUpdateAtTheJoiningPanelsClose) {
    // group, trained, upgrades, rewarded upgrade -> group after the update.
    const struct {
        int group;
        bool trained;
        int upgrades;
        bool rewardedUpgrade;
        int after;
    } cases[] = {
        {2, true, 3, false, 0}, {0, true, 1, false, 0}, {4, false, 0, false, 4}, {2, false, 0, false, 3},
        {4, true, 1, false, 3}, {3, true, 3, false, 0}, {3, false, 0, true, 0}, {1, true, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << (c.trained ? " trained " : " untrained ")
                                        << c.upgrades << (c.rewardedUpgrade ? " rewarded" : ""));
        // All four inputs are set again for every row, since the race before it has changed the
        // group and cleared the training.
        selected().raceGroup = c.group;
        selected().isTrained = c.trained;
        selected().repeatTrains = c.upgrades;
        data().offerData.incrementalRwUsed = c.rewardedUpgrade;
        Open();
        EXPECT_EQ(selected().raceGroup, c.group) << "changed before the joining panel closed";
        UntilSetup();
        EXPECT_EQ(selected().raceGroup, c.after);
        // The group from before the update is kept here; it is the value a loss has to bring back.
        EXPECT_EQ(manager->tempRaceGruup, c.group);
        // Training is used up by the update. If it stayed set, the next race would count the same
        // upgrades again.
        EXPECT_FALSE(selected().isTrained);
        EXPECT_EQ(selected().repeatTrains, 0);
        EXPECT_EQ(SavedRaceGroup(), c.after);
    }
}

TEST_F(RaceDriver, TheSettlementKeepsAWinAndUndoesALoss) {
    const struct {
        bool rewardedUpgrade;
        bool win;
        int groupAfter;
        bool flagAfter;
    } cases[] = {
        {true, true, 0, false},   // forced to the best group; the win keeps it and clears the flag
        {true, false, 3, true},   // the loss restores the group and keeps the flag for the next race
        {false, true, 4, false},  // untrained: one group worse, kept after a win
        {false, false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rewardedUpgrade ? "rewarded upgrade, " : "") << (c.win ? "win" : "loss"));
        selected().raceGroup = 3;
        selected().isTrained = false;
        data().offerData.incrementalRwUsed = c.rewardedUpgrade;
        Open();
        UntilSetup();
        // Raising the result directly spares running the race to its end. No frame runs before the
        // checks, so the settlement and its save must finish inside Raise. UntilSetup has to come
        // first, so that there is an updated group to keep or undo.
        EventManager::winGameRace.Raise(c.win);
        EXPECT_EQ(selected().raceGroup, c.groupAfter);
        EXPECT_EQ(data().offerData.incrementalRwUsed, c.flagAfter);
        EXPECT_EQ(SavedRaceGroup(), c.groupAfter);
        EXPECT_EQ(SavedFile()["offerData"]["incrementalRwUsed"].get<bool>(), c.flagAfter);
    }
}

TEST_F(RaceDriver, HandsOutRolesBodiesSlidersAndNames) {
    data().teamData.selectedCharacterIndex = 0;
    std::set<int> playerSlots;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(static_cast<std::uint64_t>(seed));
        Open();
        // Watched between Open and UntilSetup: the scene is loaded, but the runners are not yet
        // handed out. Each seed gets its own recorder, so the count starts from zero.
        auto& inits = Watch(EventManager::initCharacter);
        UntilSetup();
        ASSERT_EQ(inits.count(), 5);
        RaceCharacterMovement* me = player();
        ASSERT_NE(me, nullptr);
        playerSlots.insert(me->indexChar);
        EXPECT_EQ(me->gameObject().name, "MY PLAYER");
        EXPECT_EQ(me->gameObject().tag, "Player");
        EXPECT_EQ(me->bodyID, 0);
        EXPECT_EQ(me->slider, ui->sliders[0]);
        EXPECT_TRUE(me->body->activeSelf());
        std::set<int> bodies{me->bodyID};
        // Slider 0 is the player's, so opponents take 1 to 4 in slot order, while names and flags
        // start at 0. With the player in slot 2, slots 0, 1, 3 and 4 get sliders 1, 2, 3, 4 and
        // names 0, 1, 2, 3.
        int s = 1;
        for (RaceCharacterMovement* o : opponents()) {
            EXPECT_EQ(o->gameObject().tag, "AI");
            EXPECT_EQ(o->slider, ui->sliders[static_cast<std::size_t>(s)]) << "slot " << o->indexChar;
            EXPECT_EQ(o->nameText->text, ui->nameList[static_cast<std::size_t>(s - 1)]);
            ASSERT_NE(o->flagImage, nullptr);
            EXPECT_EQ(o->flagImage->sprite, ui->flagList[static_cast<std::size_t>(s - 1)]);
            bodies.insert(o->bodyID);
            int shown = 0;
            // Counts the active bodies, so a runner showing none fails as well as one showing two.
            for (GameObject* b : o->bodys) shown += b->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, 1);
            ++s;
        }
        EXPECT_EQ(bodies.size(), 5u) << "the five runners wear five different bodies";
    }
    // Twelve random draws need not reach all five slots, so three different ones are enough.
    EXPECT_GE(playerSlots.size(), 3u) << "the player's runner is drawn among all five";
}

TEST_F(RaceDriver, CountsDownAndPublishesNoStandingsBeforeTheStart) {
    Open();
    auto& oneSecond = Watch(EventManager::NowOneSecond);
    auto& start = Watch(EventManager::StartRace);
    auto& places = Watch(EventManager::setCurrentPos);
    auto& location = Watch(EventManager::setLocation);
    auto& setup = Watch(EventManager::joiningPanelClose);
    // This is 6.9 s after opening: past the one-second notice, due about 5 s in, and just short of
    // the start at about 7 s.
    AdvanceTo(kJoining + kCountdown - 0.1f);
    ASSERT_EQ(setup.count(), 1);
    EXPECT_EQ(oneSecond.count(), 1);
    EXPECT_EQ(start.count(), 0);
    EXPECT_EQ(places.count(), 0);
    EXPECT_EQ(location.count(), 0);
    EXPECT_FALSE(manager->isStartRace);
    AdvanceTo(kJoining + kCountdown + 0.2f);
    ASSERT_EQ(start.count(), 1);
    // Both gaps are measured from the recorded close of the panel, not from the opening, so the
    // tolerance only has to absorb the rounding of events to whole frames.
    EXPECT_NEAR(oneSecond.hits[0].time - setup.hits[0].time, 3.0f, 0.04f);
    EXPECT_NEAR(start.hits[0].time - setup.hits[0].time, 5.0f, 0.04f);
    ASSERT_GE(location.count(), 1);
    EXPECT_GE(places.count(), 5);
    EXPECT_EQ(places.count() % 5, 0) << "every update addresses all five runners";
    // The last raise is compared because the player's place may have changed since the earlier
    // ones.
    EXPECT_EQ(std::get<0>(location.hits.back().args), player()->currentPos);
}

TEST_F(RaceDriver, StandingsRankByDistance) {
    Open();
    UntilStart();
    // Gaps of 10 are far more than a runner covers in 0.1 s, so the order holds while they keep
    // running. Slot 4 at 50 is first, slot 0 at 40 second, and slot 1 at 10 last.
    const float zs[5] = {40, 10, 30, 20, 50};
    for (int i = 0; i < 5; ++i) slot(i)->transform().localPosition.z = zs[i];
    game.Advance(0.1f);
    const int expected[5] = {2, 5, 3, 4, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(slot(i)->currentPos, expected[i]) << "slot " << i;
    EXPECT_EQ(ui->locationText->text, std::to_string(player()->currentPos));
}

TEST_F(RaceDriver, TheFinalStretchFiresOnceWhenAnyRunnerPasses280) {
    Open();
    UntilStart();
    auto& stretch = Watch(EventManager::setupEndSpeed);
    RaceCharacterMovement* other = opponents().front();
    other->transform().localPosition.z = 279.5f;
    // With no speed the runner stays half a unit short of 280 while standings updates pass, so the
    // zero count tests the threshold itself.
    other->Speed = 0;
    game.Advance(0.1f);
    EXPECT_EQ(stretch.count(), 0);
    other->transform().localPosition.z = 280.2f;
    game.Frames(2);  // one standings update at most 0.05 s away
    ASSERT_EQ(stretch.count(), 5);
    // One raise per runner, in slot order 0 to 4, makes up a single firing.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::get<0>(stretch.hits[static_cast<std::size_t>(i)].args), i);
    EXPECT_LT(player()->transform().localPosition.z, 280) << "it fires before the player's runner gets there";
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(slot(i)->isLast100);
    // The runner is still beyond 280 through many more updates, so a trigger without a latch would
    // push the count past five.
    game.Advance(1.0f);
    EXPECT_EQ(stretch.count(), 5);
}

TEST_F(RaceDriver, EachRaceSceneReportsItsKindOfRaceAtTheStart) {
    const struct {
        const char* scene;
        const char* raceType;
    } cases[] = {{"Race_HC", "Normal"},         {"Race_BeachRock", "Normal"}, {"Race_HC_seaside", "Normal"},
                 {"Race_HC Forest", "Paid"},    {"Race_Desert", "RW"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Without this, the race_started of the scene before would be counted again.
        game.events().Clear();
        Open(c.scene);
        AdvanceTo(kJoining + kCountdown - 0.1f);
        EXPECT_EQ(game.events().CountContaining("analytics", "race_started"), 0);
        AdvanceTo(kJoining + kCountdown + 0.1f);
        EXPECT_EQ(game.events().CountContaining("analytics", "race_started"), 1);
        // The quotes around the type make it match as a whole value, not as part of a longer word.
        EXPECT_EQ(game.events().CountContaining("analytics", std::string("\"") + c.raceType + "\""), 1);
        for (int i = 0; i < 5; ++i) EXPECT_NE(slot(i), nullptr) << "five runners in slots 0 to 4";
        EXPECT_NE(GameObject::Find("EndRaceTrigger"), nullptr);
        EXPECT_NE(GameObject::Find("NearMissVolume"), nullptr);
    }
}

TEST_F(RaceDriver, TheChampionshipFinalShowsItsDecoration) {
    // Stage 4 is the neighbour that must stay plain; only stage 5 of the two shows the decoration.
    for (int stage : {4, 5}) {
        SCOPED_TRACE(stage);
        data().offerData.championshipStateIndex = stage;
        Open();
        EXPECT_EQ(manager->championshipEnv->activeSelf(), stage == 5);
    }
}

TEST_F(RaceDriver, ReadyPodiumLowersTheOpponents) {
    Open();
    UntilStart();
    EventManager::ReadyPodium.Raise();
    // The lowering is checked once it has had 3.2 s to finish. The player's runner must still
    // stand at height 0, so moving all five would fail.
    game.Advance(3.2f);
    for (RaceCharacterMovement* o : opponents()) EXPECT_NEAR(o->transform().position().y, -20, 1e-3f);
    EXPECT_NEAR(player()->transform().position().y, 0, 1e-3f);
}

}  // namespace
