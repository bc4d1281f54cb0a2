// The treadmill layer of the training scene: the gym, the four treadmills, the three runners, the effects,
// the two training cameras, the stamina bar, the warning, the money texts, the offer countdown labels and the
// components that run them. Objects carry the name of the field that holds them.
//
// Widgets this layer builds for the menu layer to take over by name: "treadmillPopUpText" (built hidden at
// the new-treadmill card's place: the menu parents it into its pop-up and shows it) and the offer countdown
// labels "autoRunTimerText" / "doubleIncTimerText" (built at the left-edge slots of the two offer buttons,
// empty while no offer runs; the menu parents them into its buttons).
#include "content/RunnerLooks.h"
#include "content/SceneRegistry.h"
#include "content/Widgets.h"
#include "content/training/RunnerAnimation.h"
#include "content/training/TreadmillContent.h"
#include "content/training/TreadmillSceneValues.h"
#include "platform/AnimationEvents.h"
#include "platform/SceneData.h"
#include "platform/UI.h"
#include "race/BodyMeshFinder.h"
#include "training/CharacterMeshController.h"
#include "training/TapManager.h"
#include "training/TrainingBase.h"
#include "training/TrainingCameraController.h"
#include "training/TrainingCharacter.h"
#include "training/TrainingManager.h"
#include "training/TrainingStaminaController.h"
#include "training/TrainingTapMechanic.h"
#include "training/TreadmillManager.h"

namespace content {

using namespace platform;
using treadmill::MakePrimitive;
namespace values = treadmill::values;

namespace {


// MakeImage has no anchor parameter, so Place sets the same position and size again, this time
// measured from the given anchor. With raycastTarget off the picture takes no touches, so a press
// on it goes to whatever lies behind.
Image* MakeDecor(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 anchor, Color color,
                 const std::string& sprite) {
    Image* image = MakeImage(parent, name, at, size, color, sprite);
    Place(&image->gameObject(), at, size, anchor);
    image->raycastTarget = false;
    return image;
}

// Sets only rate, burst, speed, lifetime and size; shape, direction, colours and looping stay with
// the caller. A look uses either a steady rate or a burst: kDust has 10 and 0, kTrainingUp has 0
// and 24.
void ApplyLook(ParticleSystem* effect, const values::EffectLook& look) {
    effect->emissionRate = look.emissionRate;
    effect->burstCount = look.burstCount;
    effect->startSpeed = look.startSpeed;
    effect->startLifetime = look.startLifetime;
    effect->startSize = look.startSize;
}

// The position is local to the parent. What is not set here or by ApplyLook keeps the component's
// default, which is why the one-shot effects have to turn `loop` off themselves.
ParticleSystem* MakeEffect(Transform* parent, const std::string& name, Vector3 at, const std::string& sprite) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.localPosition = at;
    auto* effect = o->AddComponent<ParticleSystem>();
    effect->sprite = sprite;
    return effect;
}

// The animator sits on the model itself, so both pointers refer to the same object in the scene.
struct BuiltRunner {
    GameObject* model;
    Animator* animator;
};

// Builds one runner under the stand and leaves it hidden. `index` picks the look from
// runners::kTeam without a check and is also the number its components know it by, so it must
// equal the runner's position in the lists filled by BuildTrainingTreadmill.
BuiltRunner BuildRunner(Transform* stand, int index) {
    GameObject* model = GameObject::Create("characters" + std::to_string(index), stand);
    // The height is local to the raised stand: 0.30 - 3.20 = -2.90, which puts the feet at world
    // height 0.30, the top of the lower deck.
    model->transform.localPosition = {values::kRunnerOffsetX, treadmill::DeckTop(0) - values::kRunnerStandHeight, 0};
    model->transform.localEulerAngles = {0, 90, 0};  // facing the camera's right, down the belt
    // This adds the model's MeshRenderer; the body tint set up later looks it up on this same
    // object, so it must not move to a child.
    runners::Dress(*model->AddComponent<MeshRenderer>(), runners::kTeam[index], "runner" + std::to_string(index));
    auto* animator = model->AddComponent<Animator>();
    animator->controller = "runner";
    animator->clips = RunnerAnimation::Clips();
    // Both components take the same index; if they differed, the runner's logic and its mesh would
    // follow different team members.
    model->AddComponent<TrainingCharacter>()->myIndex = index;
    model->AddComponent<CharacterMeshController>()->characterIndex = index;
    model->AddComponent<RunnerAnimation>();
    // Footfalls in the controller's order of states: a run wins over a tired run, which wins over walking.
    auto* footfalls = model->AddComponent<ClipEvents>();
    footfalls->clips = {FootfallEvents("Run", {"Run"}, values::kRunClip),
                        FootfallEvents("TiredRun", {"TiredRun"}, values::kTiredClip),
                        FootfallEvents("Walk", {}, values::kWalkClip)};
    // The treadmill base shows the runner in use.
    model->SetActive(false);
    return {model, animator};
}

// Three thin streaks under one parent, so moving or hiding the returned object handles them
// together. The z offset of 0.8 times the height step (-0.096, 0, 0.096) staggers them into a
// slant instead of a flat stack.
GameObject* BuildWind(Transform* root, const std::string& name, float height, float z) {
    GameObject* wind = GameObject::Create(name, root);
    wind->transform.localPosition = {0, height, z};
    for (float dy : {-0.12f, 0.0f, 0.12f}) {
        // A capsule is long in y, so the 90 degree turn about x lays it along the parent's z. The
        // wind colour's alpha of 0.4 makes MakePrimitive mark the material as transparent.
        MeshRenderer* streak = MakePrimitive(&wind->transform, name + "Streak", "capsule", {0, dy, dy * 0.8f},
                                             {0.025f, 0.45f, 0.025f}, values::kWindColour, {90, 0, 0});
        streak->castShadow = false;
        // Unlit keeps the streaks the same pale white whatever the scene's lights do. The change
        // stays with this streak, since MakePrimitive gives each piece its own material.
        streak->material()->unlit = true;
    }
    return wind;
}

// Creates the camera at the scene root, so `at` is a world position. The rotation is left alone
// because the view direction comes from lookAt, and the target has to exist before this is called.
VirtualCamera* MakeCamera(const std::string& name, Vector3 at, float fov, int priority, GameObject* target) {
    GameObject* o = GameObject::Create(name);
    o->transform.localPosition = at;
    auto* cam = o->AddComponent<VirtualCamera>();
    cam->fieldOfView = fov;
    cam->priority = priority;
    cam->lookAt = target->Handle();
    return cam;
}

}  // namespace

