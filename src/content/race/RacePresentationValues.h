// Every value the race presentation chooses, in one place: the cameras, the runners' effects, the footstep
// puffs and their clip, the finish tape and the finish effect. Units: seconds, world units (see RaceLayout.h;
// effect positions are relative to the runner's feet, +z ahead).
#pragma once

#include "platform/Math.h"

namespace content::racepresentation::values {

using platform::Color;
using platform::Vector3;

// Cameras. Before the start the intro shot (priority above the race camera) looks back at the runners from
// the track ahead; the race hands over to the race camera, which follows the framed group from behind and
// above (the follow offset sets its bearing, the group composer its distance). The hand-over cuts: the two
// shots face each other, and a blend between them would carry the view through the pack.
constexpr int kIntroPriority = 20, kRacePriority = 10;
constexpr Vector3 kIntroAt{2.6f, 1.8f, 9.8f};  // far enough that all five lanes fit the portrait width
constexpr Vector3 kIntroAim{2.5f, 2.1f, 0};  // above the runners: they stand in the lower half, under the panels
constexpr float kIntroFov = 55;
constexpr Vector3 kRaceFollowOffset{0, 3.4f, -6.8f};
constexpr float kRaceFov = 60, kRaceBlend = 0;
constexpr Vector3 kRaceTrackedOffset{0, 1.0f, 1};  // aim at chest height, a metre ahead of the pack
constexpr float kMemberRadius = 0.9f;
// The race camera's scene values.
constexpr float kDistanceValue = 8;            // runners this far along the track from the player's leave the frame
constexpr float kCamDistanceMultiplier = 1.5f;  // framing distance per unit of summed weight
constexpr float kTweenDelay = 0.8f;            // noise and end-shot tweens
constexpr float kNoiseValues[4] = {0.25f, 0.5f, 0.8f, 1.4f};  // sparse, medium, dense pack; speed skill
constexpr bool kIsNearMiss = false;            // the photo finish slows time

// Speed lines and the runners' effects.
constexpr float kSpeedLinesMin = 14, kSpeedLinesMax = 40;  // emission-rate range
constexpr Vector3 kSpeedLinesAt{0, 1.1f, 1.6f};
constexpr Vector3 kSpeedLinesBox{1.6f, 1.4f, 0.3f};
constexpr Color kSpeedLinesColour = Color(1, 1, 1, 0.7f);
constexpr Vector3 kBodyEffectAt{0, 1.0f, 0};
constexpr Color kLightningColour = Color::Hex(0x7FDBFF);
constexpr Color kDripColour = Color::Hex(0x9ED8FF, 0.85f);
constexpr Color kBurstColour = Color::Hex(0xFFD23F);
constexpr Color kTrailColour = Color::Hex(0x7FDBFF, 0.8f);
constexpr Color kSprintColour = Color(1, 1, 1, 0.55f);
constexpr Color kStaminaColour = Color::Hex(0x3DDC6B);
constexpr Color kBlockColour = Color::Hex(0x6B4A8F, 0.8f);

// Footstep puffs: a pool per body, dust with a little grit, and a blue skill variant.
constexpr int kPuffsPerBody = 6;
constexpr Color kDustColour = Color::Hex(0xE9DCC6, 0.8f);
constexpr Color kGritColour = Color::Hex(0xB9A98E);
constexpr Color kSkillPuffColour = Color::Hex(0x7FDBFF);
constexpr Vector3 kLeftFoot{-0.11f, 0.04f, 0.05f}, kRightFoot{0.11f, 0.04f, 0.05f};
constexpr float kRunStepInterval = 0.3f;  // seconds between footfalls at "SpeedMultiplier" 1

// The finish tape: three segments at the line, at chest height; a broken segment swings open.
constexpr float kTapeHeight = 1.15f, kTapeThickness = 0.05f;
constexpr Color kTapeColour = Color::Hex(0xFF3B30);
constexpr float kTapeBreakTime = 0.6f;  // seconds the halves take to fall open

// The finish effect of the player's runner, shown at the end of the race.
constexpr Color kConfettiA = Color::Hex(0xFFD23F), kConfettiB = Color::Hex(0xFF6F61);

}  // namespace content::racepresentation::values
