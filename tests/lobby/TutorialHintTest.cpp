// A tutorial hint's hand points at its own button wherever the button sits, though the label beside it is
// kept inside the screen; on the game's screens neither covers what the player reads around the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MenuScreen.h"
#include "content/Widgets.h"
#include "content/lobby/MenuPartsKit.h"
#include "platform/Engine.h"

using namespace platform;

namespace {

// In a card drawn smaller than built (the race cards open at 0.7 from nothing) the hint keeps the design size,
// so its label is not shrunk under the type scale, and still stands on the button's edge.
TEST(TutorialHint, TheHandPointsAtItsButtonAlsoAtTheScreensSidesAndInAScaledCard) {
    struct Case {
        const char* name;
        float x, width;  // the button's centre from the screen's centre, and its width
        float cardScale;
    } cases[] = {
        {"narrow, left edge", -268, 156, 1}, {"wide, middle", 0, 350, 1}, {"narrow, right edge", 268, 156, 1},
        {"narrow, middle", 0, 156, 1},       {"tiny, left corner", -330, 50, 1}, {"in a card at 0.7", 230, 340, 0.7f},
    };
    // A safe area narrower than the screen draws the whole canvas smaller: the hint with it.
    for (const float side : {0.0f, 72.0f}) {
        Canvas::SetSafeArea({0, side, 0, side});
        const float drawn = (720 - 2 * side) / 720;
        GameObject* canvas = content::MakeCanvas("Canvas");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (side > 0 ? ", side insets" : ""));
            GameObject* card = GameObject::CreateUI(std::string(c.name) + "Card", &canvas->transform);
            content::Place(card, {0, -200}, {720, 400});
            card->transform.localScale = {0, 0, 0};  // built closed, as a card that pops in
            Button* button = content::MakeButton(&card->transform, c.name, {c.x, -100}, {c.width, 90}, "GO");
            GameObject* hint = content::menuparts::MakeHint(&button->transform(), std::string(c.name) + "Hint", "Go");
            ASSERT_NE(hint, nullptr);
            card->transform.localScale = {c.cardScale, c.cardScale, 1};
            hint->GetComponent<content::menuparts::HintPlacement>()->Place();  // what each frame does while it shows
            const Rect target = WorldRect(button->transform());
            const Rect hand = WorldRect(*hint->transform.FindDeep(std::string(c.name) + "HintHand"));
            const Rect label = WorldRect(*hint->transform.FindDeep(std::string(c.name) + "HintLabel"));
            EXPECT_GE(hand.Center().x, target.x);
            EXPECT_LE(hand.Center().x, target.x + target.width);
            EXPECT_GE(label.x, side);
            EXPECT_LE(label.x + label.width, 720 - side);
            EXPECT_NEAR(label.height, 44 * drawn, 0.01f) << "the label is drawn at another size than designed";
            EXPECT_NEAR(label.y, target.y + target.height + 4 * drawn, 0.01f)
                << "the label does not stand on the button's edge";
        }
        Engine::Instance().Reset();
    }
    Canvas::SetSafeArea({});
}

