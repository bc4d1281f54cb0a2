// Hit tests keep the draw order between calls: every change that can reorder or hide a widget must be seen
// by the very next hit test, or a click lands on a hidden, moved or destroyed widget.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/UI.h"

using namespace platform;

namespace {

// Applies a table of changes to a small two-canvas screen and, after each change, asks which
// widget a raycast at one fixed point finds. Each case starts from a freshly loaded scene whose
// builder fills a Screen with pointers to its objects. The test raycasts before the first change,
// so that an order is already kept and could go stale, then runs the case's steps one after
// another on the same screen. Where the top widget alone says too little, the whole draw order is
// compared as well.
constexpr Vector2 kCentre{360, 640};

// Two canvases; every image covers the centre.
//   back canvas (order 0):  back
//   front canvas (order 1): lower, holder (canvas group) / front
struct Screen {
    GameObject* backCanvas = nullptr;
    GameObject* frontCanvas = nullptr;
    GameObject* back = nullptr;
    GameObject* lower = nullptr;
    GameObject* holder = nullptr;
    GameObject* front = nullptr;
};

GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* o = GameObject::Create(name);
    // The canvas object comes from Create, not from CreateUI as the widgets do, so its transform
    // is marked as a rect by hand.
    o->transform.isRect = true;
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
}

GameObject* MakeImage(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::CreateUI(name, &parent->transform);
    o->transform.rect.sizeDelta = {200, 200};
    o->AddComponent<Image>();
    return o;
}

// Sets every field of the Screen, so loading the scene again replaces pointers left over from an
// unloaded one. The images are siblings or children in draw order: within the front canvas, lower
// comes before holder, and front is drawn after its parent.
void Build(Screen& s) {
    s.backCanvas = MakeCanvas("backCanvas", 0);
    s.back = MakeImage("back", s.backCanvas);
    s.frontCanvas = MakeCanvas("frontCanvas", 1);
    s.lower = MakeImage("lower", s.frontCanvas);
    s.holder = GameObject::CreateUI("holder", &s.frontCanvas->transform);
    // Anchors at opposite corners stretch the holder over its canvas. It has no graphic and so is
    // not hit itself, until a case adds an Image to it and expects the centre to find it.
    s.holder->transform.rect.anchorMin = {0, 0};
    s.holder->transform.rect.anchorMax = {1, 1};
    s.holder->AddComponent<CanvasGroup>();
    s.front = MakeImage("front", s.holder);
}

std::string HitName() {
    Graphic* g = EventSystem::Raycast(kCentre);
    // A raycast that meets no widget gives null, which the case of the unloaded scene expects as
    // "nothing".
    return g ? g->gameObject().name : "nothing";
}

// Joins the names with single spaces. Objects without a graphic, such as the canvases and the
// holder, are part of the order too, so the expected strings include them.
std::string Drawn() {
    std::string names;
    for (GameObject* o : EventSystem::DrawOrder()) names += (names.empty() ? "" : " ") + o->name;
    return names;
}

