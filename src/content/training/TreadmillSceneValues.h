// Every value the treadmill layer of the training scene chooses, in one place: the tap mechanic's scene
// values, the runners, the treadmill models and their wear looks, the effects, the cameras and the screen.
// Units: seconds, world units (y up; the treadmill camera looks along +z, the belt runs along x), and canvas
// units (720 x 1280) for the screen.
#pragma once

#include "content/Widgets.h"
#include "content/training/RunnerAnimation.h"
#include "platform/Math.h"

namespace content::treadmill::values {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

// Tap mechanic.
constexpr float kWalkToSprintTime = 0.5f;  // s of walking before a press sprints
constexpr Color kBarYellow = palette::kStaminaYellow;
constexpr Color kBarRed = palette::kStaminaRed;

// Treadmills, index = level: grey basic, blue, red sport, gold, each shinier than the last.
struct TreadmillStyle {
    Color body;        // deck and hood
    Color accent;      // rails and console
    Color frame;       // uprights and handlebar
    float smoothness;  // shine of the body
    bool sideStripe;   // a racing stripe along the deck
};
constexpr TreadmillStyle kTreadmillStyles[4] = {
    {Color::Hex(0x9AA4B2), Color::Hex(0x6B7380), Color::Hex(0x7E8794), 0.15f, false},
    {Color::Hex(0x3D7BF6), Color::Hex(0x2456C0), Color::Hex(0xC9D3E0), 0.35f, false},
    {Color::Hex(0xFF3B30), Color::Hex(0x1E2430), Color::Hex(0x2B2F36), 0.5f, true},
    {Color::Hex(0xFFC83D), Color::Hex(0xC99A00), Color::Hex(0xFFE8A3), 0.85f, true},
};
constexpr float kDeckTop = 0.30f;     // height of the deck of levels 0 to 2
constexpr float kTopDeckTop = 0.41f;  // the gold treadmill stands higher
constexpr float kDeckLength = 2.2f, kDeckWidth = 0.9f;
constexpr float kBeltLength = 1.9f, kBeltWidth = 0.62f;
constexpr Color kBeltColour = Color::Hex(0x2B2F36);  // under the scrolling stripes
constexpr Color kScuff = Color(0.16f, 0.15f, 0.14f, 0.75f);  // worn look: dark marks
constexpr Color kTape = Color::Hex(0xC9CDD3);                // badly worn look: tape patches
constexpr Color kCrack = Color(0.05f, 0.05f, 0.06f, 1);

// Runners (dressed as runners::kTeam): the stand under which their local height is kept. The top treadmill's
// runner height (-2.79 below the stand) puts the feet on its higher deck; the others stand on the lower one.
constexpr float kRunnerStandHeight = kTopDeckTop + 2.79f;
constexpr float kRunnerOffsetX = -0.12f;  // on the belt's middle
// Footfalls of the run animation (StepSFX values: -1 soft, 1 soft + light vibration, other full + medium).
constexpr FootfallClip kWalkClip{0.55f, -1, -1};
constexpr FootfallClip kRunClip{0.3f, 1, 0};
constexpr FootfallClip kTiredClip{0.45f, -1, 1};

// Effects.
struct EffectLook {
    float emissionRate, burstCount, startSpeed, startLifetime, startSize;
};
constexpr Vector3 kSpeedLinesAt{-0.7f, 1.25f, 0};
constexpr EffectLook kSpeedLines{26, 0, 5, 0.35f, 0.5f};  // streaks flowing back past the runner
constexpr float kDustRearX = -0.95f, kDustFrontX = 0.55f, kDustSideZ = 0.34f;
constexpr EffectLook kDust{10, 0, 0.5f, 0.9f, 0.35f};
constexpr Vector3 kTrainingUpAt{0, 1.1f, 0};
constexpr EffectLook kTrainingUp{0, 24, 2.5f, 1, 0.18f};  // a burst of stars
constexpr EffectLook kAutoRunBurst{0, 36, 3.5f, 0.6f, 0.2f};  // sparks when auto-run begins
constexpr Color kAutoRunBurstColour = Color::Hex(0xBFE6FF);
// Just above the runner's head, towards the camera. The payment moves the text one unit up in its
// parent's space; the parent's scale shortens that rise so the text fades out in the band between the head
// and the stat panels instead of passing under them.
constexpr Vector3 kFloatingMoneyAt{0.1f, 2.18f, -0.4f};
constexpr float kFloatingMoneyRiseScale = 0.38f;
constexpr float kFloatingMoneySize = 0.24f;  // world units, whatever the parent's scale
constexpr Vector3 kWindRootAt{-1.5f, 0, -0.46f};  // the wind swings along the belt, on the camera's side
constexpr float kBackWindHeight = 1.35f, kFrontWindHeight = 0.8f;
constexpr Color kWindColour = Color(1, 1, 1, 0.4f);

// Cameras: the menu shot opens the scene; the treadmill camera takes over when the run starts. Portrait
// leaves a narrow horizontal view, so the cameras stand well back; the aim sits below the runner's middle so
// that the treadmill lands in the band between the top widgets and the upgrade cards.
constexpr Vector3 kCameraTarget{0, 1.15f, 0};
constexpr Vector3 kMainCamAt{2.4f, 2.5f, -7.2f};
constexpr float kMainCamFov = 54, kMainCamBlend = 1.2f;
constexpr int kMainCamPriority = 20;
constexpr Vector3 kMenuCamAt{0, 3.6f, -10.5f};
constexpr float kMenuCamFov = 52;
constexpr int kMenuCamPriority = 15;

// Screen (anchors in the canvas).
// The stamina bar stands on the right edge from under the championship track down to the cards' tray; a
// shorter safe area makes it shorter.
constexpr float kStaminaBarX = -52, kStaminaBarWidth = 40, kStaminaBarTop = 310,
                kStaminaBarBottom = hud::kLowerWidgetsStart + 10;
constexpr Vector2 kTrainingMoneyAt{0, -126}, kTrainingMoneySize{240, 34};  // under the menu's money counter
constexpr float kTrainingMoneyFont = 24;
constexpr Vector2 kTopCentre{0.5f, 1};
// On the left edge, at these heights of the free band between the stat panels and the cards.
constexpr Vector2 kAutoRunLabelAt{86, 0}, kDoubleIncLabelAt{86, 0}, kOfferLabelSize{120, 40};
constexpr Vector2 kAutoRunLabelAnchor{0, 0.72f}, kDoubleIncLabelAnchor{0, 0.27f};
constexpr Vector2 kPopUpPercentAt{0, 40}, kPopUpPercentSize{320, 90};

}  // namespace content::treadmill::values
