// The game's UI kit: palette and widget builders shared by every scene builder, so all screens look
// like one game (rounded chunky buttons with a lip, white panels, outlined labels).
//
// Positions are design units relative to the parent's centre (anchor 0.5, 0.5) unless an anchor is given.
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/UI.h"

namespace content {

using platform::Color;
using platform::Vector2;

namespace palette {
constexpr Color kSkyTop = Color::Hex(0x8ED1FC);
constexpr Color kSkyBottom = Color::Hex(0xD6F0FF);
constexpr Color kFloor = Color::Hex(0xF2E6D0);
constexpr Color kPrimary = Color::Hex(0xFFB020);
constexpr Color kPrimaryLip = Color::Hex(0xC77800);
constexpr Color kSecondary = Color::Hex(0x3DBE6B);
constexpr Color kSecondaryLip = Color::Hex(0x23894A);
constexpr Color kAdOffer = Color::Hex(0x8A5CF6);
constexpr Color kAdOfferLip = Color::Hex(0x5B35C0);
constexpr Color kLocked = Color::Hex(0x9AA4B2);
constexpr Color kLockedLip = Color::Hex(0x6B7380);
constexpr Color kMoney = Color::Hex(0xFFD23F);
constexpr Color kMoneyRim = Color::Hex(0xC99A00);
constexpr Color kStaminaGreen = Color(0, 1, 0, 1);
constexpr Color kStaminaYellow = Color::Hex(0xFFD400);
constexpr Color kStaminaRed = Color::Hex(0xFF3B30);
constexpr Color kTrack = Color::Hex(0x1E2430);
constexpr Color kPanel = Color(1, 1, 1, 0.95f);
constexpr Color kWarning = Color::Hex(0xFF3B30);
constexpr Color kTextDark = Color::Hex(0x1E2430);
constexpr Color kTextLight = Color::White();
constexpr Color kShadow = Color(0, 0, 0, 0.25f);
constexpr Color kBackdrop = Color(0, 0, 0, 0.55f);  // the shade under an open panel or pop-up
}  // namespace palette

// The banner's band at the bottom of every screen: nothing is drawn over it, with a gap above.
namespace band {
constexpr float kBannerBand = 100;
constexpr float kBannerGap = 16;
constexpr float kBannerClear = kBannerBand + kBannerGap;  // the lowest y any widget (lip included) may reach
// The centre of the bottom row of buttons (108-112 tall with a 6 px lip), anchored at the screen's foot.
constexpr float kBottomRowY = kBannerClear + 70;
constexpr float kBottomRowTop = kBottomRowY + 56;  // the top of its tallest button
// Clear above the bottom row, under whatever stands on it: a tutorial hint's label and hand go there, so
// they point at a button without covering the prices and titles above it.
constexpr float kHintStrip = 48;
}  // namespace band

// The training screen's free band between the top widgets (ending with the stat panels) and the upgrade
// cards' tray, in design units from the safe area's top and bottom. Hints and the stamina bar keep inside it,
// so a notch or a home bar squeezes them instead of pushing them under the panels.
namespace hud {
constexpr float kTopWidgetsEnd = 376;
// Low enough that its top stays under the treadmill's deck, so the runner's feet are never hidden.
constexpr float kUpgradeTrayHeight = 202;
constexpr float kUpgradeTrayY = band::kBottomRowTop + band::kHintStrip + kUpgradeTrayHeight * 0.5f;  // its centre
constexpr float kLowerWidgetsStart = kUpgradeTrayY + kUpgradeTrayHeight * 0.5f + 8;
constexpr float kFullBandHeight = 1280 - kTopWidgetsEnd - kLowerWidgetsStart;
}  // namespace hud

// The layers of a screen's canvas, bottom to top: the HUD (money, team level, stamina bar, hints, the
// screen's own buttons), panels, pop-ups, messages. The scene transition has a canvas of its own above.
enum class UiLayer { Hud = 0, Panel = 1, PopUp = 2, Message = 3 };

enum class ButtonStyle { Primary, Secondary, AdOffer, Locked, Plain, Link };

// Sets a UI object's rectangle: anchor point in the parent (0..1), offset from it, size.
void Place(platform::GameObject* ui, Vector2 position, Vector2 size, Vector2 anchor = {0.5f, 0.5f});
// Stretches a UI object over its parent, with an inset on every side.
void Stretch(platform::GameObject* ui, float inset = 0);

// A screen-space canvas (720 x 1280) at the scene root.
platform::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
platform::Image* MakeImage(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                           Color color, const std::string& sprite = "", float cornerRadius = 0);
// A white rounded card with a soft shadow.
platform::Image* MakePanel(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                           Color color = palette::kPanel, float cornerRadius = 24);
platform::Text* MakeText(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                         const std::string& text, float fontSize = 32, Color color = palette::kTextLight,
                         platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter, bool bold = true);
// A chunky rounded button with a lip and a child label named "<name>Text" (empty label: none).
platform::Button* MakeButton(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                             const std::string& label, ButtonStyle style = ButtonStyle::Primary, float fontSize = 36);
// Colours of a button style (face, lip).
void ApplyButtonStyle(platform::Button* button, ButtonStyle style);
// The full-screen shade under `panel`: the renderer draws it over the whole screen beneath the panel
// whenever the panel shows at all (from the first frame of a pop-in; never while it is scaled to nothing).
// It takes the pointer only when `catchesPointer` (and then over the rectangle it is given).
platform::Image* AddBackdrop(platform::Transform* panel, bool catchesPointer = false);
// Puts a widget (a direct child of a canvas) into a layer; untagged children are HUD. The canvas keeps its
// children in layer order, also for widgets made later (SortUiLayers adds the keeper once).
void SetUiLayer(platform::GameObject* widget, UiLayer layer);
void SortUiLayers(platform::Transform* canvas);

// The group that spans the training screen's free band (made once per canvas), and the band's height as the
// canvas lays out in the safe area.
platform::GameObject* MiddleBand(platform::Transform* canvas);
float MiddleBandHeight(platform::Transform* canvas);

// A track with a fill image named "<name>Fill" (the slider's fillImage).
platform::Slider* MakeSlider(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                             Color fill, bool vertical = false, float minValue = 0, float maxValue = 1);
// A switch: track + knob (the knob is the toggle's graphic... shown while on).
platform::Toggle* MakeToggle(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                             bool isOn);

}  // namespace content
