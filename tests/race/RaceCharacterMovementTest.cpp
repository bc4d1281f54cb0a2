// A runner of the race: the player's two input mechanics and stamina, the stamina bands, the opponents'
// speeds and sprints, the skills' effects, the finish and the road to the results scene.
#include <algorithm>
#include <functional>
#include <set>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RaceFixture.h"
#include "core/ExtensionMethods.h"
#include "platform/Audio.h"
#include "platform/Random.h"

using namespace platform;
using race_test::RaceScene;

namespace {

// Adds helpers to the race scene fixture. A test opens the scene, runs it until setup or until the
// start, and then acts. The helpers write straight into the live runners, so they need a scene
// that is already open.
class RaceRunner : public RaceScene {
protected:
    // The stat speed S and stamina C of the selected runner, as the runners compute them.
    float StatSpeed() {
        const int i = data().teamData.selectedCharacterIndex;
        // Base speed plus a linear bonus per level: a base of 10, a factor of 0.5 and level 4
        // would give 12. The speed tests below measure their bands from this value, so it has to
        // follow the same formula as the runners.
        return selected().baseSpeed + data().valuesData.speedFactor * static_cast<float>(ExtensionMethods::CalculateSpeedLevel(i));
    }
    // Sets the player's stamina and runs one frame with the pointer as it is.
    void StaminaFrame(float value) {
        // The value is written past the drain and refill code, and the frame after it lets the
        // runner notice. Which band is entered depends on the band held before, so the order of
        // successive calls matters.
        player()->staminaValue = value;
        game.Frames(1);
    }
    // Puts the player `ahead` places behind the leader's z (by moving the others), then waits for an update.
    void StandAt(int place) {
        // A point well short of the finish near 303, so that neither the player nor an opponent
        // ends the race while being placed.
        float z = 60;
        int others = 0;
        for (RaceCharacterMovement* o : opponents()) {
            o->Speed = 0;
            // For place 3 the first two opponents go to 70 and 71 and the other two to 48 and 47,
            // around the player at 60. The growing offset keeps two opponents from sharing a z,
            // which would leave their order open.
            o->transform().localPosition.z = others < place - 1 ? z + 10 + others : z - 10 - others;
            ++others;
        }
        // With no speed the player holds its z while the places are worked out. Nothing here gives
        // the speeds back, so the runners stand still for what follows in the test.
        player()->Speed = 0;
        player()->transform().localPosition.z = z;
        game.Advance(0.1f);
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on after a
        // failure here.
        ASSERT_EQ(player()->currentPos, place);
    }
    int SavedFinishOrder() {
        // Reads the file on disk and not the data in memory, so a place that was set but not yet
        // written does not pass.
        std::ifstream in(Database::SavePath());
        std::stringstream text;
        text << in.rdbuf();
        const int i = data().teamData.selectedCharacterIndex;
        // A missing or empty file makes the parser throw, and an absent key reads as null, which
        // cannot become an int and throws as well. Either way the test fails and no default place
        // slips through.
        return nlohmann::json::parse(text.str())["teamData"]["characters"][static_cast<std::size_t>(i)]["lastRaceFinishOrder"]
            .get<int>();
    }
};

TEST_F(RaceRunner, TapAndHoldSprintsFromBeforeTheStartAndRestsOnRelease) {
    Open();
    UntilSetup();
    // The pointer goes down before the start and stays down. The sprint found after the start
    // therefore comes from the hold itself, with no second press.
    game.Press();
    UntilStart();
    EXPECT_TRUE(player()->isBoost);
    EXPECT_FLOAT_EQ(player()->speedMultiplier, data().valuesData.raceSprintSpeedFactor);
    const float before = player()->staminaValue;
    game.Advance(0.5f);
    EXPECT_LT(player()->staminaValue, before) << "sprinting drains stamina";
    game.Release();
    EXPECT_FALSE(player()->isBoost);
    EXPECT_FLOAT_EQ(player()->speedMultiplier, 1);
    // Taken anew at the release, because the half second of sprinting has lowered the bar; the
    // refill has to be measured from this lower point.
    const float rested = player()->staminaValue;
    game.Advance(0.5f);
    EXPECT_GT(player()->staminaValue, rested);
}

TEST_F(RaceRunner, TapAndHoldNeedsStaminaAboveTwoAndRunningDryBlocksRefillUntilRelease) {
    Open();
    UntilStart();
    // The limit itself is refused, and 2.5 further down is accepted: stamina has to be strictly
    // above 2.
    player()->staminaValue = 2;
    game.Press();
    EXPECT_FALSE(player()->isBoost);
    game.Release();
    player()->staminaValue = 2.5f;
    game.Press();
    EXPECT_TRUE(player()->isBoost);
    game.Advance(0.5f);  // dry: the sprint stops although the screen is held
    EXPECT_FALSE(player()->isBoost);
    EXPECT_TRUE(player()->isTired);
    const float dry = player()->staminaValue;
    // The sprint ends close to empty, not at the 2 that is needed to begin one. The two limits
    // differ, so a sprint begun at 2.5 can use up most of what is left.
    EXPECT_LT(dry, 1);
    // A full second is ample for a refill to show. The exact comparison that follows rules out
    // further drain as well.
    game.Advance(1);
    EXPECT_FLOAT_EQ(player()->staminaValue, dry) << "no refill while still held";
    game.Release();
    EXPECT_FALSE(player()->isTired);
    game.Advance(0.5f);
    // More than 5 points in half a second, so the refill runs at over 10 a second as soon as the
    // release has cleared the tired state.
    EXPECT_GT(player()->staminaValue, dry + 5);
}

TEST_F(RaceRunner, TapTapGivesHalfASecondPerPressAndNeedsStaminaAboveTen) {
    // Chooses the tap mechanic. It is set before the scene opens, so that the runner is set up
    // with it.
    data().offerData.raceMechanicType = 1;
    Open();
    UntilStart();
    // Exactly 10 is refused, so this mechanic's limit is exclusive too; 80 is then far enough
    // above it for stamina to play no part in the timing.
    player()->staminaValue = 10;
    game.Tap();
    EXPECT_FALSE(player()->isBoost);
    player()->staminaValue = 80;
    game.Tap();
    // The clock is read after the tap, so it can be a little off the true beginning. The checks at
    // 0.45 s and 0.55 s leave more than one frame of 1/30 s on both sides of the half second.
    const float pressed = Time::time();
    EXPECT_TRUE(player()->isBoost);
    game.Advance(0.25f);
    game.Tap();  // a press while sprinting does not lengthen the sprint
    while (Time::time() - pressed < 0.45f) game.Frames(1);
    EXPECT_TRUE(player()->isBoost);
    while (Time::time() - pressed < 0.55f) game.Frames(1);
    // Had the second tap, at about 0.25 s, begun a new half second, the sprint would last until
    // about 0.75 s and still be on here.
    EXPECT_FALSE(player()->isBoost);
}

TEST_F(RaceRunner, TapTapRunsItsFullSprintEvenWhenStaminaBottomsOut) {
    data().offerData.raceMechanicType = 1;
    Open();
    UntilStart();
    // Just above the limit of 10: the tap is accepted, yet the bar reaches its floor before the
    // half second is over. That separates the end by time from an end by exhaustion.
    player()->staminaValue = 11;
    game.Tap();
    const float pressed = Time::time();
    while (Time::time() - pressed < 0.4f) game.Frames(1);
    EXPECT_TRUE(player()->isBoost);
    EXPECT_LE(player()->staminaValue, 0.5f + 1e-3f);
    EXPECT_GT(player()->staminaValue, -1.0f) << "the drain stops at 0.5";
    // About 0.7 s after the tap, so some 0.2 s past the end of the sprint: enough to see the bar
    // climb from 0.5 to above 1.
    game.Advance(0.3f);
    EXPECT_FALSE(player()->isBoost);
    EXPECT_GT(player()->staminaValue, 1) << "refills once the sprint has ended";
}

TEST_F(RaceRunner, StaminaBandsColourTheBarAndWarnInTheRed) {
    Open();
    UntilStart();
    // The watches begin after the start, so the counts below hold what the stamina frames cause
    // and not the events of the setup.
    auto& colours = Watch(EventManager::colorDO);
    auto& warnings = Watch(EventManager::raceWarning);
    auto& drinks = Watch(EventManager::showEnergyDrink);
    auto& sounds = Watch(EventManager::playSound);
    auto& closes = Watch(EventManager::closeWarning);
    // The bands depend on direction as well as on value. Falling from green, 65 changes nothing
    // and 59.9 turns the bar yellow; rising from red, 65 changes nothing and 70 turns it green.
    // The gap keeps a value hovering near one limit from switching the colour back and forth.
    StaminaFrame(75);
    StaminaFrame(65);
    EXPECT_EQ(colours.count(), 0) << "falling from green, 65 keeps the bar green";
    StaminaFrame(59.9f);
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(std::get<0>(colours.hits[0].args), player()->colorYellow);
    EXPECT_FLOAT_EQ(std::get<1>(colours.hits[0].args), 0.7f);
    EXPECT_EQ(closes.count(), 1);
    // Goes from yellow into red in one step. Colour, warning, drink, voice and the tired pose all
    // hang on this one entry, which is why the counts are checked together.
    StaminaFrame(20);
    ASSERT_EQ(colours.count(), 2);
    EXPECT_EQ(std::get<0>(colours.hits[1].args), player()->colorRed);
    ASSERT_EQ(warnings.count(), 1);
    EXPECT_TRUE(std::get<0>(warnings.hits[0].args));
    ASSERT_EQ(drinks.count(), 2) << "off on yellow, on on red";
    EXPECT_FALSE(std::get<0>(drinks.hits[0].args));
    EXPECT_TRUE(std::get<0>(drinks.hits[1].args));
    // Other sounds may be raised in the same frames, so the voice lines are counted by name. Which
    // of the two is spoken is left open.
    int voices = 0;
    for (const auto& h : sounds.hits) {
        const std::string& s = std::get<0>(h.args);
        if (s == "Player_Voice_Female_1" || s == "Player_Voice_Female_2") ++voices;
    }
    EXPECT_EQ(voices, 1) << "runner 0 speaks one female voice line";
    EXPECT_TRUE(player()->bodyAnim->GetBool("isTired"));
    StaminaFrame(15);
    EXPECT_EQ(warnings.count(), 1) << "red is entered once";
    StaminaFrame(65);
    EXPECT_EQ(colours.count(), 2) << "rising from red, 65 enters no band";
    StaminaFrame(70);
    ASSERT_EQ(colours.count(), 3);
    EXPECT_EQ(std::get<0>(colours.hits[2].args), player()->colorGreen);
    // The last drink event has to be an off: leaving the red for green takes back what entering
    // the red switched on.
    EXPECT_FALSE(std::get<0>(drinks.hits.back().args));
}

TEST_F(RaceRunner, OpponentsDrawTheirSpeedAroundThePlayersShiftedByThePlannedPlace) {
    Seasoned();
    Open();
    UntilSetup();
    // S is read after the setup, and the bands are fractions of it, so the test holds whichever
    // runner is selected.
    const float S = StatSpeed();
    RaceCharacterMovement* o = opponents().front();
    // planned place -> the band every drawn speed falls in (r between 0.02 S and 0.07 S).
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const float k = static_cast<float>(p) / 3;
        // The centre is S - k r for places 1 and 2 and S + k r from 3 on, and the draw lies within
        // r of it. With S = 10, place 1 (k = 1/3) gives 9.07 to 10.47, and place 5 (k = 5/3) gives
        // 10.13 to 11.87. From place 3 on the lower end comes from the smallest r, because k - 1
        // is not negative.
        const float lo = p <= 2 ? S - 0.07f * S * (1 + k) : S + 0.02f * S * (k - 1);
        const float hi = p <= 2 ? S + 0.07f * S * (1 - k) : S + 0.07f * S * (1 + k);
        float least = 1e9f, most = -1e9f;
        for (int seed = 0; seed < 200; ++seed) {
            // Fixed seeds make the 200 draws the same on each run, so a failure can be repeated.
            Random::InitState(static_cast<std::uint64_t>(seed));
            // Raising the event again makes the same opponent draw a new speed for place p, which
            // saves opening the scene 200 times. Its own slider and body are handed back
            // unchanged.
            EventManager::initCharacter.Raise(o, false, p, o->slider, o->bodyID);
            least = std::min(least, o->Speed);
            most = std::max(most, o->Speed);
        }
        EXPECT_GE(least, lo - 1e-4f);
        EXPECT_LE(most, hi + 1e-4f);
        // A speed stuck at one value would pass both limits. Asking for more than half of the
        // band's width shows that the draw is really random.
        EXPECT_GT(most - least, 0.5f * (hi - lo)) << "the draw spreads over the band";
    }
}

