// Bus slots and the subscription cycle tied to enable/disable.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"

using namespace platform;

namespace {
// Checks the event and query slots through components that subscribe when they are enabled. The
// two slots are globals shared by the tests and outlive the engine's objects, so the fixture
// clears them on both sides of a case. Listeners record what they hear in order, while two other
// components change the subscriptions from inside their own handlers. The recorded sequences then
// show which list of handlers a raise was walking.
Event<int> numbers;
Query<int> answer;

struct Listener : Component {
    std::vector<int> seen;
    int reply = 0;
    void OnEnable() override {
        // No matching unsubscribe is written here: the tests expect the counts to fall to zero on
        // disable, so the base class has to drop both entries.
        Subscribe(numbers, &Listener::OnNumber);
        Subscribe(answer, &Listener::Answer);
    }
    void OnNumber(int n) { seen.push_back(n); }
    int Answer() { return reply; }
};

// Subscribes a second listener while a raise is running, and removes itself.
struct Meddler : Component {
    Listener* other = nullptr;
    int calls = 0;
    void OnEnable() override { Subscribe(numbers, &Meddler::OnNumber); }
    void OnNumber(int) {
        ++calls;
        // Takes its own entry out while the raise is still walking the list, so a second raise
        // must leave `calls` at 1.
        Unsubscribe(numbers, &Meddler::OnNumber);
        if (other) other->gameObject().SetActive(true);
    }
};

class Bus : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        numbers.Clear();
        answer.Clear();
    }
    void TearDown() override {
        Engine::Instance().Reset();
        // Entries added with a plain Add, like that of the local `p` below, belong to no game
        // object; left in the slot they would point at a dead stack variable in the next test.
        numbers.Clear();
        answer.Clear();
    }
};
}  // namespace

TEST_F(Bus, EnableDisableReEnableLeavesExactlyOneEntryPerHandler) {
    GameObject* o = GameObject::Create("o");
    auto* l = o->AddComponent<Listener>();
    for (int i = 0; i < 3; ++i) {
        l->SetEnabled(false);
        EXPECT_EQ(numbers.Count(), 0u);
        l->SetEnabled(true);
    }
    EXPECT_EQ(numbers.Count(), 1u);
    EXPECT_EQ(answer.Count(), 1u);
    numbers.Raise(7);
    EXPECT_EQ(l->seen, std::vector<int>{7});
}

TEST_F(Bus, QueryReturnsTheLastHandlersResultOrTheDefault) {
    EXPECT_EQ(answer.Ask(), 0);
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->reply = 1;
    b->reply = 2;
    // Both handlers are subscribed, `a` first, so the later one's 2 is the result; with `b`
    // disabled, the 1 of `a` is the last that remains.
    EXPECT_EQ(answer.Ask(), 2);
    b->SetEnabled(false);
    EXPECT_EQ(answer.Ask(), 1);
}

TEST_F(Bus, ARaiseCallsTheListAsItWasWhenItBegan) {
    GameObject* lo = GameObject::Create("late");
    // Switched off before the listener is added, so it is not subscribed until another handler
    // activates it during the raise.
    lo->SetActive(false);
    auto* late = lo->AddComponent<Listener>();
    auto* m = GameObject::Create("m")->AddComponent<Meddler>();
    m->other = late;
    numbers.Raise(1);  // the meddler removes itself and enables `late` mid-raise
    EXPECT_EQ(m->calls, 1);
    EXPECT_TRUE(late->seen.empty()) << "a handler added during a raise waits for the next one";
    numbers.Raise(2);
    EXPECT_EQ(m->calls, 1);
    EXPECT_EQ(late->seen, std::vector<int>{2});
}

// On 1: enables another listener, then raises 2 from inside the raise; on 2: clears the slot.
struct Relay : Component {
    Listener* other = nullptr;
    std::vector<int> seen;
    void OnEnable() override { Subscribe(numbers, &Relay::OnNumber); }
    void OnNumber(int n) {
        seen.push_back(n);
        if (n == 1) {
            other->gameObject().SetActive(true);
            // The outer raise holds first, relay, last; this inner one also holds late. The relay
            // clears the slot on 2, yet last and late still get 2, and then the outer raise goes
            // on and gives last its 1. That is why last sees 2 before 1.
            numbers.Raise(2);
        } else if (n == 2) {
            numbers.Clear();
        }
    }
};

TEST_F(Bus, ARaiseFromInsideARaiseWalksTheListOfItsOwnStart) {
    auto* first = GameObject::Create("first")->AddComponent<Listener>();
    GameObject* lo = GameObject::Create("late");
    lo->SetActive(false);
    auto* late = lo->AddComponent<Listener>();
    auto* relay = GameObject::Create("relay")->AddComponent<Relay>();
    relay->other = late;
    auto* last = GameObject::Create("last")->AddComponent<Listener>();
    numbers.Raise(1);
    EXPECT_EQ(relay->seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(late->seen, std::vector<int>{2}) << "subscribed before the inner raise began";
    EXPECT_EQ(last->seen, (std::vector<int>{2, 1})) << "each raise goes on with its own list after a clear";
    EXPECT_EQ(numbers.Count(), 0u);
    numbers.Raise(3);
    EXPECT_EQ(first->seen, (std::vector<int>{1, 2}));
}

TEST_F(Bus, UnsubscribeRemovesTheLastEqualEntryAndIgnoresStrangers) {
    struct Plain {
        int n = 0;
        void Hit(int) { ++n; }
    } p, q;
    numbers.Add(&p, &Plain::Hit);
    // The same object and method added twice make two entries, and one removal takes one of them,
    // so the raise hits `p` once.
    numbers.Add(&p, &Plain::Hit);
    numbers.RemoveMember(&q, &Plain::Hit);  // never subscribed: nothing happens
    numbers.RemoveMember(&p, &Plain::Hit);
    numbers.Raise(0);
    EXPECT_EQ(p.n, 1);
}

TEST_F(Bus, DestroyedListenerHearsNothingMore) {
    GameObject* o = GameObject::Create("o");
    auto* l = o->AddComponent<Listener>();
    GameObject::Destroy(o);
    numbers.Raise(3);
    EXPECT_TRUE(l->seen.empty());
    EXPECT_EQ(numbers.Count(), 0u);
}
