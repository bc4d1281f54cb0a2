// The symbols: white, so that the Image colour is their colour on screen; and the soft particle shapes.
#include <algorithm>
#include <cmath>

#include "backends/sdl/SpriteArtKit.h"

namespace desktop::art {

// Steps by half the angle between two tips, taking rOut at even steps and rIn at odd ones. Five
// points give 10 corners 36 degrees apart.
std::vector<Vector2> StarPoints(Vector2 c, float rOut, float rIn, int points, float rot) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = rot + kPi * i / points;
        float r = (i % 2 == 0) ? rOut : rIn;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

std::vector<Vector2> Rotated(std::vector<Vector2> pts, Vector2 c, float angle) {
    float cs = std::cos(angle), sn = std::sin(angle);
    for (auto& p : pts) {
        // The offset is copied before p is overwritten, since both new coordinates need the old x
        // and y. A quarter turn of kPi / 2 takes (1, 0) to (0, 1), from right to down.
        Vector2 d = p - c;
        p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    }
    return pts;
}

// pts must hold at least one point, as the bounds start from pts[0].
void Outlined(Painter& p, const std::vector<Vector2>& pts, float outline, Color outer, Color inner) {
    Vector2 mn = pts[0], mx = pts[0];
    for (auto& q : pts) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    // The rim reaches `outline` pixels past the points, so the painted box grows by as much.
    Vector2 pad{outline, outline};
    // Subtracting from the distance moves the edge outwards, which also rounds the corners of the
    // rim. The inner polygon then covers all but the rim, so it has to come second.
    p.Shape(mn - pad, mx + pad, [&pts, outline](Vector2 q) { return SdPolygon(q, pts) - outline; },
            [outer](Vector2) { return outer; });
    p.Polygon(pts, inner);
}

void PaintCircle(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), kWhite);
}

void PaintRing(Painter& p, std::string_view) {
    Grid g(p);
    p.Ring(g(0.5f, 0.5f), g.s(0.4f), g.s(0.09f), kWhite);
}

void PaintSoft(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    float r = g.s(0.48f);
    p.Shape(c - Vector2{r, r}, c + Vector2{r, r}, [c, r](Vector2 q) { return SdCircle(q, c, r); },
            [c, r](Vector2 q) {
                // Distance from the centre as a share of the radius, held at 1 for pixels on the
                // soft edge.
                float t = std::min(1.0f, std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / r);
                // Squared so that the disc fades gently into its rim: halfway out, alpha is 0.25.
                float a = (1 - t) * (1 - t);
                return Color(1, 1, 1, a);
            });
}

void PaintSmoke(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    float r = g.s(0.48f);
    p.Shape(c - Vector2{r, r}, c + Vector2{r, r}, [c, r](Vector2 q) { return SdCircle(q, c, r); },
            [c, r, &p](Vector2 q) {
                float t = std::min(1.0f, std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / r);
                // Two layers of noise, broad patches at 0.6 and detail twice as fine at 0.4. The
                // coordinates are shares of the picture, so the pattern does not depend on its
                // pixel size.
                float n = TileNoise(q.x / p.width() * 6, q.y / p.height() * 6, 6, 7) * 0.6f +
                          TileNoise(q.x / p.width() * 12, q.y / p.height() * 12, 12, 3) * 0.4f;
                // The noise thins the puff unevenly, and the 0.1 taken off clears it before the
                // rim. With n = 0.5, halfway out gives 0.8 * 0.8 - 0.1 = 0.54, squared to about
                // 0.29; at the centre it is clamped to 1.
                float a = std::clamp((1 - t) * 1.6f * (0.45f + 0.7f * n) - 0.1f, 0.0f, 1.0f);
                return Color(1, 1, 1, a * a);
            });
}

void PaintSpark(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    p.Shape(g(0, 0), g(1, 1),
            [c, &g](Vector2 q) {
                // Two thin diamonds, one upright and one lying, joined by the minimum. Each
                // reaches half the cell along its length but only an eighth across. The result
                // grows up to about four times faster than a true distance, so it serves for the
                // edge and not for measuring.
                float dx = std::fabs(q.x - c.x), dy = std::fabs(q.y - c.y);
                // A four-pointed glint.
                return std::min(dx * 4 + dy, dy * 4 + dx) - g.s(0.5f);
            },
            [c, &g](Vector2 q) {
                // Full white up to a fifth of the way out, then fading to 0.2 at the tips.
                float d = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / g.s(0.5f);
                return Color(1, 1, 1, std::clamp(1.2f - d, 0.0f, 1.0f));
            });
    p.Circle(c, g.s(0.08f), kWhite);
}

