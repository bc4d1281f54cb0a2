// The runners' particle effects through a real race scene: speed lines on the player's runner only, the
// speed skill's ramp to 100 and back, the sprint, stamina and block effects on the right runners, and
// everything put away at the player's finish.
#include <gtest/gtest.h>

#include <memory>

#include "core/EventManager.h"
#include "platform/AnimationEvents.h"
#include "platform/SceneData.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "race/RaceParticleManager.h"
#include "support/Harness.h"

namespace {

using namespace platform;

// Each test gets a fresh game, opened on Race_HC and run until the player's runner is known. The
// raw pointers belong to the loaded scene that game drives, so they must not be used once TearDown
// has reset it.
class RaceParticles : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<testing_support::GameHarness>();
        game->Boot();
        // Set before the load, so the scene is already built with the flag off.
        game->data().gameplayData.isFirstPlay = false;
        game->LoadScene("Race_HC");
        game->Advance(2.5f);  // the joining panel has closed: the player's runner is chosen
        manager = FindObjectOfType<RaceManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->myPlayer, nullptr);
        player = manager->myPlayer->GetComponent<RaceParticleManager>();
        ASSERT_NE(player, nullptr);
        // Opponents are told apart only by not being myPlayer. The size check after the loop fixes
        // the field at five runners, which the index opponents[0] in the finish test relies on.
        for (RaceCharacterMovement* r : manager->characters)
            if (r != manager->myPlayer) opponents.push_back(r->GetComponent<RaceParticleManager>());
        ASSERT_EQ(opponents.size(), 4u);
    }
    void TearDown() override { game.reset(); }
    // Brings the clock to 7.5 s after the load, 2.5 s from SetUp and 5 s here, by which time the
    // race must be running. A failing ASSERT leaves only this helper, so the calling test carries
    // on after it.
    void ToTheStart() {
        game->Advance(5.0f);
        ASSERT_TRUE(player->isRaceStarted);
    }
    std::unique_ptr<testing_support::GameHarness> game;
    RaceManager* manager = nullptr;
    RaceParticleManager* player = nullptr;
    std::vector<RaceParticleManager*> opponents;
};

TEST_F(RaceParticles, SpeedLinesStartWithTheRaceOnThePlayersRunnerAtTheNormalRate) {
    EXPECT_TRUE(player->isPlayer);
    EXPECT_FALSE(player->SpeedParticleSystem->isPlaying()) << "stopped at creation";
    ToTheStart();
    EXPECT_TRUE(player->SpeedParticle->gameObject().activeSelf());
    EXPECT_TRUE(player->SpeedParticleSystem->isPlaying());
    for (RaceParticleManager* o : opponents) {
        EXPECT_FALSE(o->isPlayer);
        EXPECT_FALSE(o->SpeedParticle->gameObject().activeSelf()) << "only the player's runner shows them";
    }
    // The rates are compared after one more frame. The system's own rate and the manager's counter
    // must then agree with NormalRate().
    game->Frames(1);
    EXPECT_FLOAT_EQ(player->SpeedParticleSystem->emissionRate, player->NormalRate());
    EXPECT_FLOAT_EQ(player->speedParticleCount, player->NormalRate());
}

TEST_F(RaceParticles, SpeedSkillRampsTheLinesToAHundredAndBackAndShowsItsEffects) {
    ToTheStart();
    // Taken before the skill starts, because the end of the test compares the rate after the ramp
    // down with this same value.
    const float normal = player->NormalRate();
    EventManager::SkillACtiveness.Raise(true);
    EXPECT_TRUE(player->isSkillOnUsage);
    // No frame passes between the raise and these checks, so the effects have to be shown inside
    // the event handler itself.
    for (GameObject* e : {player->LightningParticle, player->WaterDrippingParticle, player->SkillOneShotParticle,
                          player->SkillTrailParticle})
        EXPECT_TRUE(e->activeSelf()) << e->name;
    EXPECT_EQ(player->LightningParticle->transform.parent(), &manager->myPlayer->body->transform) << "on the active body";
    for (RaceParticleManager* o : opponents) EXPECT_FALSE(o->LightningParticle->activeSelf());
    // Halfway up, the rate must have risen by more than 10 but still be under 100, which tells a
    // gradual ramp from a jump. The next step brings the total to 3.1 s, when the ramp must have
    // arrived exactly at 100.
    game->Advance(1.5f);
    EXPECT_GT(player->SpeedParticleSystem->emissionRate, normal + 10);
    EXPECT_LT(player->SpeedParticleSystem->emissionRate, 100);
    game->Advance(1.6f);
    EXPECT_FLOAT_EQ(player->SpeedParticleSystem->emissionRate, 100);
    EXPECT_NEAR(player->SkillTrailParticle->transform.localScale.x, 1, 1e-4f);

    // Switching off works in stages. The lightning goes with the event, the trail has gone when
    // checked 1 s later, and the usage mark and raised rate are back to normal when checked 2.1 s
    // after the event.
    EventManager::SkillACtiveness.Raise(false);
    EXPECT_FALSE(player->LightningParticle->activeSelf());
    game->Advance(1.0f);
    EXPECT_TRUE(player->isSkillOnUsage) << "marked until the ramp down completes";
    EXPECT_FALSE(player->SkillTrailParticle->activeSelf()) << "hidden once shrunk (0.75 s)";
    game->Advance(1.1f);
    EXPECT_FALSE(player->isSkillOnUsage);
    EXPECT_FLOAT_EQ(player->SpeedParticleSystem->emissionRate, normal);
}

