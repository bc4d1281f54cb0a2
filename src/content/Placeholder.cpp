#include "content/SceneRegistry.h"
#include "content/Widgets.h"

namespace content {

// A scene whose content comes later shows its name, so a player always knows where they are.
void BuildPlaceholder(platform::SceneContext& ctx, const SceneFlags&) {
    platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    MakeText(&canvas->transform, "sceneNameText", {0, 200}, {680, 100}, ctx.name, 56);
}

}  // namespace content
