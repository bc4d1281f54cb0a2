// Layout, hit testing in draw order, clicks, sliders.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace platform;

namespace {
// The canvas measures 720 by 1280 with y growing upwards. A widget at position (0, 0) with its
// anchors left alone is centred on (360, 640), which is where the pointer positions in the tests
// come from.
class UI : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        canvas = GameObject::Create("Canvas");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    // Without a parent the button goes straight on the canvas. Buttons made later are drawn above
    // earlier ones, so the order of calls decides which one the pointer meets first.
    Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        GameObject* o = GameObject::CreateUI(name, parent ? parent : &canvas->transform);
        o->transform.rect.sizeDelta = size;
        o->transform.localPosition = {pos.x, pos.y, 0};
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    // Press and release get a frame of their own, so that the step sees them as two separate
    // events.
    static void ClickAt(Vector2 p) {
        Input::FeedPointerDown(p);
        Engine::Instance().Step(1.0f / 30);
        Input::FeedPointerUp(p);
        Engine::Instance().Step(1.0f / 30);
    }
    GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(UI, AnchorsPivotAndParentScaleGiveTheDrawnRectangle) {
    GameObject* panel = GameObject::CreateUI("panel", &canvas->transform);
    panel->transform.rect.anchorMin = panel->transform.rect.anchorMax = {0.5f, 0};
    panel->transform.rect.pivot = {0.5f, 0};
    panel->transform.rect.sizeDelta = {600, 200};
    panel->transform.localPosition = {0, 40, 0};
    // The anchor lies at the bottom centre: x is 720 * 0.5 - 600 * 0.5 = 60, and y is the 40 of
    // the local position.
    Rect r = WorldRect(panel->transform);
    EXPECT_FLOAT_EQ(r.x, 60);
    EXPECT_FLOAT_EQ(r.y, 40);
    EXPECT_FLOAT_EQ(r.width, 600);
    // Halving the scale keeps the pivot at (360, 40). The panel then spans 300, from 360 - 150 =
    // 210, and its bottom stays at 40.
    panel->transform.localScale = {0.5f, 0.5f, 1};
    GameObject* child = GameObject::CreateUI("child", &panel->transform);
    child->transform.rect.anchorMin = {0, 0};
    child->transform.rect.anchorMax = {1, 1};
    // With stretched anchors the size delta is added to the parent's size, so zero means exactly
    // the panel's 600 by 200, drawn at half scale.
    child->transform.rect.sizeDelta = {0, 0};
    Rect c = WorldRect(child->transform);
    EXPECT_FLOAT_EQ(c.width, 300);
    EXPECT_FLOAT_EQ(c.x, 210);  // scaled about the pivot at the panel's bottom centre
    EXPECT_FLOAT_EQ(c.y, 40);
}

TEST_F(UI, ClickGoesToTheTopmostButtonAndNeedsPressAndReleaseOnIt) {
    int under = 0, over = 0;
    MakeButton("under", {0, 0}, {200, 200})->AddListener([&] { ++under; });
    // "under" spans x 260 to 460 and "over" 310 to 510. The clicks at 480 and 270 therefore each
    // lie inside one button.
    MakeButton("over", {50, 0}, {200, 200})->AddListener([&] { ++over; });
    ClickAt({360 + 120, 640});  // only "over" here... and drawn last anyway
    ClickAt({360 - 90, 640});   // only "under"
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    // Press on one, release elsewhere: no click.
    Input::FeedPointerDown({480, 640});
    Engine::Instance().Step(1.0f / 30);
    // The release point lies outside both buttons, so the press on "over" must not become a click.
    Input::FeedPointerUp({10, 10});
    Engine::Instance().Step(1.0f / 30);
    EXPECT_EQ(over, 1);
}

TEST_F(UI, NonInteractableButtonsAndBlockingGroupsTakeNoClicks) {
    int clicks = 0;
    Button* b = MakeButton("b", {0, 0}, {200, 200});
    b->AddListener([&] { ++clicks; });
    b->interactable = false;
    ClickAt({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::Raycast({360, 640})) << "a disabled button still catches the pointer";
    b->interactable = true;
    // Unlike a disabled button, which swallows the pointer, a group that does not block takes the
    // widgets below it out of the raycast, so nothing is found at all.
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ClickAt({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::Raycast({360, 640}));
}

TEST_F(UI, RotatedButtonIsHitWhereItIsDrawn) {
    Button* b = MakeButton("b", {0, 0}, {400, 40});
    // Turned by 90 degrees, the button covers x 340 to 380 and y 440 to 840. The point at y 790 is
    // inside and the one at x 510 is not; without the rotation it would be the other way round.
    b->transform().localEulerAngles = {0, 0, 90};
    EXPECT_TRUE(EventSystem::Raycast({360, 640 + 150}));
    EXPECT_FALSE(EventSystem::Raycast({360 + 150, 640}));
}

TEST_F(UI, WidgetScaledToNothingCatchesNoPointer) {
    Button* b = MakeButton("b", {0, 0}, {400, 400});
    // A zero scale cannot be inverted to bring the pointer into the widget's own space, so the hit
    // test has to refuse it, both at the centre and elsewhere. The second scale below has only one
    // axis at zero, which is enough to leave no area.
    b->transform().localScale = {0, 0, 1};
    EXPECT_FALSE(EventSystem::Raycast({360, 640}));
    EXPECT_FALSE(EventSystem::Raycast({100, 100}));
    b->transform().localScale = {1, 0, 1};
    EXPECT_FALSE(EventSystem::Raycast({360, 640}));
}

TEST_F(UI, SliderClampsAndStretchesItsFill) {
    GameObject* s = GameObject::CreateUI("s", &canvas->transform);
    s->transform.rect.sizeDelta = {400, 40};
    auto* slider = s->AddComponent<Slider>();
    auto* fill = GameObject::CreateUI("fill", &s->transform)->AddComponent<Image>();
    slider->fillImage = fill;
    slider->minValue = 0;
    // A maximum other than 100 or 1 shows that the fill follows the share of the range, not the
    // raw value.
    slider->maxValue = 105;
    slider->SetValue(200);
    EXPECT_FLOAT_EQ(slider->value(), 105);
    // 52.5 of 105 is one half, so the fill takes 200 of the slider's 400.
    slider->SetValue(52.5f);
    EXPECT_FLOAT_EQ(WorldRect(fill->transform()).width, 200);
}

// A phone's notch and home bar: canvases lay out inside the platform's insets, full-screen covers do not.
TEST_F(UI, CanvasesLayOutInsideTheSafeArea) {
    struct Case {
        const char* what;
        SafeAreaInsets insets;
        Rect want;  // the canvas's layout rectangle
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The insets are given as top, right, bottom, left. In the second case x is the left 30, y the
    // bottom 80, the width 720 - 20 - 30 = 670 and the height 1280 - 100 - 80 = 1100. In the last
    // case a tenth of 1280 is 128, and equal insets leave it in the middle: (1280 - 128) / 2 =
    // 576.
    const Case cases[] = {
        {"none", {}, {0, 0, 720, 1280}},
        {"notch and home bar", {100, 20, 80, 30}, {30, 80, 670, 1100}},
        {"negative and non-finite insets count as none", {-50, nan, 40, -1}, {0, 40, 720, 1240}},
        {"a wild inset leaves a tenth of the canvas", {5000, 0, 5000, 0}, {0, 576, 720, 128}},
    };
    GameObject* bar = GameObject::CreateUI("topBar", &canvas->transform);
    // Anchor and pivot are both at the top centre, so the local y of -20 is the gap between the
    // top of the layout rectangle and the bar's upper edge.
    bar->transform.rect.anchorMin = bar->transform.rect.anchorMax = bar->transform.rect.pivot = {0.5f, 1};
    bar->transform.rect.sizeDelta = {300, 80};
    bar->transform.localPosition = {0, -20, 0};
    GameObject* fullRow = GameObject::CreateUI("row", &canvas->transform);
    fullRow->transform.rect.anchorMin = fullRow->transform.rect.anchorMax = {0.5f, 0};
    fullRow->transform.rect.sizeDelta = {720, 100};
    fullRow->transform.localPosition = {0, 200, 0};
    GameObject* cover = GameObject::Create("cover");
    cover->transform.isRect = true;
    cover->AddComponent<Canvas>()->ignoreSafeArea = true;
    // The veil stretches over the canvas that ignores the insets, so its size has to stay 720 by
    // 1280 in all the cases.
    GameObject* veil = GameObject::CreateUI("veil", &cover->transform);
    veil->transform.rect.anchorMin = {0, 0};
    veil->transform.rect.anchorMax = {1, 1};
    veil->transform.rect.sizeDelta = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frame is stepped between this call and the checks: the rectangles must follow new
        // insets at once.
        Canvas::SetSafeArea(c.insets);
        Rect r = canvas->GetComponent<Canvas>()->LayoutRect();
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.width, c.want.width);
        EXPECT_FLOAT_EQ(r.height, c.want.height);
        // A widget anchored to the top follows the inset down, centred in what is left; a narrower width
        // shrinks the whole UI alike.
        const float scale = std::min(1.0f, c.want.width / 720);
        Rect b = WorldRect(bar->transform);
        EXPECT_FLOAT_EQ(b.y + b.height, c.want.y + c.want.height - 20 * scale);
        EXPECT_FLOAT_EQ(b.x + b.width / 2, c.want.x + c.want.width / 2);
        EXPECT_FLOAT_EQ(b.width, 300 * scale);
        // A row laid out across the 720 units spans the safe width, edge to edge.
        Rect row = WorldRect(fullRow->transform);
        EXPECT_NEAR(row.x, c.want.x, 1e-3);
        EXPECT_NEAR(row.x + row.width, c.want.x + c.want.width, 1e-3);
        Rect v = WorldRect(veil->transform);
        EXPECT_FLOAT_EQ(v.width, 720);
        EXPECT_FLOAT_EQ(v.height, 1280);
    }
    // The pointer finds the widget where it is drawn, also when the UI is shrunk to a narrow safe area:
    // the bar is 300 * 0.75 wide there, centred, its top 20 * 0.75 under the inset.
    Canvas::SetSafeArea({100, 0, 0, 0});
    bar->AddComponent<Image>();
    // With the top inset of 100 the bar covers y 1080 to 1160, so 1120 hits it. The point at 1220
    // in the next line lies above it; the veil covers that point too, but it has no Image and is
    // not returned.
    EXPECT_NE(EventSystem::Raycast({360, 1280 - 100 - 60}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({360, 1280 - 60}), nullptr);
    // The width left is 720 - 180 = 540, a scale of 0.75. The bar then covers x 247.5 to 472.5 and
    // y 1105 to 1165: 470 is just inside, 476 just outside, and y 1168 just above.
    Canvas::SetSafeArea({100, 90, 0, 90});
    EXPECT_NE(EventSystem::Raycast({360 + 110, 1280 - 100 - 16}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({360 + 116, 1280 - 100 - 40}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({360, 1280 - 100 - 12}), nullptr);
    // The insets are set through a static call rather than on this test's canvas, so they are put
    // back to none here.
    Canvas::SetSafeArea({});
}