TEST_F(RaceParticles, SprintStaminaAndBlockEffectsPlayOnTheirRunnersOnly) {
    ToTheStart();
    // One row per cue. The captureless lambda converts to a plain function pointer, and the
    // pointer to member lets the same checks read the effect on whichever runner is examined.
    struct Case {
        const char* what;
        void (*raise)(bool);
        ParticleSystem* RaceParticleManager::*effect;
        bool onPlayer;
    };
    const Case cases[] = {
        {"sprint", [](bool v) { EventManager::raceTap.Raise(v); }, &RaceParticleManager::SpeedTapParticle, true},
        {"stamina skill", [](bool v) { EventManager::SkillACtivenessThree.Raise(v); }, &RaceParticleManager::StaminaParticle, true},
        {"block skill", [](bool v) { EventManager::SkillACtivenessTwo.Raise(v); }, &RaceParticleManager::SpeedDownParticle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.raise(true);
        // onPlayer serves as the expected value for the player and, negated, for the opponents.
        // The block row, with false, therefore expects the effect on all four opponents and not on
        // the player.
        EXPECT_EQ((player->*c.effect)->isPlaying(), c.onPlayer);
        EXPECT_EQ((player->*c.effect)->gameObject().activeSelf(), c.onPlayer);
        for (RaceParticleManager* o : opponents) EXPECT_EQ((o->*c.effect)->isPlaying(), !c.onPlayer);
        c.raise(false);
        EXPECT_FALSE((player->*c.effect)->isPlaying());
        for (RaceParticleManager* o : opponents) EXPECT_FALSE((o->*c.effect)->isPlaying());
    }
}

TEST_F(RaceParticles, ThePlayersFinishPutsEveryEffectAwayAndLaterCuesChangeNothing) {
    ToTheStart();
    EventManager::SkillACtiveness.Raise(true);
    EventManager::raceTap.Raise(true);
    // Long enough for the ramp to reach 100, as in the speed skill test, so the finish interrupts
    // the effects at full strength.
    game->Advance(3.1f);
    EventManager::EndTrigger.Raise();
    // The player and one opponent stand for the two kinds of runner. The checks follow the raise
    // directly, so everything must be put away within EndTrigger and not over later frames.
    for (RaceParticleManager* r : {player, opponents[0]}) {
        EXPECT_TRUE(r->isFinished);
        EXPECT_FALSE(r->isRaceStarted);
        for (GameObject* e : {r->SkillOneShotParticle, r->SkillTrailParticle, r->LightningParticle, r->WaterDrippingParticle,
                              &r->SpeedTapParticle->gameObject(), &r->StaminaParticle->gameObject(),
                              &r->SpeedDownParticle->gameObject()})
            EXPECT_FALSE(e->activeSelf()) << e->name;
        EXPECT_FALSE(r->SpeedParticleSystem->isPlaying());
    }
    // The counter is still moving after the systems have stopped, and must have come to rest at
    // kFinishRate within 1.1 s.
    game->Advance(1.1f);
    EXPECT_FLOAT_EQ(player->speedParticleCount, RaceParticleManager::kFinishRate);
    EventManager::raceTap.Raise(true);
    EventManager::SkillACtiveness.Raise(true);
    EXPECT_FALSE(player->SpeedTapParticle->gameObject().activeSelf()) << "not shown again";
    EXPECT_FALSE(player->LightningParticle->activeSelf());
}

// Listener for the haptic event that counts light impacts and ignores the other vibration types.
// The comparison adds 1 for a match and 0 otherwise.
struct HapticCount {
    int light = 0;
    void On(vibrationTypes v) { light += v == vibrationTypes::LightImpact; }
};

TEST_F(RaceParticles, EveryFootfallOfThePlayersBodyAndNoOpponentsVibratesLightly) {
    HapticCount count;
    EventManager::invokeHaptic.Add(&count, &HapticCount::On);
    ToTheStart();
    auto* steps = manager->myPlayer->body->GetComponent<ClipEvents>();
    ASSERT_NE(steps, nullptr);
    // raisedCount() is a running total, so the steps made before the window are subtracted. The
    // light count is zeroed at the same moment, which makes both numbers cover the same 3 s.
    const int before = steps->raisedCount();
    count.light = 0;
    game->Advance(3);
    const int footfalls = steps->raisedCount() - before;
    EXPECT_GE(footfalls, 6) << "the run clip steps along with the runner";
    // Equality covers both halves of the test name: a silent step of the player would make the
    // count too low, and a vibrating opponent would make it too high.
    EXPECT_EQ(count.light, footfalls);
    // This total runs from the scene's load and only shows that the opponents do raise step
    // events, so their silence above means something.
    int opponentSteps = 0;
    for (RaceCharacterMovement* r : manager->characters)
        if (r != manager->myPlayer) opponentSteps += r->body->GetComponent<ClipEvents>()->raisedCount();
    EXPECT_GT(opponentSteps, 0) << "opponents step too, silently";
    // The handler points at a local object, so it is removed before count goes out of scope.
    EventManager::invokeHaptic.Remove(platform::HandlerKey::Of(&count, &HapticCount::On));
}

}  // namespace
