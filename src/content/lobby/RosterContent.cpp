// The lobby stage: the three runners on their slots, the spotlight on the front slot, the arrows and the
// unlock button under a locked runner.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuParts.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/RunnerLooks.h"
#include "content/Widgets.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "lobby/CharacterChooseController.h"
#include "lobby/UIManager.h"
#include "training/TrainingStaminaController.h"
#include "platform/SceneData.h"

using namespace platform;

namespace content {

namespace {

using menu::Bind;

// The runners stand on a raised platform in front of a curtain, framed close so that they read large with
// their feet above the unlock button and the button row. Slot 0 in front under the spotlight, the others a
// step behind on either side, inside the arrows; a right swipe brings the runner from the left slot to the
// front.
constexpr float kStageTop = 1.6f;
const Vector3 kSlots[3] = {{0, kStageTop, -1.2f}, {-0.95f, kStageTop, 0.8f}, {0.95f, kStageTop, 0.8f}};
constexpr Vector3 kCameraAt{0, 3.3f, -6.4f};
constexpr Vector3 kCameraAim{0, 2.55f, -1.2f};
constexpr float kCameraFov = 52;
constexpr int kCameraPriority = 20;  // over the scene base's default camera
constexpr float kStageRadiusX = 3.6f, kStageRadiusZ = 2.6f;
constexpr Color kStageColour = Color::Hex(0xE8D9BF);
constexpr Color kStageRim = Color::Hex(0xC99A00);
constexpr Color kCurtain = Color::Hex(0x5B35C0);
constexpr Color kCurtainFold = Color::Hex(0x4A2AA3);
constexpr Color kSpotColour = Color::Hex(0xFFF3D6);
constexpr float kMoveSeconds = 0.35f;
constexpr float kLockedShade = 0.35f;  // a runner not yet bought is drawn this much as bright

constexpr float kDegrees = 3.14159265f / 180;

// Under a tall notch the stat and level panels rise by at most this much, up to the events button's foot.
constexpr float kPanelRiseMax = 52;
// The unlock button: its centre above the safe area's foot, its size.
constexpr Vector2 kUnlockSize{400, 110};
constexpr float kUnlockY = 640 - 312, kUnlockTop = kUnlockY + kUnlockSize.y / 2;

// Screen rows (design units from the screen's top) between which the runners stand.
struct Band {
    float top = 0, height = 0;
};

const Canvas* LobbyCanvas() { return menu::MainCanvas()->gameObject().GetComponent<Canvas>(); }
Rect MainCanvasLayout() {
    const Canvas* c = LobbyCanvas();
    return c ? c->LayoutRect() : Rect{0, 0, 720, 1280};
}
float SafeScale() {
    const Canvas* c = LobbyCanvas();
    return c ? c->ContentScale() : 1.0f;
}

// How far the panels rise: as much as the safe area is shorter than the whole screen, within their room.
float PanelRise() {
    const Rect safe = MainCanvasLayout();
    const float designHeight = safe.height / SafeScale();
    return std::clamp(1280 - designHeight, 0.0f, kPanelRiseMax);
}

// `panelFoot`: how far below the safe area's top the panels end where they were built.
Band RunnerBand(float panelFoot) {
    const Rect safe = MainCanvasLayout();
    const float s = SafeScale();
    const float top = 1280 - (safe.y + safe.height) + s * (panelFoot - PanelRise());
    const float bottom = safe.y + s * kUnlockTop;
    return {top, 1280 - bottom - top};
}

// Scene look: a runner the player does not own stands darker. Re-read after every roster change.
class RosterLook : public Component {
public:
    struct Entry {
        MeshRenderer* renderer = nullptr;
        Color colour;
        int index = 0;
    };
    std::vector<Entry> runners;

protected:
    void OnEnable() override { Subscribe(EventManager::lobbyCharacterChanged, &RosterLook::Refresh); }
    void Start() override { Refresh(); }

private:
    void Refresh() {
        const auto& team = Database::Instance().GetTeamData().characters;
        for (const Entry& e : runners) {
            if (!e.renderer || !e.renderer->material()) continue;
            const bool owned = e.index < static_cast<int>(team.size()) && team[e.index].isUnlocked;
            const float k = owned ? 1.0f : kLockedShade;
            e.renderer->material()->color = Color(e.colour.r * k, e.colour.g * k, e.colour.b * k, 1);
        }
    }
};

MeshRenderer* Prop(const std::string& name, const std::string& mesh, Vector3 at, Vector3 size, Color colour,
                   bool shadow = false) {
    GameObject* o = GameObject::Create(name);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->meshScale = size;
    r->material()->color = colour;
    r->castShadow = shadow;
    return r;
}

// The stage, the curtain that closes the view behind it, the spotlight's beam and pool on the front slot,
// and the camera that frames them.
void BuildStage(float panelFoot) {
    // The platform with a gold rim at its top edge.
    Prop("rosterStage", "cylinder", {0, kStageTop * 0.5f - 0.05f, 0}, {kStageRadiusX * 2, kStageTop + 0.1f, kStageRadiusZ * 2},
         kStageColour);
    Prop("rosterStageRim", "cylinder", {0, kStageTop - 0.12f, 0}, {kStageRadiusX * 2 + 0.12f, 0.16f, kStageRadiusZ * 2 + 0.12f},
         kStageRim);
    // Curtain folds: alternating panels across the back, with a valance on top.
    constexpr int kFolds = 14;
    constexpr float kFoldWidth = 1.1f, kCurtainZ = 4.2f, kCurtainHeight = 11;
    for (int i = 0; i < kFolds; ++i) {
        const float x = (static_cast<float>(i) - (kFolds - 1) * 0.5f) * kFoldWidth;
        Prop("rosterCurtain" + std::to_string(i), "box", {x, kCurtainHeight * 0.5f, kCurtainZ + (i % 2) * 0.15f},
             {kFoldWidth + 0.02f, kCurtainHeight, 0.2f}, i % 2 ? kCurtainFold : kCurtain);
    }
    Prop("rosterValance", "box", {0, 7.4f, kCurtainZ - 0.3f}, {kFolds * kFoldWidth, 1.0f, 0.3f}, kStageRim);

    // The renderer lights with one sun, so the spotlight is drawn: a soft beam and a bright pool on the stage.
    MeshRenderer* beam = Prop("rosterSpotlight", "cone", {kSlots[0].x, kStageTop + 3.0f, kSlots[0].z},
                              {1.5f, 6.0f, 1.5f}, kSpotColour.WithAlpha(0.18f));
    beam->material()->unlit = true;
    beam->material()->transparent = true;
    MeshRenderer* pool = Prop("rosterSpotPool", "cylinder", {kSlots[0].x, kStageTop + 0.02f, kSlots[0].z},
                              {1.7f, 0.02f, 1.2f}, kSpotColour.WithAlpha(0.6f));
    pool->material()->unlit = true;
    pool->material()->transparent = true;

    // On a phone the UI lies inside the safe area while the stage fills the whole screen. The band the
    // runners use on the whole screen, from the stat panels' foot to the unlock button's top, is mapped
    // onto the band the safe area leaves them: a wider lens shrinks the stage to its height and a tilt
    // moves it there, so the runners stand clear of the panels above and the button below.
    const Band full{panelFoot, 1280 - panelFoot - kUnlockTop}, band = RunnerBand(panelFoot);
    const float scale = band.height / full.height;
    const float halfTan = std::tan(kCameraFov * 0.5f * kDegrees) / scale;
    const float fov = 2 * std::atan(halfTan) / kDegrees;
    const float centre = band.top + (640 - full.top) * scale;  // where the whole screen's middle lands
    const float depth = kCameraAim.z - kCameraAt.z;
    const float pitch = std::atan2(kCameraAt.y - kCameraAim.y, depth) - std::atan((centre - 640) / 640 * halfTan);
    GameObject* aim = GameObject::Create("rosterCameraAim");
    aim->transform.localPosition = {kCameraAim.x, kCameraAt.y - depth * std::tan(pitch), kCameraAim.z};
    GameObject* cam = GameObject::Create("rosterCamera");
    cam->transform.localPosition = kCameraAt;
    auto* camera = cam->AddComponent<VirtualCamera>();
    camera->fieldOfView = fov;
    camera->priority = kCameraPriority;
    camera->lookAt = aim->Handle();
}

GameObject* MakeRunner(int index, RosterLook::Entry& look, bool inUse) {
    GameObject* runner = GameObject::Create("character" + std::to_string(index));
    runner->transform.localPosition = kSlots[index];
    runner->transform.localEulerAngles = {0, 180, 0};  // facing the camera
    GameObject* model = GameObject::Create("character" + std::to_string(index) + "Model", &runner->transform);
    auto* animator = model->AddComponent<Animator>();
    animator->controller = "runner";
    animator->AddTransition("IsNotChoosed", "Idle");
    animator->SetBool("IsChoosed", inUse);
    // The runner in use hops a little on the spot.
    animator->clips.OnBool("IsChoosed", "idle").Mix("cheer", 0.45f);
    auto* renderer = model->AddComponent<MeshRenderer>();
    const runners::Outfit& outfit = runners::kTeam[index];
    runners::Dress(*renderer, outfit, "runner" + std::to_string(index));
    look = {renderer, outfit.shirt, index};
    return runner;
}

Button* MakeArrow(Transform* canvas, const std::string& name, float x, const std::string& sprite,
                  Animator** animator) {
    Button* arrow = MakeButton(canvas, name, {x, 60}, {100, 100}, "", ButtonStyle::Plain);
    Image* icon = MakeImage(&arrow->transform(), name + "Icon", {0, 3}, {58, 58}, palette::kTextDark, sprite);
    icon->raycastTarget = false;
    *animator = arrow->gameObject().AddComponent<Animator>();
    (*animator)->controller = "ui";
    return arrow;
}

}  // namespace

CharacterChooseController* BuildRoster(Transform* canvas, UIManager& ui) {
    const TeamData& team = Database::Instance().GetTeamData();

    const Transform* stats = ui.incrementals.statPanel ? &ui.incrementals.statPanel->transform : nullptr;
    BuildStage(stats ? stats->rect.sizeDelta.y / 2 - stats->localPosition.y : 0);
    if (const float rise = PanelRise(); rise > 0) {
        for (GameObject* panel : {ui.incrementals.statPanel, ui.incrementals.levelProgress})
            if (panel) panel->transform.localPosition.y += rise;
    }

    GameObject* controllerObject = GameObject::Create("CharacterChooseController");
    auto* roster = controllerObject->AddComponent<CharacterChooseController>();
    roster->movementSpeed = kMoveSeconds;
    auto* look = controllerObject->AddComponent<RosterLook>();
    look->runners.resize(3);
    for (int i = 0; i < 3; ++i) {
        roster->characters.push_back({MakeRunner(i, look->runners[i], team.selectedCharacterIndex == i), i});
        roster->characterPositions.push_back({kSlots[i], i == 0});
    }

    // The roster raises the stamina reset when the runner changes; the treadmill's stamina controller stands
    // here too, so the next runner starts the treadmill fresh instead of at the last one's drained stamina.
    GameObject::Create("TrainingStaminaController")->AddComponent<TrainingStaminaController>();

    GameObject* sparkle = GameObject::Create("gainParticle");
    sparkle->transform.localPosition = {kSlots[0].x, kStageTop + 1.0f, kSlots[0].z};
    auto* particles = sparkle->AddComponent<ParticleSystem>();
    particles->loop = false;
    particles->burstCount = 30;
    particles->emissionRate = 0;
    particles->sprite = "star";
    particles->startColor = palette::kMoney;
    particles->shape = "sphere";
    roster->gainParticle = particles;

    // Arrows at mid height on both edges, outside the runners behind.
    Button* left = MakeArrow(canvas, "arrowLeftButton", -300, "arrow_left", &ui.arrowLeftAnimator);
    Button* right = MakeArrow(canvas, "arrowRightButton", 300, "arrow_right", &ui.arrowRightAnimator);
    Bind(left, ui, &UIManager::LeftCharacterSwipe);
    Bind(right, ui, &UIManager::RightCharacterSwipe);

    // The unlock button under the front runner: lock, "UNLOCK", the price with a coin; grey when it cannot be paid.
    // Kept at its distance above the button row, also inside a phone's shorter safe area.
    Button* unlock = MakeButton(canvas, "unlockButton", {0, kUnlockY}, kUnlockSize, "", ButtonStyle::Primary);
    Place(&unlock->gameObject(), {0, kUnlockY}, kUnlockSize, {0.5f, 0});
    ui.unlockButton = &unlock->gameObject();
    Bind(unlock, ui, &UIManager::UnlockCharacter);
    // The grey face goes under the labels, so the price stays readable when it cannot be paid.
    Image* shade = MakeImage(&unlock->transform(), "unlockLockedImage", {0, 0}, {400, 110}, palette::kLocked, "button", 28);
    shade->lipColor = palette::kLockedLip;
    shade->lipHeight = 6;
    shade->raycastTarget = false;  // a press still reaches the button (it does nothing without the money)
    ui.incrementals.unlockLockedImage = &shade->gameObject();
    Image* lockIcon = MakeImage(&unlock->transform(), "unlockButtonLock", {-150, 3}, {60, 60}, Color::White(), "lock");
    lockIcon->raycastTarget = false;
    MakeText(&unlock->transform(), "unlockButtonText", {-20, 24}, {200, 44}, "UNLOCK", 34);
    // Clear of the price, whose left-anchored box begins at x -45.
    Image* coin = MakeImage(&unlock->transform(), "unlockButtonCoin", {-72, -24}, {36, 36}, palette::kMoney, "coin", 18);
    coin->raycastTarget = false;
    ui.incrementals.unlockCostText =
        MakeText(&unlock->transform(), "unlockCostText", {30, -24}, {150, 40}, "5000", 34, Color::White(),
                 TextAnchor::MiddleLeft);
    GameObject* shortOfMoney = &shade->gameObject();
    menuparts::MarkUnaffordable(ui.incrementals.unlockCostText, [shortOfMoney] { return shortOfMoney->activeSelf(); });
    unlock->gameObject().SetActive(false);
    return roster;
}

}  // namespace content
