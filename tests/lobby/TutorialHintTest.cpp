// A tutorial hint's hand points at its own button wherever the button sits, though the label beside it is
// kept inside the screen.
#include <gtest/gtest.h>

#include "content/Widgets.h"
#include "content/lobby/MenuPartsKit.h"
#include "platform/Engine.h"

using namespace platform;

namespace {

TEST(TutorialHint, TheHandPointsAtItsButtonAlsoAtTheScreensSides) {
    struct Case {
        const char* name;
        float x, width;  // the button's centre from the screen's centre, and its width
    } cases[] = {
        {"narrow, left edge", -268, 156}, {"wide, middle", 0, 350}, {"narrow, right edge", 268, 156},
        {"narrow, middle", 0, 156},       {"tiny, left corner", -330, 50},
    };
    GameObject* canvas = content::MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = content::MakeButton(&canvas->transform, c.name, {c.x, -500}, {c.width, 90}, "GO");
        GameObject* hint = content::menuparts::MakeHint(&button->transform(), std::string(c.name) + "Hint", "Go");
        ASSERT_NE(hint, nullptr);
        const Rect target = WorldRect(button->transform());
        const Rect hand = WorldRect(*hint->transform.FindDeep(std::string(c.name) + "HintHand"));
        const Rect label = WorldRect(*hint->transform.FindDeep(std::string(c.name) + "HintLabel"));
        EXPECT_GE(hand.Center().x, target.x);
        EXPECT_LE(hand.Center().x, target.x + target.width);
        EXPECT_GE(label.x, 0);
        EXPECT_LE(label.x + label.width, 720);
    }
    Engine::Instance().Reset();
}

}  // namespace
