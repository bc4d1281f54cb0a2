// The podium of the results scenes: three steps (the winner's in the middle), the runner in use on its
// place holding the cup it won, two trumpets that join in a moment later, confetti, and the camera.
#include <string>

#include "content/RunnerLooks.h"
#include "content/results/ResultsClips.h"
#include "content/results/ResultsContent.h"
#include "content/training/TreadmillContent.h"
#include "race/RaceRandomizeBody.h"
#include "results/PodiumAnimators.h"

namespace content::results {

using namespace platform;
using treadmill::MakePrimitive;
using namespace values;

namespace {

// Assembles the podium scene from primitives and returns the objects its manager needs.
// BuildPodium is the entry: it lays the steps, turns the finishing place into one standing spot,
// builds the hidden runners there, then adds trumpets, effects and the camera. BuildRunner gives
// each model its own set of cups, so BuildCup is declared ahead of it. The builders share no state
// beyond the scene objects they create.
GameObject* BuildCup(Transform* parent, int index, Vector3 at, float scale);

// The index goes straight into the team's looks, so it must be a valid entry; BuildPodium passes 0
// to 2. The model is switched off last, once its animator, body and cups are attached.
GameObject* BuildRunner(Transform* parent, int index, Vector3 at) {
    GameObject* model = GameObject::Create("Characters" + std::to_string(index), parent);
    model->transform.localPosition = at;
    model->transform.localEulerAngles = {0, 180, 0};  // facing the camera
    runners::Dress(*model->AddComponent<MeshRenderer>(), runners::kTeam[index], "runner" + std::to_string(index));
    auto* animator = model->AddComponent<Animator>();
    animator->controller = "runner";
    // Places 4 and 5 hang their heads (the body sets "NonWin"); a winner lifts the cup at once and cheers
    // in full once the podium has chosen it, a second in.
    animator->clips.OnBool("NonWin", "sad").OnBool("IsChoosed", "cheer").Always("idle").Mix("cheer", 0.6f);
    model->AddComponent<PodiumCharacterAnimatorController>()->Animator = animator;
    // The cup of the place, raised over the head; the body shows the one the place has won.
    auto* dress = model->AddComponent<RaceRandomizeBody>();
    dress->isWinSace = true;
    // The three cups occupy the same point, so they would overlap if more than one showed.
    dress->goldCup = BuildCup(&model->transform, 0, kCupInHands, kCupInHandsScale);
    dress->silverCup = BuildCup(&model->transform, 1, kCupInHands, kCupInHandsScale);
    dress->bronzeCup = BuildCup(&model->transform, 2, kCupInHands, kCupInHandsScale);
    model->SetActive(false);
    return model;
}

GameObject* BuildCup(Transform* parent, int index, Vector3 at, float scale) {
    GameObject* cup = GameObject::Create("cup" + std::to_string(index + 1), parent);
    cup->transform.localPosition = at;
    // Scaling the root scales the offsets of the parts too: at 1.3 the bowl, set at 0.3, sits 0.39
    // above the cup's own position.
    cup->transform.localScale = {scale, scale, scale};
    const Color c = kCupColour[index];
    MakePrimitive(&cup->transform, "cupBase", "cylinder", {0, 0.03f, 0}, {0.22f, 0.06f, 0.22f}, c);
    MakePrimitive(&cup->transform, "cupStem", "cylinder", {0, 0.12f, 0}, {0.06f, 0.14f, 0.06f}, c);
    MakePrimitive(&cup->transform, "cupBowl", "sphere", {0, 0.3f, 0}, {0.26f, 0.26f, 0.26f}, c)->material()->smoothness = 0.85f;
    for (float side : {-1.0f, 1.0f})
        MakePrimitive(&cup->transform, "cupHandle", "torus", {side * 0.15f, 0.31f, 0}, {0.1f, 0.1f, 0.1f}, c, {0, 0, 90});
    return cup;
}

// The parts are stacked along the trumpet's own y axis, so one z rotation tilts the whole
// instrument. A negative angle tips the bell towards +x: with -18 on the left and 18 on the right,
// both lean in over the podium.
void BuildTrumpet(const std::string& name, Vector3 at, float facing) {
    GameObject* trumpet = GameObject::Create(name);
    trumpet->transform.localPosition = at;
    trumpet->transform.localEulerAngles = {0, 0, facing};
    Transform* t = &trumpet->transform;
    MakePrimitive(t, "tube", "cylinder", {0, 0.35f, 0}, {0.07f, 0.7f, 0.07f}, kBrass)->material()->smoothness = 0.9f;
    MakePrimitive(t, "bell", "cone", {0, 0.8f, 0}, {0.34f, 0.3f, 0.34f}, kBrass, {180, 0, 0})->material()->smoothness = 0.9f;
    MakePrimitive(t, "valves", "box", {0.07f, 0.25f, 0}, {0.08f, 0.2f, 0.08f}, Color::Hex(0xC99A00));
    MakePrimitive(t, "banner", "box", {0.16f, 0.45f, 0}, {0.02f, 0.3f, 0.22f}, palette::kStaminaRed);
    auto* animator = trumpet->AddComponent<Animator>();
    animator->controller = "trumpet";
    animator->Play("Fanfare");
    // The state is chosen first and the animator then held off until the controller below starts
    // it; the sway follows the same animator, so it waits too.
    animator->SetEnabled(false);
    auto* controller = trumpet->AddComponent<PodiumTrumpetController>();
    controller->Animator = animator;
    controller->AnimationStartDelay = kTrumpetDelay;
    trumpet->AddComponent<TrumpetSway>()->animator = animator;
}

// In steady flow about rate times lifetime particles are alive at once: 18 a second for 2.2 s is
// roughly 40 per confetti source, and 10 a second gives 22 sparks.
GameObject* BuildEffect(const std::string& name, Vector3 at, Color start, const std::string& sprite, float rate,
                        Vector3 direction, float speed, float gravity) {
    GameObject* o = GameObject::Create(name);
    o->transform.localPosition = at;
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = true;
    p->loop = true;
    p->emissionRate = rate;
    p->startLifetime = 2.2f;
    p->startSpeed = speed;
    p->startSize = 0.12f;
    p->startColor = start;
    p->endColor = start.WithAlpha(0);
    p->shape = "box";
    p->shapeSize = {1.4f, 0.2f, 0.6f};
    p->direction = direction;
    p->gravity = gravity;
    p->sprite = sprite;
    return o;
}

}  // namespace

const ResultsScene& SceneNamed(const std::string& name) {
    // The whole name must match, so "WinScene2" is not mistaken for "WinScene2 Forest". The
    // reference returned points into a constant table and stays valid.
    for (const ResultsScene& s : kScenes)
        if (s.name == name) return s;
    return kScenes[0];
}

BuiltPodium BuildPodium(int place) {
    BuiltPodium built;
    GameObject* podium = GameObject::Create("podium");
    Transform* p = &podium->transform;
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = kStepAt[i];
        const float h = kStepHeight[i];
        // Centred at half its height, a step stands on the floor with its top at h: the winner's
        // has its centre at 0.475 and its top at 0.95, where the runner is put.
        MakePrimitive(p, "step" + std::to_string(i + 1), "roundedBox", {at.x, h * 0.5f, at.z},
                      {kStepSize.x, h, kStepSize.z}, kStepColour[i]);
        GameObject* number = GameObject::Create("stepNumber" + std::to_string(i + 1), p);
        // Half the step's depth plus 0.01 towards the camera, z = -0.55 - 0.01 = -0.56, keeps the
        // digit just clear of the front face.
        number->transform.localPosition = {at.x, h * 0.5f, at.z - kStepSize.z * 0.5f - 0.01f};
        auto* label = number->AddComponent<TextMesh3D>();
        label->text = std::to_string(i + 1);
        label->color = kStepNumber;
        label->fontSize = 0.32f;
    }