TEST_F(RaceRunner, InTheFirstRacesTheFirstTwoRunnersInTheSceneRunAway) {
    // Has to be set before the scene opens, since the speeds are already drawn when the setup is
    // done.
    data().gameplayData.raceCounter = 0;
    Open();
    UntilSetup();
    const float S = StatSpeed();
    for (RaceCharacterMovement* o : opponents()) {
        SCOPED_TRACE(o->indexChar);
        // planned place 1: S + 2r or S - 2r, each within r.
        if (o->transform().GetSiblingIndex() < 2) {
            // The shift is 2r and the draw lies within r, so the speed differs from S by r to 3r,
            // with r from 0.02 S to 0.07 S. For S = 10 the first two runners get 10.2 to 12.1 and
            // the others 7.9 to 9.8; the two groups cannot overlap.
            EXPECT_GE(o->Speed, S + 0.02f * S - 1e-4f);
            EXPECT_LE(o->Speed, S + 0.21f * S + 1e-4f);
        } else {
            EXPECT_GE(o->Speed, S - 0.21f * S - 1e-4f);
            EXPECT_LE(o->Speed, S - 0.02f * S + 1e-4f);
        }
    }
}

TEST_F(RaceRunner, OwnedSkillsMakeTheOpponentsFaster) {
    Seasoned();
    // The skills are marked before the scene opens, so that they already count when the opponents
    // draw their speeds.
    selected().skill.isSpeedSkillSelected = true;
    selected().skill.isStaminaSkillSelected = true;
    selected().skill.isBlockSkillSelected = true;
    Open();
    UntilSetup();
    const float S = StatSpeed();
    RaceCharacterMovement* o = opponents().front();
    float least = 1e9f;
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(static_cast<std::uint64_t>(seed));
        EventManager::initCharacter.Raise(o, false, 3, o->slider, o->bodyID);
        least = std::min(least, o->Speed);
    }
    // place 3: b = S + r; + r/3 (speed), + r/2 + r/2 (stamina, block); then within r.
    EXPECT_GE(least, S + 0.02f * S * (1 + 1.0f / 3) - 1e-4f);
}

