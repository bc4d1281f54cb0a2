/*
 * Paints the ad network's screens over the game and takes presses while a full-screen ad is up. No
 * state is kept here: each call asks the installed network for its current screen state, so
 * drawing and pressing follow the same source. Both also use the same centre and radius for the
 * close button, so it moves by changing those constants alone. Coordinates are canvas units with y
 * growing upwards.
 */
#include "backends/sdl/AdOverlay.h"

#include <cmath>
#include <string>

#include "backends/sdl/UiRenderer.h"
#include "platform/sdk/AdNetwork.h"

namespace desktop {

using namespace platform;

bool AdOverlay::Covering() {
    AdNetwork* n = AdNetwork::Manager();
    return n && n->ScreenState().fullScreenShowing;
}

bool AdOverlay::Press(Vector2 p) {
    AdNetwork* n = AdNetwork::Manager();
    if (!n) return false;
    AdScreenState s = n->ScreenState();
    if (!s.fullScreenShowing) return false;
    float dx = p.x - kClosePosition.x, dy = p.y - kClosePosition.y;
    // The 1.4 scales the squared radius, so the reach grows by its root, about 1.18: presses count
    // up to some 54 units from the centre, against a drawn radius of 46.
    if (s.closeOffered && dx * dx + dy * dy <= kCloseRadius * kCloseRadius * 1.4f) n->PressClose();
    // Reported as taken even when the press misses the button or closing is not offered yet, so
    // the caller can keep it from the game.
    return true;
}

void AdOverlay::Draw(UiRenderer& ui) {
    AdNetwork* n = AdNetwork::Manager();
    if (!n) return;
    AdScreenState s = n->ScreenState();
    using Q = UiRenderer;
    if (s.bannerVisible && !s.fullScreenShowing) {
        // The test banner inside the bottom bar the game keeps free for it.
        auto bar = Q::RectQuad(40, 12, 640, 76);
        ui.RoundRect(bar, Color::Hex(0xEEF1F6), 12);
        ui.Frame(bar, Color::Hex(0xC5CCD8), 12, 2);
        ui.RoundRect(Q::RectQuad(54, 30, 56, 40), Color::Hex(0xFFB020), 8);
        ui.Label(Q::RectQuad(54, 30, 56, 40), "AD", 22, Color::White(), TextAnchor::MiddleCenter, true);
        ui.Label(Q::RectQuad(126, 26, 540, 48), "Test banner  \xC2\xB7  your ad could be here", 24,
                 Color::Hex(0x4A5263), TextAnchor::MiddleLeft, false);
    }
    if (!s.fullScreenShowing) return;
    ui.RoundRect(Q::RectQuad(0, 0, 720, 1280), Color::Hex(0x0E1118), 0);
    ui.RoundRect(Q::RectQuad(60, 300, 600, 680), Color::Hex(0x1B2130), 32);
    ui.Frame(Q::RectQuad(60, 300, 600, 680), Color::Hex(0x2E3850), 32, 3);
    ui.Label(Q::RectQuad(80, 850, 560, 90), "Test ad", 64, Color::White(), TextAnchor::MiddleCenter, true);
    const char* kind = s.kind == AdKind::Rewarded ? "Rewarded video" : s.kind == AdKind::Interstitial ? "Interstitial" : "Ad";
    ui.Label(Q::RectQuad(80, 790, 560, 50), kind, 30, Color::Hex(0x9AA4B2), TextAnchor::MiddleCenter, false);
    Vector2 centre{360, 600};
    // A length of zero gives an empty ring instead of a division by zero. With 12 of 30 seconds
    // left the fraction is 0.4, so the ring shrinks as the ad runs.
    float fraction = s.length > 0 ? std::clamp(s.secondsLeft / s.length, 0.0f, 1.0f) : 0.0f;
    ui.Ring(centre, 110, 18, Color::Hex(0x2E3850), 1);
    ui.Ring(centre, 110, 18, Color::Hex(0x8A5CF6), fraction);
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only when the time is up.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, s.secondsLeft)));
    ui.Label(Q::RectQuad(centre.x - 90, centre.y - 60, 180, 120), std::to_string(seconds), 96, Color::White(),
             TextAnchor::MiddleCenter, true);
    ui.Label(Q::RectQuad(80, 360, 560, 60),
             s.kind == AdKind::Rewarded ? "Watch to the end for your reward" : "The game continues after the ad", 26,
             Color::Hex(0xC5CCD8), TextAnchor::MiddleCenter, false);
    if (s.closeOffered) {
        Vector2 c = kClosePosition;
        float r = kCloseRadius;
        // A square of side 2r with corner radius r comes out as a circle around the centre that
        // Press tests.
        ui.RoundRect(Q::RectQuad(c.x - r, c.y - r, 2 * r, 2 * r), Color::Hex(0x2E3850), r);
        ui.Frame(Q::RectQuad(c.x - r, c.y - r, 2 * r, 2 * r), Color::Hex(0xC5CCD8), r, 3);
        ui.Sprite(Q::RectQuad(c.x - r * 0.55f, c.y - r * 0.55f, r * 1.1f, r * 1.1f), "cross", Color::White());
    }
}

}  // namespace desktop
