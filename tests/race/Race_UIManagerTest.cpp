// The race screen: the joining panel and the opponent table, the panels through the race, the skill timers,
// the low-stamina warning, the first-race tutorial, the energy drink and the way back.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RaceFixture.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "race/OpponentNames.h"

using namespace platform;
using race_test::kCountdown;
using race_test::kJoining;
using race_test::RaceScene;

namespace {

// Adds screen helpers to the shared race scene fixture. Tests change the saved data first, then
// call Open, and use Watch for the events they time; times passed to AdvanceTo count from the
// opening.
class RaceScreen : public RaceScene {
protected:
    // Looks at the whole chain of parents, so a panel inside a hidden one counts as inactive. A
    // name that is not found also gives false.
    bool Active(const std::string& name) {
        GameObject* o = game.Find(name);
        return o && o->activeInHierarchy();
    }
    // A race that lasts: the runners are too slow to reach the line in minutes.
    void SlowRunners() {
        // Called before Open in each test that uses it, so the runners start the race with the low
        // speed.
        for (auto& c : data().teamData.characters) c.baseSpeed = 0.2f;
    }
    // Times of a skill's switches, relative to the start.
    std::vector<float> Since(const std::vector<float>& times, float start) {
        // Turns absolute game times into offsets: an event at 19 with a start at 10 becomes 9.
        std::vector<float> out;
        for (float t : times) out.push_back(t - start);
        return out;
    }
};

// The numbers fit together as 156 names listed once and 22 listed twice: 156 + 44 = 200 entries
// and 156 + 22 = 178 different names.
TEST(RaceOpponentTable, TwoHundredNamesOf178WithTwentyTwoTwiceAndEnoughFlags) {
    const auto names = race::OpponentNames();
    ASSERT_EQ(names.size(), 200u);
    std::map<std::string_view, int> counts;
    for (auto n : names) ++counts[n];
    EXPECT_EQ(counts.size(), 178u);
    int twice = 0;
    for (const auto& [name, n] : counts) {
        EXPECT_LE(n, 2) << name;
        EXPECT_FALSE(name.empty());
        twice += n == 2 ? 1 : 0;
    }
    EXPECT_EQ(twice, 22);
    const auto flags = race::OpponentFlags();
    std::set<std::string_view> distinct(flags.begin(), flags.end());
    EXPECT_EQ(distinct.size(), flags.size());
    EXPECT_GE(flags.size(), 20u);
    for (auto f : flags) EXPECT_EQ(f.substr(0, 5), "flag_") << f;
}

TEST_F(RaceScreen, FourOpponentsJoinWithDifferentNamesAndFlagsThenThePanelCloses) {
    // Two joining times are tried so that the reveals and the closing are shown to follow the
    // setting and not a fixed clock.
    for (float J : {2.0f, 3.0f}) {
        SCOPED_TRACE(J);
        data().raceRequirementData.joiningTime = J;
        Open();
        // Watching starts after Open, so the recorded sounds are those played from here on.
        auto& sounds = Watch(EventManager::playSound);
        auto& closes = Watch(EventManager::joiningPanelClose);
        EXPECT_TRUE(Active("joiningPanel"));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(ui->names[static_cast<std::size_t>(k)]->text, "Waiting...");
            EXPECT_EQ(ui->flagImages[static_cast<std::size_t>(k)]->sprite, ui->defaultImage);
        }
        // The four names and flags are already drawn while the labels still read "Waiting...". The
        // reveals later only copy them to the screen, which is why the same lists are compared
        // again further down.
        ASSERT_EQ(ui->nameList.size(), 4u);
        ASSERT_EQ(ui->flagList.size(), 4u);
        EXPECT_EQ(std::set<std::string>(ui->nameList.begin(), ui->nameList.end()).size(), 4u);
        std::set<std::string> flags;
        for (const Sprite& f : ui->flagList) flags.insert(f.name);
        EXPECT_EQ(flags.size(), 4u);
        // Just after the last allowed reveal. With J = 2 the reveals must fall between 0.16 and
        // 1.79 s, and the check is made at 1.8 s, before the panel closes.
        AdvanceTo(J - 0.2f);
        std::vector<float> reveals;
        for (const auto& h : sounds.hits)
            if (std::get<0>(h.args) == "UI_ThickPositive") reveals.push_back(h.time - openedAt);
        ASSERT_EQ(reveals.size(), 4u);
        for (float t : reveals) {
            // The 0.04 s allowance is slightly more than one frame of 1/30 s, since a reveal can
            // only happen on a frame.
            EXPECT_GE(t, 0.2f - 0.04f);
            EXPECT_LE(t, J - 0.25f + 0.04f);
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(ui->names[static_cast<std::size_t>(k)]->text, ui->nameList[static_cast<std::size_t>(k)]);
            EXPECT_EQ(ui->flagImages[static_cast<std::size_t>(k)]->sprite, ui->flagList[static_cast<std::size_t>(k)]);
            EXPECT_FALSE(ui->loadingImages[static_cast<std::size_t>(k)]->activeSelf());
        }
        EXPECT_EQ(closes.count(), 0);
        AdvanceTo(J + 0.05f);
        ASSERT_EQ(closes.count(), 1);
        EXPECT_NEAR(closes.hits[0].time - openedAt, J, 0.04f);
        EXPECT_TRUE(Active("waitPanel"));
        AdvanceTo(J + 1.1f);
        EXPECT_FALSE(Active("joiningPanel"));
        // Gives the first time a sound was played, relative to the closing of the panel. A sound
        // that was not played gives -1, which fails both comparisons below.
        auto timeOf = [&](const std::string& sound) {
            for (const auto& h : sounds.hits)
                if (std::get<0>(h.args) == sound) return h.time - closes.hits[0].time;
            return -1.0f;
        };
        EXPECT_NEAR(timeOf("Track_Crowd_Loop"), 0, 1e-4f);
        EXPECT_NEAR(timeOf("Race_Start_Countdown"), 1, 0.04f);
    }
}

