// The finish tape: the first runner through it breaks the segment of its lane; the other two vanish.
#pragma once

#include "platform/Object.h"
#include "platform/SceneData.h"

class FinishRopeController : public platform::Component {
public:
    // Lane bounds on x: below the first the left segment, from the second on the right one.
    static constexpr float kLeftBound = 2, kRightBound = 3;

    platform::GameObject* leftRope = nullptr;    // each segment's Animator (off) plays the break when switched on
    platform::GameObject* middleRope = nullptr;
    platform::GameObject* rightRope = nullptr;
    bool isActive = false;  // a lane has been decided; later runners change nothing

protected:
    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