void PaintStreak(Painter& p, std::string_view) {
    Grid g(p);
    // A bar with round ends. The box need be no taller than 0.4 to 0.6, as the bar reaches only
    // 0.06 of the shorter side from the middle line.
    p.Shape(g(0, 0.4f), g(1, 0.6f), [&g](Vector2 q) { return SdSegment(q, g(0.06f, 0.5f), g(0.94f, 0.5f)) - g.s(0.06f); },
            [&g](Vector2 q) {
                // Fades towards both ends. The factor 1.2 with the clamp keeps the stretch from
                // about 0.31 to 0.69 of the width fully white.
                float t = q.x / g.w;
                return Color(1, 1, 1, std::clamp(std::sin(t * kPi) * 1.2f, 0.0f, 1.0f));
            });
}

void PaintStar(Painter& p, std::string_view) {
    Grid g(p);
    // The centre sits below the middle because the lower tips reach down only 0.81 of the radius.
    // In a square cell the star then spans about 0.10 to 0.90 of the height.
    p.Polygon(StarPoints(g(0.5f, 0.54f), g.s(0.44f), g.s(0.19f), 5), kWhite);
}

void PaintTick(Painter& p, std::string_view) {
    Grid g(p);
    // One polyline rather than two lines, so the strokes share the corner point.
    p.Polyline({g(0.2f, 0.52f), g(0.42f, 0.74f), g(0.8f, 0.28f)}, g.s(0.14f), kWhite);
}

void PaintCross(Painter& p, std::string_view) {
    Grid g(p);
    p.Line(g(0.24f, 0.24f), g(0.76f, 0.76f), g.s(0.14f), kWhite);
    p.Line(g(0.76f, 0.24f), g(0.24f, 0.76f), g.s(0.14f), kWhite);
}

void PaintPlus(Painter& p, std::string_view) {
    Grid g(p);
    p.Line(g(0.5f, 0.2f), g(0.5f, 0.8f), g.s(0.16f), kWhite);
    p.Line(g(0.2f, 0.5f), g(0.8f, 0.5f), g.s(0.16f), kWhite);
}

void PaintMinus(Painter& p, std::string_view) {
    Grid g(p);
    p.Line(g(0.2f, 0.5f), g(0.8f, 0.5f), g.s(0.16f), kWhite);
}

void PaintArrow(Painter& p, std::string_view dir) {
    Grid g(p);
    // Drawn pointing right; the other directions are turns of this outline about the cell's
    // centre.
    std::vector<Vector2> pts{g(0.14f, 0.38f), g(0.5f, 0.38f), g(0.5f, 0.16f), g(0.88f, 0.5f),
                             g(0.5f, 0.84f), g(0.5f, 0.62f), g(0.14f, 0.62f)};
    // With y pointing down, up is the negative quarter turn. An unknown direction falls through to
    // 0, which is right.
    float a = dir == "left" ? kPi : dir == "up" ? -kPi / 2 : dir == "down" ? kPi / 2 : 0;
    pts = Rotated(pts, g(0.5f, 0.5f), a);
    // Rounded: fill the polygon grown a little, minus the same amount.
    Vector2 mn = g(0, 0), mx = g(1, 1);
    // The edge moves out by this much all round, so the tip at 0.88 ends near 0.92 and the outer
    // corners are rounded.
    float r = g.s(0.04f);
    p.Shape(mn, mx, [&pts, r](Vector2 q) { return SdPolygon(q, pts) - r; }, [](Vector2) { return kWhite; });
}

void PaintChevron(Painter& p, std::string_view dir) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.36f, 0.18f), g(0.68f, 0.5f), g(0.36f, 0.82f)};
    // The same turns as in PaintArrow, with right as the default.
    float a = dir == "left" ? kPi : dir == "up" ? -kPi / 2 : dir == "down" ? kPi / 2 : 0;
    p.Polyline(Rotated(pts, g(0.5f, 0.5f), a), g.s(0.16f), kWhite);
}

void PaintPlay(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> tri{g(0.3f, 0.2f), g(0.82f, 0.5f), g(0.3f, 0.8f)};
    float r = g.s(0.05f);
    // The two terms add up to 0.8 * r, so the triangle grows by 0.04 of the cell and its corners
    // are rounded.
    p.Shape(g(0, 0), g(1, 1), [&tri, r](Vector2 q) { return SdPolygon(q, tri) + r * 0.2f - r; },
            [](Vector2) { return kWhite; });
}

