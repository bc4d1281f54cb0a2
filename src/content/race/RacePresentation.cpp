// The race presentation on the course's runners: per runner its particle effects, per body the footstep
// puffs with their run clip and the stamina tint; the finish effect; the finish tape; the photo-finish
// detector; the race camera rig with its target group and the intro shot. Objects carry their field's name.
#include "content/race/RacePresentation.h"

#include <cmath>
#include <string>

#include "content/race/RaceLayout.h"
#include "content/race/RacePresentationValues.h"
#include "platform/AnimationEvents.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "race/BodyMeshFinder.h"
#include "race/FinishRopeController.h"
#include "race/RaceCameraController.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceFXHC.h"
#include "race/RaceNearMiss.h"
#include "race/RaceParticleManager.h"

namespace content {

using namespace platform;
namespace layout = racelayout;
namespace values = racepresentation::values;

namespace {

// The constant part of a particle effect. Where it sits, its direction and its emitter shape are
// arguments of MakeEffect instead, so one look can serve several places. The tables below fill
// these fields by position, so a field added or moved here shifts the values in each of them.
struct EffectLook {
    const char* sprite;
    Color colour;
    float rate, burst, speed, lifetime, size, gravity;
    bool loop;
};

// Creates a child object of `parent` carrying one particle system and copies the look into it. The
// system is returned so that callers can go on to hide, scale, stop or nest it. Without further
// arguments it emits upwards from a sphere of 0.3.
ParticleSystem* MakeEffect(Transform* parent, const std::string& name, Vector3 at, const EffectLook& look,
                           Vector3 direction = {0, 1, 0}, const char* shape = "sphere", Vector3 shapeSize = {0.3f, 0.3f, 0.3f}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.localPosition = at;
    auto* e = o->AddComponent<ParticleSystem>();
    e->sprite = look.sprite;
    e->startColor = look.colour;
    // Same colour at alpha 0, so a particle fades out over its life without changing hue.
    e->endColor = look.colour.WithAlpha(0);
    e->emissionRate = look.rate;
    e->burstCount = look.burst;
    e->startSpeed = look.speed;
    e->startLifetime = look.lifetime;
    e->startSize = look.size;
    e->gravity = look.gravity;
    e->loop = look.loop;
    e->direction = direction;
    e->shape = shape;
    e->shapeSize = shapeSize;
    return e;
}

// The effect looks, as data.
constexpr EffectLook kSpeedLines{"streak", values::kSpeedLinesColour, values::kSpeedLinesMin, 0, 9, 0.3f, 0.6f, 0, true};
constexpr EffectLook kLightning{"spark", values::kLightningColour, 30, 0, 1.5f, 0.3f, 0.22f, 0, true};
constexpr EffectLook kDrips{"circle", values::kDripColour, 12, 0, 0.5f, 0.7f, 0.08f, -6, true};
// The one look that does not loop: with a rate of 0, all its particles come from a single burst of
// 26.
constexpr EffectLook kBurst{"star", values::kBurstColour, 0, 26, 3.2f, 0.6f, 0.2f, -2, false};
constexpr EffectLook kTrail{"streak", values::kTrailColour, 40, 0, 3, 0.45f, 0.35f, 0, true};
constexpr EffectLook kSprint{"smoke", values::kSprintColour, 14, 0, 1.4f, 0.45f, 0.35f, 0, true};
constexpr EffectLook kStamina{"star", values::kStaminaColour, 18, 0, 1.2f, 0.8f, 0.16f, 0.5f, true};
constexpr EffectLook kBlock{"smoke", values::kBlockColour, 16, 0, 0.8f, 0.9f, 0.4f, 0.3f, true};
constexpr EffectLook kDust{"smoke", values::kDustColour, 10, 5, 0.5f, 0.5f, 0.2f, 0, true};
// With a rate of 0 the grit comes only in bursts of 4, while the dust it accompanies has both a
// burst and a steady rate.
constexpr EffectLook kGrit{"circle", values::kGritColour, 0, 4, 1.2f, 0.35f, 0.05f, -5, true};
constexpr EffectLook kSkillPuff{"spark", values::kSkillPuffColour, 12, 6, 1.6f, 0.35f, 0.14f, 0, true};
// The two confetti looks share rate, burst, speed, lifetime and gravity, so they move as one
// cloud; only sprite, colour and size differ.
constexpr EffectLook kConfetti{"star", values::kConfettiA, 30, 40, 4, 1.4f, 0.16f, -3, true};
constexpr EffectLook kConfettiOther{"circle", values::kConfettiB, 30, 40, 4, 1.4f, 0.14f, -3, true};

// Adds the particle manager to the runner and fills its references. Each effect is a child of the
// runner and so moves along with it. Only the speed lines stay active; the other seven start
// hidden.
void BuildRunnerEffects(RaceCharacterMovement& runner) {
    Transform* t = &runner.transform();
    auto* effects = runner.gameObject().AddComponent<RaceParticleManager>();
    effects->CharMovement = &runner;
    effects->SpeedParticleMinValue = values::kSpeedLinesMin;
    effects->SpeedParticleMaxValue = values::kSpeedLinesMax;
    // Starts at the same minimum that kSpeedLines uses as its emission rate, so the manager's
    // count and the system agree from the outset.
    effects->speedParticleCount = values::kSpeedLinesMin;
    // Streaks flow back past the runner from ahead of it.
    effects->SpeedParticle = &MakeEffect(t, "SpeedParticle", values::kSpeedLinesAt, kSpeedLines, {0, 0, -1}, "box",
                                         values::kSpeedLinesBox)->transform();
    // Deactivates the effect's whole object and hands the system back, so an effect can be made,
    // hidden and assigned in one expression.
    auto hidden = [](ParticleSystem* e) {
        e->gameObject().SetActive(false);
        return e;
    };
    effects->LightningParticle = &hidden(MakeEffect(t, "LightningParticle", values::kBodyEffectAt, kLightning))->gameObject();
    effects->WaterDrippingParticle = &hidden(MakeEffect(t, "WaterDrippingParticle", {0, 1.7f, 0}, kDrips))->gameObject();
    effects->SkillOneShotParticle = &hidden(MakeEffect(t, "SkillOneShotParticle", values::kBodyEffectAt, kBurst))->gameObject();
    // Kept in a local because the manager stores only the trail's GameObject, while the scaling
    // and the Stop below need the system. It sits 0.4 behind the runner and streams backwards.
    ParticleSystem* trail = hidden(MakeEffect(t, "SkillTrailParticle", {0, 0.9f, -0.4f}, kTrail, {0, 0, -1}, "box", {0.4f, 1.2f, 0.2f}));
    trail->transform().localScale = {0.1f, 0.1f, 0.1f};
    effects->SkillTrailParticle = &trail->gameObject();
    effects->SpeedTapParticle = hidden(MakeEffect(t, "SpeedTapParticle", {0, 0.15f, -0.3f}, kSprint, {0, 0.3f, -1}));
    effects->StaminaParticle = hidden(MakeEffect(t, "StaminaParticle", {0, 0.6f, 0}, kStamina, {0, 1, 0}, "sphere", {0.5f, 0.8f, 0.5f}));
    effects->SpeedDownParticle = hidden(MakeEffect(t, "SpeedDownParticle", {0, 1.6f, 0}, kBlock, {0, -0.4f, 0}));
    // These four are stopped as well as hidden; the lightning, the drips and the burst are only
    // hidden.
    for (ParticleSystem* e : {trail, effects->SpeedTapParticle, effects->StaminaParticle, effects->SpeedDownParticle}) e->Stop();
}

// The finish effect: the runner's first child, shown by the race camera at the end of the race.
void BuildFinishEffect(RaceCharacterMovement& runner) {
    GameObject* finish = GameObject::Create("FinishEffect", &runner.transform());
    // The runner already has its other effects as children, so a new child would come after them.
    // Moving it to index 0 puts it first, and the puff pools that BuildBodyPresentation adds later
    // do not displace it.
    finish->transform.SetSiblingIndex(0);
    for (const EffectLook* look : {&kConfetti, &kConfettiOther}) {
        ParticleSystem* e = MakeEffect(&finish->transform, "confetti", {0, 2.4f, 0}, *look, {0, 1, 0}, "sphere", {1.2f, 0.4f, 1.2f});
        // Nothing here calls Play: the systems are set to start by themselves, so showing the
        // parent object is enough.
        e->playOnAwake = true;
    }
    finish->SetActive(false);
}

// Equips one body of a runner. `index` is the body's slot in `runner.bodys` and is used again for
// `runner.bodyColouring`, which keeps the two lists parallel.
void BuildBodyPresentation(RaceCharacterMovement& runner, int index, GameObject& body) {
    Transform* b = &body.transform;
    auto* fx = body.AddComponent<RaceFXHC>();
    // This may be null: a body without an Animator gets no start poses but still receives the
    // puffs, footfalls and tint.
    fx->_aanimator = body.GetComponent<Animator>();
    // The three start poses this component plays, after the course's own entries (a run wins over them).
    if (fx->_aanimator) {
        fx->_aanimator->clips.OnState("0", "crouch", 0).OnState("1", "crouch", 1).OnState("2", "crouch", 2);
    }
    fx->RaceCharacterMovement = &runner;
    // The two foot markers are empty objects under the body, mirrored in x at 0.11 either side, so
    // they follow it as it moves.
    GameObject* left = GameObject::Create("leftShatter", b);
    left->transform.localPosition = values::kLeftFoot;
    GameObject* right = GameObject::Create("rightShatter", b);
    right->transform.localPosition = values::kRightFoot;
    fx->leftShatter = &left->transform;
    fx->rightShatter = &right->transform;
    // The pool's container sits under the runner until the puffs are first used; it then stays in the world.
    GameObject* pool = GameObject::Create("FeetActiveList", &runner.transform());
    // Each puff is a small tree: the dust system at the root with the grit and the skill variant
    // below it. Six puffs make 18 particle systems per body.
    for (int i = 0; i < values::kPuffsPerBody; ++i) {
        ParticleSystem* puff = MakeEffect(&pool->transform, "footPuff", {}, kDust, {0, 0.4f, -1}, "sphere", {0.08f, 0.02f, 0.08f});
        MakeEffect(&puff->transform(), "grit", {}, kGrit, {0, 1, -0.6f}, "sphere", {0.06f, 0.02f, 0.06f});
        MakeEffect(&puff->transform(), "skillPuff", {}, kSkillPuff, {0, 1, 0}, "sphere", {0.1f, 0.05f, 0.1f})->gameObject().SetActive(false);
        // The `true` includes inactive objects; without it the skill variant, deactivated just
        // above, would be missed.
        for (ParticleSystem* s : puff->gameObject().GetComponentsInChildren<ParticleSystem>(true)) s->Stop();
        fx->FeetActiveList.push_back(&puff->gameObject());
    }

    // The run clip's footfalls, paced by the runner's animation speed.
    auto* footfalls = body.AddComponent<ClipEvents>();
    footfalls->speedParameter = "SpeedMultiplier";
    // The clip lasts two step intervals, 0.6 s, with step 1 at 0 and step 2 at 0.3. The next
    // loop's step 1 then falls at 0.6, so the footfalls stay evenly spaced across the loop. A step
    // added here needs the length to grow with it.
    footfalls->clips = {{"Run", {"Run"}, 2 * values::kRunStepInterval,
                         {{0, {"StepSFX", 1}}, {values::kRunStepInterval, {"StepSFX", 2}}}}};

    auto* tint = body.AddComponent<BodyMeshFinder>();
    if (auto* mesh = body.GetComponent<MeshRenderer>()) tint->bodyMeshs.push_back(mesh);
    tint->SetEnabled(false);  // the runner switches on its own body's tint
    // Grows the list only when the slot is beyond its end and never shrinks it. Bodies may be
    // missing: with slots 0 and 2 filled and an empty list, it grows to 1 and then to 3, and entry
    // 1 keeps its default value.
    if (runner.bodyColouring.size() <= static_cast<std::size_t>(index)) runner.bodyColouring.resize(static_cast<std::size_t>(index) + 1);
    runner.bodyColouring[static_cast<std::size_t>(index)] = tint;
}

// A tape segment's break, as its animation clip would play it: while its Animator runs, the two halves swing
// open about the segment's ends and drop.
class TapeBreakView : public Component {
public:
    // BuildFinishTape sets all three pointers. LateUpdate tests only the animator, so both halves
    // must be set before that animator is enabled.
    Animator* animator = nullptr;
    Transform* leftHalf = nullptr;
    Transform* rightHalf = nullptr;

protected:
    // Sets the pose outright from the animator's state time instead of adding to it, so the frame
    // rate does not affect the result. While the animator is disabled the halves keep their pose,
    // which at first is the straight tape.
    void LateUpdate() override {
        if (!animator || !animator->isActiveAndEnabled()) return;
        const float t = Clamp01(animator->stateTime() / values::kTapeBreakTime);
        // At 0.3 s, t is 0.5 and open is 0.75, which turns the halves by 52.5 and 41.25 degrees.
        // From 0.6 s on, the clamp holds them at 70 and 55.
        const float open = t * (2 - t);  // eases out
        leftHalf->localEulerAngles = {0, -70 * open, -55 * open};
        rightHalf->localEulerAngles = {0, 70 * open, 55 * open};
    }
};

// Builds one trigger volume with the rope controller and three separate tape segments, which the
// controller reaches through its fields.
void BuildFinishTape() {
    GameObject* volume = GameObject::Create("FinishRope");
    volume->transform.localPosition = layout::kTapeTrigger.centre;
    auto* trigger = volume->AddComponent<Collider>();
    trigger->size = layout::kTapeTrigger.size;
    trigger->isTrigger = true;
    auto* tape = volume->AddComponent<FinishRopeController>();
    // Gives 0 and 5, so the segments below run from 0 to 2, 2 to 3 and 3 to 5.
    const float left = layout::kTrackCentreX - layout::kTrackWidth * 0.5f, right = left + layout::kTrackWidth;
    struct Span {
        const char* name;
        float from, to;
        // A pointer to member lets the one loop below store each segment in its own controller
        // field.
        GameObject* FinishRopeController::*field;
    };
    const Span spans[3] = {{"leftRope", left, layout::kTapeLeftBound, &FinishRopeController::leftRope},
                           {"middleRope", layout::kTapeLeftBound, layout::kTapeRightBound, &FinishRopeController::middleRope},
                           {"rightRope", layout::kTapeRightBound, right, &FinishRopeController::rightRope}};
    for (const Span& s : spans) {
        GameObject* segment = GameObject::Create(s.name);
        // The segment's origin is its left end, not its middle; the pivot positions below count
        // from there.
        segment->transform.localPosition = {s.from, values::kTapeHeight, layout::kFinishZ};
        auto* animator = segment->AddComponent<Animator>();
        animator->controller = "tape";
        // The break state is selected in advance and the animator then switched off, so enabling
        // it is what sets TapeBreakView moving.
        animator->Play("Break");
        animator->SetEnabled(false);
        auto* view = segment->AddComponent<TapeBreakView>();
        view->animator = animator;
        const float half = (s.to - s.from) * 0.5f;
        Transform* pivots[2];
        for (int k = 0; k < 2; ++k) {
            // Each half hangs from its own end of the segment.
            GameObject* pivot = GameObject::Create(k == 0 ? "tapeLeftHalf" : "tapeRightHalf", &segment->transform);
            pivot->transform.localPosition = {k == 0 ? 0 : 2 * half, 0, 0};
            GameObject* piece = GameObject::Create("tape", &pivot->transform);
            // Shifts the piece inward from its pivot by half its own length. For the left segment
            // `half` is 1: the pieces are centred at x 0.5 and 1.5, each 1 long, and meet at 1
            // without a gap.
            piece->transform.localPosition = {k == 0 ? half * 0.5f : -half * 0.5f, 0, 0};
            piece->transform.localScale = {half, values::kTapeThickness, values::kTapeThickness};
            auto* r = piece->AddComponent<MeshRenderer>();
            r->mesh = "box";
            r->material()->color = values::kTapeColour;
            r->castShadow = false;
            pivots[k] = &pivot->transform;
        }
        view->leftHalf = pivots[0];
        view->rightHalf = pivots[1];
        tape->*(s.field) = segment;
    }
}

// Builds the target group, the intro shot and the race camera, then the controller that ties them
// together. The controller comes last because it takes pointers to the others.
void BuildCameras(const std::vector<RaceCharacterMovement*>& runners) {
    GameObject* groupObject = GameObject::Create("RaceTargetGroup");
    groupObject->transform.localPosition = {layout::kTrackCentreX, 0, layout::kStartZ};
    auto* group = groupObject->AddComponent<TargetGroup>();
    // Each runner joins with the same weight of 1 and the same radius, so at first none dominates
    // the framing.
    for (RaceCharacterMovement* r : runners) group->members.push_back({r->gameObject().Handle(), 1, values::kMemberRadius});

    GameObject* aim = GameObject::Create("RaceStartAim");
    aim->transform.localPosition = values::kIntroAim;
    GameObject* intro = GameObject::Create("RaceStartCamera");
    intro->transform.localPosition = values::kIntroAt;
    auto* introCam = intro->AddComponent<VirtualCamera>();
    introCam->priority = values::kIntroPriority;
    introCam->fieldOfView = values::kIntroFov;
    introCam->lookAt = aim->Handle();

    GameObject* race = GameObject::Create("RaceCamera");
    auto* raceCam = race->AddComponent<VirtualCamera>();
    raceCam->priority = values::kRacePriority;
    raceCam->fieldOfView = values::kRaceFov;
    raceCam->blendTime = values::kRaceBlend;
    raceCam->targetGroup = group->Handle<TargetGroup>();
    // The camera follows the group's object and not a single runner, so the follow offset is
    // measured from the group.
    raceCam->follow = groupObject->Handle();
    raceCam->followOffset = values::kRaceFollowOffset;
    raceCam->composer.trackedObjectOffset = values::kRaceTrackedOffset;
    // Takes the controller's own base distance, so the composer's starting value and the
    // controller's cannot drift apart.
    raceCam->composer.minimumDistance = RaceCameraController::kBaseDistance;
    raceCam->hasNoise = true;

    auto* controller = GameObject::Create("RaceCameraController")->AddComponent<RaceCameraController>();
    controller->TargetGroup = group;
    controller->raceCamera = raceCam;
    controller->InitCamera = introCam;
    controller->DistanceValue = values::kDistanceValue;
    controller->CamDistanceMultiplier = values::kCamDistanceMultiplier;
    controller->TweenDelay = values::kTweenDelay;
    controller->NoiseValues.assign(std::begin(values::kNoiseValues), std::end(values::kNoiseValues));
    controller->isNearMiss = values::kIsNearMiss;
}

}  // namespace

// Needs the course to be built already, because it looks up the runners, their bodies and the
// near-miss volume in the scene. Inactive runners are included. With no runners, the tape and
// cameras are still built, around an empty group.
void BuildRacePresentation(SceneContext&, const SceneFlags&) {
    std::vector<RaceCharacterMovement*> runners = FindObjectsOfType<RaceCharacterMovement>(true);
    for (RaceCharacterMovement* runner : runners) {
        BuildRunnerEffects(*runner);
        BuildFinishEffect(*runner);
        // Counts by slot and skips empty ones, so that a body's index stays its place in `bodys`.
        for (std::size_t i = 0; i < runner->bodys.size(); ++i)
            if (runner->bodys[i]) BuildBodyPresentation(*runner, static_cast<int>(i), *runner->bodys[i]);
    }
    BuildFinishTape();
    // The volume is optional: a scene without it simply gets no photo-finish detector.
    if (GameObject* nearMiss = GameObject::FindIncludingInactive("NearMissVolume")) nearMiss->AddComponent<RaceNearMiss>();
    BuildCameras(runners);
}

}  // namespace content
