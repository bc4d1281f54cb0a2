// The lobby, race and results screens in a real window: the lobby's runner in front reads large above its
// unlock button; the race's and results' panels cover the HUD (stacking), their full-screen shade covers the
// whole screen while a panel shows at all, and their bottom row stays above the banner's band. Screenshots
// of each step are written to $STRIDE_VISUAL_DIR.
//
// Two draws of the same frame are compared, one with a widget and one without: the game is not stepped
// between them, so nothing else moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/DesktopApp.h"
#include "core/Database.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "visual/GameWindow.h"

namespace {

using desktop::Capture;

using visual::kStep;
using visual::OutputDir;

using visual::DifferentPixels;
using visual::PixelRect;

class Screens : public visual::WindowSuite<5> {
protected:
    static platform::GameObject* Widget(const std::string& name) {
        platform::GameObject* o = driver::GameSession::FindWidget(name);
        EXPECT_NE(o, nullptr) << "the screen has no widget \"" << name << "\"";
        return o;
    }
    static void SetActive(const std::vector<std::string>& widgets, bool active) {
        for (const std::string& w : widgets)
            if (platform::GameObject* o = Widget(w)) o->SetActive(active);
    }
    static PixelRect Pixels(const Capture& c, float x, float y, float w, float h) {
        return visual::DesignToPixels(c, x, y, w, h);
    }
    static PixelRect RectOf(const Capture& c, const std::string& widget, float inset = 0) {
        return visual::WidgetRect(c, widget, inset);
    }
    static const std::uint8_t* At(const Capture& c, int x, int y) { return visual::PixelAt(c, x, y); }
    static double Brightness(const Capture& c, const PixelRect& r) {
        double sum = 0;
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++n) {
                const std::uint8_t* p = At(c, x, y);
                sum += p[0] + p[1] + p[2];
            }
        return n ? sum / n : 0;
    }

    // With `panel` open, turning `hud` on and off changes no pixel inside the panel's card (a little in from
    // its rounded edge); with the panel closed the same change does show there, so the check can see it.
    static void ExpectHudHiddenUnder(const std::string& label, const std::string& panel, const std::string& card,
                                     const std::vector<std::string>& hud) {
        SCOPED_TRACE(label);
        SetActive({panel}, true);
        SetActive(hud, true);
        Capture with = Shot("stacking-" + label + "-hud-on");
        SetActive(hud, false);
        Capture without = Shot("stacking-" + label + "-hud-off");
        PixelRect inside = RectOf(with, card, 16);
        ASSERT_GT(inside.x1 - inside.x0, 100);
        EXPECT_EQ(DifferentPixels(with, without, inside), 0) << "a HUD widget shows through the open panel";

        SetActive({panel}, false);
        SetActive(hud, true);
        Capture hudOn = Shot("stacking-" + label + "-closed-hud-on");
        SetActive(hud, false);
        Capture hudOff = Shot("stacking-" + label + "-closed-hud-off");
        EXPECT_GT(DifferentPixels(hudOn, hudOff, inside), 300) << "the HUD change is not visible without the panel";
        SetActive({panel}, true);
    }

    // The bottom row ends above the banner's band (100 units and a 16-unit gap): hiding it changes no pixel
    // there, and does change the pixels just above.
    static void ExpectAboveTheBand(const std::string& label, const std::vector<std::string>& row) {
        SCOPED_TRACE(label);
        Capture shown = Shot("banner-" + label + "-row");
        SetActive(row, false);
        Capture hidden = Shot("banner-" + label + "-none");
        SetActive(row, true);
        PixelRect band = Pixels(shown, 0, 0, 720, 116);
        PixelRect above = Pixels(shown, 0, 116, 720, 140);
        EXPECT_EQ(DifferentPixels(shown, hidden, band), 0) << "a bottom-row widget reaches into the banner's band";
        EXPECT_GT(DifferentPixels(shown, hidden, above), 1000) << "the bottom row is not drawn above the band";
    }

    // The first and last rows of the game area where two captures differ.
    struct Rows {
        int first = -1, last = -1;
    };
    static Rows ChangedRows(const Capture& a, const Capture& b) {
        Rows rows;
        for (int y = a.gameY; y < a.gameY + a.gameHeight; ++y)
            if (DifferentPixels(a, b, {a.gameX, y, a.gameX + a.gameWidth, y + 1}) > 0) {
                if (rows.first < 0) rows.first = y;
                rows.last = y;
            }
        return rows;
    }
    // The pixels where two captures differ, as the rectangle around them (x0 < 0 when none do).
    static PixelRect ChangedBox(const Capture& a, const Capture& b) {
        PixelRect box{-1, -1, -1, -1};
        for (int y = a.gameY; y < a.gameY + a.gameHeight; ++y)
            for (int x = a.gameX; x < a.gameX + a.gameWidth; ++x) {
                const std::uint8_t *p = At(a, x, y), *q = At(b, x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) {
                    if (box.x0 < 0) box = {x, y, x + 1, y + 1};
                    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
                }
            }
        return box;
    }
    static bool Intersect(const PixelRect& a, const PixelRect& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    }
    static void Tap(const std::string& widget) {
        platform::GameObject* o = Widget(widget);
        if (!o) return;
        platform::Vector2 centre = platform::WorldRect(o->transform).Center();
        platform::Input::FeedPointerMove(centre);
        platform::Input::FeedPointerDown(centre);
        Frames(1);
        platform::Input::FeedPointerUp(centre);
        Frames(1);
    }

