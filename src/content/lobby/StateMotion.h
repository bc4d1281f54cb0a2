// Gives a menu widget's animation states their motion. The screen controller only plays state names
// ("SkillShopIn", "IncrementalsOut", "NotEnough"...); this component, placed on an object that stays active,
// watches the controller and moves, scales, shows or hides its target when a state is entered.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Object.h"
#include "platform/SceneData.h"

namespace content {

class StateMotion : public platform::Component {
public:
    enum class Kind {
        Enter,      // show, then grow from 0 to 1
        Exit,       // shrink to 0, then hide
        SlideAway,  // move by `offset` from the home position
        SlideHome,  // move back to the home position
        Shake,      // a short horizontal shake
        Pulse,      // a scale punch (a shine on a shown button), back at the home position
    };
    struct Motion {
        Kind kind = Kind::Enter;
        platform::Vector3 offset;   // SlideAway
        float duration = 0.3f;      // seconds
        platform::GameObject* flash = nullptr;  // shown for `flashSeconds` when the state is entered
        float flashSeconds = 1.5f;
        // Pulse: skipped while this holds, so a widget slid away from under an open panel stays away.
        std::function<bool()> keepAway = nullptr;
    };

    platform::Animator* animator = nullptr;  // the controller to follow
    platform::GameObject* target = nullptr;  // what moves (default: this object)
    std::map<std::string, Motion> motions;   // by state name

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // A new entry into a state, or the clock gone back: off the frame's path, which only compares.
    [[gnu::noinline]] void Follow(float time);
    void Apply(const Motion& motion);
    std::string lastState_;
    std::uint64_t lastEntry_ = ~std::uint64_t{0};  // the animator's stateEntry() when lastState_ was its state
    float lastTime_ = 0;
    platform::Vector3 home_;
};

}  // namespace content