// Frame by frame through the joining card's closing: the countdown card never shows while the joining card,
// which covers its place, is still drawn, and no label of the shrinking card is drawn below 22 px.
TEST_F(RaceScreen, TheCountdownCardWaitsForTheJoiningCardAndNoShrinkingLabelIsDrawnSmall) {
    Open();
    GameObject* joiningCard = game.Find("joiningCard");
    GameObject* waitCard = game.Find("waitCard");
    ASSERT_TRUE(joiningCard && waitCard);
    // Being active is not enough to count as drawn: the object also needs a graphic that is not
    // faded out and a width above 1. A card shrunk to nothing therefore counts as gone even while
    // it is still active.
    auto drawn = [](GameObject* o) {
        auto* g = o->GetComponent<Graphic>();
        return o->activeInHierarchy() && g && g->EffectiveAlpha() > 0.01f && WorldRect(o->transform).width > 1;
    };
    // The size the label is drawn at in design pixels: its font times every scale above it.
    auto drawnSize = [](const Text* text) {
        // Starts with the label's own scale and multiplies upwards, stopping before the object
        // that holds the canvas so that the canvas's scale is left out. A font of 44 under a
        // parent scaled to 0.5 gives 22.
        float scale = 1;
        for (const Transform* t = &text->transform(); t && !t->gameObject().GetComponent<Canvas>(); t = t->parent())
            scale *= t->localScale.y;
        return text->fontSize * scale;
    };
    AdvanceTo(kJoining - 0.1f);
    ASSERT_TRUE(drawn(joiningCard));
    int bothFrames = 0, shrinkingFrames = 0;
    bool countdownSeen = false;
    // Runs from 0.1 s before the closing to 0.6 s after it, one frame at a time, so that an
    // overlap lasting a single frame is still caught.
    while (Time::time() - openedAt < kJoining + 0.6f) {
        game.Frames(1);
        const bool joining = drawn(joiningCard);
        // The shrinking is read from the card's parent, and 0.999 keeps rounding at full size from
        // counting as shrinking.
        if (joining && joiningCard->transform.parent()->localScale.y < 0.999f) ++shrinkingFrames;
        if (joining && drawn(waitCard)) {
            const Rect a = WorldRect(joiningCard->transform), b = WorldRect(waitCard->transform);
            // The rectangles overlap only when they do so on both axes. The comparisons are
            // strict, so cards that merely touch at an edge do not count.
            if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                ++bothFrames;
        }
        countdownSeen = countdownSeen || drawn(waitCard);
        for (Text* label : joiningCard->GetComponentsInChildren<Text>()) {
            // A label that is hidden before it gets small passes. Only labels still drawn must
            // keep to the minimum size.
            if (!drawn(&label->gameObject())) continue;
            EXPECT_GE(drawnSize(label), 22 - 0.05f) << "\"" << label->text << "\" drawn small while shrinking";
        }
    }
    // Without this check and the one on countdownSeen, the test would also pass if the animation
    // or the countdown card had not appeared at all.
    EXPECT_GT(shrinkingFrames, 0) << "the joining card was never seen shrinking";
    EXPECT_EQ(bothFrames, 0) << "frames with the joining card over the countdown card";
    EXPECT_TRUE(countdownSeen) << "the countdown card never showed";
    EXPECT_FALSE(game.Find("joiningPanel")->activeSelf());
}

