// Hooks the multiplier bar's animation calls: it reports the multiplier under the pointer and colours the
// label it passes.
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"

class MultiplierAnimationEvents : public platform::Component {
public:
    platform::Color color = platform::Color::Hex(0xFFD23F);  // scene: the highlighted label's colour
    std::vector<platform::Text*> texts;                      // scene: the bar's labels

    // Raises multiplierValueChanged with the multiplier now under the pointer.
    void MultiplierValueTracker(int value);
    void ChangeColor(int value);
    void ChangeColorWhite();
};

// The hook the get button's animation calls when the button has grown in.
class UIAnimationEvents : public platform::Component {
public:
    platform::Button* getButton = nullptr;  // scene
    void GetButtoActive();
};
