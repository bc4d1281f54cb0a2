// The optional intro fly-through: the intro camera flies over two way-points, hands over to the race camera
// and then starts the race itself. A scene that also runs the race driver's countdown would start it twice,
// so no race scene carries one.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class InitialCameraController : public platform::Component {
public:
    platform::Transform* InitCamTransform = nullptr;  // the intro camera
    platform::Transform* RaceCamTransform = nullptr;  // the race camera's object
    std::vector<float> TweenDelays;                   // travel time of each leg (2 used)
    std::vector<float> TargetDelays;                  // pauses (0, 1, 2 and 4 used)
    std::vector<platform::Transform*> FirstCamTargets;  // way-points (1 and 2 used)

    // The rotation to tween to from `from`: `to` made positive, each axis turned the short way round.
    static platform::Vector3 ShortWayTo(platform::Vector3 from, platform::Vector3 to);

protected:
    void Start() override;

private:
    platform::Routine FlyThrough();
    void Leg(platform::Transform& target, float travel);
};
