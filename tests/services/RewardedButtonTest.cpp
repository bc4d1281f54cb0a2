// The rewarded-button pattern: each step runs at its fixed place, and the pending mark decides whether a
// press is taken.
#include <string>

#include "ServiceFixture.h"
#include "services/RewardedButton.h"

namespace services_test {
namespace {

using platform::RewardedAdResult;

// Each callback writes the current value of the pending mark into the trace, so one string shows
// both the order of the steps and when the mark was set or cleared.
class Screen : public platform::Component {
public:
    bool pending = false;
    std::string trace;
    bool Press() {
        return RewardedButton::Press(this, pending,
                                     {.pressed = [this] { trace += "pressed "; },
                                      .accepted = [this] { trace += pending ? "accepted(marked) " : "accepted(unmarked) "; },
                                      .finished = [this] { trace += pending ? "finished(marked)" : "finished(unmarked)"; },
                                      .declined = [this] { trace += pending ? "declined(marked)" : "declined"; }});
    }
};

class RewardedButtonTest : public ServiceTest {
protected:
    Screen* NewScreen() {
        // Called for its side effect: the database and the ad manager exist before a press can
        // reach them.
        Ads();
        return platform::GameObject::Create("Screen")->AddComponent<Screen>();
    }
};

TEST_F(RewardedButtonTest, StepsRunInTheirOrderForEveryOutcome) {
    struct Case {
        const char* name;
        bool available, alreadyPending;
        RewardedAdResult result;
        bool asked;
        const char* trace;
        // The mark stays set after a watched video and is cleared before the declined step, which
        // is why that step traces a plain "declined". A press refused because a video is pending
        // leaves the mark as it was.
        bool pendingAfter;
    } cases[] = {
        {"watched", true, false, RewardedAdResult::Finished, true, "pressed accepted(marked) finished(marked)", true},
        {"skipped", true, false, RewardedAdResult::Skipped, true, "pressed accepted(marked) declined", false},
        {"failed", true, false, RewardedAdResult::Failed, true, "pressed accepted(marked) declined", false},
        {"no video", false, false, RewardedAdResult::Finished, false, "pressed ", false},
        {"video pending", true, true, RewardedAdResult::Finished, false, "pressed ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen* screen = NewScreen();
        network_->rewardedAvailable = c.available;
        screen->pending = c.alreadyPending;
        // The fake network is shared by all the cases and its counter keeps growing, so the shows
        // are compared as a difference.
        const int shows = network_->rewardedShows;
        EXPECT_EQ(screen->Press(), c.asked);
        EXPECT_EQ(network_->rewardedShows - shows, c.asked ? 1 : 0);
        if (c.asked) network_->CloseRewarded(c.result);
        EXPECT_EQ(screen->trace, c.trace);
        EXPECT_EQ(screen->pending, c.pendingAfter);
    }
}

TEST_F(RewardedButtonTest, ASecondPressWhileTheVideoRunsIsOnlyReported) {
    Screen* screen = NewScreen();
    ASSERT_TRUE(screen->Press());
    // The network still reports a video as available here, so it is the pending mark alone that
    // refuses this press. It traces "pressed " and nothing more.
    EXPECT_FALSE(screen->Press());
    EXPECT_EQ(network_->rewardedShows, 1);
    network_->CloseRewarded(RewardedAdResult::Skipped);
    EXPECT_EQ(screen->trace, "pressed accepted(marked) pressed declined");
    EXPECT_TRUE(screen->Press());  // a skipped video opens the button again
    EXPECT_EQ(network_->rewardedShows, 2);
}

TEST_F(RewardedButtonTest, AScreenLeftDuringTheVideoGetsNothing) {
    for (RewardedAdResult result : {RewardedAdResult::Finished, RewardedAdResult::Skipped}) {
        SCOPED_TRACE(platform::ToString(result));
        Screen* screen = NewScreen();
        // The callbacks count into a local instead of the screen, so the count can still be read
        // once the screen is gone.
        int ran = 0;
        ASSERT_TRUE(RewardedButton::Press(screen, screen->pending,
                                          {.finished = [&ran] { ++ran; }, .declined = [&ran] { ++ran; }}));
        platform::GameObject::Destroy(&screen->gameObject());
        // Destroy leaves the object alive until the frame ends, so frames must run before the
        // result arrives: 0.1 s is three frames of 1/30 s.
        Step(0.1f);  // freed at the end of the frame
        network_->CloseRewarded(result);
        EXPECT_EQ(ran, 0);
    }
}

}  // namespace
}  // namespace services_test
