// The opponents' name tags stay legible and never fill the view: whatever a runner's distance from the
// camera, a tag drawn has between 17 and 30 pixels of cap height on the 1280-tall screen; and none crowds a
// hint's hand, lies over the stamina bar and the banner, or over a nearer runner's tag.
// Tags are measured from the pose the frame is drawn with: the camera's, after the frame's updates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "race/RaceFixture.h"

namespace {

using namespace race_test;

constexpr int kSettled = 6;  // frames in one state, past the fade

// Once a tag has surely been in one state for kSettled frames it is wholly faded, or wholly shown. Each
// check is counted, so a test can tell that it saw some.
struct SettledFade {
    int fadedChecks = 0, shownChecks = 0;
    void Check(const platform::TextMesh3D& tag, int fadedFrames, int shownFrames, const char* stillShows,
               const char* isFaded) {
        if (fadedFrames >= kSettled) {
            ++fadedChecks;
            EXPECT_LE(tag.color.a, 0.01f) << stillShows;
        }
        if (shownFrames >= kSettled) {
            ++shownChecks;
            EXPECT_GE(tag.color.a, 0.99f) << isFaded;
        }
    }
};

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
    // One frame of the race: its tags as drawn, from the pose the camera drew them with.
    struct Seen {
        const RaceCharacterMovement* runner;
        const platform::TextMesh3D* tag;
        float px;      // cap height
        float depth;   // from the camera
        platform::Vector2 at;
        float letters;
    };
    std::vector<Seen> Frame() {
        game.Frames(1);
        const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
        std::vector<Seen> out;
        for (RaceCharacterMovement* runner : opponents()) {
            const platform::TextMesh3D& tag = *runner->nameText;
            const float px = CapPixels(*runner, pose);
            if (std::isnan(px) || tag.text.empty()) continue;
            out.push_back({runner, &tag, px,
                           platform::Dot(tag.transform().position() - pose.position, pose.forward),
                           OnScreen(tag.transform().position(), pose), static_cast<float>(tag.text.size())});
        }
        return out;
    }
    // The player sprints in bursts, so that it overtakes the field and runners pass by and behind the camera.
    void Sprinting(float t) {
        const bool on = t >= kJoining + kCountdown && std::fmod(t - kJoining - kCountdown, 3.5f) < 2.0f;
        if (on && !pressed) game.Press();
        if (!on && pressed) game.Release();
        pressed = on;
    }
    // Surely clear of every other tag: a wide setting of both names and more apart.
    static bool ClearOfOthers(const Seen& a, const std::vector<Seen>& all) {
        for (const Seen& b : all)
            if (b.tag != a.tag && std::fabs(a.at.x - b.at.x) < 0.5f * (a.px * a.letters + b.px * b.letters) + 30 &&
                std::fabs(a.at.y - b.at.y) < a.px + b.px + 30)
                return false;
        return true;
    }
    // The same, and surely above the bottom's HUD, for the tag of `runner` among those seen.
    bool ClearOfOthersAndTheHud(const RaceCharacterMovement* runner, const std::vector<Seen>& all) {
        for (const Seen& s : all)
            if (s.runner == runner) return ClearOfOthers(s, all) && AboveTheHud(s);
        return false;
    }
    // The top of the stamina bar's bolt, the highest of the bottom's HUD.
    float HudTop() { 
        const platform::Rect r = platform::WorldRect(game.Find("staminaIcon")->transform);
        return r.y + r.height;
    }
    // Surely above the bottom's HUD: the tag and its height again clear of it and its gap.
    bool AboveTheHud(const Seen& s) { return s.at.y - 2 * s.px > HudTop() + 16 + 10; }
    bool pressed = false;
};