    static void LoadRace() {
        platform::SceneManager::LoadSceneNow("Race_HC");
        Frames(30);  // the joining panel is up; the countdown follows it
    }
    static void LoadResults(int place) {
        TeamData& team = Database::Instance().data.teamData;
        team.characters[static_cast<std::size_t>(team.selectedCharacterIndex)].lastRaceFinishOrder = place;
        platform::SceneManager::LoadSceneNow("WinScene2");
        Frames(150);  // the leaderboard, the place flag and the choice are up
    }

};

// The runner in front stands large on the stage with its feet above the unlock button, which stands under
// it and never on its head, and above the button row; no runner stands under a widget (the stat panels
// above, the arrows beside them); on the whole screen and inside a phone's safe areas.
TEST_F(Screens, LobbyRunnerInFrontStandsLargeAboveItsUnlockButton) {
    const std::vector<std::string> widgets = {
        "settingsButton", "totalMoneyBG", "teamRankBG", "eventsButton", "statPanel", "levelProgress",
        "arrowLeftButton", "arrowRightButton", "unlockButton", "skillButton", "raceButton", "trainingButton",
    };
    const platform::SafeAreaInsets screens[] = {{}, {140, 0, 110, 0}, {140, 40, 110, 40}};
    for (const platform::SafeAreaInsets& safe : screens) {
        SCOPED_TRACE(testing::Message() << "safe area " << safe.top << "," << safe.right << "," << safe.bottom << ","
                                        << safe.left);
        platform::Canvas::SetSafeArea(safe);
        platform::SceneManager::LoadSceneNow("LobbyHyper");
        Frames(45);
        Tap("arrowRightButton");  // the next runner is not bought: it comes to the front with its unlock button
        Frames(45);
        platform::GameObject* unlock = Widget("unlockButton");
        ASSERT_TRUE(unlock && unlock->activeInHierarchy()) << "no unlock button under a locked runner";
        platform::GameObject* front = nullptr;
        std::vector<platform::GameObject*> runners;
        for (const char* name : {"character0", "character1", "character2"}) {
            platform::GameObject* runner = Widget(name);
            ASSERT_NE(runner, nullptr);
            runners.push_back(runner);
            if (!front || runner->transform.position().z < front->transform.position().z) front = runner;
        }
        const std::string tag = safe.bottom == 0 ? "" : safe.left == 0 ? "-phone" : "-phone-sides";

        // The runner's whole extent is taken with the button hidden, as the button would hide what it covers.
        Capture all = Shot("lobby-locked" + tag);
        unlock->SetActive(false);
        Capture noButton = Shot("lobby-locked-no-button" + tag);
        front->SetActive(false);
        Capture neither = Shot("lobby-locked-neither" + tag);
        front->SetActive(true);
        unlock->SetActive(true);
        const Rows runner = ChangedRows(noButton, neither), button = ChangedRows(all, noButton);
        ASSERT_GE(runner.first, 0) << "the runner in front is not drawn";
        ASSERT_GE(button.first, 0) << "the unlock button is not drawn";
        EXPECT_LT(runner.last, button.first) << "the unlock button lies over the runner";
        // Large: on the whole screen a third of its height; everywhere most of the band the panels above and
        // the unlock button below leave it.
        const int band = button.first - RectOf(all, "statPanel").y1;
        if (safe.bottom == 0) {
            EXPECT_GT(runner.last - runner.first, all.gameHeight / 3) << "the runner in front reads small";
        }
        EXPECT_GT(runner.last - runner.first, band * 4 / 5) << "the runner in front reads small in its band";
        const platform::Rect price = platform::WorldRect(unlock->transform);
        const platform::Rect row = platform::WorldRect(Widget("raceButton")->transform);
        EXPECT_GT(price.y, row.y + row.height) << "the unlock button lies over the button row";

        // Each runner, the UI hidden so that nothing covers it, against every widget's place.
        SetActive(widgets, false);
        for (platform::GameObject* r : runners) {
            SCOPED_TRACE(r->name);
            Capture shown = Shot("lobby-stage-" + r->name + tag);
            r->SetActive(false);
            Capture hidden = Shot("lobby-stage-no-" + r->name + tag);
            r->SetActive(true);
            const PixelRect body = ChangedBox(shown, hidden);
            ASSERT_GE(body.x0, 0) << "the runner is not drawn";
            for (const std::string& w : widgets)
                EXPECT_FALSE(Intersect(body, RectOf(shown, w))) << w << " lies over the runner";
        }
        SetActive(widgets, true);
        unlock->SetActive(true);
    }
    platform::Canvas::SetSafeArea({});
}

