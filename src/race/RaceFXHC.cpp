/*
 * Turns footfalls into puffs by recycling a fixed set of puff objects. Start fills FeetActiveQueue
 * from FeetActiveList; from then on StepSFX takes the front puff, returns it to the back, plays it
 * at the foot and leaves StopLater to stop it. Two bus events supply the state StepSFX reads, and
 * their order matters: SetFX ignores the skill event until PlayerRaceCharMovement has marked this
 * runner as the player's.
 */
#include "race/RaceFXHC.h"

#include <string>

#include "core/EventManager.h"
#include "platform/Random.h"

void PlayPuff(platform::GameObject& puff, bool play) {
    for (platform::ParticleSystem* system : puff.GetComponentsInChildren<platform::ParticleSystem>()) {
        if (play) {
            system->Play();
        } else {
            system->Stop();
        }
    }
}

void RaceFXHC::OnEnable() {
    Subscribe(EventManager::SkillACtiveness, &RaceFXHC::SetFX);
    Subscribe(EventManager::playerRaceCharacterMovement, &RaceFXHC::PlayerRaceCharMovement);
}

void RaceFXHC::Start() { StartCoroutine(StartUp()); }

platform::Routine RaceFXHC::StartUp() {
    for (platform::GameObject* puff : FeetActiveList) FeetActiveQueue.push_back(puff);
    // The upper bound is exclusive, so the state played is "0", "1" or "2".
    if (_aanimator) _aanimator->Play(std::to_string(platform::Random::Range(0, 3)));
    // The puffs' container leaves the runner, so a puff stays where the foot put it down.
    if (!FeetActiveList.empty() && FeetActiveList.front()) {
        // Only the first puff's parent is detached, so the puffs need to share it.
        if (platform::Transform* container = FeetActiveList.front()->transform.parent()) container->SetParent(nullptr, true);
    }
    co_await platform::WaitForSeconds(2);
    if (_aanimator) _aanimator->SetBool("ToStart", true);
}

void RaceFXHC::SetFX(bool on) {
    if (isPlayer) isSkillOn = on;
}

void RaceFXHC::PlayerRaceCharMovement(::RaceCharacterMovement* runner) { isPlayer = runner == RaceCharacterMovement; }

void RaceFXHC::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "StepSFX") StepSFX(event.intParameter);
}

void RaceFXHC::StepSFX(int footIndex) {
    if (isPlayer) EventManager::invokeHaptic.Raise(vibrationTypes::LightImpact);
    // An index other than 1 or 2 shows no puff, though the player's runner has already vibrated
    // for it.
    if ((footIndex != 1 && footIndex != 2) || FeetActiveQueue.empty()) return;
    platform::Transform* foot = footIndex == 2 ? rightShatter : leftShatter;
    platform::GameObject* puff = FeetActiveQueue.front();
    FeetActiveQueue.pop_front();
    // Rotating before the null test lets an empty entry pass its turn instead of blocking the
    // front. With three puffs, the fourth footfall uses the first puff again.
    FeetActiveQueue.push_back(puff);
    if (!puff) return;
    if (foot) puff->transform.SetPosition(foot->position() + platform::Vector3{0, 0, kPuffAhead});
    if (platform::Transform* skillVariant = puff->transform.GetChild(1)) skillVariant->gameObject().SetActive(isSkillOn);
    PlayPuff(*puff, true);
    StartCoroutine(StopLater(puff->Handle()));
}

platform::Routine RaceFXHC::StopLater(platform::Ref<platform::GameObject> puff) {
    co_await platform::WaitForSeconds(kPuffTime);
    // The puff can be gone when the wait ends, hence the handle and this test.
    if (puff) PlayPuff(*puff, false);
}