TEST_F(RaceRunner, OpponentsSprintAtRandomAndTheBlockSkillSlowsThemToHalf) {
    Open();
    UntilStart();
    RaceCharacterMovement* sprinter = nullptr;
    for (int f = 0; f < 200 && !sprinter; ++f) {
        game.Frames(1);
        for (RaceCharacterMovement* o : opponents())
            if (o->speedMultiplier > 1.05f) sprinter = o;
    }
    // Fatal, because the lines below read through this pointer.
    ASSERT_NE(sprinter, nullptr) << "no opponent sprinted within 6.7 s";
    EXPECT_NEAR(sprinter->speedMultiplier, 1.1f, 1e-5f);
    auto& sounds = Watch(EventManager::playSound);
    // The handlers act within the raise and no frame passes between these checks, so the opponent
    // cannot leave its sprint on its own in the meantime.
    EventManager::SkillACtivenessTwo.Raise(true);
    // The block puts 0.5 in place of the multiplier; halving 1.1 would give 0.55. The sprint is
    // remembered, and 1.1 returns when the block ends.
    EXPECT_NEAR(sprinter->speedMultiplier, 0.5f, 1e-5f);
    EventManager::SkillACtivenessTwo.Raise(false);
    EXPECT_NEAR(sprinter->speedMultiplier, 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(player()->speedMultiplier, 1) << "the block skill leaves the player alone";
    int supercharge = 0;
    for (const auto& h : sounds.hits) supercharge += std::get<0>(h.args) == "Booster_Supercharge" ? 1 : 0;
    EXPECT_EQ(supercharge, 2) << "at its start and at its end";
}

TEST_F(RaceRunner, TheSpeedSkillRefillsWhileSprintingAndOpponentsLoseTheirMultiplier) {
    Open();
    UntilStart();
    game.Press();
    game.Advance(0.5f);
    const float draining = player()->staminaValue;
    EventManager::SkillACtivenessTwo.Raise(true);  // opponents at 0.4 or 0.5 of their speed
    // Raised while the block is on, to show which of the two wins: the speed skill takes the
    // opponents' multiplier away, the slowing one included.
    EventManager::SkillACtiveness.Raise(true);
    game.Advance(0.5f);
    EXPECT_GT(player()->staminaValue, draining) << "stamina rises although the runner sprints";
    EXPECT_TRUE(player()->isBoost);
    for (RaceCharacterMovement* o : opponents()) {
        const float z = o->transform().localPosition.z;
        game.Frames(3);
        // Three frames at plain speed: a Speed of 10 covers 1.0, while a block at 0.5 would cover
        // half of that. The frames run inside the loop, so each opponent is measured a little
        // later than the one before.
        EXPECT_NEAR(o->transform().localPosition.z - z, o->Speed * 3 / 30.0f, 1e-3f) << "slot " << o->indexChar;
    }
    EXPECT_FLOAT_EQ(player()->bodyAnim->GetFloat("SpeedMultiplier"), player()->baseSpeedMultiplier + 0.4f);
    game.Release();
    // A different limit for each slot, 4.5 up to 8.5, shows that a runner's countdown begins again
    // from its own value when the skill ends, and not from a shared one.
    for (int i = 0; i < 5; ++i) slot(i)->MaxTimerValue = 4.5f + static_cast<float>(i);
    EventManager::SkillACtiveness.Raise(false);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(slot(i)->timerCountdown, 4.5f + static_cast<float>(i)) << "slot " << i;
}

TEST_F(RaceRunner, TheStaminaSkillRefillsTheBarAndHoldsIt) {
    Open();
    UntilStart();
    player()->staminaValue = 30;
    EventManager::SkillACtivenessThree.Raise(true);
    // Long enough for the climb from 30 to the maximum, which is therefore gradual in this check
    // and not asked for at once.
    game.Advance(1.1f);
    EXPECT_NEAR(player()->staminaValue, player()->StaminaMaximum(), 1e-3f);
    game.Press();
    game.Advance(0.5f);
    EXPECT_NEAR(player()->staminaValue, player()->StaminaMaximum(), 1e-3f) << "no drain while it is in effect";
    EventManager::SkillACtivenessThree.Raise(false);
    // The pointer is still down from before, so the drain resumes without a new press as soon as
    // the skill ends, by more than 5 points in 0.3 s.
    game.Advance(0.3f);
    EXPECT_LT(player()->staminaValue, player()->StaminaMaximum() - 5);
    game.Release();
}

TEST_F(RaceRunner, TheFinishDecidesTheWinAndSavesThePlace) {
    // Places 3 and 4 lie on the two sides of the limit for a win; 1 and 5 are the ends of the
    // field.
    const struct {
        int place;
        bool win;
    } cases[] = {{1, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        Open();
        UntilStart();
        auto& wins = Watch(EventManager::winGameRace);
        auto& ends = Watch(EventManager::EndTrigger);
        StandAt(c.place);
        // The jump puts the player in front of all the opponents, yet the place expected is the
        // one held before it. A single frame follows, so the result rests on the place as last
        // worked out.
        player()->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
        game.Frames(1);
        ASSERT_EQ(wins.count(), 1);
        EXPECT_EQ(std::get<0>(wins.hits[0].args), c.win);
        EXPECT_EQ(ends.count(), 1);
        EXPECT_EQ(selected().lastRaceFinishOrder, c.place);
        EXPECT_EQ(SavedFinishOrder(), c.place);
        EXPECT_TRUE(player()->isEndRace);
    }
}

TEST_F(RaceRunner, FinishesAt303WithoutTheTriggerAndAtTheTriggerWithTheVolumeBack) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "z 303");
        Open();
        UntilStart();
        GameObject* end = GameObject::Find("EndRaceTrigger");
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->tag, "EndRaceTrigger");
        // With the collider off, the position is the one thing left that can end the race, which
        // tests that path by itself.
        if (!trigger) end->GetComponent<Collider>()->SetEnabled(false);
        auto& ends = Watch(EventManager::EndTrigger);
        // A marker value: the trigger path sets the volume back to 1, while a finish by position
        // leaves 0.25 alone.
        AudioListener::SetVolume(0.25f);
        player()->Speed = 0;
        // The trigger's near face is the line; the runner's box reaches it 0.3 before its feet do.
        player()->transform().localPosition.z = trigger ? RaceCharacterMovement::kFinishZ - 0.2f : 302.9f;
        // With the trigger on, the front of the box is 0.1 past the line while the feet are 0.2
        // short of it, so the position alone could not end the race. With it off, 302.9 must not
        // count yet.
        game.Frames(2);
        EXPECT_EQ(ends.count(), trigger ? 1 : 0);
        if (!trigger) {
            player()->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
            game.Frames(1);
            EXPECT_EQ(ends.count(), 1);
        }
        EXPECT_FLOAT_EQ(AudioListener::volume(), trigger ? 1.0f : 0.25f);
        // The volume is global and outlives the scene, so it is put back for the next round and
        // for other tests.
        AudioListener::SetVolume(1);
    }
}

