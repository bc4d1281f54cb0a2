// The course layer of a race scene: the race driver, the five runners in their lanes with their bodies,
// marker and name tags, the end trigger, the photo-finish volume, the championship decoration and the race
// screen. Objects carry the names scripts and the other race layers find them by.
#include "content/race/RaceCourse.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneRegistry.h"
#include "content/race/RaceCourseValues.h"
#include "content/race/RaceLayout.h"
#include "content/training/TreadmillContent.h"
#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "race/Race_UIManager.h"

namespace content {

using namespace platform;
namespace layout = racelayout;
namespace values = racecourse::values;

namespace {

// A name tag keeps its world size while that reads well, but never draws smaller than a legible label
// (a runner far ahead) nor so large that it fills the view (a runner passing right by the camera).
// The tags draw under the UI, but over a hint's hand they would still crowd it (the first race's
// tutorial): there a tag fades out, and back in once clear. So does a tag the screen's side would cut
// (a runner at the edge of the view), which would read as a broken word.
class NameTagSize : public Component {
public:
    TextMesh3D* label = nullptr;
    std::vector<const Transform*> hints;  // the hints' hands

protected:
    void LateUpdate() override {
        if (!label) return;
        const CameraPose& pose = CameraBrain::Instance().pose();
        const float depth = Dot(transform().position() - pose.position, pose.forward);
        if (depth <= 0.1f) return;  // behind the camera: not drawn
        // World units per design pixel at this depth (the canvas is 1280 tall).
        const float perPixel = 2 * depth * std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180) / 1280;
        label->fontSize = std::clamp(values::kNameTagSize, values::kNameTagMinPixels * perPixel,
                                     values::kNameTagMaxPixels * perPixel);
        const float shown = Hidden(pose, perPixel) ? 0.0f : 1.0f;
        const float step = Time::unscaledDeltaTime() / values::kNameTagFade;
        label->color.a += std::clamp(shown - label->color.a, -step, step);
    }

private:
    bool Hidden(const CameraPose& pose, float perPixel) const {
        if (label->text.empty()) return false;
        const Vector3 right = Normalized(Cross(pose.up, pose.forward));
        const Vector3 up = Normalized(Cross(pose.forward, right));
        const Vector3 d = transform().position() - pose.position;
        // Where the tag shows, in the UI's design units (720 x 1280, origin bottom-left).
        const Vector2 at{360 + Dot(d, right) / perPixel, 640 + Dot(d, up) / perPixel};
        const float cap = label->fontSize / perPixel;
        const float halfWidth = values::kNameTagCharWidth * cap * static_cast<float>(label->text.size()) * 0.5f;
        // The cap and its outline, and as much again: the pose is the frame's first, and a camera following
        // the field moves a close tag by some pixels before it is drawn.
        const float halfHeight = cap;
        if (at.x - halfWidth < 0 || at.x + halfWidth > values::kScreenWidth) return true;
        for (const Transform* hint : hints) {
            if (!hint->gameObject().activeInHierarchy()) continue;
            Rect r = WorldRect(*hint);
            // The picture has air beside the hand (its tap marks reach the top): a tag there does not touch it.
            const float inset = r.width * values::kHintHandInset;
            r = {r.x + inset, r.y, r.width - 2 * inset, r.height};
            if (at.x + halfWidth > r.x && at.x - halfWidth < r.x + r.width && at.y + halfHeight > r.y &&
                at.y - halfHeight < r.y + r.height)
                return true;
        }
        return false;
    }
};

Collider* MakeVolume(const std::string& name, const layout::Box& box, const std::string& tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    o->tag = tag;
    o->transform.localPosition = box.centre;
    auto* volume = o->AddComponent<Collider>();
    volume->size = box.size;
    volume->isTrigger = true;
    return volume;
}

GameObject* MakeBody(Transform* runner, int index) {
    const values::BodyLook& look = values::kBodies[index];
    GameObject* body = GameObject::Create("Body" + std::to_string(index), runner);
    auto* mesh = body->AddComponent<MeshRenderer>();
    mesh->mesh = MeshRenderer::kHumanoid;
    mesh->look.headwear = look.hairband ? HumanoidLook::Headwear::Hairband : HumanoidLook::Headwear::Cap;
    mesh->materials.clear();
    // The rig's material slots: shirt, shorts, skin, headwear, shoes.
    for (Color c : {look.shirt, values::kShorts, values::kSkin, look.headwear, values::kShoes}) {
        auto m = std::make_shared<Material>("raceBody" + std::to_string(index));
        m->color = c;
        mesh->materials.push_back(m);
    }
    auto* animator = body->AddComponent<Animator>();
    animator->controller = "runner";
    // Poses: set at the line until "Run"; a run, tired while "isTired", paced by "SpeedMultiplier" (a sprint
    // and the speed skill quicken it); the finish's "Walk" trigger walks for good.
    animator->AddTransition("Walk", "Walk");
    animator->clips.OnState("Walk", "walk").OnBools({"Run", "isTired"}, "tired").OnBool("Run", "run");
    animator->clips.fallback = "crouch";
    animator->clips.paceParameter = "SpeedMultiplier";
    body->SetActive(false);  // the runner shows the body it is given at setup
    return body;
}

RaceCharacterMovement* BuildRunner(Transform* parent, int slot) {
    GameObject* o = GameObject::Create("RaceCharacter" + std::to_string(slot), parent);
    o->transform.localPosition = {layout::kLaneX[slot], 0, layout::kStartZ};
    auto* runner = o->AddComponent<RaceCharacterMovement>();
    runner->indexChar = slot;
    runner->MinSpeedMultiplier = values::kMinSpeedMultiplier;
    runner->MaxSpeedMultiplier = values::kMaxSpeedMultiplier;
    runner->randomMultiplier = values::kRandomMultiplier;
    runner->colorGreen = values::kBandGreen;
    runner->colorYellow = values::kBandYellow;
    runner->colorRed = values::kBandRed;
    auto* box = o->AddComponent<Collider>();
    box->center = layout::kRunnerBox.centre;
    box->size = layout::kRunnerBox.size;
    box->isTrigger = false;  // runners meet volumes, not each other
    for (int b = 0; b < values::kBodyCount; ++b) runner->bodys.push_back(MakeBody(&o->transform, b));

    MeshRenderer* marker = treadmill::MakePrimitive(&o->transform, "indicator", "cone", values::kIndicatorAt,
                                                    values::kIndicatorScale, values::kIndicatorColour, {180, 0, 0});
    marker->castShadow = false;
    marker->material()->unlit = true;
    runner->indicator = &marker->gameObject();
    runner->indicator->SetActive(false);

    GameObject* tag = GameObject::Create("nameText", &o->transform);
    tag->transform.localPosition = values::kNameTagAt;
    if (slot % 2 == 1) tag->transform.localPosition.y += values::kNameTagRaise;
    auto* label = tag->AddComponent<TextMesh3D>();
    label->fontSize = values::kNameTagSize;
    tag->AddComponent<NameTagSize>()->label = label;
    runner->nameText = label;
    return runner;
}

void BuildChampionshipDecoration(Transform* parent) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = layout::kTrackCentreX + side * (layout::kTrackWidth * 0.5f + 0.8f);
        for (float z : {layout::kFinishZ - 20, layout::kFinishZ - 10, layout::kFinishZ}) {
            treadmill::MakePrimitive(parent, "championshipPylon", "cylinder", {x, 1.2f, z}, {0.3f, 2.4f, 0.3f},
                                     values::kChampionshipGold);
            treadmill::MakePrimitive(parent, "championshipCrown", "sphere", {x, 2.6f, z}, {0.5f, 0.5f, 0.5f},
                                     values::kChampionshipGold);
        }
    }
}

