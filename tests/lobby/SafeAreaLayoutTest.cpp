// The menus on a phone with a notch and a home bar: every widget a player sees stays inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "support/Harness.h"

using namespace platform;

namespace {

const Canvas* RootCanvas(const GameObject& o) {
    const Canvas* found = nullptr;
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

// Names of the visible widgets that reach outside `safe`.
std::vector<std::string> OutsideOf(Rect safe) {
    std::vector<std::string> out;
    for (GameObject* o : EventSystem::DrawOrder()) {
        auto* g = o->GetComponent<Graphic>();
        if (!g || !o->activeInHierarchy() || g->EffectiveAlpha() < 0.01f) continue;
        const Canvas* canvas = RootCanvas(*o);
        if (!canvas || canvas->ignoreSafeArea) continue;
        Rect r = WorldRect(o->transform);
        if (r.width <= 0 || r.height <= 0) continue;
        const float slack = 0.5f;
        if (r.x < safe.x - slack || r.y < safe.y - slack || r.x + r.width > safe.x + safe.width + slack ||
            r.y + r.height > safe.y + safe.height + slack)
            out.push_back(o->name + " " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)));
    }
    return out;
}

// The training screen's widgets that must never overlap one another, whatever the safe area leaves.
const std::vector<std::string> kTrainingWidgets = {
    "settingsButton", "totalMoneyBG", "teamRankBG", "arPanel.stage0", "arPanel.stage4", "statPanel",
    "levelProgress", "staminaSlider", "staminaIcon", "tutorialText", "releaseText", "autoRunTimerText",
    "doubleIncTimerText", "trainingButton", "raceButton", "skillButton", "lobbyButtonSlot",
};

// The lobby's: the unlock button is hidden under a runner already bought, but has its place all the same.
const std::vector<std::string> kLobbyWidgets = {
    "settingsButton", "totalMoneyBG", "teamRankBG", "eventsButton", "statPanel", "levelProgress",
    "arrowLeftButton", "arrowRightButton", "unlockButton", "skillButton", "raceButton", "trainingButton",
};

// Pairs of those whose rectangles overlap; the two hints never show at once.
std::vector<std::string> Overlaps(const testing_support::GameHarness& game, const std::vector<std::string>& widgets) {
    std::vector<std::string> out;
    const std::size_t n = widgets.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::string a = widgets[i], b = widgets[j];
            if ((a == "tutorialText" && b == "releaseText") || (a == "releaseText" && b == "tutorialText")) continue;
            GameObject *oa = game.Find(a), *ob = game.Find(b);
            if (!oa || !ob) {
                out.push_back("missing " + (oa ? b : a));
                continue;
            }
            Rect ra = WorldRect(oa->transform), rb = WorldRect(ob->transform);
            const float overlapX = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
            const float overlapY = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
            if (overlapX > 0.5f && overlapY > 0.5f) out.push_back(a + " / " + b);
        }
    return out;
}

TEST(SafeAreaLayout, EveryVisibleWidgetOfTheMenusStaysInsideTheNotchAndTheHomeBar) {
    // No insets; a phone held upright: a tall notch above, the home bar below (its rounded corners fall in
    // these bands); then with rounded sides too, which narrow the screen.
    const SafeAreaInsets cases[] = {{}, {140, 0, 110, 0}, {140, 40, 110, 40}, {60, 30, 40, 30}};
    for (const SafeAreaInsets& insets : cases) {
        SCOPED_TRACE(testing::Message() << "insets " << insets.top << "," << insets.right << "," << insets.bottom
                                        << "," << insets.left);
        const Rect safe{insets.left, insets.bottom, 720 - insets.left - insets.right,
                        1280 - insets.top - insets.bottom};
        testing_support::GameHarness game;
        Canvas::SetSafeArea(insets);
        game.Boot();
        for (const char* scene : {"TrainingHC", "LobbyHyper"}) {
            SCOPED_TRACE(scene);
            if (game.Scene() != scene) game.LoadScene(scene);
            game.Advance(2);
            std::vector<std::string> outside = OutsideOf(safe);
            EXPECT_TRUE(outside.empty()) << "outside the safe area: " << testing::PrintToString(outside);
            const bool training = std::string(scene) == "TrainingHC";
            std::vector<std::string> overlaps = Overlaps(game, training ? kTrainingWidgets : kLobbyWidgets);
            EXPECT_TRUE(overlaps.empty()) << "overlapping: " << testing::PrintToString(overlaps);
            // The top bar hangs from the notch's edge, the banner stands on the home bar.
            Rect money = WorldRect(game.Find("totalMoneyBG")->transform);
            EXPECT_NEAR(money.y + money.height, 1280 - insets.top - 24, 30);
            GameObject* banner = game.Find("BannerFrame");
            ASSERT_NE(banner, nullptr);
            EXPECT_TRUE(banner->activeInHierarchy());
            EXPECT_FLOAT_EQ(WorldRect(banner->transform).y, insets.bottom);
        }
        Canvas::SetSafeArea({});
    }
}

}  // namespace
