// Delayed calls, timed routines and the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/Time.h"

using namespace platform;

namespace {
// 30 frames make one second, so 0.1 s is 3 frames, 0.2 s is 6 and 0.5 s is 15.
constexpr float kStep = 1.0f / 30;

struct Timed : Component {
    std::vector<std::string> log;
    std::vector<float> pingTimes;
    int* pingsOutside = nullptr;  // counts pings where a destroyed component cannot take the count with it
    void Ping() {
        pingTimes.push_back(Time::time());
        if (pingsOutside) ++*pingsOutside;
    }
    void Tick() { log.push_back("tick"); }
    void ScheduleOnce(float delay) { Invoke(&Timed::Ping, delay); }
    void ScheduleRepeating(float delay, float interval) { InvokeRepeating(&Timed::Tick, delay, interval); }
    void Cancel() { CancelInvoke(&Timed::Tick); }
    bool Pending() const { return IsInvoking(&Timed::Ping); }
    void RunSteps() { StartCoroutine(Steps()); }
    void RunRealtime() { StartCoroutine(Realtime()); }
    void StopAll() { StopAllCoroutines(); }

    // The frame numbers in the log pin down when each wait ends. Started at frame 1, it passes the
    // half second at frame 16 and the single-frame wait at 17, enters Inner within that same
    // frame, and resumes here 3 frames later when Inner's 0.1 s is over.
    Routine Steps() {
        log.push_back("begin");
        co_await WaitForSeconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await Inner();
        log.push_back("after inner");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await WaitForSeconds(0.1f);
        log.push_back("inner done");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.2f);
        log.push_back("real");
    }
};

class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        t = GameObject::Create("t")->AddComponent<Timed>();
    }
    void TearDown() override {
        // The time scale is shared state that a test may have changed, so it is put back for the
        // next one.
        Time::SetTimeScale(1);
        Engine::Instance().Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Step(kStep);
    }
    Timed* t = nullptr;
};
}  // namespace

TEST_F(Timing, InvokeRunsOnTheFirstFrameAtOrAfterItsTime) {
    t->ScheduleOnce(0.2f);
    EXPECT_TRUE(t->Pending());
    // Five frames are about 0.167 s, just short of the delay.
    Frames(5);
    EXPECT_TRUE(t->pingTimes.empty());
    Frames(1);  // frame 6: t = 0.2
    ASSERT_EQ(t->pingTimes.size(), 1u);
    EXPECT_NEAR(t->pingTimes[0], 0.2f, 1e-4f);
    EXPECT_FALSE(t->Pending());
    Frames(30);
    EXPECT_EQ(t->pingTimes.size(), 1u);
}

TEST_F(Timing, RepeatingCallKeepsItsRateAndStopsWhenCancelled) {
    t->ScheduleRepeating(0.0f, 0.5f);
    Frames(60);  // 2 s: at 0, 0.5, 1.0, 1.5, 2.0
    EXPECT_EQ(t->log.size(), 5u);
    t->Cancel();
    // Another 2 s, enough for four more ticks had the cancel not worked.
    Frames(60);
    EXPECT_EQ(t->log.size(), 5u);
}

TEST_F(Timing, TimeScaleZeroHoldsScaledWaitsButNotRealTimeOnes) {
    t->ScheduleOnce(0.1f);
    t->RunSteps();
    t->RunRealtime();
    // Set after everything was scheduled, so waits already under way must be held too. The next 30
    // frames pass a second of real time: the 0.2 s real-time wait ends, while the routine stays at
    // "begin" and the ping stays pending.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_TRUE(t->pingTimes.empty());
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // About 0.133 s of scaled time, enough for the held 0.1 s call.
    Frames(4);
    EXPECT_EQ(t->pingTimes.size(), 1u);
}

TEST_F(Timing, RoutineWaitsInOrderAndRunsNestedRoutinesToTheirEnd) {
    Frames(1);
    t->RunSteps();
    EXPECT_EQ(t->log, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
    Frames(15);  // frame 16: 0.5 s after the start at frame 1
    ASSERT_EQ(t->log.size(), 2u);
    EXPECT_EQ(t->log[1], "half@16");
    Frames(1);
    ASSERT_EQ(t->log.size(), 4u);
    EXPECT_EQ(t->log[2], "next@17");
    EXPECT_EQ(t->log[3], "inner");
    Frames(3);
    EXPECT_EQ(t->log.back(), "after inner");
}

TEST_F(Timing, RoutinesStopWithTheirObjectButDelayedCallsOnlyWithItsDestruction) {
    t->RunSteps();
    t->ScheduleOnce(0.1f);
    // Stops the routine in its first wait; the second stepped next would otherwise carry it
    // through all its log lines.
    t->gameObject().SetActive(false);
    Frames(30);
    EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
    EXPECT_EQ(t->pingTimes.size(), 1u) << "a delayed call still runs on an inactive object";
    t->gameObject().SetActive(true);
    int pingsAfterDestroy = 0;
    t->pingsOutside = &pingsAfterDestroy;
    t->ScheduleOnce(0.1f);
    GameObject::Destroy(&t->gameObject());
    Frames(10);
    EXPECT_EQ(pingsAfterDestroy, 0);
}

// Stopped while in its first wait. Left alone, the routine would need about 19 frames to finish,
// so 30 would show any later step.
TEST_F(Timing, StopAllCoroutinesEndsThemMidWait) {
    t->RunSteps();
    t->StopAll();
    Frames(30);
    EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
}
