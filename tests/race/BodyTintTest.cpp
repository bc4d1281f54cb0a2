// The body tint of the runner in use: its divisors from the runner and its stamina level, the colour it puts
// on the body as the bar empties (on the training screen at once, in a race only from the start), and that
// only the player's body in a race is tinted.
#include <gtest/gtest.h>

#include <memory>

#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/SceneData.h"
#include "race/BodyMeshFinder.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "race/Race_UIManager.h"
#include "support/Harness.h"
#include "training/TrainingBase.h"
#include "training/TrainingTapMechanic.h"

namespace {

using namespace platform;

// Each test boots a whole game in a harness and enters a real scene with a chosen runner, so the
// tint is set up by the scene's own start.
class BodyTint : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<testing_support::GameHarness>();
        game->Boot();
    }
    void TearDown() override { game.reset(); }
    // The team data is written before the scene is loaded, because the scene's components take the
    // runner and the level from it. The two frames after the load let them start.
    void Load(const std::string& scene, int runner, int staminaLevel) {
        Data& d = game->data();
        d.gameplayData.isFirstPlay = false;
        d.teamData.selectedCharacterIndex = runner;
        auto& c = d.teamData.characters[static_cast<std::size_t>(runner)];
        c.isUnlocked = true;
        // The data keeps the level as the amount above the character's base level, so the base is
        // subtracted to arrive at the level asked for. The stored amount is negative when that
        // level is below the base.
        c.staminaLevel = staminaLevel - c.baseStaminaLevel;
        game->LoadScene(scene);
        game->Frames(2);
    }
    // The tint is (1, 1 - s, 1 - s) multiplied into the base colour, so red and alpha stay as they
    // are. With s = 0.375, green and blue keep 0.625 of their value.
    static Color Expected(Color base, float s) { return {base.r, base.g * (1 - s), base.b * (1 - s), base.a}; }
    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_F(BodyTint, DivisorsFollowTheRunnerAndItsStaminaLevel) {
    struct Case {
        int runner, level;
        float red, multiRed;
    };
    // Runners 0 and 1 share one scale: 200 up to level 9, 400 at level 10, 600 at level 25. Runner
    // 2 has larger divisors, so the same loss of stamina reddens it less.
    for (Case c : {Case{0, 0, 200, 100}, Case{1, 9, 200, 100}, Case{0, 10, 400, 100}, Case{1, 25, 600, 100},
                   Case{2, 0, 600, 420}, Case{2, 12, 1200, 420}}) {
        SCOPED_TRACE(testing::Message() << "runner " << c.runner << " level " << c.level);
        Load("TrainingHC", c.runner, c.level);
        auto* base = FindObjectOfType<TrainingBase>();
        ASSERT_NE(base, nullptr);
        // The list holds the components through a more general type, so the cast is needed to
        // reach the divisors, and a component of another kind gives null.
        auto* tint = dynamic_cast<BodyMeshFinder*>(base->bodyMeshComponents[static_cast<std::size_t>(c.runner)]);
        ASSERT_NE(tint, nullptr);
        EXPECT_TRUE(tint->enabled()) << "the runner in use carries its tint";
        EXPECT_FLOAT_EQ(tint->redDivise, c.red);
        EXPECT_FLOAT_EQ(tint->multiRedDivise, c.multiRed);
        // The scene holds a tint component per runner; those of the runners not in use must be
        // off.
        for (std::size_t k = 0; k < base->bodyMeshComponents.size(); ++k) {
            if (static_cast<int>(k) != c.runner) {
                EXPECT_FALSE(base->bodyMeshComponents[k]->enabled()) << k;
            }
        }
    }
}