void PaintLock(Painter& p, std::string_view open) {
    Grid g(p);
    float t = g.s(0.085f);
    // An open shackle is shifted to the right and slightly up, so that it hangs on its left leg.
    Vector2 c = open == "open" ? g(0.62f, 0.36f) : g(0.5f, 0.4f);
    // From kPi to 2 * kPi is the upper half of the circle, as y points down.
    p.Arc(c, g.s(0.17f), t, kPi, 2 * kPi, kWhite);
    // The leg runs to 0.5, past the top of the body at 0.44, so that no gap shows between them.
    p.Line({c.x - g.s(0.17f), c.y}, {c.x - g.s(0.17f), g.h * 0.5f}, t, kWhite);
    // An open lock has no right leg, which leaves that end of the shackle in the air.
    if (open != "open") p.Line({c.x + g.s(0.17f), c.y}, {c.x + g.s(0.17f), g.h * 0.5f}, t, kWhite);
    p.RoundRect(g(0.22f, 0.44f), g(0.78f, 0.86f), g.s(0.08f), kWhite);
    Vector2 k = g(0.5f, 0.6f);
    float kr = g.s(0.055f);
    // Cut after the body is painted, since it removes what is already there. The keyhole is a disc
    // joined to a narrow slot by the minimum of the two distances.
    p.Cut(g(0.4f, 0.5f), g(0.6f, 0.8f), [k, kr, &g](Vector2 q) {
        float hole = SdCircle(q, k, kr);
        float slot = SdRoundRect(q, {k.x - kr * 0.45f, k.y}, {k.x + kr * 0.45f, g.h * 0.76f}, 1);
        return std::min(hole, slot);
    });
}

void PaintInfinity(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts;
    // Runs through 96 inclusive, so the last point meets the first and the loop is closed.
    for (int i = 0; i <= 96; ++i) {
        float t = 2 * kPi * i / 96;
        // Dividing by 1 + sin² bends the curve into a figure of eight. i = 0 gives (0.9, 0.5), and
        // i = 24 and i = 72 both pass through the centre, where the loops cross.
        float d = 1 + std::sin(t) * std::sin(t);
        pts.push_back(g(0.5f + 0.4f * std::cos(t) / d, 0.5f + 0.5f * std::sin(t) * std::cos(t) / d));
    }
    p.Polyline(pts, g.s(0.11f), kWhite);
}

void PaintClock(Painter& p, std::string_view) {
    Grid g(p);
    // Placed below the middle to leave room for the button on top.
    Vector2 c = g(0.5f, 0.55f);
    p.Ring(c, g.s(0.33f), g.s(0.09f), kWhite);
    p.RoundRect(g(0.42f, 0.08f), g(0.58f, 0.17f), g.s(0.03f), kWhite);
    p.Line(c, {c.x, c.y - g.s(0.2f)}, g.s(0.08f), kWhite);
    p.Line(c, {c.x + g.s(0.14f), c.y + g.s(0.06f)}, g.s(0.08f), kWhite);
}

void PaintGear(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    std::vector<Vector2> pts;
    const int teeth = 8;
    // 16 outline points per tooth, enough to show its flat top and sloping sides.
    for (int i = 0; i < teeth * 16; ++i) {
        float a = 2 * kPi * i / (teeth * 16);
        // Position within the current tooth, 0 to 1, with the middle of the tooth at 0.5.
        float phase = std::fmod(a * teeth / (2 * kPi) + 0.25f, 1.0f);
        // 0 on top of the tooth and 1 in the gap. Within 0.12 of the middle the radius stays at
        // 0.45; it then slopes down to 0.34, reached about 0.29 from the middle.
        float k = std::clamp((std::fabs(phase - 0.5f) - 0.12f) * 6.0f, 0.0f, 1.0f);
        float r = g.s(0.45f) - k * g.s(0.11f);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    p.Polygon(pts, kWhite);
    // The hub is cut last, out of the filled outline.
    p.Cut(g(0.3f, 0.3f), g(0.7f, 0.7f), [c, &g](Vector2 q) { return SdCircle(q, c, g.s(0.14f)); });
}

void PaintRunner(Painter& p, std::string_view) {
    Grid g(p);
    // Base width of the limbs. Torso and arms are multiples of it, so one number thickens or thins
    // the whole figure in proportion.
    float t = g.s(0.1f);
    p.Circle(g(0.6f, 0.16f), g.s(0.09f), kWhite);
    p.Line(g(0.56f, 0.3f), g(0.46f, 0.56f), t * 1.2f, kWhite);                      // torso
    p.Polyline({g(0.56f, 0.32f), g(0.74f, 0.44f), g(0.86f, 0.34f)}, t * 0.8f, kWhite);  // front arm
    p.Polyline({g(0.54f, 0.33f), g(0.36f, 0.38f), g(0.26f, 0.5f)}, t * 0.8f, kWhite);  // back arm
    p.Polyline({g(0.46f, 0.56f), g(0.64f, 0.7f), g(0.58f, 0.92f)}, t, kWhite);         // front leg
    p.Polyline({g(0.46f, 0.56f), g(0.34f, 0.74f), g(0.14f, 0.76f)}, t, kWhite);        // back leg
}
// A pointing hand (index finger up), white with a dark rim so it reads over any background.
// "down" points down; "tap" and "hold" add press marks around the fingertip.

void PaintShieldSymbol(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.5f, 0.08f), g(0.86f, 0.2f), g(0.82f, 0.56f), g(0.5f, 0.92f), g(0.18f, 0.56f), g(0.14f, 0.2f)};
    p.Polygon(pts, kWhite);
    // Cuts out the middle and leaves a frame, so the background shows through the shield.
    p.Cut(g(0, 0), g(1, 1), [&g](Vector2 q) {
        std::vector<Vector2> inner{g(0.5f, 0.2f), g(0.74f, 0.28f), g(0.71f, 0.54f), g(0.5f, 0.8f)};
        return SdPolygon(q, inner);
    });
}

