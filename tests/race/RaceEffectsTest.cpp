// The race effects on small stages of their own: the photo-finish detector's window, the tape's lanes, the
// footstep puffs and vibrations, and the results cup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/AnimationEvents.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "race/FinishRopeController.h"
#include "race/RaceFX.h"
#include "race/RaceFXHC.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceNearMiss.h"
#include "race/RaceParticleManager.h"
#include "race/RaceRandomizeBody.h"
#include "support/Harness.h"

namespace {

using namespace platform;
constexpr float kFrame = 1.0f / 30;

// Stands in for the listeners of the two events under test. It keeps the vibrations in order of
// arrival, so a test can check their kind as well as their number.
struct Spy {
    int nearMiss = 0;
    std::vector<vibrationTypes> haptics;
    void OnNearMiss() { ++nearMiss; }
    void OnHaptic(vibrationTypes v) { haptics.push_back(v); }
};

// An empty scene of its own; each test puts its few objects on it.
class EffectsStage : public ::testing::Test {
protected:
    void SetUp() override {
        driver::BootOptions options;
        options.firstScene = "EffectsStage";
        game = std::make_unique<testing_support::GameHarness>(options);
        // The scene is registered before the boot, because the boot opens it by name as the first
        // scene. Its builder adds the common base and nothing of the race.
        SceneManager::RegisterScene("EffectsStage", [](SceneContext& c) { content::BuildSceneBase(c, content::SceneFlags{}); });
        game->Boot(false);
        game->Frames(10);  // past the store's start-up update
        // Subscribed after the start-up frames, so events from those do not reach the spy.
        EventManager::nearMiss.Add(&spy, &Spy::OnNearMiss);
        EventManager::invokeHaptic.Add(&spy, &Spy::OnHaptic);
    }
    void TearDown() override {
        // The time scale is global, and one test slows it to 0.05; left so, it would slow the
        // tests that follow.
        Time::SetTimeScale(1);
        game.reset();
    }
    static GameObject* Runner(const std::string& tag, Vector3 at) {
        GameObject* o = GameObject::Create(tag + "Runner");
        // The tag is how the detector tells the player from an opponent, so it is set before the
        // runner can touch a volume.
        o->tag = tag;
        o->transform.localPosition = at;
        // The box reaches 0.3 to each side of the runner, so runners standing 1 apart do not
        // touch.
        o->AddComponent<Collider>()->size = {0.6f, 1.8f, 0.6f};
        return o;
    }
    static Collider* Volume(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        auto* c = o->AddComponent<Collider>();
        c->size = size;
        return c;
    }
    std::unique_ptr<testing_support::GameHarness> game;
    Spy spy;
};

// --- Photo finish -------------------------------------------------------------------------------------

using PhotoFinish = EffectsStage;

TEST_F(PhotoFinish, FiresOnlyWhenThePlayerAndAnOpponentEnterWithinAQuarterSecond) {
    struct Entry {
        float at;  // seconds of game time after the first entry
        const char* tag;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int fired;
        bool off;  // the detector has switched itself off
    };
    // A pair counts when the gap since the latest runner of the other kind is within 0.25 s. In
    // the restart case the player comes 0.7 s after the first opponent but 0.2 s after the second,
    // so it fires. In the fourth-opponent case the gaps are 0.4 s and 0.3 s, so it does not. Four
    // opponents switch the detector off, so a player 0.05 s behind them goes unnoticed.
    const std::vector<Case> cases = {
        {"opponent then player inside the window", {{0, "AI"}, {0.2f, "Player"}}, 1, true},
        {"opponent then player too late", {{0, "AI"}, {0.3f, "Player"}}, 0, false},
        {"player then opponent inside the window", {{0, "Player"}, {0.2f, "AI"}}, 1, true},
        {"player then opponent too late", {{0, "Player"}, {0.3f, "AI"}}, 0, false},
        {"a second opponent ahead restarts the window", {{0, "AI"}, {0.5f, "AI"}, {0.7f, "Player"}}, 1, true},
        {"fourth opponent after the player, window run out",
         {{0, "AI"}, {0.1f, "AI"}, {0.2f, "AI"}, {0.6f, "Player"}, {0.9f, "AI"}}, 0, false},
        {"the player after all four opponents never fires",
         {{0, "AI"}, {0.05f, "AI"}, {0.1f, "AI"}, {0.15f, "AI"}, {0.2f, "Player"}}, 0, true},
        {"at most once per race", {{0, "AI"}, {0.1f, "Player"}, {0.15f, "AI"}, {0.2f, "AI"}}, 1, true},
        {"something untagged is no runner", {{0, "Untagged"}, {0.1f, "Player"}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading the scene again gives each case a new detector. The spy belongs to the test and
        // not to the scene, so its count has to be cleared by hand.
        game->LoadScene("EffectsStage");
        spy.nearMiss = 0;
        // Spans z 292 to 302 and x 0 to 5. The runners wait at z 250, well outside, and enter by
        // being moved to 295.
        Collider* volume = Volume("NearMissVolume", {2.5f, 1, 297}, {5, 2, 10});
        auto* detector = volume->gameObject().AddComponent<RaceNearMiss>();
        std::vector<GameObject*> runners;
        for (std::size_t i = 0; i < c.entries.size(); ++i) runners.push_back(Runner(c.entries[i].tag, {0.5f + i, 0, 250}));
        const float start = Time::time();
        std::size_t next = 0;
        while (next < c.entries.size()) {
            // Moves at most one runner per frame, in the order of the list, so the entries have to
            // be sorted by time. The small allowance keeps rounding in the summed frame times from
            // delaying an entry by a frame.
            if (Time::time() - start >= c.entries[next].at - 1e-4f) runners[next]->transform.localPosition.z = 295;
            if (Time::time() - start >= c.entries[next].at - 1e-4f) ++next;
            game->Frames(1);
        }
        // The last runner has been moved and one frame run; two more leave time for its entry to
        // be noticed before the result is read.
        game->Frames(2);
        EXPECT_EQ(spy.nearMiss, c.fired);
        EXPECT_EQ(detector->gameObject().activeSelf(), !c.off);
    }
}

TEST_F(PhotoFinish, TheWindowRunsOnScaledTime) {
    Collider* volume = Volume("NearMissVolume", {2.5f, 1, 297}, {5, 2, 10});
    volume->gameObject().AddComponent<RaceNearMiss>();
    GameObject* opponent = Runner("AI", {0.5f, 0, 250});
    GameObject* player = Runner("Player", {1.5f, 0, 250});
    opponent->transform.localPosition.z = 295;
    // The opponent's entry is registered at normal speed, so that the slow motion covers just the
    // wait between the two.
    game->Frames(1);
    Time::SetTimeScale(0.05f);
    // Were the window measured in real time, 2 s would be far beyond the quarter second and
    // nothing would fire.
    game->Advance(2);  // 0.1 s of game time
    player->transform.localPosition.z = 295;
    game->Frames(2);
    EXPECT_EQ(spy.nearMiss, 1);
}

// --- Finish tape --------------------------------------------------------------------------------------

using FinishTape = EffectsStage;

TEST_F(FinishTape, TheFirstRunnerBreaksItsLanesSegmentAndTheOthersVanish) {
    struct Case {
        float x;
        const char* tag;
        int segment;  // 0 left, 1 middle, 2 right
    };
    // The lanes part at x 2 and x 3, and the limit belongs to the lane on its right: 1.99 is left
    // and 2.0 middle, 2.99 middle and 3.0 right. Both tags appear, since an opponent breaks the
    // tape just as the player does.
    for (Case c : {Case{0.5f, "AI", 0}, Case{1.5f, "Player", 0}, Case{1.99f, "AI", 0}, Case{2.0f, "AI", 1},
                   Case{2.5f, "Player", 1}, Case{2.99f, "AI", 1}, Case{3.0f, "Player", 2}, Case{4.5f, "AI", 2}}) {
        SCOPED_TRACE(c.x);
        game->LoadScene("EffectsStage");
        Collider* volume = Volume("FinishRope", {2.5f, 1, 303}, {6, 2, 0.6f});
        auto* tape = volume->gameObject().AddComponent<FinishRopeController>();
        GameObject* segments[3];
        for (int i = 0; i < 3; ++i) {
            segments[i] = GameObject::Create("rope" + std::to_string(i));
            // The animators begin switched off, so one found running later was switched on by the
            // tape.
            segments[i]->AddComponent<Animator>()->SetEnabled(false);
        }
        tape->leftRope = segments[0];
        tape->middleRope = segments[1];
        tape->rightRope = segments[2];
        GameObject* first = Runner(c.tag, {c.x, 0, 290});
        // Placed in a lane other than the first runner's: on the right if that one is on the left,
        // otherwise on the left. If the tape reacted again, a different segment would be showing.
        GameObject* second = Runner("AI", {c.segment == 0 ? 4.5f : 0.5f, 0, 290});
        first->transform.localPosition.z = 303;
        // A frame for the first runner alone settles who came first before the second one moves.
        game->Frames(1);
        second->transform.localPosition.z = 303;  // a later runner in another lane changes nothing
        game->Frames(2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(segments[i]->activeSelf(), i == c.segment) << i;
            EXPECT_EQ(segments[i]->GetComponent<Animator>()->enabled(), i == c.segment) << i;
        }
    }
}

// --- Footsteps ----------------------------------------------------------------------------------------

// A runner body with two foot points, a pool of three puffs (each with a plain child and a skill variant)
// and its run clip's footfalls.
struct Body {
    GameObject* runner;
    RaceCharacterMovement* movement;  // idle: only its identity is used
    GameObject* body;
    RaceFXHC* fx;
    std::vector<GameObject*> puffs;
};

Body MakeBody(Vector3 at) {
    Body b;
    b.runner = GameObject::Create("RaceCharacter");
    b.runner->transform.localPosition = at;
    b.movement = b.runner->AddComponent<RaceCharacterMovement>();
    b.body = GameObject::Create("Body0", &b.runner->transform);
    auto* animator = b.body->AddComponent<Animator>();
    GameObject* left = GameObject::Create("leftFoot", &b.body->transform);
    // The feet stand 0.12 to either side of the runner. The puff tests work out their expected x
    // from this distance.
    left->transform.localPosition = {-0.12f, 0.05f, 0};
    GameObject* right = GameObject::Create("rightFoot", &b.body->transform);
    right->transform.localPosition = {0.12f, 0.05f, 0};
    GameObject* container = GameObject::Create("puffs", &b.runner->transform);
    b.fx = b.body->AddComponent<RaceFXHC>();
    b.fx->_aanimator = animator;
    b.fx->RaceCharacterMovement = b.movement;
    b.fx->leftShatter = &left->transform;
    b.fx->rightShatter = &right->transform;
    for (int i = 0; i < 3; ++i) {
        GameObject* puff = GameObject::Create("puff" + std::to_string(i), &container->transform);
        puff->AddComponent<ParticleSystem>();
        // The order of the two children matters: the tests look for the skill variant at child
        // index 1, so the plain dust has to be made first.
        GameObject::Create("dust", &puff->transform)->AddComponent<ParticleSystem>();
        GameObject::Create("skill", &puff->transform)->AddComponent<ParticleSystem>();
        b.puffs.push_back(puff);
        // The list sets the order in which puffs are used, and it is filled before the first
        // frame, when the effect starts up.
        b.fx->FeetActiveList.push_back(puff);
    }
    auto* clips = b.body->AddComponent<ClipEvents>();
    // A run cycle of 0.6 s with a step of foot 1 at its beginning and of foot 2 at 0.3 s, which
    // makes an even step every 0.3 s once the clip loops.
    clips->clips = {{"Run", {"Run"}, 0.6f, {{0, {"StepSFX", 1}}, {0.3f, {"StepSFX", 2}}}}};
    return b;
}

using Footsteps = EffectsStage;

TEST_F(Footsteps, StartPoseAtOnceAndTheSetBoolTwoSecondsLater) {
    Body b = MakeBody({0.5f, 0, 0});
    game->Frames(1);
    const std::string pose = b.body->GetComponent<Animator>()->currentState();
    // The pose is picked at random out of three, so any of them is accepted.
    EXPECT_TRUE(pose == "0" || pose == "1" || pose == "2") << pose;
    // The parent of a puff is its container, and the container has no parent any more. Were it
    // still under the runner, the puffs on the ground would be dragged along.
    EXPECT_EQ(b.puffs[0]->transform.parent()->parent(), nullptr) << "the puffs leave the runner";
    // Checks at 1.9 s and 2.1 s enclose the delay of two seconds without asking for an exact
    // frame.
    game->Advance(1.9f);
    EXPECT_FALSE(b.body->GetComponent<Animator>()->GetBool("ToStart"));
    game->Advance(0.2f);
    EXPECT_TRUE(b.body->GetComponent<Animator>()->GetBool("ToStart"));
}

TEST_F(Footsteps, OnlyThePlayersRunnerVibratesAndOnlyFeetOneAndTwoPlacePuffs) {
    Body player = MakeBody({1.5f, 0, 10});
    Body opponent = MakeBody({2.5f, 0, 10});
    game->Frames(1);
    // Announces which runner is the player's. Both bodies hear it, and each compares the runner
    // with its own, so one turns into the player and the other does not.
    EventManager::playerRaceCharacterMovement.Raise(player.movement);
    EXPECT_TRUE(player.fx->isPlayer);
    EXPECT_FALSE(opponent.fx->isPlayer);

    struct Case {
        int foot;
        bool placesPuff;
    };
    // The vibration does not depend on the foot number, but the puff does: 0, 3 and -1 still buzz
    // and leave the queue as it was.
    for (Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.foot);
        spy.haptics.clear();
        // A copy, because a step rearranges the queue and the check needs the puff that was in
        // front before it.
        const std::vector<GameObject*> before(player.fx->FeetActiveQueue.begin(), player.fx->FeetActiveQueue.end());
        player.fx->StepSFX(c.foot);
        opponent.fx->StepSFX(c.foot);
        ASSERT_EQ(spy.haptics.size(), 1u) << "the player's runner only";
        EXPECT_EQ(spy.haptics[0], vibrationTypes::LightImpact);
        // A puff that is used moves from the front to the back. With three puffs in the pool, the
        // same one at the back afterwards means that the queue turned by one.
        const bool rotated = player.fx->FeetActiveQueue.back() == before.front();
        EXPECT_EQ(rotated, c.placesPuff);
        if (c.placesPuff) {
            GameObject* puff = before.front();
            // The player stands at x 1.5, so foot 2 lands at 1.62 and foot 1 at 1.38.
            const float footX = c.foot == 2 ? 1.5f + 0.12f : 1.5f - 0.12f;
            EXPECT_NEAR(puff->transform.position().x, footX, 1e-4f);
            EXPECT_NEAR(puff->transform.position().z, 10 + RaceFXHC::kPuffAhead, 1e-4f);
            EXPECT_TRUE(puff->GetComponent<ParticleSystem>()->isPlaying());
        }
    }
}

TEST_F(Footsteps, ThePuffStaysWhereItLandedShowsTheSkillVariantWhileTheSkillIsOnAndStopsASecondLater) {
    Body b = MakeBody({0.5f, 0, 0});
    game->Frames(1);
    EventManager::playerRaceCharacterMovement.Raise(b.movement);
    EventManager::SkillACtiveness.Raise(true);
    b.fx->StepSFX(1);
    GameObject* puff = b.puffs[0];
    // The variant is switched on when the puff is placed, so the skill has to be raised before the
    // step.
    EXPECT_TRUE(puff->transform.GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(puff->transform.GetChild(1)->gameObject().GetComponent<ParticleSystem>()->isPlaying());
    b.runner->transform.localPosition.z = 5;  // the runner moves on; the puff does not
    // Still playing at 0.9 s and stopped at 1.1 s: the two checks enclose the one second that a
    // puff lasts.
    game->Advance(0.9f);
    EXPECT_NEAR(puff->transform.position().z, RaceFXHC::kPuffAhead, 1e-4f);
    EXPECT_TRUE(puff->GetComponent<ParticleSystem>()->isPlaying());
    game->Advance(0.2f);
    EXPECT_FALSE(puff->GetComponent<ParticleSystem>()->isPlaying());

    EventManager::SkillACtiveness.Raise(false);
    b.fx->StepSFX(2);
    // The second step takes the next puff of the pool, and with the skill over its variant stays
    // hidden.
    EXPECT_FALSE(b.puffs[1]->transform.GetChild(1)->gameObject().activeSelf());
}

TEST_F(Footsteps, TheRunClipsFootfallsReachTheBodysPuffs) {
    Body b = MakeBody({0.5f, 0, 0});
    game->Frames(1);
    EventManager::playerRaceCharacterMovement.Raise(b.movement);
    // Clears what the first frame may have sent, so that the count below holds the footfalls of
    // the run alone.
    spy.haptics.clear();
    b.body->GetComponent<Animator>()->SetBool("Run", true);
    game->Advance(1.0f);  // footfalls at 0, 0.3, 0.6, 0.9
    EXPECT_EQ(spy.haptics.size(), 4u);
    int playing = 0;
    for (GameObject* p : b.puffs) playing += p->GetComponent<ParticleSystem>()->isPlaying();
    // Four footfalls share three puffs: the one placed at 0 s is taken again at 0.9 s, and so all
    // three are playing at the end.
    EXPECT_EQ(playing, 3) << "the pool of three wraps round";
}

TEST_F(Footsteps, FourFeetPlaceTheirPuffsAheadAndReturnThemToThePoolStopped) {
    GameObject* runner = GameObject::Create("animal");
    runner->transform.localPosition = {2, 0, 50};
    auto* fx = runner->AddComponent<RaceFX>();
    // Pointers to the four fields let one loop fill them. Their order is that of the foot numbers,
    // so index 3, the right rear, is foot 4.
    Transform** feet[4] = {&fx->leftFrontShatter, &fx->rightFrontShatter, &fx->leftRearShatter, &fx->rightRearShatter};
    for (int i = 0; i < 4; ++i) {
        GameObject* foot = GameObject::Create("foot", &runner->transform);
        // Odd indices go to the right and the first two to the front, so each foot has a position
        // of its own and a mix-up would show.
        foot->transform.localPosition = {i % 2 ? 0.2f : -0.2f, 0, i < 2 ? 0.5f : -0.5f};
        *feet[i] = &foot->transform;
    }
    GameObject* container = GameObject::Create("puffs", &runner->transform);
    for (int i = 0; i < 2; ++i) {
        GameObject* puff = GameObject::Create("puff", &container->transform);
        puff->AddComponent<ParticleSystem>();
        GameObject::Create("child", &puff->transform)->AddComponent<ParticleSystem>();
        // Here the puffs go straight into the queue of free ones. Unlike in the two-footed effect,
        // a used puff waits in a second queue until it has stopped.
        fx->FeetActiveQueue.push_back(puff);
    }
    game->Frames(1);
    GameObject* first = fx->FeetActiveQueue[0];
    fx->StepFX(4);
    // Foot 4 is 0.5 behind the runner at z 50 and 0.2 to the right of x 2, so the puff lands at x
    // 2.2 and at z 49.5 plus the fixed lead.
    EXPECT_NEAR(first->transform.position().z, 50 - 0.5f + RaceFX::kPuffAhead, 1e-4f);
    EXPECT_NEAR(first->transform.position().x, 2.2f, 1e-4f);
    EXPECT_TRUE(first->transform.GetChild(0)->gameObject().GetComponent<ParticleSystem>()->isPlaying());
    fx->StepFX(5);  // not a foot
    fx->StepFX(0);
    // One puff is free and one in use, just as after the single valid step: 5 and 0 took none.
    EXPECT_EQ(fx->FeetActiveQueue.size(), 1u);
    EXPECT_EQ(fx->FeetPassiveQueue.size(), 1u);
    // Slightly over the second that a puff stays out. It then returns to the back of the queue, so
    // the unused puff comes next.
    game->Advance(1.05f);
    EXPECT_EQ(fx->FeetActiveQueue.size(), 2u);
    EXPECT_EQ(fx->FeetActiveQueue.back(), first);
    EXPECT_FALSE(first->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(first->transform.GetChild(0)->gameObject().GetComponent<ParticleSystem>()->isPlaying());
}

// --- Speed lines --------------------------------------------------------------------------------------

using SpeedLines = EffectsStage;

TEST_F(SpeedLines, TheRateFollowsWhereTheRunnerSitsInItsSpeedScale) {
    GameObject* runner = GameObject::Create("RaceCharacter");
    // Kept inactive while its parts are filled in, so that the components find their values and
    // links when they wake.
    runner->SetActive(false);  // wakes once set up, as scene content does
    auto* movement = runner->AddComponent<RaceCharacterMovement>();
    movement->SetEnabled(false);  // only its three speed values are read
    movement->MinSpeedMultiplier = 1;
    movement->MaxSpeedMultiplier = 1.5f;
    GameObject* holder = GameObject::Create("SpeedParticle", &runner->transform);
    auto* lines = holder->AddComponent<ParticleSystem>();
    auto* effects = runner->AddComponent<RaceParticleManager>();
    effects->CharMovement = movement;
    effects->SpeedParticle = &holder->transform;
    effects->SpeedParticleMinValue = 14;
    effects->SpeedParticleMaxValue = 40;
    effects->speedParticleCount = 5;
    movement->randomMultiplier = 1.25f;
    runner->SetActive(true);
    game->Frames(2);
    // The multiplier of 1.25 would already give 27, so a rate of 5 shows that the scale is not
    // applied until the race starts.
    EXPECT_FLOAT_EQ(lines->emissionRate, 5) << "before the start the rate is the count as it stands";
    EventManager::StartRace.Raise();
    struct Case {
        float randomMultiplier, ratio, rate;
    };
    // Below the scale's floor the ratio stops at 0; above its top nothing holds it at 1.
    for (Case c : {Case{1.25f, 0.5f, 27}, Case{1, 0, 14}, Case{0.8f, 0, 14}, Case{1.5f, 1, 40}, Case{1.6f, 1.2f, 45.2f}}) {
        SCOPED_TRACE(c.randomMultiplier);
        movement->randomMultiplier = c.randomMultiplier;
        game->Frames(1);
        // The ratio is (m - 1) / 0.5 and the rate 14 + 26 x ratio. So 1.25 gives 0.5 and 27, and
        // 1.6 gives 1.2 and 45.2, beyond the nominal maximum of 40. At 0.8 the ratio would be
        // negative and is held at 0, which gives 14.
        EXPECT_NEAR(effects->multiplierRatio, c.ratio, 1e-4f);
        EXPECT_NEAR(lines->emissionRate, c.rate, 1e-3f);
        // The computed rate is written back to the count, so the 5 from the setup is gone after
        // the first frame of the race.
        EXPECT_NEAR(effects->speedParticleCount, c.rate, 1e-3f);
    }
}

// --- Results cup --------------------------------------------------------------------------------------

using ResultsCup = EffectsStage;

TEST_F(ResultsCup, ThePlaceOfTheLastRaceShowsItsCupOrNoneAndSetsNonWin) {
    struct Case {
        int place;
        int cup;  // 0 gold, 1 silver, 2 bronze, -1 none
    };
    // Place 0 is no podium place either and gets no cup, like 4 and 5.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, -1}, Case{5, -1}, Case{0, -1}}) {
        SCOPED_TRACE(c.place);
        game->LoadScene("EffectsStage");
        TeamData& team = Database::Instance().GetTeamData();
        // The place is stored before the model exists, because the cup is chosen from it once the
        // model starts up.
        team.characters[static_cast<std::size_t>(team.selectedCharacterIndex)].lastRaceFinishOrder = c.place;
        GameObject* model = GameObject::Create("winner");
        auto* animator = model->AddComponent<Animator>();
        auto* body = model->AddComponent<RaceRandomizeBody>();
        // Puts the body into its results mode; the cups and the pose are checked with this flag
        // set.
        body->isWinSace = true;
        GameObject* cups[3] = {GameObject::Create("gold"), GameObject::Create("silver"), GameObject::Create("bronze")};
        body->goldCup = cups[0];
        body->silverCup = cups[1];
        body->bronzeCup = cups[2];
        game->Frames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cups[i]->activeSelf(), i == c.cup) << i;
        // The pose goes with the cup: places 1 to 3 clear the flag and the rest set it, the same
        // limit as for a win in the race.
        EXPECT_EQ(animator->GetBool("NonWin"), c.cup < 0);
    }
}

}  // namespace
