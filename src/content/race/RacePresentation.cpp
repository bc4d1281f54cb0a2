#include "content/race/RacePresentation.h"

#include "content/race/RaceSceneryValues.h"
#include "platform/SceneData.h"

namespace content {

using namespace platform;

void BuildRacePresentation(SceneContext&, const SceneFlags&) {
    GameObject* aim = GameObject::Create("RaceStartAim");
    aim->transform.localPosition = {2.5f, 1.0f, 6};
    GameObject* cam = GameObject::Create("RaceStartCamera");
    cam->transform.localPosition = {2.5f, 3.2f, -7};
    auto* vc = cam->AddComponent<VirtualCamera>();
    vc->priority = 20;
    vc->lookAt = aim->Handle();
}

}  // namespace content
