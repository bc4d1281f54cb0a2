// Treadmill wear and levels: the three looks, the offer and the renewal, the top level, the claim, and the
// durability read from the save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/Database.h"
#include "core/SaveJson.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "training/TreadmillScene.h"

namespace training_test {
namespace {

// Follows the treadmill's durability through three places that must agree: the manager's working
// value, the game data in memory and the save file on disk. Tests start the scene from adjusted
// data, then wear the treadmill by pressing and walking, or set the manager's value just above a
// threshold to skip the long way down. Crossing 60 % and 30 % changes the look; crossing 10 %
// raises the offer, which restores full durability. Passing false to Start leaves the first wear
// step out, so a test can see the state exactly as loaded.
float SavedTreadmillStamina() {
    Data saved;
    std::vector<std::string> warnings;
    auto text = platform::Files::ReadAllText(Database::SavePath());
    // A missing or unreadable file gives -1, which no test expects, so the comparison fails
    // instead of matching a default durability.
    if (!text || !ReadJson(*text, saved, warnings)) return -1;
    return saved.offerData.treadmillStamina;
}

using TreadmillWear = TreadmillScene;

TEST_F(TreadmillWear, LooksFollowTheSavedDurabilityAndTheFirstWearStepBringsThemInLine) {
    struct Case {
        float durability;
        int lookAtStart;  // -1: none
        int lookAfterFirstStep;
        bool offer;
    };
    // Level 0: new above 420 (60 %), worn at 210 (30 %) and below, badly worn at 70 (10 %) and below, each
    // threshold as the game computes it (700 x 0.6f is a hair above 420 in float). The first step (walking,
    // 1/30 s) wears 1/30: enough to cross a threshold 0.01 below.
    const OfferData& o = data().offerData;
    // The thresholds are copied out as plain numbers before the loop below starts the scene again
    // with other data.
    const float full = o.treadmillBaseStamina1;
    const float t1 = full * o.treadmillAbrasionLevel1, t2 = full * o.treadmillAbrasionLevel2,
                t3 = full * o.treadmillAbrasionLevel3;
    ASSERT_FLOAT_EQ(t1, 420);
    ASSERT_FLOAT_EQ(t2, 210);
    ASSERT_FLOAT_EQ(t3, 70);
    // At load a durability between 30 % and 60 % shows no look at all, and the look for 30 % and
    // below is 1. The first wear step moves on to the look the threshold calls for: 210.01 loads
    // with none, wears to about 209.98 and shows look 2.
    const Case cases[] = {
        {full, 0, 0, false},      {t1 + 0.01f, 0, 1, false}, {t1, -1, 1, false},       {300, -1, 1, false},
        {t2 + 0.01f, -1, 2, false}, {t2, 1, 2, false},       {t3 + 0.01f, 1, 0, true}, {t3, 2, 0, true},
        {60, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durability);
        Start([&](Data& d) { d.offerData.treadmillStamina = c.durability; }, false);
        EXPECT_EQ(manager->ShownLook(), c.lookAtStart);
        Frames(1);
        EXPECT_EQ(manager->ShownLook(), c.lookAfterFirstStep);
        // The expected count is never above one although several cases raise an offer, as the spy
        // counts afresh for each start.
        EXPECT_EQ(spy.Count("treadmillShowed"), c.offer ? 1 : 0);
    }
}

TEST_F(TreadmillWear, EachWearStepChangesTheLookExactlyAtItsThreshold) {
    Start();
    ASSERT_FLOAT_EQ(manager->treadmillAbrasionValue1, 420);
    ASSERT_FLOAT_EQ(manager->treadmillAbrasionValue2, 210);
    ASSERT_FLOAT_EQ(manager->treadmillAbrasionValue3, 70);
    struct Step {
        float durability;
        int look;
        int offers;
    };
    // A step of no wear leaves the durability where it is put, so each threshold is met exactly.
    const Step steps[] = {{manager->treadmillAbrasionValue1 + 0.01f, 0, 0}, {manager->treadmillAbrasionValue1, 1, 0},
                          {manager->treadmillAbrasionValue2 + 0.01f, 1, 0}, {manager->treadmillAbrasionValue2, 2, 0},
                          {manager->treadmillAbrasionValue3 + 0.01f, 2, 0}, {manager->treadmillAbrasionValue3, 0, 1}};
    // The steps run downwards in one scene because the manager remembers which thresholds it has
    // passed. A threshold counts as crossed when met exactly: 420.01 keeps look 0, 420 gives look
    // 1. The offer count runs on over the whole loop.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.durability);
        manager->treadmillStamina = step.durability;
        manager->TreadmillStaminaDecrease(0);
        EXPECT_EQ(manager->ShownLook(), step.look);
        EXPECT_EQ(spy.Count("treadmillShowed"), step.offers);
    }
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 700) << "the offer renews the treadmill";
}