TEST_F(RaceScreen, TheRepeatedNamesComeUpTwiceAsOften) {
    std::map<std::string_view, int> listed;
    for (auto n : race::OpponentNames()) ++listed[n];
    std::map<std::string, int> drawn;
    Open();
    // Each seed draws four names, 6000 in all. Over 200 entries that is about 30 for a name listed
    // once and about 60 for one listed twice, enough to tell the two groups apart.
    for (int seed = 0; seed < 1500; ++seed) {
        Random::InitState(static_cast<std::uint64_t>(seed));
        // Both lists are emptied before the direct call, so that each round counts only its own
        // four names.
        ui->nameList.clear();
        ui->flagList.clear();
        ui->JoiningPanel();
        for (const std::string& n : ui->nameList) ++drawn[n];
    }
    double once = 0, twice = 0;
    int onceNames = 0, twiceNames = 0;
    for (const auto& [name, n] : listed) {
        if (n == 2) {
            twice += drawn[std::string(name)];
            ++twiceNames;
        } else {
            once += drawn[std::string(name)];
            ++onceNames;
        }
    }
    // Compares averages per name, because the groups differ in size: 156 names against 22. The
    // expected ratio is near 2, and the wide bounds leave room for chance and for the rule that
    // the four names differ.
    const double ratio = (twice / twiceNames) / (once / onceNames);
    EXPECT_GT(ratio, 1.6);
    EXPECT_LT(ratio, 2.4);
}

TEST_F(RaceScreen, ThePanelsFollowTheRace) {
    Open();
    EXPECT_FALSE(Active("racePanel"));
    EXPECT_FALSE(Active("staminaSlider"));
    UntilSetup();
    EXPECT_TRUE(Active("waitPanel"));
    UntilStart();
    EXPECT_FALSE(Active("waitPanel"));
    EXPECT_TRUE(Active("racePanel"));
    EXPECT_TRUE(Active("staminaSlider"));
    EXPECT_TRUE(Active("energyDrink")) << "no code hides the energy drink";
    // The bar is scaled to the player's own base stamina, so a full bar means that runner's full
    // stamina.
    EXPECT_FLOAT_EQ(ui->staminaSlider->maxValue, player()->baseStamina);
    for (RaceCharacterMovement* o : opponents()) {
        SCOPED_TRACE(o->indexChar);
        EXPECT_TRUE(o->flagImage->gameObject().activeInHierarchy()) << "each opponent's flag beside its slider";
        EXPECT_NEAR(WorldRect(o->flagImage->transform()).Center().y, WorldRect(o->slider->transform()).Center().y, 1);
    }
    EXPECT_FALSE(player()->flagImage->gameObject().activeSelf());
    // Stamina is lowered first so that the bar has something to fill. The runner is then put
    // straight on the finish line at z = 303, and one frame is enough for the screen to notice the
    // finish.
    player()->staminaValue = 30;
    player()->transform().localPosition.z = 303;
    game.Frames(1);
    EXPECT_FALSE(Active("racePanel"));
    EXPECT_TRUE(ui->isRaceEnd);
    game.Advance(2.1f);
    EXPECT_FLOAT_EQ(ui->staminaSlider->value(), ui->staminaSlider->maxValue) << "the bar fills after the finish";
}

