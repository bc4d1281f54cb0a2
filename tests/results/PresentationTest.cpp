// The presentation around the results: the race's depth-of-field pull, the coin flight, the multiplier
// bar's hooks and clip, the get button's hook, and the delayed trumpets and podium runner.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ResultsScene.h"
#include "content/results/ResultsClips.h"
#include "core/EventManager.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "results/MoneyUIAnim.h"
#include "results/MultiplierAnimationEvents.h"
#include "results/PodiumAnimators.h"
#include "results/RacePodiumManager.h"

using namespace platform;
using results_test::ResultsScene;

namespace {

class Presentation : public ResultsScene {};

// Builds a pull without a race scene, running from 10, 16 and 50 to 3, 1.4 and 85. Call it before
// running a frame: the fields are filled in after the component is added and must be set when
// Start reads them.
RacePodiumManager* MakePull(float duration) {
    GameObject* volume = GameObject::Create("volume");
    auto* dof = volume->AddComponent<DepthOfField>();
    dof->focusDistance = 10;
    dof->aperture = 16;
    dof->focalLength = 50;
    auto* pull = GameObject::Create("pull")->AddComponent<RacePodiumManager>();
    pull->m_Volume = volume;
    pull->focusFinish = 3;
    pull->apertureFinish = 1.4f;
    pull->lenghtFinish = 85;
    pull->finishDuration = duration;
    return pull;
}

TEST_F(Presentation, TheFinishPullsTheDepthOfFieldToItsTargetsOverTheDuration) {
    RacePodiumManager* pull = MakePull(1);
    game.Frames(1);  // Start reads the volume's current values
    EXPECT_FLOAT_EQ(pull->focusV, 10);
    EXPECT_FLOAT_EQ(pull->leghtV, 50);
    EventManager::EndRace.Raise();
    // Halfway through, only the direction and the bounds are checked, so the test does not depend
    // on the easing curve. Focus distance must lie between 3 and 10 and equal the tweened focusV.
    game.Advance(0.5f);
    DepthOfField* dof = pull->m_depthOfField;
    EXPECT_LT(dof->focusDistance, 10);
    EXPECT_GT(dof->focusDistance, 3);
    EXPECT_GT(dof->focalLength, 50);
    EXPECT_FLOAT_EQ(dof->focusDistance, pull->focusV);
    // Brings the total to 1.1 s, past the one-second duration, where the targets must be reached
    // and held.
    game.Advance(0.6f);
    EXPECT_FLOAT_EQ(dof->focusDistance, 3);
    EXPECT_FLOAT_EQ(dof->aperture, 1.4f);
    EXPECT_FLOAT_EQ(dof->focalLength, 85);
}

TEST_F(Presentation, AZeroDurationPullJumpsToTheTargetsOnTheFirstUpdate) {
    RacePodiumManager* pull = MakePull(0);
    game.Frames(1);
    EventManager::EndRace.Raise();
    game.Frames(2);  // a tween first updates in the frame after the one it was made in
    DepthOfField* dof = pull->m_depthOfField;
    EXPECT_FLOAT_EQ(dof->focusDistance, 3);
    EXPECT_FLOAT_EQ(dof->aperture, 1.4f);
    EXPECT_FLOAT_EQ(dof->focalLength, 85);
}

// Checks the real race scenes, where the pull and its volume come from the scene's own setup; a
// scene lacking either fails by name.
TEST_F(Presentation, EveryRaceSceneAnswersTheEndOfTheRaceWithThePull) {
    for (const char* race : {"Race_HC", "Race_BeachRock", "Race_HC_seaside", "Race_HC Forest", "Race_Desert"}) {
        SCOPED_TRACE(race);
        game.LoadScene(race);
        game.Frames(2);
        auto* pull = FindObjectOfType<RacePodiumManager>();
        ASSERT_NE(pull, nullptr);
        ASSERT_NE(pull->m_depthOfField, nullptr);
        // Measured before the race ends, so the final check shows that the scene's own targets
        // really blur the picture more than its starting values.
        const float sharp = pull->m_depthOfField->BlurStrength();
        EventManager::EndRace.Raise();
        game.Advance(pull->finishDuration + 0.1f);
        EXPECT_FLOAT_EQ(pull->m_depthOfField->focusDistance, pull->focusFinish);
        EXPECT_GT(pull->m_depthOfField->BlurStrength(), sharp);
    }
}

// Builds a small flight by hand and times each coin's arrival. Coin i should land i frames plus i
// / 50 s after coin 0, exactly on the target.
TEST_F(Presentation, TenCoinsLaunchAFrameApartEachWithItsOwnDelayAndVanishOnArrival) {
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* root = GameObject::CreateUI("flight", &canvas->transform);
    root->SetActive(false);  // as in a scene: set up before it runs
    auto* anim = root->AddComponent<MoneyUIAnim>();
    // Disabled before its object becomes active, so activating the root does not start the flight;
    // enabling it later stands for the payout.
    anim->SetEnabled(false);
    root->transform.isRect = true;
    root->transform.rect.anchorMin = {0, 0};
    root->transform.rect.anchorMax = {1, 1};
    root->transform.rect.sizeDelta = {0, 0};
    // As on the results screen: the target hangs from the top edge, the coins stand on the foot, so their
    // local positions are offsets from different anchors.
    GameObject* target = GameObject::CreateUI("target", &root->transform);
    target->transform.rect.anchorMin = target->transform.rect.anchorMax = {0.5f, 1};
    target->transform.rect.sizeDelta = {10, 10};
    target->transform.localPosition = {-100, -64, 0};
    anim->target = &target->transform;
    for (int i = 0; i < 10; ++i) {
        GameObject* coin = GameObject::CreateUI("coin" + std::to_string(i), &root->transform);
        coin->transform.rect.anchorMin = coin->transform.rect.anchorMax = {0.5f, 0};
        coin->transform.rect.sizeDelta = {56, 56};
        coin->transform.localPosition = {150, 766, 0};
        anim->moneys.push_back(coin->AddComponent<Image>());
        coin->SetActive(false);
    }
    // Taken in world space, the only space in which target and coins can be compared, as their
    // local positions are measured from different anchors.
    const Vector2 aim = WorldRect(target->transform).Center();
    root->SetActive(true);
    game.Frames(3);
    for (Image* coin : anim->moneys) EXPECT_FALSE(coin->gameObject().activeSelf()) << "nothing flies before the payout";
    anim->SetEnabled(true);
    const double start = Time::timeAsDouble();
    // -1 marks a coin that has not arrived, so each arrival is recorded once and a coin that never
    // lands fails the check after the loop.
    std::vector<double> arrived(10, -1);
    // The frames must cover the slowest coin: about 1.4 s for the first, plus 0.18 s and nine
    // frames for the last.
    for (int frame = 0; frame < 120; ++frame) {
        game.Frames(1);
        for (int i = 0; i < 10; ++i) {
            GameObject& coin = anim->moneys[static_cast<std::size_t>(i)]->gameObject();
            if (frame == 2) {
                EXPECT_TRUE(coin.activeSelf()) << "every coin bursts out at once";
            }
            // Coins start out inactive, so an inactive coin counts as arrived only after the frame
            // in which all were seen active.
            if (arrived[static_cast<std::size_t>(i)] < 0 && frame > 2 && !coin.activeSelf()) {
                arrived[static_cast<std::size_t>(i)] = Time::timeAsDouble() - start;
                const Vector2 p = WorldRect(coin.transform).Center();
                EXPECT_NEAR(p.x, aim.x, 0.01f) << "coin " << i << " vanished away from the target";
                EXPECT_NEAR(p.y, aim.y, 0.01f) << "coin " << i;
            }
        }
    }
    const double frame = game.session().step();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        ASSERT_GE(arrived[static_cast<std::size_t>(i)], 0);
        // Launched i frames after coin 0, then waiting i / 50 s more, then one second of flight.
        const double expected = arrived[0] + i * frame + i / 50.0;
        // Arrivals are noticed only once a frame, so one frame of tolerance is needed. Coin 5, for
        // example, is due five frames and 0.1 s after coin 0.
        EXPECT_NEAR(arrived[static_cast<std::size_t>(i)], expected, frame + 1e-3);
    }
    EXPECT_NEAR(arrived[9] - arrived[0], 9 * frame + 0.18, frame + 1e-3);
    // The first coin takes 0.4 s before its flight and one second in the air.
    EXPECT_NEAR(arrived[0], 0.4 + 1.0, 2 * frame + 1e-3);
}