TEST_F(BodyTint, TheTintIsRedInHsvUnclampedAndItsSaturationStopsAtFifty) {
    Load("TrainingHC", 0, 0);
    auto& tint = *GameObject::Create("tint")->AddComponent<BodyMeshFinder>();
    tint.SetEnabled(false);  // the divisors below are the case's, not the runner's
    tint.redDivise = 200;
    tint.multiRedDivise = 100;
    struct Case {
        float value, maximum;
        float s;  // the colour is (1, 1 - s, 1 - s)
    };
    // Above and at a fifth the divisor is 200: (100 - 75) / 200 = 0.125 and (100 - 20) / 200 =
    // 0.4. Below it, it is 100: (100 - 19) / 100 = 0.81. An empty bar of 1000 gives 10, hence a
    // green of -9, which is not clamped; one of 10000 would give 100 and stops at 50. A value
    // above the maximum gives 0, not a negative saturation.
    for (Case c : {Case{75, 100, 0.125f}, Case{20, 100, 0.4f}, Case{19, 100, 0.81f}, Case{0, 1000, 10},
                   Case{0, 10000, 50}, Case{120, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        const Color got = tint.TintFor(c.value, c.maximum);
        EXPECT_FLOAT_EQ(got.r, 1);
        EXPECT_NEAR(got.g, 1 - c.s, 1e-4f);
        EXPECT_NEAR(got.b, 1 - c.s, 1e-4f);
    }
}

TEST_F(BodyTint, ItTakesOwnCopiesOfTheEnabledMeshesMaterialsAndRunnerTwoAlsoTheFifth) {
    struct Case {
        int runner;
        std::size_t collected;  // materials in bodyMat from the one enabled mesh of five slots
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.runner);
        Load("TrainingHC", c.runner, 0);
        GameObject* body = GameObject::Create("tinted");
        auto* on = body->AddComponent<MeshRenderer>();
        auto* off = GameObject::Create("off", &body->transform)->AddComponent<MeshRenderer>();
        for (MeshRenderer* mesh : {on, off}) {
            mesh->materials.clear();
            // Each slot gets a material of its own, so comparing pointers tells whether a slot was
            // replaced.
            for (int k = 0; k < 5; ++k) mesh->materials.push_back(std::make_shared<Material>());
        }
        off->SetEnabled(false);
        // The pointers are noted before the tint component exists, since it replaces them in the
        // mesh.
        const std::vector<std::shared_ptr<Material>> shared = on->materials;
        const std::shared_ptr<Material> offFirst = off->materials[0];
        auto* tint = body->AddComponent<BodyMeshFinder>();
        tint->isTrainingScane = true;
        // The fields are filled after the component is added but before the next frame, by the end
        // of which the tint has collected its materials.
        tint->bodyMeshs = {on, off};
        game->Frames(1);
        ASSERT_EQ(tint->bodyMat.size(), c.collected);
        EXPECT_NE(tint->bodyMat[0], shared[0]) << "the mesh's own copy, not the shared material";
        EXPECT_EQ(on->materials[0], tint->bodyMat[0]);
        // For runner 2 the second collected material belongs to slot 4. For the others that slot
        // must keep the shared material.
        if (c.collected == 2) {
            EXPECT_NE(tint->bodyMat[1], shared[4]);
            EXPECT_EQ(on->materials[4], tint->bodyMat[1]);
        } else {
            EXPECT_EQ(on->materials[4], shared[4]);
        }
        EXPECT_EQ(off->materials[0], offFirst) << "a disabled mesh is left alone";
    }
}

TEST_F(BodyTint, TheShirtReddensAsTheTreadmillBarEmptiesAndJumpsBelowAFifth) {
    Load("TrainingHC", 0, 0);
    auto* base = FindObjectOfType<TrainingBase>();
    auto* tap = FindObjectOfType<TrainingTapMechanic>();
    auto* mesh = base->characters[0]->GetComponent<MeshRenderer>();
    const Color shirt = Color::Hex(0xFF6F61);
    ASSERT_FLOAT_EQ(tap->maxStamina, 100) << "the cases below assume a bar of 100";
    struct Case {
        float value;  // of 100
        float s;
    };
    // 25 %: (100 - 25) / 200; 19 %: the divisor drops to 100; a full bar leaves the shirt as it is.
    for (Case c : {Case{100, 0}, Case{25, 0.375f}, Case{20, 0.4f}, Case{19, 0.81f}, Case{0, 1.0f}}) {
        SCOPED_TRACE(c.value);
        tap->stamina = c.value / 100 * tap->maxStamina;
        tap->staminaUpBool = false;  // held where it is: the bar shows the mechanic's value every frame
        game->Advance(0.12f);
        // The slider is checked first because the tint depends on the bar: a wrong colour below is
        // then not due to a bar that lags behind.
        ASSERT_NEAR(tap->staminaSlider->value() / tap->staminaSlider->maxValue, c.value / 100, 1e-4f);
        const Color got = mesh->materials[0]->color;
        const Color want = Expected(shirt, c.s);
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    }
    EXPECT_EQ(mesh->materials[1]->color, Color::Hex(0x2B2F36)) << "the shorts keep their colour";
}

TEST_F(BodyTint, InARaceOnlyThePlayersBodyAndOnlyFromTheStart) {
    Load("Race_HC", 0, 0);
    game->Advance(2.5f);  // the joining panel has closed: the runners are set up
    auto* manager = FindObjectOfType<RaceManager>();
    ASSERT_NE(manager, nullptr);
    RaceCharacterMovement* player = manager->myPlayer;
    ASSERT_NE(player, nullptr);
    for (RaceCharacterMovement* runner : manager->characters) {
        for (std::size_t b = 0; b < runner->bodyColouring.size(); ++b) {
            // Two conditions have to hold: the runner is the player's, and the body is the one
            // that runner wears. The player's other bodies stay untinted as well.
            const bool mine = runner == player && static_cast<int>(b) == player->bodyID;
            EXPECT_EQ(runner->bodyColouring[b]->enabled(), mine) << runner->name() << " body " << b;
        }
    }
    auto* tint = dynamic_cast<BodyMeshFinder*>(player->bodyColouring[static_cast<std::size_t>(player->bodyID)]);
    auto* mesh = player->body->GetComponent<MeshRenderer>();
    const Color shirt = mesh->materials[0]->color;
    Race_UIManager* screen = EventManager::getRaceUIManager.Ask();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(tint->race_UIManager, screen);

    // A quarter is low enough for the tint to show clearly, so an unchanged shirt means that the
    // tint is held back.
    player->staminaValue = 0.25f * screen->staminaSlider->maxValue;
    game->Advance(0.2f);
    EXPECT_EQ(mesh->materials[0]->color, shirt) << "no tint before the start";

    game->Advance(5.0f);  // past the countdown
    ASSERT_TRUE(tint->isRaceStart);
    // The stamina is set again because the race may have changed it during the five seconds.
    player->staminaValue = 0.25f * screen->staminaSlider->maxValue;
    game->Advance(0.06f);
    const float m = screen->staminaSlider->maxValue;
    // The share is taken from the bar as it stands now, not from the 0.25 set above, since the
    // stamina can move during the short advance. A bar above a fifth uses redDivise.
    const float s = (m - screen->staminaSlider->value()) / tint->redDivise;
    // Without this lower bound, a bar that had filled up again would let an untinted shirt pass
    // the next check.
    EXPECT_GT(s, 0.3f);
    EXPECT_NEAR(mesh->materials[0]->color.g, shirt.g * (1 - s), 0.03f);
}

}  // namespace
