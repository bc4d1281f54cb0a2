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
// The tags draw under the UI, yet some places would still spoil them or what lies beneath: over a hint's
// hand (the first race's tutorial) a tag crowds it; at the screen's side it is cut into a broken word;
// low down it lies over the stamina bar and the banner's clear zone (a runner by or behind the camera);
// over a nearer runner's tag the two read as one garbled word. There a tag fades out, and back in once
// clear. All tags are weighed together so that of two overlapping ones the nearer runner's keeps showing.
class NameTags : public Component {
public:
    std::vector<TextMesh3D*> labels;
    std::vector<const Transform*> hints;  // the hints' hands

protected:
    void LateUpdate() override {
        const CameraPose& pose = CameraBrain::Instance().pose();
        // The camera moves after this frame's updates and the tags are drawn from where it moves to: the
        // tags are placed for that pose, guessed from the camera's last step. Near the camera a stale pose
        // would draw a tag far larger than sized.
        Vector3 step = hasLast_ ? pose.position - lastCamera_ : Vector3{};
        // A cut (the race's first camera taking over) is no step the camera will repeat.
        if (Dot(step, step) > kCutStep * kCutStep) step = {};
        lastCamera_ = pose.position;
        hasLast_ = true;
        CameraPose next = pose;
        next.position = pose.position + step;

        const Vector3 right = Normalized(Cross(next.up, next.forward));
        const Vector3 up = Normalized(Cross(next.forward, right));
        // World units per design pixel at a depth (the canvas is 1280 tall).
        const float tanHalf = std::tan(next.fieldOfView * 0.5f * 3.14159265f / 180);
        auto perPixelAt = [tanHalf](float depth) { return 2 * depth * tanHalf / 1280; };
        std::vector<Tag>& tags = tags_;
        tags.clear();
        for (TextMesh3D* label : labels) {
            const Vector3 at = label->transform().position();
            const float depth = Dot(at - next.position, next.forward);
            if (label->text.empty()) continue;
            if (depth <= 0.1f) {
                label->color.a = 0;  // behind the camera: it comes into view from below, faded
                continue;
            }
            // The camera moves somewhere between staying and the guessed step: the size holds for both.
            const float perPixel = perPixelAt(depth);
            const float stalePerPixel = perPixelAt(std::max(Dot(at - pose.position, pose.forward), 0.1f));
            const float largest = values::kNameTagMaxPixels * std::min(perPixel, stalePerPixel);
            label->fontSize = std::min(
                std::max(values::kNameTagSize, values::kNameTagMinPixels * std::max(perPixel, stalePerPixel)),
                largest);
            const Vector3 d = at - next.position;
            Tag t{label, depth, {360 + Dot(d, right) / perPixel, 640 + Dot(d, up) / perPixel}, 0, 0};
            const float cap = label->fontSize / perPixel;
            t.halfWidth = values::kNameTagCharWidth * cap * static_cast<float>(label->text.size()) * 0.5f;
            t.halfHeight = cap * values::kNameTagHalfHeight;
            tags.push_back(t);
        }
        std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.depth < b.depth; });
        std::vector<const Tag*>& shown = shown_;
        shown.clear();
        for (const Tag& t : tags) {
            bool hidden = Spoilt(t);
            if (!hidden) {
                // A tag already faded comes back only with some room, so two tags at the edge of touching
                // do not flicker.
                const float gap = values::kNameTagGap + (t.label->color.a < 0.5f ? values::kNameTagGap : 0);
                for (const Tag* nearer : shown)
                    if (std::fabs(t.at.x - nearer->at.x) < t.halfWidth + nearer->halfWidth + gap &&
                        std::fabs(t.at.y - nearer->at.y) < t.halfHeight + nearer->halfHeight + gap)
                        hidden = true;
            }
            if (!hidden) shown.push_back(&t);
            const float target = hidden ? 0.0f : 1.0f;
            const float fade = Time::unscaledDeltaTime() / values::kNameTagFade;
            t.label->color.a += std::clamp(target - t.label->color.a, -fade, fade);
        }
    }

private:
    struct Tag {
        TextMesh3D* label;
        float depth;
        Vector2 at;  // where it shows, in the UI's design units (720 x 1280, origin bottom-left)
        float halfWidth, halfHeight;
    };
    // Kept from frame to frame so that placing the tags allocates nothing.
    std::vector<Tag> tags_;
    std::vector<const Tag*> shown_;

    // Whether the tag falls where the screen would spoil it, whatever the other tags do.
    bool Spoilt(const Tag& t) const {
        if (t.at.x - t.halfWidth < 0 || t.at.x + t.halfWidth > values::kScreenWidth) return true;
        if (t.at.y - t.halfHeight < values::kNameTagFloor) return true;
        for (const Transform* hint : hints) {
            if (!hint->gameObject().activeInHierarchy()) continue;
            Rect r = WorldRect(*hint);
            // The picture has air beside the hand (its tap marks reach the top): a tag there does not touch it.
            const float inset = r.width * values::kHintHandInset;
            r = {r.x + inset, r.y, r.width - 2 * inset, r.height};
            if (t.at.x + t.halfWidth > r.x && t.at.x - t.halfWidth < r.x + r.width && t.at.y + t.halfHeight > r.y &&
                t.at.y - t.halfHeight < r.y + r.height)
                return true;
        }
        return false;
    }

    static constexpr float kCutStep = 2;  // units in one frame: further than the race camera ever moves
    Vector3 lastCamera_{};
    bool hasLast_ = false;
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
    auto* tags = runners->AddComponent<NameTags>();
    for (int slot = 0; slot < layout::kLaneCount; ++slot) {
        manager->characters.push_back(BuildRunner(&runners->transform, slot));
        tags->labels.push_back(manager->characters.back()->nameText);
    }

    MakeVolume("EndRaceTrigger", layout::kEndTrigger, "EndRaceTrigger");
    MakeVolume("NearMissVolume", layout::kNearMissVolume);

    GameObject* championship = GameObject::Create("ChampionshipEnv");
    BuildChampionshipDecoration(&championship->transform);
    championship->SetActive(false);
    manager->championshipEnv = championship;

    const racecourse::RaceScreenParts screen = racecourse::BuildRaceScreen();
    for (RaceCharacterMovement* runner : manager->characters) {
        runner->flagImage = screen.runnerFlags.at(static_cast<std::size_t>(runner->indexChar));
    }
    tags->hints = screen.hintPictures;
}

}  // namespace content