TEST_F(RaceScreen, SkillTimersRunTheirCyclesAndDoubleFromTheThird) {
    SlowRunners();
    // Default use times 3, 3, 1 s and cooldowns 8, 15, 20 s, counted from 1 s after the start.
    const struct {
        // Worked for speed: 1 s of delay and 8 s of wait give on at 9, and 3 s of use give off at
        // 12. The second round is on at 12 + 8 = 20 and off at 23. The third wait is doubled to 16
        // s, so on at 39 and off at 42.
        const char* name;
        bool SkillData::*owned;
        platform::Event<bool>* event;
        std::vector<float> on, off;
    } cases[] = {
        {"speed", &SkillData::isSpeedSkillSelected, &EventManager::SkillACtiveness, {9, 20, 39}, {12, 23, 42}},
        {"block", &SkillData::isBlockSkillSelected, &EventManager::SkillACtivenessTwo, {16, 34, 67}, {19, 37, 70}},
        {"stamina", &SkillData::isStaminaSkillSelected, &EventManager::SkillACtivenessThree, {21, 42, 83}, {22, 43, 84}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selected().skill = SkillData(false, 3, 8, false, 3, 15, false, 1, 20);
        // All three skills keep their default times but only the one under test is owned, chosen
        // through the pointer to member. This has to happen before Open.
        selected().skill.*(c.owned) = true;
        Open();
        auto& switches = Watch(*c.event);
        auto& starts = Watch(EventManager::StartRace);
        UntilStart();
        ASSERT_EQ(starts.count(), 1);
        const float start = starts.hits[0].time;
        // Stops half a second after the last expected switch-off, so that exactly three switches
        // of each kind have been recorded.
        AdvanceTo(kJoining + kCountdown + c.off.back() + 0.5f);
        const auto on = Since(switches.TimesOf(true), start);
        const auto off = Since(switches.TimesOf(false), start);
        ASSERT_EQ(on.size(), c.on.size());
        ASSERT_EQ(off.size(), c.off.size());
        // Each switch happens on the frame that uses the time up, so every phase may end up to a frame late.
        const float frame = 1.0f / 30;
        for (std::size_t i = 0; i < on.size(); ++i) {
            // The allowance grows with each phase because the lateness adds up. The third
            // switch-on has five phases behind it, so it may be 5/30 + 0.01, about 0.18 s, off.
            EXPECT_NEAR(on[i], c.on[i], frame * static_cast<float>(2 * i + 1) + 0.01f) << "switch-on " << i;
            EXPECT_NEAR(off[i], c.off[i], frame * static_cast<float>(2 * i + 2) + 0.01f) << "switch-off " << i;
        }
    }
}

TEST_F(RaceScreen, TheCooldownFillRunsOverTheDoubledTime) {
    SlowRunners();
    selected().skill.isSpeedSkillSelected = true;
    Open();
    UntilStart();
    EXPECT_FALSE(Active("skillPanelTwo"));
    // The indicator appears with the first wait, 1 s after the start, and only for the skill that
    // is owned.
    game.Advance(1.1f);
    EXPECT_TRUE(Active("skillPanelOne"));
    EXPECT_FALSE(Active("skillPanelTwo"));
    EXPECT_FALSE(Active("skillPanelThree"));
    game.Advance(4);  // 5 s after the start: 4 of 8 s waited
    // The fill shows the part of the wait that is still left: about 4 of 8 s here, and 12 of 16 s,
    // or 0.75, in the last check.
    EXPECT_NEAR(ui->SkillFilledImage->fillAmount, 0.5f, 0.02f);
    game.Advance(4.5f);  // on
    EXPECT_TRUE(ui->skillAnimator->GetBool("BoostUsing"));
    // Brings the clock to about 27.1 s after the start. The second use ended at 23 s, so index is
    // 2 and the doubled wait has run for about 4 s.
    game.Advance(2.5f + 8 + 3 + 4);  // 4 s into the third wait, of 16 s
    EXPECT_EQ(ui->index, 2);
    EXPECT_FALSE(ui->skillAnimator->GetBool("BoostUsing"));
    EXPECT_NEAR(ui->SkillFilledImage->fillAmount, 0.75f, 0.02f);
}

TEST_F(RaceScreen, ARunnerWithoutSkillsShowsNoIndicatorAndRaisesNoSkill) {
    SlowRunners();
    Open();
    auto& one = Watch(EventManager::SkillACtiveness);
    auto& two = Watch(EventManager::SkillACtivenessTwo);
    auto& three = Watch(EventManager::SkillACtivenessThree);
    UntilStart();
    // Longer than the 21 s at which the slowest default skill first switches on, so a timer
    // running for a skill that is not owned would have shown itself.
    game.Advance(30);
    EXPECT_EQ(one.count() + two.count() + three.count(), 0);
    EXPECT_FALSE(Active("skillPanelOne"));
    EXPECT_FALSE(Active("skillPanelTwo"));
    EXPECT_FALSE(Active("skillPanelThree"));
}

TEST_F(RaceScreen, TheWarningShowsTheReleaseHintOnceAndBlinksUntilClosed) {
    Open();
    UntilStart();
    ASSERT_FALSE(data().tutorialData.staminaRaceReleaseTutorial);
    // The hint depends on the saved flag still being false. The warning shows the hint and sets
    // the flag in the same call, before any frame runs.
    EventManager::raceWarning.Raise(true);
    EXPECT_TRUE(Active("tapHoldRelease"));
    EXPECT_TRUE(data().tutorialData.staminaRaceReleaseTutorial);
    // The samples at 0.55, 1.05 and 1.55 s read bright, dark and bright again, so each fade takes
    // about half a second.
    game.Advance(0.55f);
    EXPECT_NEAR(ui->warningImg->color.a, 1, 0.05f);
    game.Advance(0.5f);
    EXPECT_NEAR(ui->warningImg->color.a, 0, 0.05f);
    game.Advance(0.5f);
    EXPECT_NEAR(ui->warningImg->color.a, 1, 0.05f) << "still blinking";
    // The total is now 3.65 s after the warning, past the 3 s for which the hint stays.
    game.Advance(2.1f);
    EXPECT_FALSE(Active("tapHoldRelease")) << "the hint goes after 3 s";
    EventManager::closeWarning.Raise();
    game.Advance(0.6f);
    EXPECT_NEAR(ui->warningImg->color.a, 0, 1e-3f);
    game.Advance(1);
    EXPECT_NEAR(ui->warningImg->color.a, 0, 1e-3f) << "the blinking has stopped";
    // The flag set by the first warning keeps the hint hidden, although the warning itself is
    // raised again.
    EventManager::raceWarning.Raise(true);
    EXPECT_FALSE(Active("tapHoldRelease")) << "the hint shows once";
}

TEST_F(RaceScreen, TheFirstRaceShowsTheTutorialOfItsMechanicUntilTheFirstPressAfterTheStart) {
    const struct {
        bool first;
        int mechanic;
        const char* tutorial;
        const char* other;
    } cases[] = {{true, 0, "tapHoldTutorial", "tapTapTutorial"},
                 {true, 1, "tapTapTutorial", "tapHoldTutorial"},
                 {false, 0, "tapHoldTutorial", "tapTapTutorial"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.first ? "first race, mechanic " : "later race, mechanic ") << c.mechanic);
        // The flag means that the tutorial has been dealt with, so a first race starts with false.
        // Opening the race sets it to true, which is why it reads true in all three cases below.
        data().gameplayData.isRaceTutorial = !c.first;
        data().offerData.raceMechanicType = c.mechanic;
        Open();
        EXPECT_TRUE(data().gameplayData.isRaceTutorial);
        // The two samples lie on either side of 5 s after the opening, when the tutorial appears.
        // That is before the start, and it must still be there once the race is running.
        AdvanceTo(4.9f);
        EXPECT_FALSE(Active(c.tutorial));
        AdvanceTo(5.1f);
        EXPECT_EQ(Active(c.tutorial), c.first);
        EXPECT_FALSE(Active(c.other));
        UntilStart();
        EXPECT_EQ(Active(c.tutorial), c.first);
        // The press after the start is what hides the tutorial. In the later race it was not
        // showing, so there the check only confirms that a press does not bring it up.
        game.Press();
        EXPECT_FALSE(Active(c.tutorial));
        game.Release();
    }
}

