// The menus on a phone with a notch and a home bar: every widget a player sees stays inside the safe area.
#include <gtest/gtest.h>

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

TEST(SafeAreaLayout, EveryVisibleWidgetOfTheMenusStaysInsideTheNotchAndTheHomeBar) {
    // A phone held upright: a tall notch above, the home bar below (its rounded corners fall in these bands).
    const SafeAreaInsets insets{140, 0, 110, 0};
    const Rect safe{insets.left, insets.bottom, 720 - insets.left - insets.right, 1280 - insets.top - insets.bottom};
    testing_support::GameHarness game;
    Canvas::SetSafeArea(insets);
    game.Boot();
    for (const char* scene : {"TrainingHC", "LobbyHyper"}) {
        SCOPED_TRACE(scene);
        if (game.Scene() != scene) game.LoadScene(scene);
        game.Advance(2);
        std::vector<std::string> outside = OutsideOf(safe);
        EXPECT_TRUE(outside.empty()) << "outside the safe area: " << testing::PrintToString(outside);
        // The top bar hangs from the notch's edge, the banner stands on the home bar.
        Rect money = WorldRect(game.Find("totalMoneyBG")->transform);
        EXPECT_NEAR(money.y + money.height, 1280 - insets.top - 24, 30);
        GameObject* banner = game.Find("BannerFrame");
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->activeInHierarchy());
        EXPECT_FLOAT_EQ(WorldRect(banner->transform).y, insets.bottom);
    }
}

}  // namespace