TEST_F(RaceRunner, TheResultsSceneIsRequestedOnePointFourSecondsAfterEndRace) {
    Open();
    UntilStart();
    auto& ends = Watch(EventManager::EndTrigger);
    auto& race = Watch(EventManager::EndRace);
    auto& results = Watch(EventManager::loadWinMenu);
    player()->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
    // Until the request: the results scene loads a second later, and the race's objects go with it.
    for (int frame = 0; frame < 150 && results.count() == 0; ++frame) game.Frames(1);
    // These are fatal because the times below come from the first hit of each list.
    ASSERT_EQ(ends.count(), 1);
    ASSERT_EQ(race.count(), 1);
    ASSERT_EQ(results.count(), 1);
    const float coast = race.hits[0].time - ends.hits[0].time;
    EXPECT_GE(coast, 0.5f - 0.04f);
    EXPECT_LE(coast, 1.75f + 0.04f);
    // The coast to EndRace lasts half of the runner's random delay: a delay of 2 gives 1 s, and
    // the range 1 to 3.5 gives the 0.5 s to 1.75 s above. The tolerance is slightly more than one
    // frame.
    EXPECT_NEAR(coast, 0.5f * player()->delayRandomness, 0.04f);
    EXPECT_NEAR(results.hits[0].time - race.hits[0].time, 1.4f, 0.04f);
    // Read before the clock moves on, because the runner goes away with the race scene.
    EXPECT_FALSE(player()->bodyAnim->GetBool("Run"));
    game.Advance(1.5f);
    EXPECT_EQ(game.Scene(), "WinScene2");
}

