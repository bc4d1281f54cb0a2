/*
 * Starts the podium animations after timed waits, each in a coroutine launched from Start.
 */
#include "results/PodiumAnimators.h"

using namespace platform;

void PodiumTrumpetController::Start() { StartCoroutine(Play()); }

Routine PodiumTrumpetController::Play() {
    co_await WaitForSeconds(AnimationStartDelay);
    if (Animator) Animator->SetEnabled(true);
    // The waits add up: with a delay of 0.5, "Idle" plays 1.5 seconds after Start.
    co_await WaitForSeconds(2 * AnimationStartDelay);
    if (Animator) Animator->Play("Idle");
}

void PodiumCharacterAnimatorController::Start() { StartCoroutine(Choose()); }

Routine PodiumCharacterAnimatorController::Choose() {
    co_await WaitForSeconds(1);
    if (Animator) Animator->SetBool("IsChoosed", true);
}