TEST_F(RaceScreen, TheFirstRaceAndTheFirstReleaseHintAreSavedAtOnce) {
    // Reads the save file again on each call, so the checks see what has reached the disk and not
    // just the values in memory.
    auto saved = [] {
        std::ifstream in(Database::SavePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    };
    data().gameplayData.isRaceTutorial = false;
    data().tutorialData.staminaRaceReleaseTutorial = false;
    // Writes both flags as false first, so a true found in the file later must have been saved by
    // the race itself.
    Database::Instance().SaveData();
    Open();
    EXPECT_TRUE(saved()["gameplayData"]["isRaceTutorial"].get<bool>());
    UntilStart();
    EXPECT_FALSE(saved()["tutorialData"]["staminaRaceReleaseTutorial"].get<bool>());
    EventManager::raceWarning.Raise(true);
    EXPECT_TRUE(saved()["tutorialData"]["staminaRaceReleaseTutorial"].get<bool>());
}

TEST_F(RaceScreen, TheReleaseHintIsTheOneOfTheMechanic) {
    for (int mechanic : {0, 1}) {
        SCOPED_TRACE(mechanic);
        // The first warning of each round sets this flag, so it is cleared again to let the second
        // mechanic show its hint.
        data().tutorialData.staminaRaceReleaseTutorial = false;
        data().offerData.raceMechanicType = mechanic;
        Open();
        UntilStart();
        EventManager::raceWarning.Raise(true);
        EXPECT_EQ(Active("tapHoldRelease"), mechanic == 0);
        EXPECT_EQ(Active("tapTapRelease"), mechanic == 1);
    }
}

TEST_F(RaceScreen, TheEnergyDrinkRefillsStaminaForAWatchedAdvertisement) {
    Open();
    UntilStart();
    auto& three = Watch(EventManager::SkillACtivenessThree);
    auto& haptics = Watch(EventManager::invokeHaptic);
    auto& sounds = Watch(EventManager::playSound);
    player()->staminaValue = 15;
    // The outcome of the advertisement is chosen before the button is clicked. The skipped one
    // comes first, to show that it gives nothing and frees the button again.
    game.Run("ad skip");
    game.Click("energyDrink");
    EXPECT_TRUE(ui->buttonClicked);
    game.Advance(6);
    EXPECT_FALSE(ui->buttonClicked) << "a skipped advertisement allows a new press";
    EXPECT_EQ(three.count(), 0);
    // Set again because the runner's stamina may have changed during the 6 s of the skipped
    // advertisement.
    player()->staminaValue = 15;
    game.Run("ad finish");
    game.Click("energyDrink");
    ui->UseEnergyDrink();  // a second press while the advertisement is pending is ignored
    game.Advance(5.2f);    // the advertisement plays on real time while the game waits
    // The refill is the stamina skill switched on and then off 1 s later, so the finished
    // advertisement yields exactly two events, true and then false.
    ASSERT_EQ(three.count(), 1);
    EXPECT_TRUE(std::get<0>(three.hits[0].args));
    game.Advance(1.1f);
    ASSERT_EQ(three.count(), 2);
    EXPECT_FALSE(std::get<0>(three.hits[1].args));
    EXPECT_NEAR(three.hits[1].time - three.hits[0].time, 1, 0.04f);
    EXPECT_GT(player()->staminaValue, player()->StaminaMaximum() - 2) << "refilled over that second";
    EXPECT_FALSE(ui->buttonClicked);
    // The skipped and the finished attempt each give one selection vibration. The press made while
    // an advertisement was pending adds none, so the total is 2 and not 3.
    int selections = 0;
    for (const auto& h : haptics.hits) selections += std::get<0>(h.args) == vibrationTypes::Selection ? 1 : 0;
    EXPECT_EQ(selections, 2) << "one per accepted press";
    for (const auto& h : sounds.hits) EXPECT_NE(std::get<0>(h.args), "UI_Click_General");
}

TEST_F(RaceScreen, AnEnergyDrinkCountsAsAUseOfAnOwnedStaminaSkill) {
    SlowRunners();
    // Default stamina skill: on for 1 s after a 20 s wait, first switched on 21 s after the start.
    const struct {
        // The drink and the skill's own timer share the same event, so the outcome depends on
        // where the timer stands. Drinking at 5 s gives 1 s of use and a 20 s wait, next on at 21.
        // Drinking at 25 s follows a completed use, so the drink counts as the second and the
        // doubled wait puts the next one at 40.
        const char* when;
        float drinkAt;   // seconds after the start
        float firstOff;  // the first switch-off from the drink's switch-on, seconds
        int uses;        // completed uses once the drink is over
        float nextOn;    // the skill timer's next switch-on after the drink's, seconds
    } cases[] = {
        // The timer runs the drink for the skill's own use time and then waits its plain cooldown.
        {"before the first use", 5, 1, 1, 21},
        // The use time is spent: the timer switches it off at its next tick and the third wait doubles.
        {"after the first use", 25, 0, 2, 40},
    };
    // Allows three frames of lateness, about 0.11 s, for the timer phases between the drink and
    // the switch being measured.
    const float frames = 3.0f / 30 + 0.01f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        selected().skill = SkillData(false, 3, 8, false, 3, 15, true, 1, 20);
        Open();
        auto& three = Watch(EventManager::SkillACtivenessThree);
        auto& starts = Watch(EventManager::StartRace);
        UntilStart();
        ASSERT_EQ(starts.count(), 1);
        AdvanceTo(kJoining + kCountdown + c.drinkAt);
        // Number of switch-ons made by the timer itself: none when drinking at 5 s, one when
        // drinking at 25 s. The drink must add exactly one more.
        const std::size_t before = three.TimesOf(true).size();
        player()->staminaValue = 15;
        game.Run("ad finish");
        game.Click("energyDrink");
        game.Advance(5.2f);  // the advertisement plays on real time while the game waits
        const std::vector<float> ons = three.TimesOf(true);
        ASSERT_EQ(ons.size(), before + 1) << "the drink switches the skill on";
        const float drink = ons.back();
        // Moves to 1.05 s after the drink's switch-on, however much game time has already passed
        // since then, so the 1 s refill has just ended.
        game.Advance(1.05f - (Time::time() - drink));
        EXPECT_GT(player()->staminaValue, player()->StaminaMaximum() - 2) << "the refill completes";
        std::vector<float> offs;
        // Equal times are kept because the timer may switch the skill off on the very frame the
        // drink switched it on, while switches from earlier uses are left out.
        for (float t : three.TimesOf(false))
            if (t >= drink) offs.push_back(t - drink);
        ASSERT_FALSE(offs.empty());
        EXPECT_NEAR(offs.front(), c.firstOff, frames);
        game.Advance(0.5f);
        EXPECT_EQ(ui->indexThree, c.uses);
        // AdvanceTo counts from the opening, so the present offset is added. As some time has
        // passed since the drink, this ends about 1.5 s after the expected switch-on.
        AdvanceTo(Time::time() - openedAt + c.nextOn);
        std::vector<float> next;
        // Strictly later, so that the drink's own switch-on is not taken for the timer's next one.
        for (float t : three.TimesOf(true))
            if (t > drink) next.push_back(t - drink);
        ASSERT_EQ(next.size(), 1u) << "the timer switches it on again once";
        EXPECT_NEAR(next.front(), c.nextOn, frames);
    }
}

TEST_F(RaceScreen, WithoutAnAdvertisementTheEnergyDrinkDoesNothing) {
    Open();
    UntilStart();
    auto& haptics = Watch(EventManager::invokeHaptic);
    game.Run("ad unavailable rewarded");
    // Called directly and not through the button. With no advertisement to show, the press is not
    // accepted, so there is no vibration and buttonClicked stays false.
    ui->UseEnergyDrink();
    EXPECT_FALSE(ui->buttonClicked);
    EXPECT_EQ(haptics.count(), 0);
}

TEST_F(RaceScreen, TheBackButtonLeavesTheRace) {
    Open();
    UntilStart();
    auto& back = Watch(EventManager::backToMainMenu);
    game.Click("backButton");
    // The event is raised by the click itself, while the change to the training scene is given 2 s
    // to complete.
    EXPECT_EQ(back.count(), 1);
    game.Advance(2);
    EXPECT_EQ(game.Scene(), "TrainingHC");
}

}  // namespace
