// The payout's coin flight: the coins burst out around where they sit, then fly one after another to the
// money counter and vanish there. Starts the first time it is enabled (the podium enables it at the payout).
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/UI.h"

class MoneyUIAnim : public platform::Component {
public:
    std::vector<platform::Image*> moneys;     // scene: the coin images, inactive until the flight
    platform::Transform* target = nullptr;    // scene: where the coins fly (the money counter)

    static constexpr float kBurstSeconds = 0.5f;
    static constexpr float kBurstToFlight = 0.4f;
    static constexpr float kFlightSeconds = 1;
    static constexpr float kLaunchGap = 1.0f / 50;  // extra delay per coin, on top of one frame each

protected:
    void OnEnable() override;

private:
    platform::Routine Fly();
    bool started_ = false;
};