RaceTypes RaceTypeOf(const SceneFlags& flags) {
    if (flags.isPaidRace) return RaceTypes::paid;
    if (flags.isRwRace) return RaceTypes::rw;
    return RaceTypes::normal;
}

}  // namespace

void BuildRaceCourse(SceneContext&, const SceneFlags& flags) {
    auto* manager = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
    manager->raceTypes = RaceTypeOf(flags);

    GameObject* runners = GameObject::Create("RaceCharacters");
    for (int slot = 0; slot < layout::kLaneCount; ++slot)
        manager->characters.push_back(BuildRunner(&runners->transform, slot));

    MakeVolume("EndRaceTrigger", layout::kEndTrigger, "EndRaceTrigger");
    MakeVolume("NearMissVolume", layout::kNearMissVolume);

    GameObject* championship = GameObject::Create("ChampionshipEnv");
    BuildChampionshipDecoration(&championship->transform);
    championship->SetActive(false);
    manager->championshipEnv = championship;

    const racecourse::RaceScreenParts screen = racecourse::BuildRaceScreen();
    for (RaceCharacterMovement* runner : manager->characters) {
        runner->flagImage = screen.runnerFlags.at(static_cast<std::size_t>(runner->indexChar));
        runner->nameText->gameObject().GetComponent<NameTagSize>()->hints = screen.hintPictures;
    }
}

}  // namespace content
