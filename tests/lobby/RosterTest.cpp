// The lobby roster: slot order at start, swipes and arrows, the locked runner on the front slot, the
// unlock price and the purchase.
#include <gtest/gtest.h>

#include "RosterMenuScenes.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;
using menu_test::MenuPartsTest;
using menu_test::ScreenSetup;
using menu_test::Counter;

namespace {

// The tests write team and money records, open a screen that holds only the roster, and turn it by
// swipe, arrow or bus event. They then compare the runner on the front slot with the runner in
// use. The two part ways when a locked runner comes to the front: the carousel turns, while the
// kept order and the saved index stay with an owned runner until a purchase brings them together.
// Money and ownership have to be set before the screen opens.
ScreenSetup Lobby() {
    ScreenSetup s;
    s.type = sceneTypes::Lobby;
    s.roster = true;
    return s;
}

class Roster : public MenuPartsTest {
protected:
    // The runner on the front slot, owned or not, asked for over the bus. It can differ from
    // InUse(), which reads the saved record.
    int Shown() { return EventManager::getTempSelectedCharacterIndex.Ask(); }
    int InUse() { return data().teamData.selectedCharacterIndex; }
    // Needs Open() first, as the roster pointer is null until then. This order can lag behind
    // Carousel() while a locked runner is in front.
    std::vector<int> Order() { return roster->characterOrder; }
    // Runner indices in slot order as the carousel holds them.
    std::vector<int> Carousel() {
        std::vector<int> order;
        for (const auto& node : roster->characterLinkedList) order.push_back(node.index);
        return order;
    }
    Vector3 PositionOf(int runner) { return game.Find("character" + std::to_string(runner))->transform.position(); }
    Vector3 Slot(int i) { return roster->characterPositions[static_cast<std::size_t>(i)].positions; }
    // Starts from the same point each time, so dx alone decides the result; positive is a swipe to
    // the right. The frame at the end lets the controller act on the release.
    void Drag(float dx) {
        game.PointerAt(360, 600);
        game.Swipe(dx);
        game.Frames(1);
    }
};

}  // namespace

