// The results screen keeps the rules every screen follows: nothing a player reads below 22 units, nothing
// drawn in the banner's band or the 16 units above it, and everything inside the screen, also inside a
// phone's safe area (the banner stands on the home bar there).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResultsScene.h"
#include "platform/UI.h"

using namespace platform;
using namespace results_test;

namespace {

constexpr float kBannerTop = 100 + 16;
// The whole screen, and a phone held upright: a tall notch above, the home bar below.
const SafeAreaInsets kScreens[] = {{}, {140, 0, 110, 0}};

class ScreenLayout : public ResultsScene {
protected:
    // Every active, visible graphic of the scene's canvas that is not a full-screen layer.
    void CheckVisibleWidgets(const SafeAreaInsets& safe) {
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        int checked = 0;
        for (Graphic* g : canvas->GetComponentsInChildren<Graphic>()) {
            const Rect r = WorldRect(g->transform());
            if (g->EffectiveAlpha() <= 0.01f || r.width >= 720 || g->transform().lossyScale().x < 0.5f) continue;
            const std::string& name = g->gameObject().name;
            ++checked;
            EXPECT_GE(r.y, safe.bottom + kBannerTop) << name << " reaches into the banner's band";
            EXPECT_LE(r.y + r.height, 1280.5f - safe.top) << name << " leaves the screen at the top";
            EXPECT_GE(r.x, safe.left - 0.5f) << name;
            EXPECT_LE(r.x + r.width, 720.5f - safe.right) << name;
            if (auto* t = dynamic_cast<Text*>(g); t && !t->text.empty()) {
                EXPECT_GE(t->fontSize * t->transform().lossyScale().y, 22) << name << " is too small to read";
            }
        }
        EXPECT_GT(checked, 10) << "the screen shows almost nothing";
    }
};

TEST_F(ScreenLayout, TheMultiplierPanelAndLeaderboardStayClearOfTheBannerAndReadable) {
    for (const SafeAreaInsets& safe : kScreens) {
        Canvas::SetSafeArea(safe);
        for (const char* scene : {kFree, kPaid, kRewarded}) {
            SCOPED_TRACE(testing::Message() << scene << ", safe area from the foot " << safe.bottom);
            Open(scene, 1);
            game.Advance(kToPanel + 4);  // the get link has grown in, the leaderboard has finished
            ASSERT_TRUE(Active("getMoneyButton"));
            CheckVisibleWidgets(safe);
        }
    }
}

TEST_F(ScreenLayout, TheLoseChoiceStaysClearOfTheBannerAndReadable) {
    for (const SafeAreaInsets& safe : kScreens) {
        SCOPED_TRACE(testing::Message() << "safe area from the foot " << safe.bottom);
        Canvas::SetSafeArea(safe);
        Open(kPaid, 5);
        game.Advance(kToPanel + 2);
        ASSERT_TRUE(Active("loseButton"));
        CheckVisibleWidgets(safe);
    }
}

TEST_F(ScreenLayout, TheCoinsFlyOntoTheCountersCoin) {
    for (const SafeAreaInsets& safe : kScreens) {
        SCOPED_TRACE(testing::Message() << "safe area from the top " << safe.top);
        Canvas::SetSafeArea(safe);
        Open(kFree, 1);
        game.Frames(1);
        const Vector2 target = WorldRect(game.Find("moneyTarget")->transform).Center();
        const Vector2 counter = WorldRect(game.Find("moneyCoin")->transform).Center();
        EXPECT_NEAR(target.x, counter.x, 1);
        EXPECT_NEAR(target.y, counter.y, 1);
    }
}

// The flight itself: positions of UI elements are offsets from their own anchors, so only the drawn
// rectangles tell whether the coins, standing on the foot, really reach the counter hanging from the top.
TEST_F(ScreenLayout, ThePayoutsCoinsClimbToTheCounterAndVanishOnIt) {
    for (const SafeAreaInsets& safe : kScreens) {
        SCOPED_TRACE(testing::Message() << "safe area from the top " << safe.top);
        Canvas::SetSafeArea(safe);
        OpenToPanel(kFree, 1);
        game.Advance(3.6f);  // the get button grows in and becomes usable
        game.Click("getMoneyButton");
        const Rect counter = WorldRect(game.Find("moneyCoin")->transform);
        std::vector<GameObject*> coins;
        for (int i = 0; i < 10; ++i) coins.push_back(game.Find("moneys" + std::to_string(i)));
        std::vector<Vector2> last(coins.size());
        std::vector<float> lowest(coins.size(), 1e9f);
        std::vector<bool> flew(coins.size(), false), vanished(coins.size(), false);
        for (int frame = 0; frame < 150 && GameObject::Find("moneyUIAnim"); ++frame) {
            game.Frames(1);
            for (std::size_t i = 0; i < coins.size(); ++i) {
                if (vanished[i]) continue;
                if (!coins[i]->activeSelf()) {
                    vanished[i] = flew[i];
                    continue;
                }
                flew[i] = true;
                const Rect r = WorldRect(coins[i]->transform);
                last[i] = r.Center();
                lowest[i] = std::min(lowest[i], r.y);
            }
        }
        for (std::size_t i = 0; i < coins.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "coin " << i);
            ASSERT_TRUE(vanished[i]) << "the coin did not fly and vanish before the scene moved on";
            EXPECT_TRUE(counter.Contains(last[i])) << "vanished at " << last[i].x << ", " << last[i].y
                                                   << ", away from the counter's coin";
            EXPECT_GE(lowest[i], safe.bottom + kBannerTop) << "the coin dipped into the banner's band";
        }
    }
}

}  // namespace