TEST_F(RaceRunner, EveryRunnerCoastsToAStopAfterTheLine) {
    Open();
    UntilStart();
    // The five slots include the player, so its coast is checked by the same rules as the
    // opponents'.
    for (int i = 0; i < 5; ++i) slot(i)->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
    game.Advance(3.6f);  // the longest coast: 0.8 x 3.5 s
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(slot(i)->isEndRace);
        EXPECT_NEAR(slot(i)->speedMultiplier, 0, 1e-5f);
        EXPECT_GE(slot(i)->delayRandomness, 1);
        EXPECT_LE(slot(i)->delayRandomness, 3.5f);
        EXPECT_NEAR(slot(i)->bodyAnim->GetFloat("SpeedMultiplier"), 1, 1e-4f) << "the steps ease to a walk's pace";
    }
}

TEST_F(RaceRunner, AnOpponentSprintsAsLongAsItCruisedBefore) {
    for (auto& c : data().teamData.characters) c.baseSpeed = 0.2f;  // nobody reaches the line
    Open();
    // Watched after opening but before the start, since the time of this event is where the first
    // phase begins.
    auto& starts = Watch(EventManager::StartRace);
    UntilStart();
    ASSERT_EQ(starts.count(), 1);
    RaceCharacterMovement* o = opponents().front();
    const float longest = o->staminaTime / 1.25f;
    // The cruise length is drawn between 1 s and this limit. If the two were nearly equal, the
    // later check for different lengths would mean little.
    ASSERT_GT(longest, 1.2f);
    // Lengths of the alternating cruise and sprint phases, from the start on.
    std::vector<float> phases;
    // The race begins with a cruise, so even entries of the list are cruises and odd ones are the
    // sprints that follow them.
    bool sprinting = false;
    float since = starts.hits[0].time;
    while (phases.size() < 8) {
        game.Frames(1);
        const bool now = o->speedMultiplier > 1.05f;
        if (now == sprinting) continue;
        if (now) EXPECT_NEAR(o->speedMultiplier, o->baseSpeedMultiplier, 1e-5f);
        else EXPECT_NEAR(o->speedMultiplier, 1, 1e-5f);
        phases.push_back(Time::time() - since);
        since = Time::time();
        sprinting = now;
        ASSERT_LT(Time::time(), openedAt + 60) << "the opponent stopped alternating";
    }
    // A change is seen at the end of a frame, so a measured length can be off by up to one frame.
    const float frame = 1.0f / 30 + 1e-3f;
    for (std::size_t i = 0; i + 1 < phases.size(); i += 2) {
        SCOPED_TRACE(i / 2);
        EXPECT_GE(phases[i], 1 - frame);
        EXPECT_LE(phases[i], longest + frame);
        EXPECT_NEAR(phases[i + 1], phases[i], frame) << "the sprint lasts as long as the cruise before it";
    }
    std::set<int> lengths;
    // Lengths are compared in whole frames, 1.5 s counting as 45, and sprints are left out because
    // they repeat the cruise before them.
    for (std::size_t i = 0; i < phases.size(); i += 2) lengths.insert(static_cast<int>(phases[i] * 30));
    EXPECT_GT(lengths.size(), 1u) << "each cycle draws a new length";
}

