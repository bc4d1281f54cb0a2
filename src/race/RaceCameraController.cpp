/*
 * Frames the runners while a race is on. Event handlers store the followed runner and the race and
 * skill flags; Update then weights the group's members by their distance from that runner, and the
 * sum of the weights sets both the camera distance and the shake level. Shake, field of view and
 * offset change through tweens, not in jumps. RaceEnd stops the weighting and eases the group back
 * to the followed runner alone.
 */
#include "race/RaceCameraController.h"

#include <cmath>

#include "core/EventManager.h"
#include "platform/Audio.h"
#include "platform/Time.h"
#include "race/RaceEffectsProbes.h"

void RaceCameraController::Awake() { race::RegisterEffectsProbes(); }

void RaceCameraController::OnEnable() {
    Subscribe(EventManager::setCameraTargetTransform, &RaceCameraController::SetCameraTargetTransform);
    Subscribe(EventManager::StartRace, &RaceCameraController::RaceStart);
    Subscribe(EventManager::SkillACtiveness, &RaceCameraController::SkillStatus);
    Subscribe(EventManager::firstCamera, &RaceCameraController::FirstCamera);
    Subscribe(EventManager::lastCamera, &RaceCameraController::LastCamera);
    Subscribe(EventManager::nearMiss, &RaceCameraController::NearMiss);
    Subscribe(EventManager::EndTrigger, &RaceCameraController::EndTrigger);
    Subscribe(EventManager::EndRace, &RaceCameraController::RaceEnd);
}

void RaceCameraController::Start() {
    if (!raceCamera) return;
    // These point into the camera object, so they are valid only while it exists. Without a camera
    // they stay null, which is why their users test them.
    groupComposer = &raceCamera->composer;
    cameraNoise = &raceCamera->noise;
    cameraTransposer = raceCamera;
}

void RaceCameraController::SetCameraTargetTransform(platform::Transform* target) { TargetTransform = target; }

void RaceCameraController::RaceStart() {
    if (InitCamera) InitCamera->priority = kHandOverPriority;
    isRaceStarted = true;
}

void RaceCameraController::SkillStatus(bool on) { isSkillOnUsage = on; }

void RaceCameraController::Update() {
    if (isRaceStarted) OrderTargetList();
}

void RaceCameraController::OrderTargetList() {
    // The followed runner arrives by event, so there may be none yet; weights and shake then stay
    // as they are.
    if (!TargetGroup || !TargetTransform) return;
    const float playerZ = TargetTransform->position().z;
    sumWeight = 0;
    for (platform::TargetGroup::Member& member : TargetGroup->members) {
        platform::GameObject* target = member.target.Get();
        if (!target) continue;
        const float d = std::fabs(playerZ - target->transform.position().z);
        // The weight falls evenly from 1 beside the followed runner to 0 at DistanceValue: with a
        // DistanceValue of 10, a runner 4 away gets 0.6. Beyond that distance it is held at 0, as
        // a negative weight would lower the sum.
        member.weight = DistanceValue - d >= 0 ? (DistanceValue - d) / DistanceValue : 0;
        // The followed runner counts in full whatever DistanceValue is.
        if (&target->transform == TargetTransform) member.weight = 1;
        sumWeight += member.weight;
    }
    if (groupComposer) groupComposer->minimumDistance = sumWeight * CamDistanceMultiplier + kBaseDistance;
    // A skill in use overrides the crowd. Otherwise the sum decides: the followed runner plus two
    // at 0.6 make 2.2, which selects level 1.
    const std::size_t index = isSkillOnUsage ? 3 : sumWeight < 2 ? 0 : sumWeight < 4 ? 1 : 2;
    // The shake tween restarts when the level changes: restarted every frame, a tween (which first moves on
    // the frame after it is made) would never move the shake at all.
    if (index < NoiseValues.size() && (!noiseTween_.IsActive() || NoiseValues[index] != noiseLevel_)) {
        // Once the shake has reached its level there is nothing to tween; without this test a
        // finished tween would be made anew every frame.
        if (NoiseValues[index] != value) SetCamNoise(NoiseValues[index]);
    }
}

void RaceCameraController::SetCamNoise(float n) {
    // Records the level being headed for, while value holds the shake at this moment.
    // OrderTargetList compares against the former to let a running tween finish.
    noiseLevel_ = n;
    // The old tween must go first, or two would write value in the same frame. The new one reads
    // its start from value, so it carries on from where the old one stopped.
    noiseTween_.Kill();
    noiseTween_ = platform::Tween::To([this] { return value; },
                                      [this](float v) {
                                          value = v;
                                          if (cameraNoise) cameraNoise->amplitudeGain = cameraNoise->frequencyGain = v;
                                      },
                                      n, TweenDelay)
                      .SetLink(this);
}

void RaceCameraController::Cue(float fieldOfView, float offsetZ) {
    if (!raceCamera) return;
    // The tween functions hold this raw pointer after Cue has returned, so both tweens are linked
    // to the camera as well as to this controller.
    platform::VirtualCamera* cam = raceCamera;
    platform::Tween::To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, fieldOfView, kCueTime)
        .SetLink(this)
        .SetLink(cam);
    platform::Tween::To([cam] { return cam->composer.trackedObjectOffset.z; },
                        [cam](float v) { cam->composer.trackedObjectOffset.z = v; }, offsetZ, kCueTime)
        .SetLink(this)
        .SetLink(cam);
}

// Switching either cue off leads to the same resting view, field of view 60 and offset 1; only
// their offsets when on differ.
void RaceCameraController::FirstCamera(bool on) { Cue(on ? 70 : 60, on ? -0.25f : 1); }

void RaceCameraController::LastCamera(bool on) { Cue(on ? 70 : 60, on ? 1.25f : 1); }

void RaceCameraController::NearMiss() {
    if (isNearMiss) return;
    platform::Time::SetTimeScale(kSlowMotion);
    platform::AudioListener::SetVolume(0);
}

void RaceCameraController::EndTrigger() {
    if (!isNearMiss) return;
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetVolume(1);
}

void RaceCameraController::RaceEnd() {
    // Cleared first, because Update would otherwise recompute the weights each frame and overwrite
    // the tweens started below.
    isRaceStarted = false;
    SetCamNoise(0);
    if (groupComposer) groupComposer->minimumDistance = kBaseDistance;
    if (TargetGroup) {
        platform::TargetGroup* group = TargetGroup;
        for (std::size_t i = 0; i < group->members.size(); ++i) {
            platform::GameObject* target = group->members[i].target.Get();
            // Members whose object is gone fade to 0 along with the other runners.
            const float to = target && &target->transform == TargetTransform ? 1.0f : 0.0f;
            // The tween keeps the index, not a reference to the member, because a change to the
            // list could move its elements. Both functions check the index again at each step in
            // case the list has shrunk.
            platform::Tween::To([group, i] { return i < group->members.size() ? group->members[i].weight : 0.0f; },
                                [group, i](float v) {
                                    if (i < group->members.size()) group->members[i].weight = v;
                                },
                                to, TweenDelay)
                .SetLink(this)
                .SetLink(group);
        }
    }
    // The finish effect is the runner's first child.
    if (TargetTransform && TargetTransform->childCount() > 0) TargetTransform->GetChild(0)->gameObject().SetActive(true);
}