// Creates the controllers first, then the objects they work on, and fills in their fields along
// the way. Filling fields after AddComponent relies on Awake waiting until the scene is built, as
// Database.cpp notes. The pointers are plain references into the scene, so an object created here
// must outlive the components that hold it.
void BuildTrainingTreadmill(SceneContext&, const SceneFlags&) {
    // A canvas already in the scene is reused, so the widgets share one screen; one is made only
    // when none is found.
    GameObject* canvasObject = GameObject::Find("Canvas");
    Transform* canvas = canvasObject ? &canvasObject->transform : &MakeCanvas("Canvas")->transform;

    // The presentation first, so that the runner in use is on the treadmill before the tap mechanic asks
    // for its animation controller.
    auto* trainingBase = GameObject::Create("TrainingBase")->AddComponent<TrainingBase>();
    auto* cameraController = GameObject::Create("TrainingCameraController")->AddComponent<TrainingCameraController>();
    auto* tap = GameObject::Create("TrainingTapMechanic")->AddComponent<TrainingTapMechanic>();
    // No field of this component or of TrainingManager is filled in here, so neither pointer is
    // kept.
    GameObject::Create("TrainingStaminaController")->AddComponent<TrainingStaminaController>();
    GameObject::Create("TrainingManager")->AddComponent<TrainingManager>();

    treadmill::BuildGym();

    // Treadmills: one belt material for all four, so the belt on show is the one the tap mechanic drives.
    auto belt = std::make_shared<Material>("belt");
    belt->color = values::kBeltColour;
    belt->texture = "belt_stripes";
    // The belt starts at rest, with the parameter already present on the material before anything
    // drives it.
    belt->SetFloat("_Speed", 0);
    auto* manager = GameObject::Create("treadmillManager")->AddComponent<TreadmillManager>();
    // Maps a level to the manager's list for that level. The table has four rows, as do the style
    // and name tables in BuildTreadmill, so raising TreadmillManager::kLevels means extending all
    // of them; the loop does not check.
    std::vector<GameObject*>* parts[4] = {&manager->firstTreadmillParts, &manager->secondTreadmillParts,
                                          &manager->thirdTreadmillParts, &manager->fourthTreadmillParts};
    for (int level = 0; level < TreadmillManager::kLevels; ++level) {
        treadmill::TreadmillModel model = treadmill::BuildTreadmill(level, belt);
        // The model, belt and animator lists grow by one entry per pass, so position in each list
        // equals the level. Skipping a level or changing the order would pair a model with another
        // level's belt or animator.
        manager->treadmills.push_back(model.model);
        *parts[level] = model.looks;
        manager->treadmillPlaneList.push_back(model.belt);
        trainingBase->treadmilAnimators.push_back(model.animator);
    }
    // Level 0's renderer can stand for the others because each belt was given the same material.
    // front() needs a filled list, so this has to come after the loop.
    tap->treadmillPlane = manager->treadmillPlaneList.front();
    tap->treadmillManager = manager;

    // Runners.
    GameObject* stand = GameObject::Create("runnerStand");
    // The stand is at 0.41 + 2.79 = 3.20, well above the runners; their local heights are negative
    // and bring them back down to the deck.
    stand->transform.localPosition = {0, values::kRunnerStandHeight, 0};
    // The runner's index is its position in trainingBase->characters, bodyMeshComponents and
    // tap->characters alike, so the three lists must be filled together and in this order.
    for (int i = 0; i < 3; ++i) {
        BuiltRunner runner = BuildRunner(&stand->transform, i);
        trainingBase->characters.push_back(runner.model);
        // The body tint of the runner in use, switched on by the treadmill base.
        auto* tint = runner.model->AddComponent<BodyMeshFinder>();
        tint->isTrainingScane = true;
        tint->trainingTapMechanic = tap;
        // Relies on the renderer that BuildRunner added when it dressed the model.
        tint->bodyMeshs.push_back(runner.model->GetComponent<MeshRenderer>());
        // Turned off only after its references are in place, so that switching it on later needs
        // no further setup.
        tint->SetEnabled(false);
        trainingBase->bodyMeshComponents.push_back(tint);
        tap->characters.push_back(&runner.model->transform);
    }

    // Effects.
    GameObject* effects = GameObject::Create("treadmillEffects");
    ParticleSystem* speedLines = MakeEffect(&effects->transform, "speedLineParticle", values::kSpeedLinesAt, "speed_line");
    speedLines->shape = "box";
    speedLines->shapeSize = {0.2f, 1.3f, 0.9f};
    // The runner faces +x, so -x sends the streaks backwards. At speed 5 for 0.35 s each covers
    // about 1.75 units, from around x = -0.7 to -2.45.
    speedLines->direction = {-1, 0, 0};
    ApplyLook(speedLines, values::kSpeedLines);
    // White with zero alpha as the end colour lets the streaks fade out rather than vanish at full
    // strength.
    speedLines->endColor = Color(1, 1, 1, 0);
    trainingBase->speedLineParticle = speedLines;
    // A row holds a puff's name, its place and, as a pointer to member, the TrainingBase field
    // that receives it, so one loop can build all four and still fill separate fields.
    struct DustSpot {
        const char* name;
        float x, z;
        ParticleSystem* TrainingBase::*field;
    };
    // Right and left are the runner's own: facing +x, the right side is -z, which is also the side
    // the cameras stand on.
    const DustSpot dusts[4] = {{"dustRearRight", values::kDustRearX, -values::kDustSideZ, &TrainingBase::dustRearRight},
                               {"dustFrontRight", values::kDustFrontX, -values::kDustSideZ, &TrainingBase::dustFrontRight},
                               {"dustRearLeft", values::kDustRearX, values::kDustSideZ, &TrainingBase::dustRearLeft},
                               {"dustFrontLeft", values::kDustFrontX, values::kDustSideZ, &TrainingBase::dustFrontLeft}};
    for (const DustSpot& spot : dusts) {
        ParticleSystem* dust = MakeEffect(&effects->transform, spot.name, {spot.x, treadmill::DeckTop(0) + 0.04f, spot.z}, "dust");
        dust->shape = "sphere";
        dust->shapeSize = {0.12f, 0.05f, 0.12f};
        // Backwards with half as much lift, so the dust trails off behind the feet while rising a
        // little.
        dust->direction = {-1, 0.5f, 0};
        ApplyLook(dust, values::kDust);
        dust->endColor = Color(1, 1, 1, 0);
        // The member pointer selects the field, so a row with the wrong pointer would overwrite
        // another puff and leave its own field unset.
        trainingBase->*(spot.field) = dust;
    }
    ParticleSystem* trainingUp = MakeEffect(&effects->transform, "trainingUpFX", values::kTrainingUpAt, "star");
    // With no looping and an emission rate of 0, a play gives a single burst of 24 stars and then
    // ends.
    trainingUp->loop = false;
    trainingUp->shape = "sphere";
    ApplyLook(trainingUp, values::kTrainingUp);
    trainingUp->startColor = palette::kMoney;
    trainingUp->gravity = -1.5f;
    trainingBase->trainingUpFX = trainingUp;
    // Shares its position with the star burst but belongs to the tap mechanic, not the treadmill
    // base. Its sparks are faster and shorter-lived: 3.5 units per second for 0.6 s.
    ParticleSystem* autoRunBurst = MakeEffect(&effects->transform, "speedParticle", values::kTrainingUpAt, "spark");
    autoRunBurst->loop = false;
    autoRunBurst->shape = "sphere";
    ApplyLook(autoRunBurst, values::kAutoRunBurst);
    autoRunBurst->startColor = values::kAutoRunBurstColour;
    tap->speedParticle = autoRunBurst;

    GameObject* windRoot = GameObject::Create("windRoot");
    windRoot->transform.localPosition = values::kWindRootAt;
    windRoot->transform.localEulerAngles = {0, 90, 0};  // the winds' local z runs down the belt
    // Local z becomes world x through the root's turn: -1.5 + 1.253 puts this wind near x = -0.25,
    // and -1.5 + 1.76 puts the front one near 0.26, so they sit on either side of the runner's
    // middle.
    trainingBase->backWind = BuildWind(&windRoot->transform, "backWind", values::kBackWindHeight, 1.253f);
    trainingBase->frontWind = BuildWind(&windRoot->transform, "frontWind", values::kFrontWindHeight, 1.76f);

    GameObject* floatingMoneyRise = GameObject::Create("floatingMoneyRise");
    floatingMoneyRise->transform.localPosition = values::kFloatingMoneyAt;
    const float rise = values::kFloatingMoneyRiseScale;
    // The scale applies to the text's movement and its size alike: one local unit of rise becomes
    // 0.38 world units.
    floatingMoneyRise->transform.localScale = {rise, rise, rise};
    GameObject* floatingMoney = GameObject::Create("floatingMoneyText");
    floatingMoney->transform.SetParent(&floatingMoneyRise->transform);
    auto* moneyMesh = floatingMoney->AddComponent<TextMesh3D>();
    moneyMesh->color = palette::kMoney;
    // Dividing by the scale cancels the shrinking: 0.24 / 0.38 is about 0.63 locally, which shows
    // as 0.24 in the world.
    moneyMesh->fontSize = values::kFloatingMoneySize / rise;
    floatingMoney->SetActive(false);
    tap->floatingMoneyText = moneyMesh;

    // Cameras.
    GameObject* target = GameObject::Create("cameraTarget");
    // Both cameras aim at this one object, so moving it reframes the menu shot and the treadmill
    // shot together.
    target->transform.localPosition = values::kCameraTarget;
    cameraController->vCamMain = MakeCamera("vCamMain", values::kMainCamAt, values::kMainCamFov, values::kMainCamPriority, target);
    cameraController->vCamMain->hasNoise = true;
    cameraController->vCamMain->blendTime = values::kMainCamBlend;
    // Its priority of 20 beats the menu camera's 15, so it has to start inactive or the scene
    // would open on the treadmill shot.
    cameraController->vCamMain->gameObject().SetActive(false);
    cameraController->vCamMenu = MakeCamera("vCamMenu", values::kMenuCamAt, values::kMenuCamFov, values::kMenuCamPriority, target);

    // Screen. The warning first, under everything else.
    Image* warning = MakeDecor(canvas, "warningImage", {0, 0}, {720, 1280}, {0.5f, 0.5f}, palette::kWarning.WithAlpha(0),
                               "vignette");
    // Replaces the fixed 720 x 1280 size, so the vignette also covers canvases of other
    // proportions. Its colour starts with zero alpha, so nothing shows until the tap mechanic
    // raises it.
    Stretch(&warning->gameObject());
    tap->warningImage = warning;

    // The height on a 1280-unit canvas, needed only to create the slider; the anchors below then
    // tie it to the real canvas height.
    const float barHeight = 1280 - values::kStaminaBarTop - values::kStaminaBarBottom;
    // The range of 0 to 100 matches the stamina value of 100 that Database::CheckUpdate sets, so
    // full stamina fills the bar.
    Slider* bar = MakeSlider(canvas, "staminaSlider", {values::kStaminaBarX, 0}, {values::kStaminaBarWidth, barHeight},
                             palette::kStaminaGreen, /*vertical*/ true, 0, 100);
    Transform& barT = bar->transform();
    barT.rect.anchorMin = {1, 0};
    barT.rect.anchorMax = {1, 1};
    // With the anchors at the bottom and top edges, a negative height means canvas height minus
    // both margins. A canvas 80 units shorter gives a bar 80 units shorter.
    barT.rect.sizeDelta = {values::kStaminaBarWidth, -(values::kStaminaBarTop + values::kStaminaBarBottom)};
    // Half the difference of the margins moves the centred bar so that each margin lands at its
    // own end. The gap above is (top + bottom) / 2 - (bottom - top) / 2 = top, which is 310.
    barT.localPosition = {values::kStaminaBarX, (values::kStaminaBarBottom - values::kStaminaBarTop) * 0.5f, 0};
    // The bar only displays a value, so touches on it should pass through instead of being
    // swallowed.
    bar->gameObject().GetComponent<Image>()->raycastTarget = false;
    tap->staminaSlider = bar;
    tap->staminaSliderFill = bar->fillImage;
    // Anchored to the bar's top edge, so it follows when the bar changes length. Its centre is 32
    // units up and it is 52 high, which leaves a gap of 6 above the bar.
    MakeDecor(&bar->transform(), "staminaIcon", {0, 32}, {52, 52}, {0.5f, 1}, Color::White(), "bolt");

    Text* money = MakeText(canvas, "trainingMoneyText", values::kTrainingMoneyAt, values::kTrainingMoneySize, "",
                           values::kTrainingMoneyFont, palette::kMoney);
    // Placed again with the top-centre anchor, so the -126 counts down from the top edge whatever
    // the canvas height.
    Place(&money->gameObject(), values::kTrainingMoneyAt, values::kTrainingMoneySize, values::kTopCentre);
    tap->trainingMoneyText = money;

    // The offer labels hang in the middle band, so their anchor heights of 0.72 and 0.27 are
    // fractions of the band, not of the whole screen.
    Transform* band = &MiddleBand(canvas)->transform;
    Text* autoRunLabel = MakeText(band, "autoRunTimerText", values::kAutoRunLabelAt, values::kOfferLabelSize, "", 30);
    Place(&autoRunLabel->gameObject(), values::kAutoRunLabelAt, values::kOfferLabelSize, values::kAutoRunLabelAnchor);
    tap->autoRunTimerText = autoRunLabel;
    Text* doubleLabel = MakeText(band, "doubleIncTimerText", values::kDoubleIncLabelAt, values::kOfferLabelSize, "", 30);
    Place(&doubleLabel->gameObject(), values::kDoubleIncLabelAt, values::kOfferLabelSize, values::kDoubleIncLabelAnchor);
    tap->doubleIncTimerText = doubleLabel;

    Text* percent = MakeText(canvas, "treadmillPopUpText", values::kPopUpPercentAt, values::kPopUpPercentSize, "", 64,
                             palette::kSecondary);
    percent->gameObject().SetActive(false);
    // The manager holds the text object itself, so the link survives when the menu moves the text
    // under another parent.
    manager->treadmillPopUpText = percent;

    // The tap hint of TapManager (no event shows it).
    Image* tapHint = MakeDecor(canvas, "tapTut", {0, -120}, {140, 140}, {0.5f, 0.5f}, Color::White(), "hand");
    tapHint->gameObject().SetActive(false);
    GameObject::Create("TapManager")->AddComponent<TapManager>()->tapTut = &tapHint->gameObject();

    tap->walkToSprintTime = values::kWalkToSprintTime;
    tap->yellowColor = values::kBarYellow;
    tap->redColor = values::kBarRed;
}

}  // namespace content