// On the real screens, in the state each step is shown in, a hint's label and hand (over the whole bob) stay
// on screen above the banner's band and cover no label, no button but the one pointed at, and no small
// picture (a price's pill, a coin, a lock); a picture four times the label's size is a surface it lies on.
class TutorialHintOnScreen : public menu_screen::MenuScreen {
protected:
    // What the hint covers, with the rectangles that give it away.
    std::vector<std::string> Covered(GameObject* hint) {
        Transform* target = hint->transform.parent();
        Rect label = WorldRect(*hint->transform.FindDeep(hint->name + "Label"));
        Rect hand = WorldRect(*hint->transform.FindDeep(hint->name + "Hand"));
        for (int i = 0; i < 20; ++i) {  // the hand's bob lasts 0.45 s each way
            game.Frames(1);
            hand = Union(hand, WorldRect(*hint->transform.FindDeep(hint->name + "Hand")));
            label = Union(label, WorldRect(*hint->transform.FindDeep(hint->name + "Label")));
        }
        std::vector<std::string> out;
        for (const Rect& r : {label, hand})
            if (r.x < 0 || r.x + r.width > 720 || r.y < content::band::kBannerClear || r.y + r.height > 1280)
                out.push_back("off the screen or in the banner's band");
        for (GameObject* o : EventSystem::DrawOrder()) {
            auto* g = o->GetComponent<Graphic>();
            if (!g || !o->activeInHierarchy() || g->EffectiveAlpha() < 0.01f || IsBelow(o->transform, hint->transform))
                continue;
            auto* text = o->GetComponent<Text>();
            const Rect r = text ? InkOf(*text) : WorldRect(o->transform);
            const bool counts = text ? !text->text.empty()
                                     : o->GetComponent<Selectable>() ? &o->transform != target
                                                                     : r.width * r.height < 4 * label.width * label.height;
            if (!counts) continue;
            if (Overlap(label, r)) out.push_back(o->name + " under the label");
            if (Overlap(hand, r)) out.push_back(o->name + " under the hand");
        }
        return out;
    }

private:
    // A label's box narrowed to the height of a line of its letters (a button's label box is the whole
    // button): the glyphs stand about a font size high, centred in a middle-aligned box.
    static Rect InkOf(const Text& text) {
        Rect r = WorldRect(text.transform());
        const int row = static_cast<int>(text.alignment) / 3;  // upper, middle, lower
        const float scale = text.transform().lossyScale().y;
        const float line = std::min(r.height, text.fontSize * scale * 1.2f);
        r.y += row == 0 ? r.height - line : row == 1 ? (r.height - line) * 0.5f : 0;
        r.height = line;
        return r;
    }
    static Rect Union(Rect a, Rect b) {
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        const float x = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float y = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        return x > 0.5f && y > 0.5f;
    }
    static bool IsBelow(const Transform& t, const Transform& root) {
        for (const Transform* p = &t; p; p = p->parent())
            if (p == &root) return true;
        return false;
    }
};

TEST_F(TutorialHintOnScreen, NoStepCoversWhatThePlayerReadsAroundItsButton) {
    struct Case {
        const char* scene;
        const char* hint;
        std::function<void(UIManager&, testing_support::GameHarness&)> open;  // the screen as the step shows it
    };
    auto nothing = [](UIManager&, testing_support::GameHarness&) {};
    auto shop = [](UIManager& ui, testing_support::GameHarness&) { ui.OpenSkillsShop(); };
    auto races = [](UIManager& ui, testing_support::GameHarness&) { ui.OpenRaceTypesPanel(); };
    auto nextRunner = [](UIManager&, testing_support::GameHarness& game) { game.Click("arrowRightButton"); };
    const Case cases[] = {
        {menu_screen::kTraining, "skillMenuButton", nothing}, {menu_screen::kTraining, "step1", nothing},
        {menu_screen::kTraining, "step2", nothing},           {menu_screen::kTraining, "skillFirstClick", shop},
        {menu_screen::kTraining, "skillLearn", shop},         {menu_screen::kTraining, "step3", races},
        {menu_screen::kLobby, "newCharChange", nothing},
        {menu_screen::kLobby, "newCharOpen", nextRunner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.hint);
        Settled();
        gameplay().totalRaceCounter = 5;  // every bottom-row button earned
        data().tutorialData.canBuySkillTutorial = true;  // no chain starts by itself meanwhile
        data().tutorialData.boughtCharacterTutorial = true;
        Open(c.scene);
        game.Advance(1.5f);
        c.open(*ui, game);
        game.Advance(1.5f);
        GameObject* hint = game.Find(c.hint);
        ASSERT_NE(hint, nullptr);
        hint->SetActive(true);
        EXPECT_TRUE(hint->transform.parent()->gameObject().activeInHierarchy()) << "its button is not on screen";
        const std::vector<std::string> covered = Covered(hint);
        EXPECT_TRUE(covered.empty()) << testing::PrintToString(covered);
        hint->SetActive(false);
    }
}

}  // namespace
