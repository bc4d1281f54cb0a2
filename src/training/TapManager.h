// Shows and hides the tap hint on two bus events that nothing raises.
#pragma once

#include "platform/Object.h"

class TapManager : public platform::Component {
public:
    platform::GameObject* tapTut = nullptr;

    void EnableTapTut();
    void DisableTapTut();

protected:
    void OnEnable() override;
};