void PaintBoltSymbol(Painter& p, std::string_view) {
    Grid g(p);
    p.Polygon({g(0.58f, 0.06f), g(0.22f, 0.56f), g(0.46f, 0.56f), g(0.38f, 0.94f), g(0.8f, 0.4f), g(0.54f, 0.4f)}, kWhite);
}

void PaintPillSymbol(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 a = g(0.28f, 0.72f), b = g(0.72f, 0.28f);
    // Half the capsule's thickness; the line is drawn at twice this width.
    float r = g.s(0.17f);
    p.Line(a, b, 2 * r, kWhite);
    // The seam between the two halves.
    p.Cut(g(0, 0), g(1, 1), [&g](Vector2 q) { return SdSegment(q, g(0.34f, 0.34f), g(0.66f, 0.66f)) - g.s(0.022f); });
}
// The settings switches: dark symbols with a green "on" or a red "off" mark, for white buttons.

void PaintHapticOff(Painter& p, std::string_view) {
    Grid g(p);
    // The phone comes first so that the slash lies over it.
    PaintVibration(p, "");
    // A wider dark stroke under the white one leaves a dark edge of 0.025 on each side. Without it
    // the white slash would merge with the white phone.
    p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.12f), Hex(0x1E2430, 0.9f));
    p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.07f), kWhite);
}

void PaintSound(Painter& p, std::string_view mode) {
    Grid g(p);
    p.Polygon({g(0.14f, 0.38f), g(0.3f, 0.38f), g(0.5f, 0.18f), g(0.5f, 0.82f), g(0.3f, 0.62f), g(0.14f, 0.62f)}, kWhite);
    // The cross takes the place of the waves, so this branch returns before they are drawn.
    if (mode == "off") {
        p.Line(g(0.62f, 0.36f), g(0.86f, 0.64f), g.s(0.08f), kWhite);
        p.Line(g(0.86f, 0.36f), g(0.62f, 0.64f), g.s(0.08f), kWhite);
        return;
    }
    // Both waves share a centre on the speaker's front edge and open about 56 degrees up and down
    // from straight right.
    p.Arc(g(0.5f, 0.5f), g.s(0.16f), g.s(0.07f), -kPi / 3.2f, kPi / 3.2f, kWhite);
    p.Arc(g(0.5f, 0.5f), g.s(0.3f), g.s(0.07f), -kPi / 3.2f, kPi / 3.2f, kWhite);
}

void PaintMusic(Painter& p, std::string_view) {
    Grid g(p);
    p.Ellipse(g(0.32f, 0.74f), {g.s(0.13f), g.s(0.1f)}, kWhite);
    p.Ellipse(g(0.7f, 0.66f), {g.s(0.13f), g.s(0.1f)}, kWhite);
    // The stems stand just inside the right edge of the note heads, 0.43 against 0.45 in a square
    // cell, so that they join without a gap.
    p.Line(g(0.43f, 0.74f), g(0.43f, 0.22f), g.s(0.07f), kWhite);
    p.Line(g(0.81f, 0.66f), g(0.81f, 0.14f), g.s(0.07f), kWhite);
    p.Polygon({g(0.4f, 0.18f), g(0.84f, 0.1f), g(0.84f, 0.24f), g(0.4f, 0.32f)}, kWhite);
}