TEST_F(RaceNameTags, DrawBetweenALegibleAndAModestSizeAtEveryDistance) {
    Open();
    UntilStart();
    int seen = 0, near = 0;
    // Through the race, while the field spreads out and the sprinting player passes runners: leaders far
    // ahead, others beside and behind the camera.
    while (platform::Time::time() - openedAt < kJoining + kCountdown + 24) {
        const float t = platform::Time::time() - openedAt;
        Sprinting(t);
        for (const Seen& s : Frame()) {
            if (s.tag->color.a <= 0.01f) continue;  // not drawn
            SCOPED_TRACE(testing::Message() << s.tag->text << " at " << s.at.x << "," << s.at.y << ", "
                                            << s.depth << " deep at " << t << " s");
            ++seen;
            if (s.depth < 6) ++near;
            // A little slack: the tags are sized for the camera's next pose as guessed from its last step.
            EXPECT_GE(s.px, 17 - 0.1f);
            EXPECT_LE(s.px, 30 + 0.1f);
        }
    }
    EXPECT_GT(seen, 100) << "hardly any tag was drawn";
    EXPECT_GT(near, 0) << "no tag came near the camera: the upper bound was not tried";
}

// A runner by or behind the camera has its tag low on the screen, over the stamina bar and the banner's
// clear zone: there it fades out; well above them it shows (unless a nearer tag or a side hides it).
TEST_F(RaceNameTags, FadeOverTheBottomsHudAndTheBanner) {
    SettledFade checks;
    for (const char* scene : {"Race_HC", "Race_BeachRock", "Race_Desert", "Race_HC_seaside"}) {
        Open(scene);
        pressed = false;
        std::map<const platform::TextMesh3D*, std::pair<int, int>> runs;  // frames low, frames above
        while (platform::Time::time() - openedAt < kJoining + kCountdown + 24) {
            const float t = platform::Time::time() - openedAt;
            Sprinting(t);
            const std::vector<Seen> seen = Frame();
            bool hint = false;  // over the first race's hand a tag fades anyway
            for (const char* name : {"tapHoldTutorialPicture", "tapTapTutorialPicture"})
                if (auto* h = game.Find(name); h && h->activeInHierarchy()) hint = true;
            std::map<const platform::TextMesh3D*, bool> inView;
            for (const Seen& s : seen) {
                inView[s.tag] = true;
                auto& [low, above] = runs[s.tag];
                // Surely low: the cap reaches into the HUD's gap, between the sides (where the sides do not fade
                // it). Surely above: see AboveTheHud.
                low = s.at.y - 0.5f * s.px < HudTop() + 16 && InsideTheSides(s.at, 0.5f * s.px * s.letters)
                          ? low + 1
                          : 0;
                above = !hint && AboveTheHud(s) && ClearOfOthers(s, seen) &&
                                InsideTheSides(s.at, 0.5f * s.px * s.letters + 30)
                            ? above + 1
                            : 0;
                SCOPED_TRACE(testing::Message() << scene << ": " << s.tag->text << " at " << s.at.x << ","
                                                << s.at.y << ", " << s.px << " px at " << t << " s");
                checks.Check(*s.tag, low, above, "a tag over the bottom's HUD still shows",
                             "a tag well above the HUD is faded");
            }
            for (auto& [tag, r] : runs)
                if (!inView.count(tag)) r = {0, 0};
        }
        if (pressed) game.Release();
    }
    EXPECT_GT(checks.fadedChecks, 0) << "no tag came low on the screen: the check saw nothing";
    EXPECT_GT(checks.shownChecks, 0);
}