TEST_F(Roster, StartsWithTheRunnerInUseInFrontThenTheOthersInIndexOrder) {
    const struct {
        int inUse;
        std::vector<int> order;
    } cases[] = {{0, {0, 1, 2}}, {1, {1, 2, 0}}, {2, {2, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inUse);
        // With the whole team owned, each case may put any runner in use. The others follow by
        // index and wrap round: runner 1 gives 1, 2, 0.
        for (auto& runner : data().teamData.characters) runner.isUnlocked = true;
        data().teamData.selectedCharacterIndex = c.inUse;
        Open(Lobby());
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(Carousel(), c.order);
        EXPECT_EQ(roster->tempCharacterOrder, c.order);
        EXPECT_EQ(Shown(), c.inUse);
        for (int slot = 0; slot < 3; ++slot) {
            // Placed at once, no move.
            EXPECT_LT(Distance(PositionOf(c.order[slot]), Slot(slot)), 1e-4f) << "slot " << slot;
        }
    }
}

TEST_F(Roster, RightSwipeOntoALockedRunnerShowsItsPriceButKeepsTheRunnerInUse) {
    // 1200 is below the 5000 that runner 1 costs, so the locked picture is expected over the
    // price.
    data().gameplayData.money = 1200;
    Open(Lobby());
    Drag(120);
    EXPECT_EQ(Carousel(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(InUse(), 0);
    // The order the roster keeps falls back, since runner 1 is not owned.
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    game.Run("expect-ui unlockButton active == true");
    game.Run("expect-ui unlockCostText text == 5000");
    game.Run("expect-ui unlockLockedImage active == true");
    EXPECT_NE(SavedFile().find("\"selectedCharacterIndex\":0"), std::string::npos);

    // The runner glides to the front slot over the move time.
    game.Advance(roster->movementSpeed + 0.1f);
    EXPECT_LT(Distance(PositionOf(1), Slot(0)), 1e-4f);
    // A right swipe moves everyone one slot forward, and the runner leaving the front goes round
    // to the last slot.
    EXPECT_LT(Distance(PositionOf(0), Slot(2)), 1e-4f);
}

TEST_F(Roster, BuyingRunnerOneWithExactlyItsPriceLeavesNothingAndPutsItInUse) {
    data().gameplayData.money = 5000;
    data().gameplayData.lastFinalAmountMoney = 300;
    Open(Lobby());
    Drag(120);
    // A balance equal to the price is enough.
    game.Run("expect-ui unlockLockedImage active == false");
    Counter& opened = Watch(EventManager::leftCharOpen);
    game.Click("unlockButton");
    EXPECT_EQ(opened.count, 1);
    EXPECT_FLOAT_EQ(data().gameplayData.money, 0);
    // The last final amount is brought level with the new balance, not charged separately: 300 -
    // 5000 would have left it negative.
    EXPECT_FLOAT_EQ(data().gameplayData.lastFinalAmountMoney, 0);
    EXPECT_TRUE(data().teamData.characters[1].isUnlocked);
    EXPECT_EQ(InUse(), 1);
    // Now that runner 1 is owned, the kept order catches up with the carousel.
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(game.events().CountContaining("analytics", "character_unlocked"), 1);
    EXPECT_EQ(game.events().CountContaining("analytics", "second_char_unlocked"), 1);
    EXPECT_EQ(game.events().CountContaining("sound", "UI_Unlock_Character"), 1);
    game.Run("expect-ui unlockButton active == false");
    // Saved at once.
    EXPECT_NE(SavedFile().find("\"selectedCharacterIndex\":1"), std::string::npos);
}

TEST_F(Roster, APurchaseThatCannotBePaidChangesNothing) {
    // Only 0.1 short, so a check against a rounded balance would wrongly let the purchase through.
    data().gameplayData.money = 4999.9f;
    Open(Lobby());
    Drag(120);
    Counter& opened = Watch(EventManager::leftCharOpen);
    game.Click("unlockButton");
    EXPECT_EQ(opened.count, 1);  // the tutorial step still hears the press
    EXPECT_FLOAT_EQ(data().gameplayData.money, 4999.9f);
    EXPECT_FALSE(data().teamData.characters[1].isUnlocked);
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(game.events().CountContaining("analytics", "character_unlocked"), 0);
}

TEST_F(Roster, RunnerTwoIsSoldForTheThirdPriceAndAnOwnedRunnerIsNeverSoldAgain) {
    data().gameplayData.money = 20000;
    Open(Lobby());
    // The left arrow turns the other way: the runner on the last slot comes to the front.
    game.Click("arrowLeftButton");  // [2, 0, 1]
    EXPECT_EQ(Shown(), 2);
    game.Run("expect-ui unlockCostText text == 15000");
    game.Click("unlockButton");
    EXPECT_FLOAT_EQ(data().gameplayData.money, 5000);
    EXPECT_EQ(InUse(), 2);
    EXPECT_EQ(game.events().CountContaining("analytics", "third_char_unlocked"), 1);

    ui->UnlockCharacter();  // no button is shown for an owned runner, but a press must not pay twice
    EXPECT_FLOAT_EQ(data().gameplayData.money, 5000);
}

TEST_F(Roster, ASwipeTurnsTheRosterFromFiftyUnitsOn) {
    const struct {
        float dx;
        std::vector<int> after;
    } cases[] = {
        {50, {1, 2, 0}}, {49.9f, {0, 1, 2}}, {-50, {2, 0, 1}}, {-49.9f, {0, 1, 2}}, {0, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Runners 1 and 2 are locked, so a turn in one case leaves runner 0 in use and the
        // reopened screen starts from 0, 1, 2 again. The limit itself counts as a swipe in both
        // directions.
        Open(Lobby());
        Drag(c.dx);
        EXPECT_EQ(Carousel(), c.after);
    }
}

TEST_F(Roster, PressAndReleaseInOneFrameNeverTurns) {
    Open(Lobby());
    Input::FeedPointerDown({100, 600});
    // The pointer travels 500 units, ten times the swipe limit, so distance is not what prevents
    // the turn. Press and release are fed with no frame between them, and the controller never
    // sees the press being held.
    Input::FeedPointerMove({600, 600});
    Input::FeedPointerUp({600, 600});
    game.Frames(2);
    EXPECT_EQ(Carousel(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Roster, ArrowsTurnTheRosterAndPlayTheChangeSoundTwice) {
    Open(Lobby());
    Counter& reset = Watch(EventManager::staminaReset);
    Counter& tutorialStep = Watch(EventManager::leftCharChangeClicked);
    game.Click("arrowRightButton");
    EXPECT_EQ(Carousel(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(tutorialStep.count, 1);
    game.Click("arrowLeftButton");
    game.Click("arrowLeftButton");
    EXPECT_EQ(Carousel(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(reset.count, 3);
    EXPECT_EQ(tutorialStep.count, 1);  // only the right arrow is a tutorial step
    // Three clicks with two sounds each make six.
    EXPECT_EQ(game.events().CountContaining("sound", "UI_Change_Character"), 6);
}

TEST_F(Roster, SwipesWaitHalfASecondAfterTheSkillShopClosesAndAReopeningKeepsThemLocked) {
    Open(Lobby());
    EventManager::swipeLock.Raise(true);
    Drag(100);
    EXPECT_EQ(Carousel(), (std::vector<int>{0, 1, 2}));

    EventManager::swipeLock.Raise(false);
    game.Advance(0.2f);
    EventManager::swipeLock.Raise(true);  // opened again before the delay ran out
    // By now 0.7 seconds have passed since the unlock, more than its half second. If the second
    // lock did not cancel the pending unlock, the drag below would turn the roster.
    game.Advance(0.5f);
    Drag(100);
    EXPECT_EQ(Carousel(), (std::vector<int>{0, 1, 2}));

    EventManager::swipeLock.Raise(false);
    game.Advance(0.4f);
    // 0.4 seconds is still inside the delay; the next 0.2 carry it past the half second.
    EXPECT_TRUE(roster->swipeLock);
    game.Advance(0.2f);
    EXPECT_FALSE(roster->swipeLock);
    Drag(100);
    EXPECT_EQ(Carousel(), (std::vector<int>{1, 2, 0}));

    // The arrows do not look at the lock.
    EventManager::swipeLock.Raise(true);
    game.Click("arrowRightButton");
    EXPECT_EQ(Carousel(), (std::vector<int>{2, 0, 1}));
}

TEST_F(Roster, APressMadeWhileLockedDoesNotTurnTheRosterWhenReleasedLater) {
    Open(Lobby());
    Drag(-100);  // a real swipe leaves its start position behind
    EXPECT_EQ(Carousel(), (std::vector<int>{2, 0, 1}));
    EventManager::swipeLock.Raise(true);
    EventManager::swipeLock.Raise(false);
    // The earlier drag began at x = 360. Measured from that stale start, a release at 600 would
    // read as a right swipe of 240 units and turn the roster.
    game.PointerAt(600, 600);
    game.Press();
    // The press falls inside the half-second delay and the release after it, so being unlocked at
    // release is not enough: the press must have been accepted too.
    game.Advance(0.7f);  // unlocked while held
    game.Release();
    game.Frames(1);
    EXPECT_EQ(Carousel(), (std::vector<int>{2, 0, 1}));
}

TEST_F(Roster, LeavingTheScreenStopsSwipesForGood) {
    Open(Lobby());
    EventManager::notSwipe.Raise();
    Drag(100);
    EXPECT_EQ(Carousel(), (std::vector<int>{0, 1, 2}));
    // The notification stops the pointer only; the arrows go on turning the roster.
    game.Click("arrowRightButton");
    EXPECT_EQ(Carousel(), (std::vector<int>{1, 2, 0}));
}

TEST_F(Roster, TheFrontRunnerIsMarkedChosenAndTheOthersNot) {
    Open(Lobby());
    game.Click("arrowRightButton");
    auto* front = game.Find("character1Model")->GetComponent<Animator>();
    auto* back = game.Find("character0Model")->GetComponent<Animator>();
    // Runner 1 is still locked here, so the mark follows the front slot and not the runner in use.
    EXPECT_TRUE(front->GetBool("IsChoosed"));
    EXPECT_FALSE(back->GetBool("IsChoosed"));
    EXPECT_GE(back->triggerCount("IsNotChoosed"), 1);
}

TEST_F(Roster, ARunnerInUseOutsideTheTeamIsShownAsRunnerZeroWithAWarning) {
    // The team has runners 0 to 2, so index 7 names nobody. The roster falls back to runner 0
    // instead of failing.
    data().teamData.selectedCharacterIndex = 7;
    Open(Lobby());
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Shown(), 0);
    EXPECT_GE(game.events().CountContaining("warning", "CharacterChooseController"), 1);
    game.Click("arrowRightButton");  // still works
    EXPECT_EQ(Shown(), 1);
}

TEST_F(Roster, TheGainEffectPlaysItsParticlesAndRefreshesTheRoster) {
    Open(Lobby());
    Counter& changed = Watch(EventManager::lobbyCharacterChanged);
    EventManager::incrementFX.Raise();
    EXPECT_EQ(roster->gainParticle->playCount(), 1);
    EXPECT_EQ(changed.count, 1);
    // The refresh announces a change once but must not turn the carousel.
    EXPECT_EQ(Carousel(), (std::vector<int>{0, 1, 2}));
}