void PaintVibration(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.34f, 0.14f), g(0.66f, 0.86f), g.s(0.07f), kWhite);
    // The screen is cut out of the body, with more of the body left below it than above.
    p.Cut(g(0.38f, 0.2f), g(0.62f, 0.74f), [&g](Vector2 q) { return SdRoundRect(q, g(0.39f, 0.22f), g(0.61f, 0.74f), g.s(0.02f)); });
    // The two zigzags mirror each other about x = 0.5, so a change to one needs the same change in
    // the other.
    p.Polyline({g(0.22f, 0.3f), g(0.15f, 0.4f), g(0.22f, 0.5f), g(0.15f, 0.6f), g(0.22f, 0.7f)}, g.s(0.05f), kWhite);
    p.Polyline({g(0.78f, 0.3f), g(0.85f, 0.4f), g(0.78f, 0.5f), g(0.85f, 0.6f), g(0.78f, 0.7f)}, g.s(0.05f), kWhite);
}

void PaintHome(Painter& p, std::string_view) {
    Grid g(p);
    p.Polygon({g(0.5f, 0.14f), g(0.88f, 0.48f), g(0.78f, 0.48f), g(0.78f, 0.86f), g(0.22f, 0.86f), g(0.22f, 0.48f),
               g(0.12f, 0.48f)},
              kWhite);
    // The door runs down to 0.9, past the wall's bottom at 0.86, so it is open below and its lower
    // rounded corners fall outside the house.
    p.Cut(g(0.4f, 0.6f), g(0.6f, 0.9f), [&g](Vector2 q) { return SdRoundRect(q, g(0.42f, 0.62f), g(0.58f, 0.9f), g.s(0.03f)); });
}

void PaintSpinner(Painter& p, std::string_view) {
    Grid g(p);
    // Three quarters of a circle, from the top clockwise round to the left. The gap at the upper
    // left is what makes a turn visible.
    p.Arc(g(0.5f, 0.5f), g.s(0.36f), g.s(0.11f), -kPi / 2, kPi, kWhite);
}

void PaintInfo(Painter& p, std::string_view) {
    Grid g(p);
    p.Ring(g(0.5f, 0.5f), g.s(0.4f), g.s(0.08f), kWhite);
    p.Circle(g(0.5f, 0.3f), g.s(0.06f), kWhite);
    p.Line(g(0.5f, 0.44f), g(0.5f, 0.72f), g.s(0.1f), kWhite);
}

void PaintShine(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    float r = g.s(0.5f);
    p.Shape(g(0, 0), g(1, 1), [c, r](Vector2 q) { return SdCircle(q, c, r); },
            [c, r](Vector2 q) {
                float dx = q.x - c.x, dy = q.y - c.y;
                float t = std::sqrt(dx * dx + dy * dy) / r;
                // Twelve rays around the circle. The factor must be a whole number, or a seam
                // would show on the left, where atan2 jumps from kPi to -kPi.
                float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12);
                float a = std::clamp((1 - t), 0.0f, 1.0f);
                // Between the rays 0.35 of the glow remains, so they rise out of a soft disc. The
                // rays weaken outwards, and the squared fade brings everything to 0 at the rim.
                return Color(1, 1, 1, a * a * (0.35f + 0.65f * rays * (1 - t * 0.5f)));
            });
}

void PaintVignette(Painter& p, std::string_view) {
    float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill([w, h](int x, int y) {
        // The half pixel samples pixel centres, which keeps the two opposite edges equal.
        float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        float edge = std::min({u, 1 - u, v, 1 - v});
        // Edge is the share of the side to the nearest border. Alpha is full at the border, 0.25
        // at a share of 0.11 and 0 from 0.22 inwards.
        float a = std::clamp(1 - edge / 0.22f, 0.0f, 1.0f);
        return Color(1, 1, 1, a * a);
    });
}

void PaintGradient(Painter& p, std::string_view) {
    float h = static_cast<float>(p.height());
    // Nearly opaque in the top row and nearly clear in the bottom one.
    p.Fill([h](int, int y) { return Color(1, 1, 1, 1 - (y + 0.5f) / h); });
}

void PaintShadow(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    p.Shape(g(0, 0), g(1, 1), [c, &g](Vector2 q) { return SdCircle(q, c, g.s(0.5f)); },
            [c, &g](Vector2 q) {
                float t = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / g.s(0.5f);
                // Black, so multiplying by an Image colour changes only its strength. Alpha is 0.6
                // at the centre, 0.45 halfway out and 0 at the rim.
                return Color(0, 0, 0, std::clamp(1 - t * t, 0.0f, 1.0f) * 0.6f);
            });
}


}  // namespace desktop::art
