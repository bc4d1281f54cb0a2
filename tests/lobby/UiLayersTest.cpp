// The canvas keeps its children in layer order (HUD, panels, pop-ups, messages) from frame to frame,
// whatever changed since the last frame: a new widget, a widget's layer, a widget moved in the order.
#include <gtest/gtest.h>

#include <string>

#include "content/Widgets.h"
#include "platform/Engine.h"

using namespace platform;
using content::UiLayer;

namespace {

class UiLayers : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = content::MakeCanvas("Canvas");
        for (auto [name, layer] : {std::pair{"popUp", UiLayer::PopUp}, std::pair{"hud", UiLayer::Hud},
                                   std::pair{"message", UiLayer::Message}, std::pair{"panel", UiLayer::Panel}})
            content::SetUiLayer(GameObject::CreateUI(name, &canvas->transform), layer);
        GameObject::CreateUI("untagged", &canvas->transform);  // no layer: the HUD's
        content::SortUiLayers(&canvas->transform);
    }
    void TearDown() override { Engine::Instance().Reset(); }
    std::string Order() const {
        std::string names;
        for (Transform* child : canvas->transform.children()) names += (names.empty() ? "" : " ") + child->gameObject().name;
        return names;
    }
    static void Frame() { Engine::Instance().Step(1.0f / 30); }
    GameObject* canvas = nullptr;
};

TEST_F(UiLayers, EveryFrameRestoresTheLayerOrderAfterAChange) {
    EXPECT_EQ(Order(), "hud untagged panel popUp message") << "stable within a layer";
    Frame();
    EXPECT_EQ(Order(), "hud untagged panel popUp message");

    GameObject::CreateUI("notice", &canvas->transform);  // made at run time, after the message
    Frame();
    EXPECT_EQ(Order(), "hud untagged notice panel popUp message");

    content::SetUiLayer(GameObject::Find("hud"), UiLayer::Message);  // only its layer changes
    Frame();
    EXPECT_EQ(Order(), "untagged notice panel popUp hud message");

    GameObject::Find("message")->transform.SetSiblingIndex(0);  // moved by hand in front of everything
    Frame();
    EXPECT_EQ(Order(), "untagged notice panel popUp message hud") << "stable: message is now first of its layer";
}

}  // namespace