TEST_F(TreadmillWear, WearsFivePerSecondRunningAndOnePerSecondWalkingAndSavesEveryFrame) {
    Start();
    // The first second includes the half-second hold at walking wear, so it is left out of the
    // measurement; the next one is running throughout.
    PressFor(1.0f);
    ASSERT_TRUE(tap->sprint);
    float before = data().offerData.treadmillStamina;
    PressFor(1.0f);
    EXPECT_NEAR(before - data().offerData.treadmillStamina, 5, 0.01);
    EXPECT_FLOAT_EQ(SavedTreadmillStamina(), data().offerData.treadmillStamina);

    ReleaseNow();
    // Lets the release settle so that the two seconds measured next are walking only.
    Advance(0.3f);
    before = data().offerData.treadmillStamina;
    Advance(2.0f);
    // Walking wears a fifth of the running rate: 2 s x 5 x 0.2 = 2.
    EXPECT_NEAR(before - data().offerData.treadmillStamina, 2 * 5 * 0.2f, 0.01);
    EXPECT_FLOAT_EQ(SavedTreadmillStamina(), data().offerData.treadmillStamina);
}

TEST_F(TreadmillWear, WearsThroughBothLooksToTheOfferWhichRenewsTheTreadmill) {
    Start([](Data& d) { d.offerData.treadmillStamina = 423; });
    EXPECT_EQ(manager->ShownLook(), 0);
    // About 0.5 + 0.7 x 5 = 4 is worn off, which takes 423 to about 419, just under 420.
    PressFor(1.2f);  // 0.5 s walking at 1 per second, then 5 per second
    EXPECT_EQ(manager->ShownLook(), 1) << "below 60 %";
    // Setting the manager's value is enough, since wear goes on from it. Half a second of running
    // takes off 2.5: 212 becomes 209.5 here, and 71 would reach 68.5 below.
    manager->treadmillStamina = 212;
    PressFor(0.5f);
    EXPECT_EQ(manager->ShownLook(), 2) << "below 30 %";
    EXPECT_EQ(spy.Count("treadmillShowed"), 0);
    manager->treadmillStamina = 71;
    PressFor(0.5f);
    ASSERT_EQ(spy.treadmillOffers, std::vector<int>{0}) << "below 10 %";
    EXPECT_EQ(manager->ShownLook(), 0);
    // Exactly 700 although the press goes on after the offer: the open pop-up stops the wear.
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 700);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, 700);
    // The flags must be cleared with the renewal, or the thresholds would count as already passed
    // on the next way down.
    EXPECT_FALSE(manager->downFirst || manager->downSecond || manager->downThird);
    EXPECT_EQ(manager->treadmillPopUpText->text, "15%");
    EXPECT_TRUE(tap->popUpOpen) << "the offer pauses the treadmill";

    // Declined: same level, full durability, wearing again from the top.
    EventManager::treadmillLoseIt.Raise();
    ReleaseNow();
    // A new press walks for half a second before it sprints, so about 0.5 + 2.5 = 3 is worn off,
    // leaving about 697.
    PressFor(1.0f);
    EXPECT_EQ(data().offerData.treadmillLevel, 0);
    EXPECT_LT(data().offerData.treadmillStamina, 700);
    EXPECT_GT(data().offerData.treadmillStamina, 690);
}

TEST_F(TreadmillWear, OfferShowsTheNextLevelsIncomeBonus) {
    struct Case {
        int level;
        float full;
        const char* percent;
    };
    for (Case c : {Case{0, 700, "15%"}, Case{1, 900, "30%"}, Case{2, 1100, "45%"}}) {
        SCOPED_TRACE(c.level);
        Start([&](Data& d) {
            d.offerData.treadmillLevel = c.level;
            // Half a unit under the 10 % threshold, for example 69.5 of 700, so the offer comes up
            // during the start without any press.
            d.offerData.treadmillStamina = c.full * 0.1f - 0.5f;
        });
        EXPECT_EQ(spy.treadmillOffers, std::vector<int>{c.level});
        EXPECT_EQ(manager->treadmillPopUpText->text, c.percent);
        EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, c.full);
    }
    EXPECT_EQ(TreadmillManager::PercentText(0.125f), "12.5%");
}

// How many of the next `frames` frames rewrote the save file (each save replaces the file, a new inode).
int SavesDuring(testing_support::GameHarness& game, int frames) {
    auto inode = [] {
        struct stat st {};
        // Gives 0 when there is no file yet, so a first save also shows as a change.
        return stat(Database::SavePath().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    int saves = 0;
    for (int i = 0; i < frames; ++i) {
        const auto before = inode();
        game.Frames(1);
        // Compares the file before and after one frame, so the result is the number of frames that
        // saved, not the number of saves.
        saves += inode() != before;
    }
    return saves;
}

TEST_F(TreadmillWear, TopLevelNeverWearsAndSavesNothing) {
    Start([](Data& d) { d.offerData.treadmillStamina = 500; });
    Frames(2);
    // Shows that the counter does see saves, without which the low count for the top level would
    // prove nothing.
    EXPECT_EQ(SavesDuring(*game, 10), 10) << "a wearing treadmill saves every frame";

    Start([](Data& d) {
        d.offerData.treadmillLevel = 3;
        d.offerData.treadmillStamina = 1300;
    });
    Frames(2);
    EXPECT_LE(SavesDuring(*game, 10), 1) << "only the offer timers' periodic save may fall in these frames";
    PressFor(2.0f);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, 1300);
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 1300);
    EXPECT_EQ(manager->ShownLook(), 0);
}

