/*
 * Builds the loading screen (sky, title, a jogging silhouette and a progress bar) and animates it
 * with one component on the silhouette. BuildSplash creates the pieces on the base layer's canvas
 * and hands the limbs and the bar to SplashJogger, which poses them from the game clock each
 * frame. The bar follows elapsed time against GameManager::kOpeningDelay, not measured loading
 * work.
 */
#include <cmath>
#include <string>

#include "content/SceneRegistry.h"
#include "content/Widgets.h"
#include "core/EventManager.h"
#include "core/flow/GameManager.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace content {

using namespace platform;

namespace {

// Scene values of the splash.
constexpr float kStrideSeconds = 0.62f;        // one jogging cycle (two steps)
constexpr Color kSilhouette = Color(0.12f, 0.14f, 0.19f, 0.9f);

// The loading screen's runner: limbs swing and the body bobs; each foot strike is a soft treadmill step.
class SplashJogger : public Component {
public:
    Transform* body = nullptr;
    Transform* limbs[4] = {};  // left arm, right arm, left leg, right leg
    // Optional: Update skips a null bar, while body and the four limbs must be set before the
    // component starts.
    Slider* loadingBar = nullptr;

protected:
    void Update() override {
        const float t = Time::time();
        // One full turn every 0.62 s. A quarter cycle in, at t = 0.155, swing is 1: left arm and
        // right leg stand at 40 and 30 degrees, the other two at the opposite angles.
        const float phase = 2 * 3.14159265f * t / kStrideSeconds;
        const float swing = std::sin(phase);
        limbs[0]->localEulerAngles.z = 40 * swing;
        limbs[1]->localEulerAngles.z = -40 * swing;
        limbs[2]->localEulerAngles.z = -30 * swing;
        limbs[3]->localEulerAngles.z = 30 * swing;
        // The absolute cosine peaks twice a cycle, once per step, as the limbs pass vertical.
        // Adding to the stored rest height keeps the bob from accumulating.
        body->localPosition.y = bodyY_ + 6 * std::fabs(std::cos(phase));
        // Counts steps of 0.31 s: t = 0.7 gives floor(2.26) = 2. A long frame that crosses several
        // steps still plays one sound.
        const int step = static_cast<int>(std::floor(2 * t / kStrideSeconds));
        if (step != lastStep_) {
            lastStep_ = step;
            EventManager::playSound.Raise("Player_Footstep_Treadmill_" + std::to_string(Random::Range(1, 5)));
        }
        if (loadingBar) loadingBar->SetValue(std::fmin(t - startTime_, GameManager::kOpeningDelay) / GameManager::kOpeningDelay);
    }
    // The clock may already be running when the scene opens, so progress is measured from here and
    // the step under way is recorded without a sound.
    void Start() override {
        bodyY_ = body->localPosition.y;
        startTime_ = Time::time();
        lastStep_ = static_cast<int>(std::floor(2 * startTime_ / kStrideSeconds));
    }

private:
    float bodyY_ = 0;
    float startTime_ = 0;
    int lastStep_ = 0;
};

Transform* Limb(Transform* parent, const std::string& name, Vector2 shoulder, Vector2 size) {
    Image* limb = MakeImage(parent, name, shoulder, size, kSilhouette, "", size.x / 2);
    limb->raycastTarget = false;
    // The pivot in the middle of the top edge makes the limb swing from its shoulder or hip, not
    // spin about its centre.
    limb->gameObject().transform.rect.pivot = {0.5f, 1};
    return &limb->gameObject().transform;
}

}  // namespace

void BuildSplash(SceneContext&, const SceneFlags&) {
    GameObject* canvas = GameObject::Find("Canvas");
    Transform* root = &canvas->transform;

    Image* sky = MakeImage(root, "background", {0, 0}, {720, 1280}, palette::kSkyBottom);
    Stretch(&sky->gameObject());
    sky->raycastTarget = false;
    Image* skyTop = MakeImage(root, "backgroundGradient", {0, 0}, {720, 1280}, palette::kSkyTop, "gradient");
    Stretch(&skyTop->gameObject());
    skyTop->raycastTarget = false;

    MakeText(root, "titleText", {0, 330}, {680, 180}, "STRIDE", 128);
    MakeText(root, "taglineText", {0, 225}, {680, 60}, "train hard, race harder", 30, palette::kTextDark,
             TextAnchor::MiddleCenter, false);

    // The silhouette: a body with head, arms and legs that swing from the shoulders and hips.
    GameObject* runner = GameObject::CreateUI("runnerSilhouette", root);
    Place(runner, {0, -40}, {200, 320});
    Transform* r = &runner->transform;
    Image* head = MakeImage(r, "runnerHead", {0, 120}, {62, 62}, kSilhouette, "circle");
    head->raycastTarget = false;
    Transform* armBack = Limb(r, "runnerArmLeft", {-4, 72}, {26, 100});
    Transform* legBack = Limb(r, "runnerLegLeft", {-6, -20}, {32, 130});
    Image* torso = MakeImage(r, "runnerTorso", {0, 25}, {64, 110}, kSilhouette, "", 26);
    torso->raycastTarget = false;
    Transform* legFront = Limb(r, "runnerLegRight", {6, -20}, {32, 130});
    Transform* armFront = Limb(r, "runnerArmRight", {4, 72}, {26, 100});

    // A child of the canvas, not of the runner, so it stays on the ground while the body bobs.
    Image* shadow = MakeImage(root, "runnerShadow", {0, -215}, {170, 30}, Color(0, 0, 0, 1), "shadow");
    shadow->raycastTarget = false;

    Slider* bar = MakeSlider(root, "loadingBar", {0, -380}, {480, 18}, palette::kPrimary);
    bar->interactable = false;
    // MakeSlider leaves a new bar full; loading has to start from empty.
    bar->SetValueWithoutNotify(0);
    MakeText(root, "loadingText", {0, -425}, {480, 50}, "Loading...", 26, palette::kTextDark, TextAnchor::MiddleCenter,
             false);

    auto* jogger = runner->AddComponent<SplashJogger>();
    jogger->body = r;
    // The order must match the signs in SplashJogger::Update: left arm, right arm, left leg, right
    // leg.
    jogger->limbs[0] = armBack;
    jogger->limbs[1] = armFront;
    jogger->limbs[2] = legBack;
    jogger->limbs[3] = legFront;
    jogger->loadingBar = bar;
}

}  // namespace content
