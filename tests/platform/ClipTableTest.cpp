// Clip tables: the first entry whose conditions all hold is played, else the fallback; pace and weight
// come from the named float parameters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneData.h"

using namespace platform;

namespace {

// Checks which clip an animator chooses from its table, and at what pace and weight. The fixture
// fills one table whose entries overlap on purpose, so that their order decides some of the cases.
// A test sets a state or parameters and asks for the current clip straight away, with no engine
// step between. Expected choices are built here with pace and weight left at their defaults.
ClipChoice Want(const std::string& clip, float variant = 0, const std::string& mix = "", float mixWeight = 0) {
    ClipChoice c;
    c.clip = clip;
    c.variant = variant;
    c.mix = mix;
    c.mixWeight = mixWeight;
    return c;
}

class ClipTables : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        animator = GameObject::Create("body")->AddComponent<Animator>();
        // Order matters: "tired" needs both bools and has to stand before the plain "Run" entry,
        // which would otherwise match first and hide it. The closing Mix applies to the entry
        // added just before it, "idle".
        animator->clips.OnState("Victory", "cheer")
            .OnBools({"Run", "isTired"}, "tired")
            .OnBool("Run", "run")
            .OnState("1", "crouch", 1)
            .OnFloatAbove("Lean", 0.5f, "sad")
            .OnBool("IsChoosed", "idle")
            .Mix("cheer", 0.45f);
        animator->clips.fallback = "walk";
    }
    void TearDown() override { Engine::Instance().Reset(); }
    Animator* animator = nullptr;
};

TEST_F(ClipTables, TheFirstEntryThatHoldsWins) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        ClipChoice want;
    };
    const Case cases[] = {
        {"nothing set: the fallback", [](Animator&) {}, Want("walk")},
        {"a bool", [](Animator& a) { a.SetBool("Run", true); }, Want("run")},
        {"both bools of an entry", [](Animator& a) { a.SetBool("Run", true); a.SetBool("isTired", true); }, Want("tired")},
        {"one bool of two is not enough", [](Animator& a) { a.SetBool("isTired", true); }, Want("walk")},
        {"an earlier state beats a later bool", [](Animator& a) { a.SetBool("Run", true); a.Play("Victory"); }, Want("cheer")},
        {"a state with a variant", [](Animator& a) { a.Play("1"); }, Want("crouch", 1)},
        {"a float above its threshold", [](Animator& a) { a.SetFloat("Lean", 0.6f); }, Want("sad")},
        {"a float at its threshold is not above it", [](Animator& a) { a.SetFloat("Lean", 0.5f); }, Want("walk")},
        {"a mixed entry", [](Animator& a) { a.SetBool("IsChoosed", true); }, Want("idle", 0, "cheer", 0.45f)},
    };
    for (const Case& c : cases) {
        // Bools, floats and states stay on an animator, so each case gets a new one. Without this,
        // "Run" from the second case would still be set in the fourth, and "isTired" alone would
        // give "tired" instead of "walk".
        SetUp();
        c.set(*animator);
        EXPECT_EQ(animator->CurrentClip(), c.want) << c.name;
    }
}

TEST_F(ClipTables, PaceAndWeightComeFromTheirParameters) {
    // A reference to the animator's own table, so the parameter names set below take effect at the
    // next CurrentClip call.
    ClipTable& t = animator->clips;
    EXPECT_FLOAT_EQ(animator->CurrentClip().pace, 1) << "no pace parameter";
    EXPECT_FLOAT_EQ(animator->CurrentClip().weight, 1) << "no weight parameter";

    t.paceParameter = "SpeedMultiplier";
    t.weightParameter = "Blend";
    animator->speed = 2;
    EXPECT_FLOAT_EQ(animator->CurrentClip().pace, 2) << "an unset pace parameter leaves the animator's speed";
    EXPECT_FLOAT_EQ(animator->CurrentClip().weight, 0) << "an unset weight parameter rests the motion";
    animator->SetFloat("SpeedMultiplier", 1.5f);
    animator->SetFloat("Blend", 0.25f);
    // The parameter multiplies the animator's speed: 2 * 1.5 = 3.
    EXPECT_FLOAT_EQ(animator->CurrentClip().pace, 3);
    EXPECT_FLOAT_EQ(animator->CurrentClip().weight, 0.25f);
    // Out of range on purpose: 2 * -1 must come out as a pace of 0, not as backward play, and a
    // weight of 4 must be held at 1.
    animator->SetFloat("SpeedMultiplier", -1);
    animator->SetFloat("Blend", 4);
    EXPECT_FLOAT_EQ(animator->CurrentClip().pace, 0);
    EXPECT_FLOAT_EQ(animator->CurrentClip().weight, 1);
}

}  // namespace