struct Step {
    std::function<void(Screen&)> change;
    std::string hit;    // what the centre hits after the change
    // Left empty, it turns the draw order comparison off for that step.
    std::string drawn = {};  // what the renderer draws, in order, where it tells more than the hit
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// The changes capture nothing and reach the objects through the Screen they are given, so a case
// depends on no other case. Later steps of one case do start from what its earlier steps left
// behind.
const Case kCases[] = {
    {"widget deactivated, then activated again",
     {{[](Screen& s) { s.front->SetActive(false); }, "lower", "backCanvas back frontCanvas lower holder"},
      {[](Screen& s) { s.front->SetActive(true); }, "front", "backCanvas back frontCanvas lower holder front"}}},
    {"parent deactivated hides its children", {{[](Screen& s) { s.holder->SetActive(false); }, "lower", "backCanvas back frontCanvas lower"}}},
    {"plain object created",
     {{[](Screen& s) { GameObject::CreateUI("plain", &s.holder->transform); }, "front",
       "backCanvas back frontCanvas lower holder front plain"}}},
    {"canvas deactivated", {{[](Screen& s) { s.frontCanvas->SetActive(false); }, "back"}}},
    {"canvas component disabled, then enabled",
     {{[](Screen& s) { s.frontCanvas->GetComponent<Canvas>()->SetEnabled(false); }, "back"},
      {[](Screen& s) { s.frontCanvas->GetComponent<Canvas>()->SetEnabled(true); }, "front"}}},
    {"widget destroyed, then freed at the end of the frame",
     {{[](Screen& s) { GameObject::Destroy(s.front); }, "lower"},
      {[](Screen&) { Engine::Instance().Step(1.0f / 30); }, "lower"}}},
    {"parent destroyed", {{[](Screen& s) { GameObject::Destroy(s.holder); }, "lower"}}},
    {"image component destroyed", {{[](Screen& s) { s.front->DestroyComponent(s.front->GetComponent<Image>()); }, "lower"}}},
    {"image added to a plain object",
     {{[](Screen& s) {
           s.holder->AddComponent<Image>();
           // A child is drawn over its parent, so front has to be hidden before the holder's new
           // image can be the top one.
           s.front->SetActive(false);
       },
       "holder"}}},
    {"widget created on top", {{[](Screen& s) { MakeImage("newcomer", s.frontCanvas); }, "newcomer"}}},
    {"sibling order changed, then restored",
     {{[](Screen& s) { s.holder->transform.SetSiblingIndex(0); }, "lower"},
      {[](Screen& s) { s.holder->transform.SetAsLastSibling(); }, "front"}}},
    {"widget reparented onto the front canvas", {{[](Screen& s) { s.back->transform.SetParent(&s.frontCanvas->transform); }, "back"}}},
    {"widget reparented under an inactive object",
     {{[](Screen& s) {
           s.lower->SetActive(false);
           // Front stays active itself but now has an inactive parent. With lower hidden as well,
           // the front canvas has nothing left to hit, and the back canvas shows through.
           s.front->transform.SetParent(&s.lower->transform);
       },
       "back"}}},
    {"canvas sorting order lowered, then raised",
     {{[](Screen& s) { s.frontCanvas->GetComponent<Canvas>()->sortingOrder = -1; }, "back",
       "frontCanvas lower holder front backCanvas back"},
      {[](Screen& s) { s.frontCanvas->GetComponent<Canvas>()->sortingOrder = 5; }, "front"}}},
    {"canvas nested into the other canvas draws as part of it",
     {{[](Screen& s) {
           s.frontCanvas->transform.SetParent(&s.backCanvas->transform);
           // As first sibling the nested canvas is drawn before back, so back is hit. If its own
           // sorting order of 1 still counted, front would win; without this line front would be
           // last and win either way, and the case would prove nothing.
           s.frontCanvas->transform.SetSiblingIndex(0);
       },
       "back"}}},
    {"canvas group blocksRaycasts toggled",
     {{[](Screen& s) { s.holder->GetComponent<CanvasGroup>()->blocksRaycasts = false; }, "lower"},
      {[](Screen& s) { s.holder->GetComponent<CanvasGroup>()->blocksRaycasts = true; }, "front"}}},
    {"canvas group added to a parent, blocking",
     {{[](Screen& s) { s.frontCanvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "back"}}},
    {"canvas group disabled no longer blocks",
     {{[](Screen& s) { s.holder->GetComponent<CanvasGroup>()->blocksRaycasts = false; }, "lower"},
      {[](Screen& s) { s.holder->GetComponent<CanvasGroup>()->SetEnabled(false); }, "front"}}},
    {"raycast target switched off", {{[](Screen& s) { s.front->GetComponent<Image>()->raycastTarget = false; }, "lower"}}},
    {"scene unloaded",
     {{[](Screen&) { SceneManager::LoadSceneNow("empty"); }, "nothing"},
      {[](Screen&) { SceneManager::LoadSceneNow("screen"); }, "front"}}},
};

class HitTestOrder : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        // The builder writes to this fixture's screen through the captured pointer, so the scene
        // may be loaded only while the fixture lives. Each test registers it anew.
        SceneManager::RegisterScene("screen", [this](SceneContext&) { Build(screen); });
        SceneManager::RegisterScene("empty", [](SceneContext&) {});
        SceneManager::LoadSceneNow("screen");
    }
    void TearDown() override { Engine::Instance().Reset(); }
    Screen screen;
};

TEST_P(HitTestOrder, TheNextHitTestSeesTheChange) {
    ASSERT_EQ(HitName(), "front");  // the order is now kept
    Engine::Instance().Step(1.0f / 30);
    // A frame in which nothing changed must leave the answer as it was.
    ASSERT_EQ(HitName(), "front");
    int i = 0;
    for (const Step& step : GetParam().steps) {
        step.change(screen);
        // No frame runs between the change and this call, unless the step itself ran one: the hit
        // test has to notice the change on its own.
        EXPECT_EQ(HitName(), step.hit) << "after step " << i;
        if (!step.drawn.empty()) {
            EXPECT_EQ(Drawn(), step.drawn) << "after step " << i;
        }
        // A hit shows just the top widget; this walk also finds a destroyed object kept further
        // down the order.
        for (GameObject* o : EventSystem::DrawOrder()) EXPECT_FALSE(o->destroyed()) << o->name << " is still drawn";
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, HitTestOrder, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so "canvas deactivated" becomes
    // "canvas_deactivated". Case names that differ only in punctuation would collide. The cast is
    // needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

}  // namespace
