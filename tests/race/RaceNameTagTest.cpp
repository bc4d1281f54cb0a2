// The opponents' name tags stay legible and never fill the view: whatever a runner's distance from the
// camera, its tag draws between 17 and 30 pixels of cap height on the 1280-tall screen; and none crowds a
// hint's hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "race/RaceFixture.h"

namespace {

using namespace race_test;

class RaceNameTags : public RaceScene {
protected:
    // The tag's cap height in design pixels as seen from `pose`; NAN when it is behind the camera.
    static float CapPixels(const RaceCharacterMovement& runner, const platform::CameraPose& pose) {
        const platform::Transform& tag = runner.nameText->transform();
        const float depth = platform::Dot(tag.position() - pose.position, pose.forward);
        if (depth <= 0.1f) return NAN;
        const float perPixel = 2 * depth * std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180) / 1280;
        return runner.nameText->fontSize / perPixel;
    }
    // Whether a tag centred at `at` and `halfWidth` wide each side lies inside the screen's sides.
    static bool InsideTheSides(platform::Vector2 at, float halfWidth) {
        return at.x - halfWidth > 0 && at.x + halfWidth < 720;
    }
    // Where a world point in front of the camera shows, in design units (720 x 1280, origin bottom-left).
    static platform::Vector2 OnScreen(platform::Vector3 p, const platform::CameraPose& pose) {
        using namespace platform;
        const Vector3 right = Normalized(Cross(pose.up, pose.forward)), up = Cross(pose.forward, right);
        const Vector3 d = p - pose.position;
        const float halfHeight = Dot(d, pose.forward) * std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180);
        return {360 + Dot(d, right) / halfHeight * 640, 640 + Dot(d, up) / halfHeight * 640};
    }
};

TEST_F(RaceNameTags, DrawBetweenALegibleAndAModestSizeAtEveryDistance) {
    Open();
    UntilStart();
    int seen = 0;
    // Through the race, while the field spreads out: leaders far ahead, the last ones close to the camera.
    for (float at : {0.5f, 8.0f, 16.0f, 24.0f}) {
        AdvanceTo(kJoining + kCountdown + at);
        // The camera moves after the frame's updates: the tags are sized from the pose the frame began with.
        const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
        game.Frames(1);
        for (RaceCharacterMovement* runner : opponents()) {
            SCOPED_TRACE(testing::Message() << "slot " << runner->indexChar << " at " << at << " s");
            const float px = CapPixels(*runner, pose);
            if (std::isnan(px)) continue;
            ++seen;
            EXPECT_GE(px, 17 - 0.01f);
            EXPECT_LE(px, 30 + 0.01f);
        }
    }
    EXPECT_GT(seen, 8) << "hardly any tag was in front of the camera";
}

