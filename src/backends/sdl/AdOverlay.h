// The ad network's own screens, drawn over the game: the full-screen test ad (title, kind, a progress
// ring with the seconds left, a close button top right) and the test banner in the bottom bar.
#pragma once

#include "platform/Math.h"

namespace desktop {

class UiRenderer;

class AdOverlay {
public:
    // Draws what the installed network shows (nothing when none is installed).
    void Draw(UiRenderer& ui);
    // Whether a full-screen ad covers the game (then the pointer goes to the ad, not the game).
    static bool Covering();
    // A press at this canvas point: presses the close button if it is there. True if the ad took it.
    static bool Press(platform::Vector2 canvasPoint);
    // Canvas rectangle of the close button (centre and radius).
    static constexpr platform::Vector2 kClosePosition{650, 1210};
    static constexpr float kCloseRadius = 46;
};

}  // namespace desktop
