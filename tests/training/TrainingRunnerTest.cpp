// The training runner (animation hand-over, trained mark, footsteps) and the stamina top-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/training/RunnerAnimation.h"
#include "core/Database.h"
#include "core/SaveJson.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "training/CharacterMeshController.h"
#include "training/TrainingCharacter.h"
#include "training/TrainingStaminaController.h"
#include "training/TreadmillScene.h"

namespace training_test {
namespace {

using TrainingRunner = TreadmillScene;

// Checks which runner's record the training events change, what a footfall plays and how stored
// stamina climbs when just the top-up controller is running. The runner tests load the treadmill
// scene, raise bus events or press, then read the store and the spy; some switch on every model so
// that several listeners hear one event. StaminaTopUp has its own fixture: SetUp's frames fill the
// stored stamina, so each test sets its value afterwards through Start, which reloads the scene.
// Those tests step frames until the controller switches itself off.
std::vector<TrainingCharacter*> AllRunnerModels(const TrainingBase* base) {
    std::vector<TrainingCharacter*> runners;
    for (platform::GameObject* model : base->characters) runners.push_back(model->GetComponent<TrainingCharacter>());
    return runners;
}

// All three models hear the event, so a handler that ignored the selection would mark the wrong
// runners or count one training three times.
TEST_F(TrainingRunner, UpgradeMarksOnlyTheRunnerInUseEvenWithEveryModelListening) {
    Start([](Data& d) { d.teamData.selectedCharacterIndex = 1; });
    for (platform::GameObject* model : base->characters) model->SetActive(true);  // all three subscribed
    // The models just switched on get a frame to start before the event is raised.
    Frames(1);
    EventManager::charTrained.Raise();
    const auto& runners = data().teamData.characters;
    EXPECT_FALSE(runners[0].isTrained);
    EXPECT_TRUE(runners[1].isTrained);
    EXPECT_FALSE(runners[2].isTrained);
    EXPECT_EQ(runners[0].repeatTrains, 0);
    EXPECT_EQ(runners[1].repeatTrains, 1);
    EXPECT_EQ(runners[2].repeatTrains, 0);
    EXPECT_EQ(runners[1].currentBodyIndex, 2);

    // No frame runs between the event and this read, so the handler itself must have written the
    // file.
    Data saved;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadJson(*platform::Files::ReadAllText(Database::SavePath()), saved, warnings));
    EXPECT_EQ(saved.teamData.characters[1].repeatTrains, 1);
}

// Runners 0 and 2 both begin at body index 0, so the unselected one shows that the scene start
// changes just the selected record.
TEST_F(TrainingRunner, StartMarksTheRunnerInUseGrown) {
    Start([](Data& d) {
        d.teamData.selectedCharacterIndex = 2;
        d.teamData.characters[0].currentBodyIndex = 0;
        d.teamData.characters[2].currentBodyIndex = 0;
    });
    EXPECT_EQ(data().teamData.characters[2].currentBodyIndex, 2);
    EXPECT_EQ(data().teamData.characters[0].currentBodyIndex, 0);
}

// The two events differ: refreshChars marks the runner trained without counting a repeat, while
// trainedCharCheck adds one. With every model listening, the count must still rise by one, not
// three.
TEST_F(TrainingRunner, UnraisedBodyEventsReachTheRunnerInUseOnly) {
    Start();
    for (platform::GameObject* model : base->characters) model->SetActive(true);
    // Every model checks the bodies; the mark goes to the runner in use.
    EventManager::refreshChars.Raise();
    EXPECT_TRUE(data().teamData.characters[0].isTrained);
    EXPECT_FALSE(data().teamData.characters[1].isTrained);
    EXPECT_EQ(data().teamData.characters[0].repeatTrains, 0);
    EventManager::trainedCharCheck.Raise();
    EXPECT_EQ(data().teamData.characters[0].repeatTrains, 1);
    EXPECT_EQ(data().teamData.characters[1].repeatTrains, 0);
}

// The setup picks no runner, so the default selection applies and the answer must come from the
// model at index 0.
TEST_F(TrainingRunner, AnimatorQueryAnswersWithTheModelOnTheTreadmill) {
    Start();
    platform::Animator* answered = EventManager::returnCharacterAnimator.Ask();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered, base->characters[0]->GetComponent<platform::Animator>());
    EXPECT_EQ(answered->controller, "runner");
}

// Of the values tried, -1 and 1 pick the soft step, and -1 also drops the vibration. Both 0 and 7
// give the hard step with the stronger haptic, so an unlisted number counts as hard.
TEST_F(TrainingRunner, FootfallsPlayTheirStepAndVibration) {
    Start();
    TrainingCharacter* runner = AllRunnerModels(base)[0];
    struct Case {
        int isLow;
        const char* sound;
        bool vibrates;
        vibrationTypes haptic;
    };
    for (Case c : {Case{-1, "Player_LowFootstep_Treadmill_", false, vibrationTypes::LightImpact},
                   Case{1, "Player_LowFootstep_Treadmill_", true, vibrationTypes::LightImpact},
                   Case{0, "Player_Footstep_Treadmill_", true, vibrationTypes::MediumImpact},
                   Case{7, "Player_Footstep_Treadmill_", true, vibrationTypes::MediumImpact}}) {
        SCOPED_TRACE(c.isLow);
        spy.Reset();
        runner->StepSFX(c.isLow);
        ASSERT_EQ(spy.sounds.size(), 1u);
        EXPECT_EQ(spy.sounds[0].rfind(c.sound, 0), 0u);
        // The variant number follows the prefix directly, so cutting the prefix off leaves digits
        // for stoi.
        const int variant = std::stoi(spy.sounds[0].substr(std::string(c.sound).size()));
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, 4);
        ASSERT_EQ(spy.haptics.size(), c.vibrates ? 1u : 0u);
        if (c.vibrates) {
            EXPECT_EQ(spy.haptics[0], c.haptic);
        }
    }
    // The runner asks about the panel over the bus and racePanel answers with this flag, so
    // setting it is enough to open the panel.
    racePanel.open = true;
    spy.Reset();
    runner->StepSFX(0);
    EXPECT_TRUE(spy.sounds.empty()) << "silent under the race-types panel";
    EXPECT_TRUE(spy.haptics.empty());
}

