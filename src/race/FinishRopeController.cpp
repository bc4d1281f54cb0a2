/*
 * Decides the tape once: the first collider tagged AI or Player picks a segment by its x, the
 * others are hidden, and the picked one's Animator is enabled.
 */
#include "race/FinishRopeController.h"

#include "race/RaceEffectsProbes.h"

void FinishRopeController::Awake() {
    race::RegisterEffectsProbes();
}

void FinishRopeController::OnTriggerEnter(platform::Collider& other) {
    if (isActive) return;
    platform::GameObject& runner = other.gameObject();
    if (!runner.CompareTag("AI") && !runner.CompareTag("Player")) return;
    isActive = true;
    const float x = runner.transform.position().x;
    // A bound belongs to the segment on its right: 1.9 is left, 2 is middle, 3 is right.
    platform::GameObject* broken = x < kLeftBound ? leftRope : x < kRightBound ? middleRope : rightRope;
    for (platform::GameObject* segment : {leftRope, middleRope, rightRope}) {
        if (segment && segment != broken) segment->SetActive(false);
    }
    if (!broken) return;
    if (auto* animation = broken->GetComponent<platform::Animator>()) animation->SetEnabled(true);
}