TEST_F(Presentation, ChangeColourHighlightsOneLabelAndWhitensTheRest) {
    auto* events = GameObject::Create("bar")->AddComponent<MultiplierAnimationEvents>();
    events->color = Color::Hex(0xFFF27A);
    GameObject* canvas = GameObject::Find("Canvas");
    for (int i = 0; i < 5; ++i) {
        auto* t = GameObject::CreateUI("label" + std::to_string(i), &canvas->transform)->AddComponent<Text>();
        // Neither white nor the highlight, so a label that ends up white must have been written by
        // the call.
        t->color = Color::Hex(0x123456);
        events->texts.push_back(t);
    }
    events->ChangeColor(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(events->texts[static_cast<std::size_t>(i)]->color, i == 2 ? events->color : Color::White()) << i;
    // Moving the highlight needs no reset in between: label 2 turns white as label 4 is coloured.
    events->ChangeColor(4);
    EXPECT_EQ(events->texts[2]->color, Color::White());
    EXPECT_EQ(events->texts[4]->color, events->color);
    events->ChangeColorWhite();
    for (Text* t : events->texts) EXPECT_EQ(t->color, Color::White());
}

// Five labels make a cycle of eight steps, because the end labels are not repeated when the sweep
// turns: step 4 is label 4 and step 5 is label 3 again.
TEST(MultiplierBarClipTiming, SweepsBackAndForthOneLabelPerStep) {
    const int expected[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3};
    for (int k = 0; k < 14; ++k) {
        const float t = 0.25f * static_cast<float>(k) + 0.01f;
        EXPECT_EQ(content::results::MultiplierBarClip::LabelAt(t, 0.25f, 5), expected[k]) << "step " << k;
    }
    // 0.7499999 / 0.25 is just under 3, so simply cutting the fraction would give label 2 and show
    // the previous label for one more frame.
    EXPECT_EQ(content::results::MultiplierBarClip::LabelAt(0.7499999f, 0.25f, 5), 3) << "a float just short of a step";
}

TEST_F(Presentation, TheBarColoursAndReportsEachLabelItPassesAndStopsWithItsController) {
    Open(results_test::kFree, 1);
    std::vector<int> reported;
    struct Spy {
        std::vector<int>* out;
        void Hit(int v) { out->push_back(v); }
    } spy{&reported};
    // Added after the scene opens but before the panel does, so the first value is caught as well.
    EventManager::multiplierValueChanged.Add(&spy, &Spy::Hit);
    // Stops 0.05 s short of the eighth step, so the reports up to the seventh step, eight with the
    // opening one, are due without relying on a boundary.
    game.Advance(results_test::kToPanel + 2.0f - 0.05f);
    // x2 at the opening, then one label every 0.25 s: x3 x5 x3 x2 x3 x5 x3 x2.
    const std::vector<int> sweep{2, 3, 5, 3, 2, 3, 5, 3, 2};
    ASSERT_GE(reported.size(), 8u);
    EXPECT_EQ(std::vector<int>(reported.begin(), reported.begin() + 8), std::vector<int>(sweep.begin(), sweep.begin() + 8));
    auto* bar = game.Widget<Animator>("multiplierBar");
    // With its animator disabled the bar must fall silent; the second that follows would otherwise
    // bring about four more reports.
    bar->SetEnabled(false);
    const std::size_t stopped = reported.size();
    game.Advance(1);
    EXPECT_EQ(reported.size(), stopped);
    EventManager::multiplierValueChanged.Remove(platform::HandlerKey::Of(&spy, &Spy::Hit));
}

// Both controllers are created together and checked as time adds up: 0.4, 0.6, 1.1 and 1.6 s. The
// horn is due at 0.5 s, while the runner is still waiting at 0.6 s and chosen by 1.1 s.
TEST_F(Presentation, TrumpetsAndThePodiumRunnerStartAfterTheirDelays) {
    GameObject* trumpet = GameObject::Create("trumpet");
    auto* horn = trumpet->AddComponent<Animator>();
    // The state is chosen before the animator is switched off, so the controller only has to
    // enable it for the fanfare to be current.
    horn->Play("Fanfare");
    horn->SetEnabled(false);
    auto* trumpets = trumpet->AddComponent<PodiumTrumpetController>();
    trumpets->Animator = horn;
    trumpets->AnimationStartDelay = 0.5f;
    GameObject* runner = GameObject::Create("runner");
    auto* body = runner->AddComponent<Animator>();
    runner->AddComponent<PodiumCharacterAnimatorController>()->Animator = body;

    game.Advance(0.4f);
    EXPECT_FALSE(horn->enabled());
    game.Advance(0.2f);
    EXPECT_TRUE(horn->enabled());
    EXPECT_EQ(horn->currentState(), "Fanfare");
    EXPECT_FALSE(body->GetBool("IsChoosed"));
    game.Advance(0.5f);
    EXPECT_TRUE(body->GetBool("IsChoosed"));
    game.Advance(0.5f);  // 0.5 s + 2 x 0.5 s
    EXPECT_EQ(horn->currentState(), "Idle");
}

}  // namespace
