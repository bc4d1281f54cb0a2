// Every value the results scenes choose, in one place: which race each scene follows and its scenery, the
// podium, the runners, the effects, the camera, the screen's layout and the animation clips of the
// multiplier bar, the get button and the place flag. Units: seconds, world units (y up; the camera looks
// along +z at the podium) and canvas units (720 x 1280, offsets from the canvas centre).
#pragma once

#include <string_view>

#include "content/Widgets.h"
#include "platform/Math.h"

namespace content::results::values {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

// The five scenes: the race each follows and the scenery it shows.
enum class Scenery { Stadium, Beach, Seaside, Forest, Desert };
struct ResultsScene {
    std::string_view name;
    bool paidRace;
    bool rwRace;
    Scenery scenery;
};
inline constexpr ResultsScene kScenes[] = {
    {"WinScene2", false, false, Scenery::Stadium},
    {"WinScene_Beach", false, false, Scenery::Beach},
    {"WinScene_seaside", false, false, Scenery::Seaside},
    {"WinScene2 Forest", true, false, Scenery::Forest},
    {"WinScene2_desert", false, true, Scenery::Desert},
};

// Sky, floor and light of each scenery, by Scenery.
struct SceneryLook {
    Color skyTop, skyBottom, floor, ambient;
};
inline constexpr SceneryLook kLooks[] = {
    {Color::Hex(0x8ED1FC), Color::Hex(0xD6F0FF), Color::Hex(0xC9563F), Color(0.55f, 0.58f, 0.65f)},  // track red
    {Color::Hex(0x5EC8F2), Color::Hex(0xCFF3FF), Color::Hex(0xF2D8A7), Color(0.62f, 0.6f, 0.56f)},   // sand
    {Color::Hex(0x6FB8E8), Color::Hex(0xE4F4FF), Color::Hex(0xB08A5E), Color(0.56f, 0.6f, 0.66f)},   // boardwalk
    {Color::Hex(0x9FD8C4), Color::Hex(0xE8F6E4), Color::Hex(0x6DAF4F), Color(0.5f, 0.6f, 0.52f)},    // grass
    {Color::Hex(0xF6B67A), Color::Hex(0xFFE9C4), Color::Hex(0xE7B574), Color(0.66f, 0.58f, 0.5f)},   // dunes
};

// The podium component's scene values.
constexpr float kUIDelay = 1;                   // s from the podium's start to the leaderboard
constexpr float kTrumpetDelay = 0.6f;           // s before the trumpets start

// Podium: three steps, the winner's in the middle. Index = place - 1.
constexpr Vector3 kStepAt[3] = {{0, 0, 0}, {-1.25f, 0, 0}, {1.25f, 0, 0}};
constexpr float kStepHeight[3] = {0.95f, 0.65f, 0.42f};
constexpr Vector3 kStepSize{1.2f, 1, 1.1f};  // y is scaled by the height
constexpr Color kStepColour[3] = {Color::Hex(0xFFD23F), Color::Hex(0xD9DEE6), Color::Hex(0xE39B5B)};
constexpr Color kStepNumber = Color::White();
constexpr Vector3 kLoserSpot{-2.3f, 0, -0.9f};  // places 4 and 5 watch from the floor beside the podium
constexpr Vector3 kCupInHands{0, 1.96f, -0.05f};  // over the raised hands of the cheering pose
constexpr float kCupInHandsScale = 1.3f;
constexpr Color kCupColour[3] = {Color::Hex(0xFFC83D), Color::Hex(0xC9D3E0), Color::Hex(0xCD7F32)};

// Effects: confetti and sparks over the podium, played from the start; hidden after places 4 and 5.
constexpr Vector3 kConfettiLeft{-1.8f, 3.2f, 0.2f}, kConfettiRight{1.8f, 3.2f, 0.2f}, kSparksAt{0, 1.2f, -0.2f};
constexpr Color kConfettiColours[2] = {Color::Hex(0xFF3B30), Color::Hex(0x3DBE6B)};
constexpr Vector3 kTrumpetLeft{-2.25f, 1.2f, 0.4f}, kTrumpetRight{2.25f, 1.2f, 0.4f};
constexpr Color kBrass = Color::Hex(0xF5C542);

// Camera: well back, as portrait leaves a narrow view; the podium sits in the upper part of the screen,
// above the panels.
// Far enough that the winner's cup stays under the money counter, aimed low enough that the steps stand
// clear above the place flag.
constexpr Vector3 kCameraAt{0, 3.41f, -17.0f};
constexpr Vector3 kCameraAim{0, -2.07f, 0};
constexpr float kCameraFov = 44;
constexpr int kCameraPriority = 20;

// Screen.
constexpr Vector2 kMoneyAt{0, -64}, kMoneySize{280, 76};  // from the top edge, as on the training screen
constexpr float kMoneyFont = 44;
constexpr float kMoneyCoinX = -98;                          // in the counter
constexpr Vector2 kFlagAt{-150, 126}, kFlagSize{250, 88};
constexpr float kFlagFont = 52;
constexpr Vector2 kPrizeAt{150, 126}, kPrizeSize{260, 76};
constexpr float kPrizeFont = 44;

constexpr Vector2 kBoardAt{0, -52}, kBoardSize{640, 276};
constexpr float kBoardTitleFont = 28;
constexpr float kRowHeight = 50, kRowWidth = 560;
constexpr float kRowY[4] = {70, 16, -38, -96};  // neighbours -3, -2, -1, then the player
constexpr float kRowFont = 26;
constexpr Vector2 kScrollTopAt{0, 66}, kScrollDownAt{0, -112};  // rows pass below the title
constexpr Color kPlayerRow = Color::Hex(0xFFB020);
constexpr Color kOtherRow = Color::Hex(0xEEF3F8);
constexpr Color kCardOverBackdrop = Color::Hex(0xF6F4F3);  // the 95 % white card as it shows over the shade

constexpr Vector2 kPanelAt{0, -358}, kPanelSize{680, 300};
constexpr Vector2 kBarAt{0, 90}, kBarSize{620, 74};
constexpr float kBarLabelFont = 34;
constexpr Color kSegmentColours[5] = {Color::Hex(0x3DBE6B), Color::Hex(0xFFB020), Color::Hex(0xFF3B30),
                                      Color::Hex(0xFFB020), Color::Hex(0x3DBE6B)};
constexpr Color kLabelHighlight = Color::Hex(0x1E2430);
constexpr Vector2 kClaimMoneyAt{0, 24}, kClaimMoneySize{300, 52};
constexpr float kClaimMoneyFont = 42;
constexpr Vector2 kClaimAt{0, -50}, kClaimSize{460, 104};
constexpr float kClaimFont = 42;
constexpr Vector2 kGetAt{0, -124}, kGetSize{260, 48};
constexpr float kGetFont = 30;

constexpr Vector2 kNeedMoreAt{0, -236}, kNeedMoreSize{560, 72};
constexpr float kNeedMoreFont = 32;
constexpr Vector2 kLoseAt{0, -356}, kLoseSize{440, 112};
constexpr float kLoseFont = 40;

constexpr int kCoinCount = 10;
constexpr float kCoinSize = 56;

// The multiplier bar's clip: it sweeps back and forth over the five labels, one label every step.
constexpr int kBarMultipliers[5] = {2, 3, 5, 3, 2};
constexpr float kBarStep = 0.25f;
// The get button's clip: it grows in and calls the usable hook when it has grown, 0.5 s in.
constexpr float kGetGrowSeconds = 0.5f;
// The place flag's pop when it appears.
constexpr float kFlagPopSeconds = 0.35f;

// Place sprites (index 0 = place 1) and how the flag draws each: ribbon colour and text.
struct PlaceLook {
    const char* sprite;
    Color ribbon;
    const char* text;
};
inline constexpr PlaceLook kPlaces[5] = {
    {"card_place_1", Color::Hex(0xFFC83D), "1ST"}, {"card_place_2", Color::Hex(0xB8C4D4), "2ND"},
    {"card_place_3", Color::Hex(0xD9894A), "3RD"}, {"card_place_4", Color::Hex(0x9AA4B2), "4TH"},
    {"card_place_5", Color::Hex(0x9AA4B2), "5TH"},
};

// Leaderboard flags: index 0 is the player's.
inline constexpr const char* kFlags[] = {"flag_us", "flag_de", "flag_fr", "flag_it", "flag_es", "flag_br",
                                         "flag_jp", "flag_kr", "flag_gb", "flag_tr", "flag_se", "flag_ca",
                                         "flag_mx", "flag_in", "flag_nl", "flag_pl"};

}  // namespace content::results::values
