/*
 * Cycles a fixed set of footstep puffs between two lists. An animation event calls StepFX, which
 * moves the front puff from the active to the passive list and plays it, and ReturnLater moves it
 * back. Because every step waits the same time, the front of the passive list is the puff that has
 * played longest.
 */
#include "race/RaceFX.h"

#include "platform/SceneData.h"

namespace {
// The puff and its first child: the two systems this variant plays and stops.
void PlayWithFirstChild(platform::GameObject& puff, bool play) {
    platform::ParticleSystem* systems[2] = {puff.GetComponent<platform::ParticleSystem>(), nullptr};
    if (platform::Transform* child = puff.transform.GetChild(0)) systems[1] = child->gameObject().GetComponent<platform::ParticleSystem>();
    for (platform::ParticleSystem* s : systems) {
        if (!s) continue;
        if (play) {
            s->Play();
        } else {
            s->Stop();
        }
    }
}
}  // namespace

void RaceFX::Start() {
    if (!FeetActiveQueue.empty() && FeetActiveQueue.front()) {
        // Unparents the puffs' container but keeps its world placement, so placed puffs no longer
        // move with its former parent.
        if (platform::Transform* container = FeetActiveQueue.front()->transform.parent()) container->SetParent(nullptr, true);
    }
}

void RaceFX::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "StepFX") StepFX(event.intParameter);
}

void RaceFX::StepFX(int footIndex) {
    platform::Transform* feet[4] = {leftFrontShatter, rightFrontShatter, leftRearShatter, rightRearShatter};
    // With every puff in use a step shows nothing: four puffs allow four steps within kPuffTime.
    if (footIndex < 1 || footIndex > 4 || FeetActiveQueue.empty()) return;
    platform::GameObject* puff = FeetActiveQueue.front();
    FeetActiveQueue.erase(FeetActiveQueue.begin());
    FeetPassiveQueue.push_back(puff);
    if (puff) {
        if (platform::Transform* foot = feet[footIndex - 1]) puff->transform.SetPosition(foot->position() + platform::Vector3{0, 0, kPuffAhead});
        PlayWithFirstChild(*puff, true);
    }
    StartCoroutine(ReturnLater());
}

platform::Routine RaceFX::ReturnLater() {
    co_await platform::WaitForSeconds(kPuffTime);
    if (FeetPassiveQueue.empty()) co_return;
    platform::GameObject* puff = FeetPassiveQueue.front();
    FeetPassiveQueue.erase(FeetPassiveQueue.begin());
    FeetActiveQueue.push_back(puff);
    if (puff) PlayWithFirstChild(*puff, false);
}