// The steps come from the animation's own playback here, not from direct StepSFX calls, which ties
// the walk state to soft steps and the run state to hard ones.
TEST_F(TrainingRunner, RunAnimationStepsSoftlyWalkingAndHardSprinting) {
    Start();
    Advance(2.0f);
    EXPECT_GE(spy.Sounds("Player_LowFootstep_Treadmill_"), 3);
    EXPECT_EQ(spy.Sounds("Player_Footstep_Treadmill_"), 0);
    auto* animation = base->characters[0]->GetComponent<content::RunnerAnimation>();
    EXPECT_EQ(animation->state(), "Walk");
    PressFor(0.6f);
    // Drops the steps of the walk and of the change to sprinting. The press is still held, so the
    // next 1.5 s are sprint alone.
    spy.Reset();
    PressFor(1.5f);
    EXPECT_EQ(animation->state(), "Run");
    EXPECT_GE(spy.Sounds("Player_Footstep_Treadmill_"), 2);
    EXPECT_GE(std::count(spy.haptics.begin(), spy.haptics.end(), vibrationTypes::MediumImpact), 2);
}

// The stamina top-up in a scene of its own (as the menu scenes would hold it): nothing else writes the value.
class StaminaTopUp : public ::testing::Test {
protected:
    // The scene has to be registered before Boot, because the options name it as the first scene
    // to load.
    void SetUp() override {
        driver::BootOptions options;
        options.firstScene = "StaminaOnly";
        game = std::make_unique<testing_support::GameHarness>(options);
        platform::SceneManager::RegisterScene("StaminaOnly", [](platform::SceneContext& context) {
            content::BuildSceneBase(context, content::SceneFlags{});
            platform::GameObject::Create("TrainingStaminaController")->AddComponent<TrainingStaminaController>();
        });
        game->Boot(false);
        game->Frames(10);  // past the store's start-up update, which fills the value
    }
    // The value is written before the load, so the new controller finds it when it starts.
    void Start(float stamina) {
        game->data().valuesData.trainingStamina = stamina;
        game->LoadScene("StaminaOnly");
        controller = platform::FindObjectOfType<TrainingStaminaController>();
        ASSERT_NE(controller, nullptr);
    }
    // Returns -1 when the file is missing or cannot be read, a value outside the stamina range, so
    // the caller's comparison fails.
    float Saved() const {
        Data saved;
        std::vector<std::string> warnings;
        auto text = platform::Files::ReadAllText(Database::SavePath());
        if (!text || !ReadJson(*text, saved, warnings)) return -1;
        return saved.valuesData.trainingStamina;
    }
    std::unique_ptr<testing_support::GameHarness> game;
    // The scene owns the controller, so each Start looks it up again after loading.
    TrainingStaminaController* controller = nullptr;
};

// The top-up adds 7 points per second, so the 45 points from 50 to 95 take 45 / 7, about 6.4 s.
TEST_F(StaminaTopUp, FiftyReaches95InAbout64SecondsSavingOnceASecondThenStops) {
    Start(50);
    const float started = platform::Time::time();
    game->Frames(1);
    game->Advance(1.05f);
    // The save at about one second holds 50 + 7 = 57. One frame adds 7 / 30, about 0.23, so the
    // tolerance covers a save one frame early or late.
    EXPECT_NEAR(Saved(), 50 + 7.0f, 0.3f) << "saved once a second";
    while (game->data().valuesData.trainingStamina < 95 && platform::Time::time() < started + 20) game->Frames(1);
    const float took = platform::Time::time() - started;
    EXPECT_NEAR(took, 45.0f / 7.0f, 0.1f);
    // Gives the controller one more frame to notice that the limit is reached and switch itself
    // off.
    game->Frames(1);
    EXPECT_FALSE(controller->enabled());
    const float reached = game->data().valuesData.trainingStamina;
    EXPECT_GE(reached, 95);
    // The last step can overshoot 95 by up to one frame's 0.23, which stays under this bound.
    EXPECT_LT(reached, 95.5f);
    // Two more seconds would add 14 points if the controller were still running, so an unchanged
    // value shows that it has stopped.
    game->Advance(2.0f);
    EXPECT_FLOAT_EQ(game->data().valuesData.trainingStamina, reached);
}

// A value already above 95 is left at 100, not pulled down to the limit where the top-up stops.
TEST_F(StaminaTopUp, FullStaminaSwitchesItOffOnItsFirstFrame) {
    Start(100);
    game->Frames(1);
    EXPECT_FALSE(controller->staminaUp);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FLOAT_EQ(game->data().valuesData.trainingStamina, 100);
}

// The event fills the value at once, without waiting for a frame. The next frame then finds it
// above the limit and switches the controller off.
TEST_F(StaminaTopUp, ChangingRunnersFillsTheStamina) {
    Start(40);
    game->Frames(3);
    EventManager::staminaReset.Raise();
    EXPECT_FLOAT_EQ(game->data().valuesData.trainingStamina, 100);
    game->Frames(1);
    EXPECT_FALSE(controller->enabled());
}

}  // namespace
}  // namespace training_test