TEST_F(TreadmillWear, OverTheRacePanelNoOfferOpensAndTheWearStopsAtZero) {
    Start([](Data& d) { d.offerData.treadmillStamina = 72; });
    EventManager::racePanelOpened.Raise();
    // About 0.5 + 5 = 5.5 is worn off, taking 72 to about 66.5, well past the offer's threshold at
    // 70.
    PressFor(1.5f);
    EXPECT_EQ(spy.Count("treadmillShowed"), 0);
    EXPECT_TRUE(manager->downThird) << "the offer waits for the next scene load";
    manager->treadmillStamina = 0.05f;
    PressFor(1.0f);
    const float stopped = manager->treadmillStamina;
    EXPECT_LE(stopped, 0);
    // Wear stops only once the value is at or below zero, so the last step may overshoot. A
    // running frame takes 5 / 30, about 0.17, so 0.05 ends near -0.12.
    EXPECT_GT(stopped, -0.2f);
    PressFor(1.0f);
    EXPECT_FLOAT_EQ(manager->treadmillStamina, stopped);
    EXPECT_EQ(spy.Count("treadmillShowed"), 0);
}

TEST_F(TreadmillWear, ClaimShowsTheNextModelAtItsFullDurability) {
    Start([](Data& d) { d.offerData.treadmillStamina = 300; });
    ASSERT_EQ(manager->treadmillPlane, manager->treadmillPlaneList[0]);
    // Drops the events of the start, so the single animatorSet counted below belongs to the claim.
    spy.Reset();
    data().offerData.treadmillLevel = 1;  // the pop-up side raises the level first
    EventManager::treadmillClaimed.Raise();
    for (int level = 0; level < 4; ++level) EXPECT_EQ(manager->treadmills[level]->activeSelf(), level == 1) << level;
    EXPECT_EQ(manager->ShownLook(), 0);
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 900);
    EXPECT_FLOAT_EQ(SavedTreadmillStamina(), 900);
    // The thresholds must be worked out again from the new full durability: 900 x 0.6 = 540. With
    // the old ones the new model would look new for too long.
    EXPECT_FLOAT_EQ(manager->treadmillAbrasionValue1, 540);
    EXPECT_EQ(manager->treadmillPlane, manager->treadmillPlaneList[1]);
    EXPECT_EQ(spy.Count("animatorSet"), 1);
    EXPECT_EQ(base->animator, base->treadmilAnimators[1]);
    EXPECT_NEAR(tap->currentIncomeMoney, 10, 1e-4) << "the income bonus comes with the next scene load";
}

TEST_F(TreadmillWear, FirstPlayStartsAtTheFirstFullDurabilityWhateverTheFileHolds) {
    Start([](Data& d) {
        d.gameplayData.isFirstPlay = true;
        d.offerData.treadmillStamina = 300;
    }, false);
    // Both the working value and the data must be replaced; the 300 from the file may survive in
    // neither.
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 700);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, 700);
    EXPECT_EQ(manager->ShownLook(), 0);
}

TEST_F(TreadmillWear, SavedDurabilityAboveFullIsClampedAndSaved) {
    Start([](Data& d) {
        d.offerData.treadmillLevel = 1;
        d.offerData.treadmillStamina = 5000;
    }, false);
    EXPECT_FLOAT_EQ(data().offerData.treadmillStamina, 900);
    EXPECT_FLOAT_EQ(manager->treadmillStamina, 900);
    // No wear step has run, so the corrected value reached the file from loading alone and not
    // from the save that follows wear.
    EXPECT_FLOAT_EQ(SavedTreadmillStamina(), 900);
}

TEST_F(TreadmillWear, LevelOutsideTheFourModelsWarnsAndShowsTheNearest) {
    struct Case {
        int saved;
        int shown;
    };
    for (Case c : {Case{7, 3}, Case{-2, 0}}) {
        SCOPED_TRACE(c.saved);
        // Clears the warnings of the previous case, which would otherwise satisfy the check below.
        platform::Debug::ClearRecentWarnings();
        Start([&](Data& d) {
            d.offerData.treadmillLevel = c.saved;
            d.offerData.treadmillStamina = 300;
        });
        // Runs frames with the bad level in place, so the wear code has to cope with it as well as
        // the loading code.
        PressFor(0.5f);
        for (int level = 0; level < 4; ++level) EXPECT_EQ(manager->treadmills[level]->activeSelf(), level == c.shown);
        bool warned = false;
        for (const std::string& w : platform::Debug::RecentWarnings()) warned |= w.find("treadmillLevel") != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

}  // namespace
}  // namespace training_test