TEST_F(RaceRunner, AFinishedOpponentStaysStoppedThroughThePlayersSkills) {
    Open();
    UntilStart();
    RaceCharacterMovement* o = opponents().front();
    EventManager::SkillACtivenessTwo.Raise(true);  // blocked when it crosses the line
    o->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
    // Longer than the longest coast of 2.8 s, so the opponent has come to rest before the skills
    // are switched.
    game.Advance(3.6f);
    ASSERT_TRUE(o->isEndRace);
    EXPECT_NEAR(o->speedMultiplier, 0, 1e-5f);
    // Both switches would normally write a multiplier: ending the block gives back the running
    // one, and starting it sets the slow one. Either would set a stopped runner moving again.
    EventManager::SkillACtivenessTwo.Raise(false);
    EventManager::SkillACtivenessTwo.Raise(true);
    EventManager::SkillACtiveness.Raise(true);
    const float z = o->transform().localPosition.z;
    game.Advance(1);
    EXPECT_NEAR(o->transform().localPosition.z, z, 1e-4f) << "neither skill moves a runner that has stopped";
    // The ends of the skills are tried as well, since they restore a runner's state and could undo
    // the stop just as the beginnings could.
    EventManager::SkillACtivenessTwo.Raise(false);
    EventManager::SkillACtiveness.Raise(false);
    game.Advance(1);
    EXPECT_NEAR(o->transform().localPosition.z, z, 1e-4f);
}

