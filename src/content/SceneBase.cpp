#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "content/Widgets.h"
#include "platform/SceneData.h"

namespace content {

// Until the scene flow lands: a camera, a light, the background and the main canvas.
void BuildSceneBase(platform::SceneContext&, const SceneFlags&) {
    using namespace platform;
    // Every scene carries the save store, as the engine scenes do; the first one survives and later
    // copies remove themselves.
    GameObject::Create("Database")->AddComponent<Database>();
    GameObject* env = GameObject::Create("Environment");
    env->AddComponent<Environment>();
    env->AddComponent<Light>();
    GameObject* cam = GameObject::Create("MainCamera");
    cam->transform.localPosition = {0, 3, -8};
    cam->AddComponent<VirtualCamera>()->priority = 1;
    MakeCanvas("Canvas", 0);
}

}  // namespace content