    // Keeps place - 1 inside the tables. Place 2 reads entry 1, giving x -1.25 and y 0.65; a 0,
    // passed when no valid character is selected, ends on the floor like places 4 and 5.
    const bool onPodium = place >= 1 && place <= 3;
    const Vector3 spot = onPodium ? Vector3{kStepAt[place - 1].x, kStepHeight[place - 1], kStepAt[place - 1].z}
                                  : kLoserSpot;
    for (int i = 0; i < 3; ++i) built.characters.push_back(BuildRunner(p, i, spot));

    BuildTrumpet("trumpetLeft", kTrumpetLeft, -18);
    BuildTrumpet("trumpetRight", kTrumpetRight, 18);

    built.winParticles.push_back(BuildEffect("confettiLeft", kConfettiLeft, kConfettiColours[0], "star", 18,
                                             {0.3f, -1, 0}, 0.6f, 0.4f));
    built.winParticles.push_back(BuildEffect("confettiRight", kConfettiRight, kConfettiColours[1], "star", 18,
                                             {-0.3f, -1, 0}, 0.6f, 0.4f));
    built.winParticles.push_back(BuildEffect("podiumSparks", kSparksAt, palette::kMoney, "spark", 10,
                                             {0, 1, 0}, 1.4f, -0.2f));

    // An empty object for the camera to look at. Dropping from y 3.41 to -2.07 over 17 units tips
    // the view about 18 degrees down, which raises the podium in the frame.
    GameObject* aim = GameObject::Create("podiumCameraAim");
    aim->transform.localPosition = kCameraAim;
    GameObject* cam = GameObject::Create("PodiumCamera");
    cam->transform.localPosition = kCameraAt;
    auto* camera = cam->AddComponent<VirtualCamera>();
    camera->fieldOfView = kCameraFov;
    camera->priority = kCameraPriority;
    camera->lookAt = aim->Handle();
    return built;
}

}  // namespace content::results
