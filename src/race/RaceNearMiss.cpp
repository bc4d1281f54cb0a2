#include "race/RaceNearMiss.h"

#include "core/EventManager.h"
#include "platform/Time.h"

void RaceNearMiss::Update() {
    if (playerTrigger || aiTrigger) timer -= platform::Time::deltaTime();
}

void RaceNearMiss::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& runner = other.gameObject();
    if (runner.CompareTag("AI")) {
        count += 1;
        if (!playerTrigger) {
            // Each opponent ahead of the player's runner opens the window afresh.
            timer = kWindow;
            aiTrigger = true;
        } else if (timer > 0) {
            Fire();
        }
    } else if (runner.CompareTag("Player")) {
        if (count == 4) {
            SwitchOff();  // every opponent is through: nobody is left to be close
        } else if (!aiTrigger) {
            timer = kWindow;
            playerTrigger = true;
        } else if (timer > 0) {
            Fire();
        }
    }
}

void RaceNearMiss::Fire() {
    EventManager::nearMiss.Raise();
    SwitchOff();
}

// The volume's object goes: no contact reaches it again in this race.
void RaceNearMiss::SwitchOff() { gameObject().SetActive(false); }
