#include "content/SceneRegistry.h"
#include "content/Widgets.h"

namespace content {

void BuildSplash(platform::SceneContext&, const SceneFlags&) {
    platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    MakeText(&canvas->transform, "titleText", {0, 120}, {680, 160}, "STRIDE", 110);
}

}  // namespace content
