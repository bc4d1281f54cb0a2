/*
 * Start checks the scene's lists and launches a coroutine that flies the camera through two legs,
 * swaps cameras and raises StartRace. The tweens run beside the coroutine, so each wait adds the
 * leg's travel time to the pause that follows it.
 */
#include "race/InitialCameraController.h"

#include <cmath>

#include "core/EventManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {
float Positive(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}
}  // namespace

platform::Vector3 InitialCameraController::ShortWayTo(platform::Vector3 from, platform::Vector3 to) {
    auto axis = [](float a, float b) {
        float d = Positive(b) - Positive(a);
        // From 350 to 10, d is -340 and becomes 20, so the result is 370: the camera turns 20
        // degrees forward, not 340 back.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return a + d;
    };
    return {axis(from.x, to.x), axis(from.y, to.y), axis(from.z, to.z)};
}

void InitialCameraController::Start() {
    // FlyThrough indexes these lists unchecked, up to TargetDelays[4], so the sizes are settled
    // here.
    if (!InitCamTransform || FirstCamTargets.size() < 3 || TweenDelays.size() < 2 || TargetDelays.size() < 5) {
        platform::Debug::LogWarning(
            "InitialCameraController: needs the intro camera, 3 way-points, 2 travel times and 5 pauses; no fly-through");
        return;
    }
    StartCoroutine(FlyThrough());
}

void InitialCameraController::Leg(platform::Transform& target, float travel) {
    platform::Transform& cam = *InitCamTransform;
    // The turn takes nine tenths of the travel time, so a 2 second leg stops turning after 1.8
    // seconds, before the camera arrives.
    platform::Tween::Rotate(cam, ShortWayTo(cam.localEulerAngles, target.eulerAngles()), 0.9f * travel).SetLink(this);
    platform::Tween::Move(cam, target.position(), travel).SetLink(this);
}

platform::Routine InitialCameraController::FlyThrough() {
    co_await platform::WaitForSeconds(TargetDelays[0]);
    if (FirstCamTargets[1]) Leg(*FirstCamTargets[1], TweenDelays[0]);
    co_await platform::WaitForSeconds(TweenDelays[0] + TargetDelays[1]);
    if (FirstCamTargets[2]) Leg(*FirstCamTargets[2], TweenDelays[1]);
    co_await platform::WaitForSeconds(TweenDelays[1] + TargetDelays[2]);
    if (RaceCamTransform) RaceCamTransform->gameObject().SetActive(true);
    InitCamTransform->gameObject().SetActive(false);
    co_await platform::WaitForSeconds(TargetDelays[4]);
    EventManager::StartRace.Raise();
}