TEST_F(RaceRunner, EachMomentOfTheRaceSoundsAndBuzzesAsItShould) {
    // The runners' and the driver's own cues; the effects' sounds are theirs and left out.
    const std::set<std::string> ours = {"Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2", "Race_End",
                                        "Booster_Speed", "Booster_Supercharge", "Booster_Stamina"};
    using Act = std::function<void()>;
    const struct {
        const char* moment;
        Act act;  // runs with the race started; null: the moment is the start itself
        // A multiset, because the number of plays counts: the speed skill sounds once per runner,
        // five times in all, while the block and stamina skills sound once.
        std::multiset<std::string> sounds;
        std::multiset<std::string> stops;
        int softImpacts;
    } cases[] = {
        {"the start", nullptr, {"Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2"}, {}, 1},
        {"the speed skill starts, for every runner",
         [] { EventManager::SkillACtiveness.Raise(true); },
         {"Booster_Speed", "Booster_Speed", "Booster_Speed", "Booster_Speed", "Booster_Speed"}, {}, 5},
        {"the speed skill ends", [] { EventManager::SkillACtiveness.Raise(false); }, {}, {}, 0},
        {"the block skill starts", [] { EventManager::SkillACtivenessTwo.Raise(true); },
         {"Booster_Supercharge"}, {}, 1},
        {"the stamina skill starts", [] { EventManager::SkillACtivenessThree.Raise(true); },
         {"Booster_Stamina"}, {}, 1},
        {"the stamina skill ends", [] { EventManager::SkillACtivenessThree.Raise(false); }, {}, {}, 0},
        {"the player's finish",
         [this] {
             // Unlike the other moments, which raise an event, this one moves the player itself
             // and so has to capture the fixture.
             player()->transform().localPosition.z = RaceCharacterMovement::kFinishZ;
             game.Frames(1);
         },
         {"Race_End"}, {"Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        Open();
        // For the start itself the watches must be in place before it happens. For the other
        // moments they begin after it, so that the start's footsteps and its buzz are not counted.
        if (c.act) UntilStart();
        else UntilSetup();
        auto& sounds = Watch(EventManager::playSound);
        auto& stops = Watch(EventManager::stopSound);
        auto& haptics = Watch(EventManager::invokeHaptic);
        if (c.act) c.act();
        else UntilStart();
        std::multiset<std::string> played, stopped;
        for (const auto& h : sounds.hits)
            if (ours.count(std::get<0>(h.args))) played.insert(std::get<0>(h.args));
        for (const auto& h : stops.hits)
            if (ours.count(std::get<0>(h.args))) stopped.insert(std::get<0>(h.args));
        EXPECT_EQ(played, c.sounds);
        EXPECT_EQ(stopped, c.stops);
        EXPECT_EQ(static_cast<int>(haptics.TimesOf(vibrationTypes::SoftImpact).size()), c.softImpacts);
    }
}

TEST_F(RaceRunner, RunningIntoTheRedSpeaksOneLineOfTheSelectedRunnersVoice) {
    // selected team runner -> the lines it may speak.
    const struct {
        int runner;
        std::set<std::string> lines;
    } cases[] = {
        {0, {"Player_Voice_Female_1", "Player_Voice_Female_2"}},
        {1, {"Player_Voice_Female_1", "Player_Voice_Female_2"}},
        {2, {"Player_Voice_Male_1", "Player_Voice_Male_2", "Player_Voice_Male_3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runner);
        data().teamData.selectedCharacterIndex = c.runner;
        Open();
        UntilStart();
        auto& sounds = Watch(EventManager::playSound);
        // If the lines are drawn evenly, the chance that one of three stays unheard in 30 entries
        // is about 3 x (2/3)^30, or 1 in 60,000.
        const int entries = 30;
        for (int n = 0; n < entries; ++n) {
            StaminaFrame(75);  // back to green, so that the next frame enters the red again
            StaminaFrame(15);
        }
        std::set<std::string> heard;
        int voices = 0;
        for (const auto& h : sounds.hits) {
            const std::string& s = std::get<0>(h.args);
            // A search backwards from position 0 can match at the beginning alone, so this is a
            // test for the prefix.
            if (s.rfind("Player_Voice_", 0) != 0) continue;
            ++voices;
            heard.insert(s);
        }
        EXPECT_EQ(voices, entries) << "one line per red entry";
        // Comparing whole sets asks for two things: each of the runner's lines was heard, and no
        // line of the other voice was.
        EXPECT_EQ(heard, c.lines);
    }
}

TEST_F(RaceRunner, TheLeaderAndLastPlaceCuesStopInTheFinalStretch) {
    Open();
    UntilStart();
    auto& firsts = Watch(EventManager::firstCamera);
    auto& lasts = Watch(EventManager::lastCamera);
    StandAt(1);
    ASSERT_EQ(firsts.count(), 1);
    EXPECT_TRUE(std::get<0>(firsts.hits[0].args));
    // Place 3 is neither first nor last: it switches the leader's cue off and leaves the other one
    // untouched.
    StandAt(3);
    ASSERT_EQ(firsts.count(), 2);
    EXPECT_FALSE(std::get<0>(firsts.hits[1].args));
    StandAt(5);
    ASSERT_EQ(lasts.count(), 1);
    EXPECT_TRUE(std::get<0>(lasts.hits[0].args));
    EventManager::setupEndSpeed.Raise(player()->indexChar);
    // Counted after the event, so that anything it sends itself does not disturb the comparison.
    const int afterStretch = firsts.count();
    // Going from last to first would normally switch one cue off and the other on. Both counts
    // standing still shows that the two are silenced.
    StandAt(1);
    EXPECT_EQ(firsts.count(), afterStretch);
    EXPECT_EQ(lasts.count(), 1);
}

}  // namespace
