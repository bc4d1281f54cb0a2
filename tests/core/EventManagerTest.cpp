/*
 * Checks the static event bus: clearing it, finding a slot by name, raising slots nobody handles,
 * and how a query combines several answers. The fixture expands STRIDE_EVENT_SLOTS to hook one
 * counting listener to each listed slot, or to raise each one, so a slot added to that list is
 * covered without a new test. The slots are static and outlive a test, so the fixture clears them
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/EventManager.h"

namespace {

// Counts the calls it receives; one instance per slot so a raise can be traced back to its slot.
struct CountingListener {
    int calls = 0;
    template <class... A>
    void On(A...) {
        ++calls;
    }
    template <class R, class... A>
    R Answer(A...) {
        ++calls;
        return R{};
    }
};

template <class... A>
void Attach(platform::Event<A...>& slot, CountingListener& listener) {
    slot.Add(&listener, &CountingListener::On<A...>);
}
template <class R, class... A>
void Attach(platform::Query<R, A...>& slot, CountingListener& listener) {
    slot.Add(&listener, &CountingListener::Answer<R, A...>);
}

// Raise or ask with default arguments; returns whether a query gave its result type's default.
template <class... A>
bool RaiseWithDefaults(const platform::Event<A...>& slot) {
    slot.Raise(A{}...);
    return true;
}
template <class R, class... A>
bool RaiseWithDefaults(const platform::Query<R, A...>& slot) {
    // With no handler attached this holds for any result type that has a default and an equality
    // operator; a handler that answers something else makes it false.
    return slot.Ask(A{}...) == R{};
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EventManager::ClearAll(); }
    void TearDown() override { EventManager::ClearAll(); }

    // One listener on every slot of the bus, keyed by slot name.
    void AttachEverywhere() {
#define ATTACH(name, ...) Attach(EventManager::name, listeners[#name]);
        STRIDE_EVENT_SLOTS(ATTACH)
#undef ATTACH
    }
    void RaiseEverywhereWithDefaults() {
#define RAISE(name, ...) EXPECT_TRUE(RaiseWithDefaults(EventManager::name)) << #name " answered a non-default";
        STRIDE_EVENT_SLOTS(RAISE)
#undef RAISE
    }

    // The slots are given pointers to these listeners, and a std::map keeps its elements in place
    // while others are inserted. A container that moves its elements would leave the slots
    // dangling. The map dies with the fixture, after TearDown has cleared the bus.
    std::map<std::string, CountingListener> listeners;
};

TEST_F(EventManagerTest, ClearAllEmptiesEverySlot) {
    AttachEverywhere();
    // Exactly one handler per slot gives the zeros further down their meaning. The assertion ends
    // the test early if a slot was missed.
    for (const auto& named : EventManager::AllSlots()) ASSERT_EQ(named.slot->Count(), 1u) << named.name;

    EventManager::ClearAll();

    for (const auto& named : EventManager::AllSlots()) EXPECT_EQ(named.slot->Count(), 0u) << named.name;
    RaiseEverywhereWithDefaults();
    for (const auto& [name, listener] : listeners) EXPECT_EQ(listener.calls, 0) << name;
}

TEST(EventManagerNames, FindSlotByName) {
    EXPECT_EQ(EventManager::FindSlot("getIsRuning"), &EventManager::getIsRuning);
    EXPECT_EQ(EventManager::FindSlot("SkillACtivenessThree"), &EventManager::SkillACtivenessThree);
    EXPECT_EQ(EventManager::FindSlot("accelerationPeak"), &EventManager::accelerationPeak);
    // The lookup goes by the exact spelling of the slot, so a near miss gives null, as does an
    // empty name.
    EXPECT_EQ(EventManager::FindSlot("getIsRunning"), nullptr);
    EXPECT_EQ(EventManager::FindSlot(""), nullptr);
}

TEST_F(EventManagerTest, RaisingEmptySlotsDoesNothingAndQueriesGiveDefaults) {
    RaiseEverywhereWithDefaults();
    // The comparison with R{} accepts whatever the default is; these lines pin the actual value
    // for a bool, a number, pointers, a string and an enum.
    EXPECT_FALSE(EventManager::getIsRuning.Ask());
    EXPECT_EQ(EventManager::getTempSelectedCharacterIndex.Ask(), 0);
    EXPECT_EQ(EventManager::getMySlider.Ask(2), nullptr);
    EXPECT_EQ(EventManager::getAIString.Ask(1), "");
    EXPECT_TRUE(EventManager::getFlagSprite.Ask(1).empty());
    EXPECT_EQ(EventManager::getSceneType.Ask(), sceneTypes::SplashScreen);
    EXPECT_EQ(EventManager::getRaceUIManager.Ask(), nullptr);
    EXPECT_EQ(EventManager::returnCharacterAnimator.Ask(), nullptr);
}

TEST_F(EventManagerTest, QueryWithTwoHandlersReturnsTheSecondsResultAndRunsBoth) {
    struct Opponents {
        std::string name;
        std::vector<int>* asked;
        std::string GetAIString(int index) {
            asked->push_back(index);
            return name;
        }
    };
    struct Roster {
        int shown;
        int calls = 0;
        int GetTempCharIndex() {
            ++calls;
            return shown;
        }
    };
    std::vector<int> asked;
    Opponents first{"Kenji", &asked}, second{"Amara", &asked};
    EventManager::getAIString.Add(&first, &Opponents::GetAIString);
    EventManager::getAIString.Add(&second, &Opponents::GetAIString);
    // The first answers 2 and the second 0, so a query that skipped default answers would give 2
    // here.
    Roster lobbyA{2}, lobbyB{0};
    EventManager::getTempSelectedCharacterIndex.Add(&lobbyA, &Roster::GetTempCharIndex);
    EventManager::getTempSelectedCharacterIndex.Add(&lobbyB, &Roster::GetTempCharIndex);

    EXPECT_EQ(EventManager::getAIString.Ask(3), "Amara");
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));
    // The last answer wins even when it is the default value of the result type.
    EXPECT_EQ(EventManager::getTempSelectedCharacterIndex.Ask(), 0);
    EXPECT_EQ(lobbyA.calls, 1);
    EXPECT_EQ(lobbyB.calls, 1);
}

TEST_F(EventManagerTest, NowOneSecondReachesNoOtherSlot) {
    AttachEverywhere();
    // Its own listener has to go, or the raise would count there and fail the loop below.
    EventManager::NowOneSecond.Clear();  // as in the game: nobody handles it

    EventManager::NowOneSecond.Raise();

    for (const auto& [name, listener] : listeners) EXPECT_EQ(listener.calls, 0) << name;
}

}  // namespace