// Two overlapping tags read as one garbled word: the nearer runner's shows and the farther one's fades.
TEST_F(RaceNameTags, OfTwoOverlappingTagsTheNearerRunnersShows) {
    int pairsChecked = 0, nearerShown = 0;
    for (const char* scene : {"Race_HC", "Race_BeachRock", "Race_Desert", "Race_HC_seaside"}) {
        Open(scene);
        pressed = false;
        std::map<std::pair<const platform::TextMesh3D*, const platform::TextMesh3D*>, int> runs;
        while (platform::Time::time() - openedAt < kJoining + kCountdown + 24) {
            const float t = platform::Time::time() - openedAt;
            Sprinting(t);
            const std::vector<Seen> seen = Frame();
            std::map<std::pair<const platform::TextMesh3D*, const platform::TextMesh3D*>, bool> now;
            for (const Seen& nearer : seen)
                for (const Seen& farther : seen) {
                    if (nearer.depth >= farther.depth) continue;
                    // Surely overlapping: even narrow settings of the names, cap over cap, cross.
                    const bool overlap =
                        std::fabs(nearer.at.x - farther.at.x) <
                            0.3f * (nearer.px * nearer.letters + farther.px * farther.letters) &&
                        std::fabs(nearer.at.y - farther.at.y) < 0.5f * (nearer.px + farther.px);
                    if (!overlap) continue;
                    const auto key = std::make_pair(nearer.tag, farther.tag);
                    now[key] = true;
                    if (++runs[key] < kSettled) continue;
                    SCOPED_TRACE(testing::Message() << scene << ": " << nearer.tag->text << " over "
                                                    << farther.tag->text << " at " << nearer.at.x << ","
                                                    << nearer.at.y << " at " << t << " s");
                    ++pairsChecked;
                    EXPECT_FALSE(nearer.tag->color.a > 0.01f && farther.tag->color.a > 0.01f)
                        << "both overlapping tags show";
                    if (nearer.tag->color.a >= 0.99f) ++nearerShown;
                }
            for (auto& [key, n] : runs)
                if (!now.count(key)) n = 0;
        }
        if (pressed) game.Release();
    }
    EXPECT_GT(pairsChecked, 0) << "no two tags overlapped: the check saw nothing";
    EXPECT_GT(nearerShown, 0) << "of overlapping tags the nearer never showed";
}

// Over a hint's hand (the first race's tutorial) a tag fades out, so the hand stays readable; clear of it, a
// tag shows whole. The first race is the tutorial's: the field runs past the hand in the middle of the screen.
TEST_F(RaceNameTags, FadeOverTheTutorialHandAndShowWholeClearOfIt) {
    Open();
    const platform::Transform* hands[2] = {&game.Find("tapHoldTutorialPicture")->transform,
                                           &game.Find("tapTapTutorialPicture")->transform};
    std::map<const RaceCharacterMovement*, std::pair<int, int>> runs;  // frames over the hand, frames clear
    SettledFade checks;
    while (platform::Time::time() - openedAt < kJoining + kCountdown + 10) {
        const std::vector<Seen> seen = Frame();
        const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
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
                                     InsideTheSides(at, px * letters * 0.5f + 30) &&
                                     ClearOfOthersAndTheHud(runner, seen);
            over = surelyOver ? over + 1 : 0;
            clear = surelyClear ? clear + 1 : 0;
            SCOPED_TRACE(testing::Message() << tag.text << " at " << at.x << "," << at.y << " at "
                                            << platform::Time::time() - openedAt << " s");
            checks.Check(tag, over, clear, "a tag over the hand still shows", "a tag clear of the hand is faded");
        }
    }
    EXPECT_GT(checks.fadedChecks, 0) << "no tag crossed the hand: the check saw nothing";
    EXPECT_GT(checks.shownChecks, 0);
}

// A tag the screen's side would cut reads as a broken word: it fades out, and shows whole again once inside
// (clear of other tags and of the bottom's HUD).
// The races are seeded alike, so runners in the outer lanes pass the sides on the same frames every run.
TEST_F(RaceNameTags, FadeWhereTheScreensSideWouldCutThem) {
    SettledFade checks;
    for (const char* scene : {"Race_HC", "Race_BeachRock", "Race_Desert", "Race_HC_seaside"}) {
        Open(scene);
        std::map<const RaceCharacterMovement*, std::pair<int, int>> runs;  // frames cut, frames inside
        while (platform::Time::time() - openedAt < kJoining + kCountdown + 20) {
            const std::vector<Seen> seen = Frame();
            const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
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
                inside = InsideTheSides(at, 0.5f * px * letters + 30) && ClearOfOthersAndTheHud(runner, seen)
                             ? inside + 1
                             : 0;
                SCOPED_TRACE(testing::Message() << scene << ": " << tag.text << " at " << at.x << "," << at.y
                                                << " at " << platform::Time::time() - openedAt << " s");
                checks.Check(tag, cut, inside, "a tag the side cuts still shows", "a tag inside the screen is faded");
            }
        }
    }
    EXPECT_GT(checks.fadedChecks, 0) << "no tag reached a side: the check saw nothing";
    EXPECT_GT(checks.shownChecks, 0);
}

}  // namespace