TEST_F(Screens, RacePanelsCoverTheHud) {
    LoadRace();
    const std::vector<std::string> hud{"racePanel",       "skillPanelOne",  "skillPanelTwo",
                                       "skillPanelThree", "tapHoldTutorial", "staminaSlider"};
    ExpectHudHiddenUnder("joining", "joiningPanel", "joiningCard", hud);
    SetActive({"joiningPanel"}, false);
    SetActive({"waitPanel"}, true);
    Frames(1);  // its card shows once the joining card has gone
    ExpectHudHiddenUnder("countdown", "waitPanel", "waitCard", hud);
}

// While the joining panel shrinks away its shade still covers the screen's edges, a panel scaled to nothing
// shows no shade at all, and the countdown opening under it does not add a second shade.
TEST_F(Screens, RaceShadeCoversTheWholeScreenWhilePanelShows) {
    LoadRace();
    platform::GameObject* panel = Widget("joiningPanel");
    ASSERT_NE(panel, nullptr);
    SetActive({"waitPanel"}, false);
    panel->SetActive(false);
    Capture open = Shot("shade-none");
    PixelRect edge = Pixels(open, 0, 300, 40, 600);  // outside the card at any scale below 1
    const double bare = Brightness(open, edge);

    panel->SetActive(true);
    panel->transform.localScale = {0.5f, 0.5f, 1};
    Capture half = Shot("shade-half");
    EXPECT_LT(Brightness(half, edge), bare * 0.6) << "the shade shrinks with its panel";

    panel->transform.localScale = {0.01f, 0.01f, 1};
    Capture gone = Shot("shade-nothing");
    EXPECT_EQ(DifferentPixels(open, gone, edge), 0) << "a panel scaled to nothing still shades the screen";

    // As the countdown opens under the shrinking joining card, one shade lies under both, not two.
    SetActive({"waitPanel"}, true);
    panel->transform.localScale = {0.5f, 0.5f, 1};
    Frames(1);
    Capture both = Shot("shade-handover");
    panel->SetActive(false);
    Capture countdownOnly = Shot("shade-countdown");
    EXPECT_EQ(DifferentPixels(both, countdownOnly, edge), 0) << "two shades darken the screen at the handover";
    panel->SetActive(true);
    panel->transform.localScale = {1, 1, 1};
}

TEST_F(Screens, RaceBottomRowEndsAboveTheBannersBand) {
    LoadRace();
    SetActive({"joiningPanel", "waitPanel"}, false);
    SetActive({"racePanel", "energyDrink", "staminaSlider", "tapTapRelease"}, true);
    Frames(1);
    ExpectAboveTheBand("race", {"energyDrink", "staminaSlider", "tapTapRelease"});
}

// On the results the money counter is HUD: under the leaderboard's card when it lies there, dimmed by the
// shade; the payout's coins fly over the panels.
TEST_F(Screens, ResultsPanelsCoverTheCounterAndCoinsFlyOverThem) {
    LoadResults(2);
    platform::GameObject* counter = Widget("totalMoneyBG");
    ASSERT_NE(counter, nullptr);
    Capture dimmed = Shot("results-counter-shaded");
    PixelRect counterRect = RectOf(dimmed, "totalMoneyBG", 8);
    SetActive({"leaderBoard", "placeFlag", "multiplierPanel"}, false);
    Capture bright = Shot("results-counter-bare");
    EXPECT_LT(Brightness(dimmed, counterRect), Brightness(bright, counterRect) * 0.7)
        << "the counter is not under the panels' shade";
    SetActive({"leaderBoard", "placeFlag", "multiplierPanel"}, true);

    const platform::Vector3 home = counter->transform.localPosition;
    counter->transform.localPosition = {0, -692, 0};  // from the top edge: over the leaderboard card's rows
    ExpectHudHiddenUnder("results", "leaderBoard", "leaderBoardCard", {"totalMoneyBG"});
    counter->transform.localPosition = home;

    // A coin of the payout over the multiplier panel's white margin shows (under the card it would not).
    platform::GameObject* coin = Widget("moneys0");
    ASSERT_NE(coin, nullptr);
    // Near the panel's lower left corner, clear of its buttons.
    const platform::Rect panel = platform::WorldRect(Widget("multiplierPanel")->transform);
    const platform::Vector2 shift =
        platform::Vector2{panel.x + 50, panel.y + 30} - platform::WorldRect(coin->transform).Center();
    coin->transform.localPosition += platform::Vector3{shift.x, shift.y, 0};
    Capture before = Shot("results-coin-off");
    coin->SetActive(true);
    Capture after = Shot("results-coin-on");
    coin->SetActive(false);
    EXPECT_GT(DifferentPixels(before, after, RectOf(after, "moneys0", 6)), 300) << "the coins fly under the panels";
}

TEST_F(Screens, ResultsBottomRowEndsAboveTheBannersBand) {
    LoadResults(1);
    // The plain prize's link at its full size, as it stands once it has grown in.
    if (platform::GameObject* get = Widget("getMoneyButton")) get->transform.localScale = {1, 1, 1};
    Frames(1);
    ExpectAboveTheBand("results-choice", {"multiplierPanel"});

    LoadResults(4);
    ExpectAboveTheBand("results-lose", {"loseButton", "needMore"});
}

}  // namespace
