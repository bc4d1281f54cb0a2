// The treadmill layer on its own (scene base + treadmill layer, no menu), booted through the game's harness,
// with a spy on the bus slots the treadmill raises. Records are set between loads: the store survives a
// reload, and each load starts the components fresh.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneRegistry.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneData.h"
#include "support/Harness.h"
#include "training/TrainingBase.h"
#include "training/TrainingCameraController.h"
#include "training/TrainingTapMechanic.h"
#include "training/TreadmillManager.h"

namespace training_test {

inline constexpr const char* kTreadmillScene = "TreadmillOnly";
inline constexpr float kFrame = 1.0f / 30.0f;

// Counts raises of the slots the treadmill talks on, and remembers sounds, haptics and flags.
struct BusSpy {
    std::map<std::string, int> raised;
    std::vector<std::string> sounds;
    std::vector<vibrationTypes> haptics;
    std::vector<bool> popUpActivity;
    std::vector<bool> releaseText;
    std::vector<int> treadmillOffers;

    int Count(const std::string& slot) const {
        auto it = raised.find(slot);
        return it == raised.end() ? 0 : it->second;
    }
    int Sounds(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : sounds) n += s.rfind(prefix, 0) == 0;
        return n;
    }

    void OnSound(std::string name) { sounds.push_back(std::move(name)); }
    void OnHaptic(vibrationTypes v) { haptics.push_back(v); }
    void OnPopUp(bool open) { popUpActivity.push_back(open); ++raised["SetpopUpActivity"]; }
    void OnRelease(bool show) { releaseText.push_back(show); ++raised["releaseTextActivity"]; }
    void OnTreadmillShowed(int level) { treadmillOffers.push_back(level); ++raised["treadmillShowed"]; }
    void OnAccelerationStart() { ++raised["accelerationStart"]; }
    void OnAccelerationStop() { ++raised["accelerationStop"]; }
    void OnMoneyUpgraded() { ++raised["moneyUpgraded"]; }
    void OnFreezeShowed() { ++raised["freezeStaminaShowed"]; }
    void OnAutoRunEnd() { ++raised["autoRunEnd"]; }
    void OnDoubleMoneyEnd() { ++raised["doubleMoneyEnd"]; }
    void OnFirstTutorialClosed() { ++raised["firstTutorialClosed"]; }
    void OnStartTraining(std::string) { ++raised["startTraining"]; }
    void OnAnimatorSet() { ++raised["animatorSet"]; }

    void Attach() {
        EventManager::playSound.Add(this, &BusSpy::OnSound);
        EventManager::invokeHaptic.Add(this, &BusSpy::OnHaptic);
        EventManager::SetpopUpActivity.Add(this, &BusSpy::OnPopUp);
        EventManager::releaseTextActivity.Add(this, &BusSpy::OnRelease);
        EventManager::treadmillShowed.Add(this, &BusSpy::OnTreadmillShowed);
        EventManager::accelerationStart.Add(this, &BusSpy::OnAccelerationStart);
        EventManager::accelerationStop.Add(this, &BusSpy::OnAccelerationStop);
        EventManager::moneyUpgraded.Add(this, &BusSpy::OnMoneyUpgraded);
        EventManager::freezeStaminaShowed.Add(this, &BusSpy::OnFreezeShowed);
        EventManager::autoRunEnd.Add(this, &BusSpy::OnAutoRunEnd);
        EventManager::doubleMoneyEnd.Add(this, &BusSpy::OnDoubleMoneyEnd);
        EventManager::firstTutorialClosed.Add(this, &BusSpy::OnFirstTutorialClosed);
        EventManager::startTraining.Add(this, &BusSpy::OnStartTraining);
        EventManager::animatorSet.Add(this, &BusSpy::OnAnimatorSet);
    }
    void Reset() {
        raised.clear();
        sounds.clear();
        haptics.clear();
        popUpActivity.clear();
        releaseText.clear();
        treadmillOffers.clear();
    }
};

// Answers the race-panel question of the menu (which this scene does not hold).
struct RacePanelAnswer {
    bool open = false;
    bool Answer() { return open; }
};

class TreadmillScene : public ::testing::Test {
protected:
    void SetUp() override {
        driver::BootOptions options;
        options.firstScene = kTreadmillScene;
        game = std::make_unique<testing_support::GameHarness>(options);
        platform::SceneManager::RegisterScene(kTreadmillScene, [](platform::SceneContext& context) {
            content::SceneFlags flags{sceneTypes::Training, true, false, false, false, false};
            content::BuildSceneBase(context, flags);
            content::BuildTrainingTreadmill(context, flags);
        });
        game->Boot(false);
        game->Frames(10);  // past the store's start-up update
        spy.Attach();
        EventManager::racePanelActivity.Add(&racePanel, &RacePanelAnswer::Answer);
        EventManager::racePanelActive.Add(&racePanel, &RacePanelAnswer::Answer);
    }
    void TearDown() override { game.reset(); }

    // Sets records (not a first play unless the setup says so), loads the scene afresh and, unless told
    // otherwise, runs its first frame (the components' Start and first Update).
    void Start(const std::function<void(Data&)>& setup = {}, bool runFirstFrame = true) {
        Data& d = data();
        d.gameplayData.isFirstPlay = false;
        if (setup) setup(d);
        game->LoadScene(kTreadmillScene);
        spy.Reset();
        tap = platform::FindObjectOfType<TrainingTapMechanic>();
        manager = platform::FindObjectOfType<TreadmillManager>();
        base = platform::FindObjectOfType<TrainingBase>();
        camera = platform::FindObjectOfType<TrainingCameraController>();
        ASSERT_NE(tap, nullptr);
        ASSERT_NE(manager, nullptr);
        if (runFirstFrame) {
            game->Frames(1);
            spy.popUpActivity.clear();  // the scene flow's opening "no pop-up"
        }
    }

    // Money paid in each payment over `seconds`, frame by frame.
    std::vector<float> PaymentsDuring(float seconds) {
        std::vector<float> paid;
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            const float before = money();
            game->Frames(1);
            if (money() != before) paid.push_back(money() - before);
        }
        return paid;
    }

    Data& data() const { return game->data(); }
    float money() const { return data().gameplayData.money; }
    void Advance(float seconds) { game->Advance(seconds); }
    void Frames(int n) { game->Frames(n); }
    // Pointer down and kept down for `seconds` (no release).
    void PressFor(float seconds) {
        platform::Input::FeedPointerDown({360, 640});
        game->Advance(seconds);
    }
    void ReleaseNow() { game->Release(); }
    float BeltSpeed() const { return tap->treadmillPlane->material()->GetFloat("_Speed"); }
    platform::Animator* RunnerAnimator() const { return tap->animator(); }

    std::unique_ptr<testing_support::GameHarness> game;
    BusSpy spy;
    RacePanelAnswer racePanel;
    TrainingTapMechanic* tap = nullptr;
    TreadmillManager* manager = nullptr;
    TrainingBase* base = nullptr;
    TrainingCameraController* camera = nullptr;
};

}  // namespace training_test
