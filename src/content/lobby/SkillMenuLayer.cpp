// The skills scene "SkillMenuHC": the runner in use on a podium at the top, the skill shop below it and
// the way back to training.
#include "content/RunnerLooks.h"
#include "content/SceneRegistry.h"
#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuParts.h"
#include "lobby/SkillPanelController.h"
#include "lobby/UIManager.h"
#include "platform/SceneData.h"

namespace content {

using namespace platform;

namespace {

// The camera looks down on the podium, so its top and the runner's feet show; the runner stands whole
// between the top bar and the shop card.
constexpr Vector3 kCameraAt{0, 4.6f, -8};
constexpr float kCameraPitch = 33;
constexpr Vector3 kPodium{0, 1.3f, 3.4f};

void BuildRunnerModels() {
    if (GameObject* camera = GameObject::Find("MainCamera")) {
        camera->transform.localPosition = kCameraAt;
        camera->transform.localEulerAngles = {kCameraPitch, 0, 0};
    }
    GameObject* podium = GameObject::Create("skillPodium");
    podium->transform.localPosition = {kPodium.x, kPodium.y - 0.1f, kPodium.z};
    auto* podiumMesh = podium->AddComponent<MeshRenderer>();
    podiumMesh->mesh = "cylinder";
    podiumMesh->meshScale = {1.6f, 0.2f, 1.6f};
    podiumMesh->material()->color = Color::Hex(0xE8D9BF);
    podiumMesh->castShadow = false;

    auto* controller = GameObject::Create("SkillPanelController")->AddComponent<SkillPanelController>();
    for (int i = 0; i < 3; ++i) {
        GameObject* runner = GameObject::Create("skillRunner" + std::to_string(i));
        runner->transform.localPosition = kPodium;
        runner->transform.localEulerAngles = {0, 180, 0};  // facing the camera
        auto* animator = runner->AddComponent<Animator>();
        animator->controller = "runner";
        runners::Dress(*runner->AddComponent<MeshRenderer>(), runners::kTeam[i], "runner" + std::to_string(i));
        controller->characters.push_back(runner);
    }
}

}  // namespace

void BuildSkillMenu(SceneContext&, const SceneFlags&) {
    Transform* canvas = menu::MainCanvas();
    // No roster here: the shown runner is the runner in use.
    UIManager& ui = menu::CreateUIManager({sceneTypes::Level, /*isLobbyScene*/ true, /*checkTrainingMenu*/ false,
                                           /*arLobby*/ true});
    BuildRunnerModels();
    menu::BuildTopBar(canvas, ui);
    menu::BuildSkillShop(canvas, ui, /*overlay*/ false);

    BuildSettings(canvas, ui);
    BuildTutorials(canvas, ui);
    SortUiLayers(canvas);
}

}  // namespace content