// Over a hint's hand (the first race's tutorial) a tag fades out, so the hand stays readable; clear of it, a
// tag shows whole. The first race is the tutorial's: the field runs past the hand in the middle of the screen.
TEST_F(RaceNameTags, FadeOverTheTutorialHandAndShowWholeClearOfIt) {
    Open();
    const platform::Transform* hands[2] = {&game.Find("tapHoldTutorialPicture")->transform,
                                           &game.Find("tapTapTutorialPicture")->transform};
    constexpr int kSettled = 6;  // frames in one state, past the fade
    std::map<const RaceCharacterMovement*, std::pair<int, int>> runs;  // frames over the hand, frames clear
    int overChecked = 0, clearChecked = 0;
    while (platform::Time::time() - openedAt < kJoining + kCountdown + 10) {
        const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
        game.Frames(1);
        const platform::Transform* hand = nullptr;
        for (const platform::Transform* h : hands)
            if (h->gameObject().activeInHierarchy()) hand = h;
        for (RaceCharacterMovement* runner : opponents()) {
            auto& [over, clear] = runs[runner];
            const platform::TextMesh3D& tag = *runner->nameText;
            const float px = CapPixels(*runner, pose);
            if (!hand || std::isnan(px)) {
                over = 0;
                clear = 0;
                continue;
            }
            const platform::Vector2 at = OnScreen(tag.transform().position(), pose);
            const platform::Rect r = platform::WorldRect(*hand);
            const float letters = static_cast<float>(tag.text.size());
            // Surely over: the tag's middle inside the hand's picture, and its middle half on the picture less
            // a sixth of it each side (the air beside the hand). Surely clear: a whole tag and more away.
            const float inX = r.width / 6;
            const bool surelyOver = at.x + 0.25f * px * letters > r.x + inX &&
                                    at.x - 0.25f * px * letters < r.x + r.width - inX && at.y > r.y &&
                                    at.y < r.y + r.height;
            const float awayX = px * letters + 30, awayY = 2 * px + 30;
            const bool surelyClear = (at.x < r.x - awayX || at.x > r.x + r.width + awayX || at.y < r.y - awayY ||
                                      at.y > r.y + r.height + awayY) &&
                                     InsideTheSides(at, px * letters * 0.5f + 30);
            over = surelyOver ? over + 1 : 0;
            clear = surelyClear ? clear + 1 : 0;
            SCOPED_TRACE(testing::Message() << tag.text << " at " << at.x << "," << at.y << " at "
                                            << platform::Time::time() - openedAt << " s");
            if (over >= kSettled) {
                ++overChecked;
                EXPECT_LE(tag.color.a, 0.01f) << "a tag over the hand still shows";
            }
            if (clear >= kSettled) {
                ++clearChecked;
                EXPECT_GE(tag.color.a, 0.99f) << "a tag clear of the hand is faded";
            }
        }
    }
    EXPECT_GT(overChecked, 0) << "no tag crossed the hand: the check saw nothing";
    EXPECT_GT(clearChecked, 0);
}

// A tag the screen's side would cut reads as a broken word: it fades out, and shows whole again once inside.
// The races are seeded alike, so runners in the outer lanes pass the sides on the same frames every run.
TEST_F(RaceNameTags, FadeWhereTheScreensSideWouldCutThem) {
    constexpr int kSettled = 6;  // frames in one state, past the fade
    int cutChecked = 0, insideChecked = 0;
    for (const char* scene : {"Race_HC", "Race_BeachRock", "Race_Desert", "Race_HC_seaside"}) {
        Open(scene);
        std::map<const RaceCharacterMovement*, std::pair<int, int>> runs;  // frames cut, frames inside
        while (platform::Time::time() - openedAt < kJoining + kCountdown + 20) {
            const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
            game.Frames(1);
            bool hint = false;  // over the first race's hand a tag fades anyway
            for (const char* name : {"tapHoldTutorialPicture", "tapTapTutorialPicture"})
                if (auto* h = game.Find(name); h && h->activeInHierarchy()) hint = true;
            for (RaceCharacterMovement* runner : opponents()) {
                auto& [cut, inside] = runs[runner];
                const platform::TextMesh3D& tag = *runner->nameText;
                const float px = CapPixels(*runner, pose);
                if (hint || std::isnan(px) || tag.text.empty()) {
                    cut = inside = 0;
                    continue;
                }
                const platform::Vector2 at = OnScreen(tag.transform().position(), pose);
                const float letters = static_cast<float>(tag.text.size());
                // Surely cut: even a narrow setting of the name reaches past a side. Surely inside: a wide one
                // and more stays in.
                cut = InsideTheSides(at, 0.3f * px * letters) ? 0 : cut + 1;
                inside = InsideTheSides(at, 0.5f * px * letters + 30) ? inside + 1 : 0;
                SCOPED_TRACE(testing::Message() << scene << ": " << tag.text << " at " << at.x << "," << at.y
                                                << " at " << platform::Time::time() - openedAt << " s");
                if (cut >= kSettled) {
                    ++cutChecked;
                    EXPECT_LE(tag.color.a, 0.01f) << "a tag the side cuts still shows";
                }
                if (inside >= kSettled) {
                    ++insideChecked;
                    EXPECT_GE(tag.color.a, 0.99f) << "a tag inside the screen is faded";
                }
            }
        }
    }
    EXPECT_GT(cutChecked, 0) << "no tag reached a side: the check saw nothing";
    EXPECT_GT(insideChecked, 0);
}

}  // namespace
