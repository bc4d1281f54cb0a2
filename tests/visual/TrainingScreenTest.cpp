// What a player would notice missing on the training screen, checked on the pixels of a real window:
// the picture is not blank, the stamina bar is green and its fill shrinks while the screen is held, and
// the money counter changes. Screenshots of each step are written to $STRIDE_VISUAL_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backends/sdl/DesktopApp.h"
#include "backends/sdl/UiRenderer.h"
#include "core/Database.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "lobby/UIManager.h"
#include "training/TrainingCharacter.h"
#include "training/TrainingTapMechanic.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "visual/GameWindow.h"

namespace {

using desktop::Capture;
using platform::Vector2;

using visual::kStep;

using visual::OutputDir;

struct Rgb {
    int r, g, b;
};

using visual::DifferentPixels;
using visual::PixelRect;

class TrainingScreen : public visual::WindowSuite<7> {
protected:
    // The widget's rectangle (as the UI lays it out) in the capture's pixels.
    static PixelRect RectOf(const Capture& c, const std::string& widget) { return visual::WidgetRect(c, widget); }
    static Rgb At(const Capture& c, int x, int y) {
        const std::uint8_t* p = visual::PixelAt(c, x, y);
        return {p[0], p[1], p[2]};
    }
    static bool Green(Rgb p) { return p.g > 170 && p.r < 120 && p.b < 120; }
    // A bar fill colour: green, yellow or red, bright and saturated (the track is a dark slate).
    static bool FillColour(Rgb p) {
        int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        return hi > 170 && hi - lo > 110;
    }
    // Rows of the bar's middle column that show a fill colour.
    static int FilledRows(const Capture& c, const PixelRect& bar) {
        int x = (bar.x0 + bar.x1) / 2, rows = 0;
        for (int y = bar.y0; y < bar.y1; ++y) rows += FillColour(At(c, x, y)) ? 1 : 0;
        return rows;
    }
    static void SetActive(const std::vector<std::string>& widgets, bool active) {
        for (const std::string& w : widgets) {
            platform::GameObject* o = driver::GameSession::FindWidget(w);
            ASSERT_NE(o, nullptr) << "no widget \"" << w << "\"";
            o->SetActive(active);
        }
    }
    // The training screen loaded fresh and settled, with no advertisement or freeze offer due meanwhile.
    static void QuietTraining() {
        TempData& temp = Database::Instance().data.tempData;
        temp.interstitialTimer = 1000;
        temp.staminaFreezeTimer = 1000;
        platform::SceneManager::LoadSceneNow("TrainingHC");
        Frames(60);
    }
    // The pixels of the game's area whose colour differs clearly between two captures, and their rows.
    struct Changed {
        int count = 0, top = 0, bottom = -1;
    };
    static Changed ChangedPixels(const Capture& a, const Capture& b) {
        Changed out;
        out.top = a.height;
        for (int y = 0; y < a.height; ++y)
            for (int x = a.gameX; x < a.gameX + a.gameWidth; ++x) {
                Rgb p = At(a, x, y), q = At(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) {
                    ++out.count;
                    out.top = std::min(out.top, y);
                    out.bottom = std::max(out.bottom, y);
                }
            }
        return out;
    }
    static void Press(bool down) {
        Vector2 centre{360, 700};  // over the treadmill, clear of the buttons
        platform::Input::FeedPointerMove(centre);
        if (down) platform::Input::FeedPointerDown(centre);
        else platform::Input::FeedPointerUp(centre);
    }

};

// A widget's pixels differ between two draws of the same frame, one with the widget and one without.
// The shots are taken without stepping the game, so nothing else moves between them.
TEST_F(TrainingScreen, NoHudPixelChangesInsideAnOpenPopUp) {
    TempData& temp = Database::Instance().data.tempData;
    temp.interstitialTimer = 1000;
    temp.autoRunTimer = 1000;
    temp.doubleIncomeTimer = 1000;
    Database::Instance().data.trainData.isFirstTrain = true;
    platform::SceneManager::LoadSceneNow("TrainingHC");
    Database::Instance().data.tempData.staminaFreezeTimer = 1;
    Frames(30);
    // Running until the stamina is low opens the infinite-stamina offer; then it pops in and settles.
    Press(true);
    Frames(180);
    Press(false);
    Frames(60);
    platform::GameObject* popUp = driver::GameSession::FindWidget("staminaPopUp");
    ASSERT_TRUE(popUp && popUp->activeInHierarchy()) << "the stamina pop-up did not open";
    // The HUD widgets that lie under the card: the release hint and the stamina bar's fill.
    const std::vector<std::string> hud{"releaseText", "staminaSliderFill"};
    SetActive(hud, true);
    Capture with = Shot("stacking-popup-hud-on");
    SetActive(hud, false);
    Capture without = Shot("stacking-popup-hud-off");
    PixelRect card = RectOf(with, "staminaPopUp");
    // A few pixels in from the card's edge: its rounded corners let the screen show at the very rim.
    PixelRect inside{card.x0 + 16, card.y0 + 16, card.x1 - 16, card.y1 - 16};
    ASSERT_GT(inside.x1 - inside.x0, 100);
    EXPECT_EQ(DifferentPixels(with, without, inside), 0) << "a HUD widget shows through the open pop-up";

    // The same change with the pop-up closed does show there, so the check above can see it.
    popUp->SetActive(false);
    SetActive(hud, true);
    Capture hudOn = Shot("stacking-nopopup-hud-on");
    SetActive(hud, false);
    Capture hudOff = Shot("stacking-nopopup-hud-off");
    EXPECT_GT(DifferentPixels(hudOn, hudOff, inside), 500) << "the HUD change is not visible without the pop-up";
    SetActive(hud, true);
    popUp->SetActive(true);
}

// The bottom row of buttons ends above the banner's band (100 units and a 16-unit gap at the foot of the
// screen): hiding the row changes no pixel there, and does change the pixels above it.
TEST_F(TrainingScreen, TheBottomRowEndsAboveTheBannersBand) {
    struct Case {
        const char* scene;
        std::vector<std::string> shown;   // made active so that the whole row is on screen
        std::vector<std::string> slots;   // hidden for the second shot
    };
    const Case cases[] = {
        {"TrainingHC",
         {"raceButton", "raceButtonObj", "skillButton", "skillButtonObj", "lobbyButtonSlot", "lobbyButton"},
         {"raceButton", "skillButton", "lobbyButtonSlot"}},
        {"LobbyHyper",
         {"raceButton", "raceButtonObj", "skillButton", "skillButtonObj", "trainingButton"},
         {"raceButton", "skillButton", "trainingButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        platform::SceneManager::LoadSceneNow(c.scene);
        Frames(90);
        SetActive(c.shown, true);
        Frames(1);
        Capture row = Shot(std::string("banner-") + c.scene + "-row");
        SetActive(c.slots, false);
        Capture none = Shot(std::string("banner-") + c.scene + "-none");
        SetActive(c.slots, true);
        float sy = static_cast<float>(row.gameHeight) / 1280.0f;
        int bandTop = row.gameY + static_cast<int>((1280 - 116) * sy);
        PixelRect band{row.gameX, bandTop, row.gameX + row.gameWidth, row.gameY + row.gameHeight};
        PixelRect above{row.gameX, bandTop - static_cast<int>(140 * sy), row.gameX + row.gameWidth, bandTop};
        EXPECT_EQ(DifferentPixels(row, none, band), 0) << "a bottom-row button reaches into the banner's band";
        EXPECT_GT(DifferentPixels(row, none, above), 1000) << "the bottom row is not drawn above the band";
    }
}

// One type scale with nothing below 22 px at 720 x 1280: every label of every screen, with every panel,
// pop-up and state of its widgets shown at once (only the size of the glyphs is looked at, not what covers
// them), measured as the renderer draws it: after best fit and every scale above the label.
TEST_F(TrainingScreen, EveryLabelOfEveryScreenIsAtLeast22PxTall) {
    struct Screen {
        const char* scene;
        float settle;  // seconds for pop-ins and slides to end
    };
    const Screen screens[] = {{"TrainingHC", 1.5f}, {"LobbyHyper", 1.5f}, {"SkillMenuHC", 1.5f},
                              {"Race_HC", 1.5f},    {"WinScene2", 1.5f}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        platform::SceneManager::LoadSceneNow(screen.scene);
        Frames(45);
        // Every widget below every canvas, inactive ones (closed panels, other states) included.
        // A closed panel may also be one scaled to nothing: it opens at its full size.
        std::vector<std::weak_ptr<platform::GameObject>> hidden;
        std::function<void(platform::Transform*)> walk = [&](platform::Transform* t) {
            for (platform::Transform* child : t->children()) {
                if (!child->isRect) continue;
                if (!child->gameObject().activeSelf()) hidden.push_back(child->gameObject().weak_from_this());
                if (child->localScale.x == 0 || child->localScale.y == 0) child->localScale = {1, 1, 1};
                walk(child);
            }
        };
        for (platform::Canvas* canvas : platform::FindObjectsOfType<platform::Canvas>()) walk(&canvas->transform());
        for (auto& o : hidden)
            if (auto p = o.lock()) p->SetActive(true);
        Frames(static_cast<int>(screen.settle * 30));
        // The largest size each label reached over a few frames: a label part-way through a pulse or a
        // pop-in is not what a player reads.
        struct Seen {
            std::string text, name;
            float em = 0;
        };
        std::map<const platform::Text*, Seen> largest;  // the key is never followed: labels come and go
        desktop::UiRenderer::RecordLabels(true);
        for (int i = 0; i < 15; ++i) {
            Frames(1);
            for (const auto& l : desktop::UiRenderer::RecordedLabels()) {
                Seen& seen = largest[l.text];
                if (seen.name.empty() || l.em > seen.em) seen = {l.text->text, l.text->name(), l.em};
            }
        }
        desktop::UiRenderer::RecordLabels(false);
        Shot(std::string("text-") + screen.scene);
        ASSERT_GT(largest.size(), 5u) << "hardly any label was drawn";
        // Canvas units are the pixels of the 720 x 1280 design, whatever size the window took on this screen.
        for (const auto& [key, seen] : largest) {
            if (seen.em < 0.5f) continue;  // still scaled to nothing (it grows in later): nothing to read yet
            EXPECT_GE(seen.em + 0.05f, 22.0f)
                << "\"" << seen.text << "\" (" << seen.name << ") is drawn " << seen.em << " px tall at 720 x 1280";
        }
        for (auto& o : hidden)
            if (auto p = o.lock(); p && !p->destroyed()) p->SetActive(false);
    }
}

// A running boost lights its card in the boost colours with its countdown; it never takes the grey of a card
// that cannot be used, although the card takes no press meanwhile.
TEST_F(TrainingScreen, ARunningBoostsCardGlowsAndIsNotTheLockedGrey) {
    // The face's colour in a strip along the card's left edge, clear of the icon, value and price.
    auto face = [](const Capture& c, const PixelRect& card) {
        long r = 0, g = 0, b = 0, n = 0;
        int x = card.x0 + (card.x1 - card.x0) / 14;
        for (int y = card.y0 + (card.y1 - card.y0) / 3; y < card.y0 + (card.y1 - card.y0) / 2; ++y, ++n) {
            Rgb p = At(c, x, y);
            r += p.r, g += p.g, b += p.b;
        }
        return Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    };
    auto grey = [](Rgb p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 40; };
    auto lit = [](Rgb p) { return p.r > 200 && p.g > 120 && p.b < 110 && p.r - p.b > 120; };  // the boost's amber
    struct Case {
        const char* card;
        const char* timer;
        void (UIManager::*start)();
    };
    const Case cases[] = {{"speedButton", "speedTimer", &UIManager::DisableSpeedIncremental},
                          {"staminaButton", "staminaTimer", &UIManager::DisableStaminaIncremental},
                          {"incomeButton", "incomeTimer", &UIManager::DisableIncomeIncremental}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.card);
        Database::Instance().data.gameplayData.money = 100000;
        platform::SceneManager::LoadSceneNow("TrainingHC");
        Frames(60);
        auto* ui = platform::FindObjectOfType<UIManager>();
        ASSERT_NE(ui, nullptr);
        platform::GameObject* card = driver::GameSession::FindWidget(k.card);
        ASSERT_NE(card, nullptr);
        auto* button = card->GetComponent<platform::Button>();
        // The check tells the grey of a card that cannot be used from the lit one.
        button->interactable = false;
        Frames(2);
        Capture locked = Shot(std::string("boost-") + k.card + "-not-interactable");
        PixelRect rect = RectOf(locked, k.card);
        Rgb lockedFace = face(locked, rect);
        EXPECT_TRUE(grey(lockedFace)) << "a card that takes no press is not grey: " << lockedFace.r << ","
                                      << lockedFace.g << "," << lockedFace.b;
        button->interactable = true;

        (ui->*k.start)();
        Frames(15);
        ASSERT_FALSE(button->IsInteractable()) << "the running boost's card takes presses";
        Capture running = Shot(std::string("boost-") + k.card + "-running");
        Rgb runningFace = face(running, rect);
        EXPECT_TRUE(lit(runningFace) && !grey(runningFace))
            << "the running boost's card is not lit: " << runningFace.r << "," << runningFace.g << "," << runningFace.b;
        platform::GameObject* timer = driver::GameSession::FindWidget(k.timer);
        ASSERT_TRUE(timer && timer->activeInHierarchy()) << "no countdown on the running boost's card";
        auto* seconds = timer->GetComponent<platform::Text>();
        EXPECT_FALSE(seconds->text.empty());
        // The countdown is drawn on the card: hiding it changes the card's pixels.
        timer->SetActive(false);
        Capture noTimer = Shot(std::string("boost-") + k.card + "-running-no-timer");
        timer->SetActive(true);
        EXPECT_GT(DifferentPixels(running, noTimer, rect), 150) << "the countdown does not show on the card";
    }
    Database::Instance().data.tempData = TempData{};
}

// A card locked after its rewarded upgrade carries an "AD USED" badge inside the card, clear of its title.
TEST_F(TrainingScreen, ACardLockedAfterItsRewardedUpgradeShowsTheAdUsedBadge) {
    RewardedData& rewarded = Database::Instance().data.rewardedData;
    Database::Instance().data.gameplayData.money = 0;  // too little for any card: each is locked
    rewarded.playerIncSpeedWatchRewarded = true;
    rewarded.playerIncStaminaWatchRewarded = false;
    platform::SceneManager::LoadSceneNow("TrainingHC");
    Frames(60);
    platform::GameObject* speedBadge = driver::GameSession::FindWidget("speedAdUsedBadge");
    platform::GameObject* staminaBadge = driver::GameSession::FindWidget("staminaAdUsedBadge");
    ASSERT_TRUE(speedBadge && staminaBadge);
    ASSERT_TRUE(driver::GameSession::FindWidget("speedButtonUnlock")->activeInHierarchy()) << "the card is not locked";
    EXPECT_TRUE(speedBadge->activeInHierarchy()) << "the card whose video was used has no badge";
    EXPECT_FALSE(staminaBadge->activeInHierarchy()) << "a card whose video is still offered carries the badge";

    Capture with = Shot("adused-on");
    speedBadge->SetActive(false);
    Capture without = Shot("adused-off");
    speedBadge->SetActive(true);
    PixelRect card = RectOf(with, "speedButton"), badge = RectOf(with, "speedAdUsedBadge");
    PixelRect title = RectOf(with, "speedTitle");
    EXPECT_GT(DifferentPixels(with, without, badge), (badge.x1 - badge.x0) * (badge.y1 - badge.y0) / 3)
        << "the badge is not drawn";
    EXPECT_TRUE(badge.x0 >= card.x0 && badge.x1 <= card.x1 && badge.y0 >= card.y0 && badge.y1 <= card.y1)
        << "the badge reaches out of its card";
    EXPECT_EQ(DifferentPixels(with, without, title), 0) << "the badge covers the card's title";
    // The badge goes once the upgrade is offered again.
    rewarded.playerIncSpeedWatchRewarded = false;
    Frames(2);
    EXPECT_FALSE(speedBadge->activeInHierarchy());
}

// The floating income rises in the band between the runner and the stat panels: over its whole rise, the
// pixels it changes stay clear below the panels (passing under them would change pixels right at their edge).
TEST_F(TrainingScreen, TheFloatingIncomeStaysBelowTheStatPanels) {
    QuietTraining();
    auto* tap = platform::FindObjectOfType<TrainingTapMechanic>();
    ASSERT_TRUE(tap && tap->floatingMoneyText);
    platform::GameObject* text = &tap->floatingMoneyText->gameObject();
    Press(true);
    // Into the sprint, with the treadmill camera settled, then to the start of a payment's text.
    Frames(90);
    for (int i = 0; i < 90 && text->activeSelf(); ++i) Frames(1);
    for (int i = 0; i < 90 && !text->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(text->activeSelf()) << "no payment while sprinting";
    Capture first = app_->CaptureWindow();
    int panelsBottom = std::max(RectOf(first, "statPanel").y1, RectOf(first, "levelProgress").y1);
    int highest = first.height, framesSeen = 0;
    for (int i = 0; i < 60 && text->activeSelf(); ++i) {
        Capture with = app_->CaptureWindow();
        text->SetActive(false);
        Capture without = app_->CaptureWindow();
        text->SetActive(true);
        const Changed changed = ChangedPixels(with, without);
        if (changed.count > 40) {
            ++framesSeen;
            highest = std::min(highest, changed.top);
        }
        if (i == 4) app_->SaveScreenshot(OutputDir() + "/floating-income.png");
        Frames(1);
    }
    Press(false);
    Frames(2);
    EXPECT_GE(framesSeen, 5) << "the floating income was hardly drawn";
    EXPECT_GE(highest, panelsBottom + 4) << "the floating income reaches the stat panels (its top at row " << highest
                                         << ", their foot at row " << panelsBottom << ")";
}

// The runner is the screen's subject: over a walk and a sprint its lowest drawn pixel stays above the upgrade
// tray's top, so the tray never hides its feet. The runner's pixels are those that change when it alone is
// hidden, with the tray hidden too.
TEST_F(TrainingScreen, TheUpgradeTrayHidesNoPartOfTheRunner) {
    QuietTraining();
    platform::GameObject* runner = nullptr;
    for (TrainingCharacter* c : platform::FindObjectsOfType<TrainingCharacter>())
        if (c->gameObject().activeInHierarchy()) runner = &c->gameObject();
    ASSERT_NE(runner, nullptr) << "no runner on the treadmill";
    int lowest = -1, trayTop = 0, samples = 0;
    auto sample = [&] {
        Capture shown = app_->CaptureWindow();
        trayTop = RectOf(shown, "incrementals").y0;
        SetActive({"incrementals"}, false);
        Capture bare = app_->CaptureWindow();
        runner->SetActive(false);
        Capture without = app_->CaptureWindow();
        runner->SetActive(true);
        SetActive({"incrementals"}, true);
        const Changed drawn = ChangedPixels(bare, without);
        lowest = std::max(lowest, drawn.bottom);
        if (drawn.count > 2000) ++samples;
    };
    for (int i = 0; i < 6; ++i, Frames(5)) sample();
    Press(true);
    Frames(60);
    for (int i = 0; i < 6; ++i, Frames(5)) sample();
    Press(false);
    Frames(2);
    EXPECT_EQ(samples, 12) << "the runner was hardly drawn";
    EXPECT_LT(lowest, trayTop) << "the runner is drawn down to row " << lowest << ", under the tray's top at row "
                               << trayTop;
}

TEST_F(TrainingScreen, IsAPictureNotABlankWindow) {
    Frames(60);
    Capture c = Shot("training-idle");
    ASSERT_EQ(static_cast<std::size_t>(c.width * c.height * 4), c.rgba.size());
    // Many colours, and no single colour covering most of the screen.
    std::map<int, int> counts;
    for (std::size_t i = 0; i < c.rgba.size(); i += 16)
        ++counts[(c.rgba[i] / 16) << 8 | (c.rgba[i + 1] / 16) << 4 | (c.rgba[i + 2] / 16)];
    int biggest = 0;
    for (auto& [k, n] : counts) biggest = std::max(biggest, n);
    EXPECT_GT(counts.size(), 150u) << "the screen shows almost no variety of colour";
    EXPECT_LT(biggest, static_cast<int>(c.rgba.size() / 16 / 2)) << "one colour covers half the screen";
}

TEST_F(TrainingScreen, StaminaBarIsGreenThenShrinksWhileHeld) {
    platform::SceneManager::LoadSceneNow("TrainingHC");
    Frames(60);
    Capture before = Shot("stamina-before");
    PixelRect bar = RectOf(before, "staminaSlider");
    int fullRows = FilledRows(before, bar);
    ASSERT_GT(fullRows, (bar.y1 - bar.y0) / 2) << "the stamina bar's fill is not drawn";
    Rgb middle = At(before, (bar.x0 + bar.x1) / 2, bar.y1 - (bar.y1 - bar.y0) / 3);
    EXPECT_TRUE(Green(middle)) << "the full stamina bar is not green: " << middle.r << "," << middle.g << "," << middle.b;

    Press(true);
    Frames(90);
    Capture held = Shot("stamina-held-3s");
    int heldRows = FilledRows(held, bar);
    EXPECT_LT(heldRows, fullRows - (bar.y1 - bar.y0) / 10) << "the fill did not shrink while the screen was held";
    EXPECT_GT(heldRows, 0) << "the fill vanished";
    Frames(30);
    Capture later = Shot("stamina-held-4s");
    EXPECT_LE(FilledRows(later, bar), heldRows) << "the fill grew while still held";
    Press(false);
    Frames(2);
}

TEST_F(TrainingScreen, MoneyCounterChangesAsTheRunnerEarns) {
    platform::SceneManager::LoadSceneNow("TrainingHC");
    Frames(45);
    Capture before = Shot("money-before");
    PixelRect money = RectOf(before, "moneyText");
    ASSERT_GT(money.x1 - money.x0, 10);
    Press(true);
    Frames(75);
    Press(false);
    Frames(15);
    Capture after = Shot("money-after");
    int area = (money.x1 - money.x0) * (money.y1 - money.y0);
    EXPECT_GT(DifferentPixels(before, after, money), area / 50) << "the money counter looks the same after running";
}

}  // namespace
