// The race values that scripts print and expect: the paths that exist answer the live state, the others
// answer nothing (the driver then reports an unknown path).
#include "RaceFixture.h"
#include "race/RaceProbes.h"

using race_test::RaceScene;

namespace {

// Adds nothing to RaceScene; it gives these tests their own suite name.
class RaceValues : public RaceScene {};

TEST_F(RaceValues, AnswerTheLiveRaceAndNothingForUnknownPaths) {
    // This asks whether there is an answer at all, since an optional holding the text "false"
    // would still count as true here.
    EXPECT_FALSE(race::ReadRaceValue("race.started")) << "no race scene: nothing to read";
    Open();
    UntilStart();
    RaceCharacterMovement* me = player();
    // Set directly, with no frame run before the reads, so the runner cannot move on from 42.5.
    me->transform().localPosition.z = 42.5f;
    const int slot = me->indexChar;
    // Answers are compared as text. nullopt stands for a path that must not be answered, and the
    // neighbour's index wraps, so slot 4 is compared with runner 0.
    const struct {
        std::string path;
        std::optional<std::string> value;
    } cases[] = {
        {"race.started", "true"},
        {"race.player.z", "42.5"},
        {"race.player.isPlayer", "true"},
        {"race.player.slot", std::to_string(slot)},
        {"race.runner[" + std::to_string(slot) + "].z", "42.5"},
        {"race.runner[" + std::to_string((slot + 1) % 5) + "].isPlayer", "false"},
        {"race.skill[1].owned", "false"},
        {"race.runner[5].z", std::nullopt},
        {"race.runner[x].z", std::nullopt},
        {"race.player.altitude", std::nullopt},
        {"race.skill[4].on", std::nullopt},
        {"race.nothing", std::nullopt},
        {"racers.player.z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(race::ReadRaceValue(c.path), c.value) << c.path;
    // Speed is read with the multiplier applied, 10 * 1.1 = 11, and is compared as a number
    // because the printed float need not be exact.
    me->Speed = 10;
    me->speedMultiplier = 1.1f;
    EXPECT_NEAR(std::stod(*race::ReadRaceValue("race.player.speed")), 11, 1e-4);
}

TEST_F(RaceValues, ThePlaceIndexFollowsTheLastStandings) {
    Open();
    UntilStart();
    // Slot 4 is put in front at z = 40 and slot 0 last at 0. Places count from 1, so place[1] is
    // slot 4, place[5] is slot 0 and place[0] has no answer.
    for (int i = 0; i < 5; ++i) slot(i)->transform().localPosition.z = 10.0f * static_cast<float>(i);
    game.Advance(0.1f);
    EXPECT_EQ(race::ReadRaceValue("race.place[1].slot"), "4");
    EXPECT_EQ(race::ReadRaceValue("race.place[5].slot"), "0");
    EXPECT_EQ(race::ReadRaceValue("race.place[0].slot"), std::nullopt);
}

}  // namespace
