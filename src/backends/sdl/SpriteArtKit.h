// What the sprite painters share (SymbolArt.cpp, PictureArt.cpp, SpriteArt.cpp): coordinates in
// shares of the cell, a few shape helpers, and every painter by name.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "backends/sdl/Painter.h"

namespace desktop::art {

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};

// Shorter spelling of Color::Hex for the painters, opaque unless an alpha is given.
inline Color Hex(unsigned rgb, float a = 1) { return Color::Hex(rgb, a); }

// Normalised coordinates (0..1 of the cell, y down) to pixels.
struct Grid {
    // Size of the painter's picture in pixels. It excludes the atlas gutter, so a one-cell sprite
    // gives 112 x 112 and a two-cell-wide one 240 x 112.
    float w, h;
    explicit Grid(const Painter& p) : w(static_cast<float>(p.width())), h(static_cast<float>(p.height())) {}
    // Positions scale on each axis by itself, so the same shares fill a wide cell from edge to
    // edge.
    Vector2 operator()(float x, float y) const { return {x * w, y * h}; }
    // Lengths such as radii and stroke widths scale by the shorter side, so circles stay round in
    // a wide cell. At 240 x 112, g(0.5, 0.5) is (120, 56) while s(0.5) is 56.
    float s(float v) const { return v * std::min(w, h); }
};

// Returns 2 * points corners that alternate between rOut and rIn. With y pointing down, the
// default rot puts the first tip straight up.
std::vector<Vector2> StarPoints(Vector2 c, float rOut, float rIn, int points, float rot = -kPi / 2);
// Angle in radians; with y pointing down, a positive angle turns clockwise on screen. The points
// come in by value, so the caller's own list is left as it was.
std::vector<Vector2> Rotated(std::vector<Vector2> pts, Vector2 c, float angle);
// A polygon with a rim of `outline` pixels in another colour.
void Outlined(Painter& p, const std::vector<Vector2>& pts, float outline, Color outer, Color inner);
void CoinAt(Painter& p, Vector2 c, float r);

// The painters share the signature of SpriteArt::paint, so that a table entry can point at them
// directly. The second argument receives SpriteArt::arg.
void PaintCircle(Painter& p, std::string_view);
void PaintRing(Painter& p, std::string_view);
void PaintSoft(Painter& p, std::string_view);
void PaintSmoke(Painter& p, std::string_view);
void PaintSpark(Painter& p, std::string_view);
void PaintStreak(Painter& p, std::string_view);
void PaintStar(Painter& p, std::string_view);
void PaintTick(Painter& p, std::string_view);
void PaintTickCircle(Painter& p, std::string_view);
void PaintCross(Painter& p, std::string_view);
void PaintCloseCircle(Painter& p, std::string_view);
void PaintPlus(Painter& p, std::string_view);
void PaintMinus(Painter& p, std::string_view);
// The argument "left", "up" or "down" turns the arrow; anything else, the empty string included,
// leaves it pointing right.
void PaintArrow(Painter& p, std::string_view);
void PaintChevron(Painter& p, std::string_view);
void PaintPlay(Painter& p, std::string_view);
// The argument "open" draws the lifted shackle; anything else draws the lock shut.
void PaintLock(Painter& p, std::string_view);
void PaintInfinity(Painter& p, std::string_view);
void PaintClock(Painter& p, std::string_view);
void PaintGear(Painter& p, std::string_view);
void PaintRunner(Painter& p, std::string_view);
void PaintHand(Painter& p, std::string_view);
void PaintAutoRun(Painter& p, std::string_view);
void PaintDoubleIncome(Painter& p, std::string_view);
void PaintInfiniteStamina(Painter& p, std::string_view);
void PaintShieldSymbol(Painter& p, std::string_view);
void PaintBoltSymbol(Painter& p, std::string_view);
void PaintPillSymbol(Painter& p, std::string_view);
void PaintSoundSwitch(Painter& p, std::string_view);
void PaintHapticSwitch(Painter& p, std::string_view);
void PaintHapticOff(Painter& p, std::string_view);
// The argument "off" draws a cross in place of the sound waves.
void PaintSound(Painter& p, std::string_view);
void PaintMusic(Painter& p, std::string_view);
void PaintVibration(Painter& p, std::string_view);
void PaintHome(Painter& p, std::string_view);
void PaintSpinner(Painter& p, std::string_view);
void PaintInfo(Painter& p, std::string_view);
void PaintShine(Painter& p, std::string_view);
void PaintVignette(Painter& p, std::string_view);
void PaintGradient(Painter& p, std::string_view);
void PaintShadow(Painter& p, std::string_view);
void PaintCoin(Painter& p, std::string_view);
void PaintCoins(Painter& p, std::string_view);
void PaintAdBadge(Painter& p, std::string_view);
void PaintHeart(Painter& p, std::string_view);
void PaintBolt(Painter& p, std::string_view);
void PaintShield(Painter& p, std::string_view);
void PaintPill(Painter& p, std::string_view);
void PaintDrink(Painter& p, std::string_view);
void PaintCrown(Painter& p, std::string_view);
void PaintChest(Painter& p, std::string_view);
void PaintGem(Painter& p, std::string_view);
void PaintUpgrade(Painter& p, std::string_view);
void PaintCup(Painter& p, std::string_view);
void PaintMedal(Painter& p, std::string_view);
void PaintTreadmill(Painter& p, std::string_view);

}  // namespace desktop::art
