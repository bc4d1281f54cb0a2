// The photo-finish detector, a volume just before the line: the player's runner and an opponent entering it
// within 0.25 s of each other (scaled time) raise nearMiss, at most once per race.
#pragma once

#include "platform/Object.h"
#include "platform/SceneData.h"

class RaceNearMiss : public platform::Component {
public:
    static constexpr float kWindow = 0.25f;  // seconds

    float timer = 0;
    bool playerTrigger = false;  // the player's runner is in and waits for an opponent
    bool aiTrigger = false;      // an opponent is in and waits for the player's runner
    bool obiOpen = false;        // not read
    int count = 0;               // opponents through so far

protected:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Fire();
    void SwitchOff();
};
