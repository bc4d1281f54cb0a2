// Every value the race course and the race screen choose, in one place: the runners and their bodies, the
// marker and name tags, the band colours of the stamina bar, and the layout of the race screen.
// Units: world units (see RaceLayout.h) and canvas units (720 x 1280, origin bottom-left) for the screen.
#pragma once

#include "content/Widgets.h"
#include "platform/Math.h"

namespace content::racecourse::values {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

// Bodies, index = body index: the three team runners first (the player's runner wears its own), then two
// more for the opponents. Each: shirt, headwear.
struct BodyLook {
    Color shirt;
    Color headwear;
    bool hairband;
};
constexpr int kBodyCount = 5;
constexpr BodyLook kBodies[kBodyCount] = {
    {Color::Hex(0xFF6F61), Color::White(), false},        // coral, cap
    {Color::Hex(0x1FB5A8), Color::Hex(0xFFD23F), true},   // teal, hairband
    {Color::Hex(0x8A5CF6), Color::White(), false},        // violet, cap
    {Color::Hex(0x3D7BF6), Color::Hex(0xFF3B30), false},  // blue, red cap
    {Color::Hex(0xFFB020), Color::Hex(0x1E2430), true},   // orange, dark hairband
};
constexpr Color kShorts = Color::Hex(0x2B2F36);
constexpr Color kSkin = Color::Hex(0xF2C29B);
constexpr Color kShoes = Color::White();

// Speed-effect scale read by the effects, per runner.
constexpr float kMinSpeedMultiplier = 1.0f;
constexpr float kMaxSpeedMultiplier = 1.5f;
constexpr float kRandomMultiplier = 1.0f;

// The marker over the player's runner and the name tags over the opponents.
constexpr Vector3 kIndicatorAt{0, 2.1f, 0};
constexpr Vector3 kIndicatorScale{0.3f, 0.26f, 0.3f};
constexpr Color kIndicatorColour = palette::kPrimary;
// Tags in neighbouring lanes stand at two heights so that long names do not run into each other.
constexpr Vector3 kNameTagAt{0, 2.2f, 0};
constexpr float kNameTagRaise = 0.28f;  // extra height of the odd slots' tags
constexpr float kNameTagSize = 0.16f;       // cap height, world units
constexpr float kNameTagMinPixels = 17;     // cap height on the 1280-tall screen: a 24 px label
constexpr float kNameTagMaxPixels = 30;
constexpr float kNameTagCharWidth = 0.8f;  // a letter's advance in cap heights, as the bold font sets a name
constexpr float kNameTagFade = 0.15f;      // seconds a tag takes to fade out over a hint's hand, or back in
constexpr float kScreenWidth = 720;        // design units across the view the tags are drawn in
constexpr float kHintHandInset = 0.12f;    // of a hint picture's width each side, the air beside its hand
// Half a tag's height in cap heights: the cap, the outline, the descenders and some margin for a
// camera that does not move quite as guessed.
constexpr float kNameTagHalfHeight = 1.0f;
constexpr float kNameTagGap = 4;  // design units two tags keep between them

// Stamina bar bands.
constexpr Color kBandGreen = palette::kStaminaGreen;
constexpr Color kBandYellow = palette::kStaminaYellow;
constexpr Color kBandRed = palette::kStaminaRed;

// Championship decoration: gold pylons beside the finish.
constexpr Color kChampionshipGold = Color::Hex(0xFFC83D);

// Screen. The banner keeps the bottom 100 units, and nothing comes within 16 units of it.
constexpr float kBannerClear = 116;
constexpr Vector2 kPlaceAt{24, -24};  // top-left corner of the place block
constexpr float kPlaceFont = 120;
constexpr Vector2 kProgressAt{-24, -40};  // top-right corner of the progress block
constexpr float kProgressWidth = 420;
constexpr float kProgressHeight = 14;
constexpr float kProgressGap = 30;
constexpr int kProgressRows = 5;
// Fill colours of the progress sliders until the race starts, when each takes its runner's shirt colour.
constexpr Color kProgressColours[kProgressRows] = {palette::kPrimary, Color::Hex(0x3D7BF6), Color::Hex(0x1FB5A8),
                                                  Color::Hex(0x8A5CF6), Color::Hex(0xFF6F61)};
constexpr Vector2 kProgressFlagSize{42, 28};
constexpr Vector2 kBackAt{-72, -244};  // below the progress block, clear of the screen edge
constexpr Vector2 kBackSize{96, 96};
constexpr Vector2 kStaminaAt{0, kBannerClear + 70};
constexpr Vector2 kStaminaSize{520, 40};
// Name tags keep above the stamina bar's bolt (56 tall) and the clear gap: the bar and the banner stay clean.
constexpr float kNameTagFloor = kStaminaAt.y + 28 + 16;
constexpr float kSkillX = -80;  // from the right edge
constexpr float kSkillTopY = 140;  // from the middle, going down
constexpr float kSkillStep = 140;
constexpr float kSkillSize = 116;
// From the foot up: the stamina bar, the release hint, the energy drink on the left, the first race's tutorial;
// a hint's label is wider than the middle, so each keeps its own height band clear of the drink.
constexpr Vector2 kDrinkAt{96, kBannerClear + 260};
constexpr Vector2 kDrinkSize{150, 150};
constexpr Vector2 kHintAt{0, kBannerClear + 190};
constexpr float kHintFont = 40;
constexpr Vector2 kTutorialAt{0, 560};
constexpr float kTutorialFont = 36;  // its longest label stays clear of the skill column

// Joining panel: four rows of flag, name and spinner on a card.
constexpr Vector2 kJoinCardSize{600, 620};
constexpr float kJoinRowTop = 130;
constexpr float kJoinRowStep = 110;
constexpr float kJoinNameFont = 34;
constexpr float kSmallestLabel = 22;  // the type scale's floor at 720 x 1280
constexpr Vector2 kFlagSize{96, 64};
constexpr float kSpinnerTurn = 360;  // degrees per second

// Countdown panel.
constexpr Vector2 kCountdownCardAt{0, 330};  // above the runners at the line
constexpr Vector2 kCountdownCardSize{520, 360};
constexpr float kCountdownSeconds = 5;  // from the joining panel's close to the start

}  // namespace content::racecourse::values
