// The pictures: painted in their own colours, for a white Image colour.
#include <algorithm>
#include <cmath>

#include "backends/sdl/SpriteArtKit.h"

namespace desktop::art {

// The disc goes down first, as later shapes cover earlier ones. Drawing the tick as one polyline
// rounds its corner as well as its ends.
void PaintTickCircle(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x3DBE6B));
    p.Polyline({g(0.28f, 0.52f), g(0.44f, 0.68f), g(0.73f, 0.34f)}, g.s(0.1f), kWhite);
}

void PaintCloseCircle(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x1E2430, 0.85f));
    // A ring 0.04 thick around radius 0.44 reaches from 0.42 to 0.46, so its outer edge meets the
    // edge of the disc.
    p.Ring(g(0.5f, 0.5f), g.s(0.44f), g.s(0.04f), kWhite);
    p.Line(g(0.34f, 0.34f), g(0.66f, 0.66f), g.s(0.09f), kWhite);
    p.Line(g(0.66f, 0.34f), g(0.34f, 0.66f), g.s(0.09f), kWhite);
}

// The mode "down" turns the hand upside down, "tap" and "hold" add three short rays at the
// fingertip, and any other mode gives the plain upright hand.
void PaintHand(Painter& p, std::string_view mode) {
    Grid g(p);
    bool down = mode == "down";
    // Mirroring is its own inverse, so the same function serves to move points and to fold sample
    // positions back into the upright hand.
    auto flip = [&](Vector2 q) { return down ? Vector2{q.x, g.h - q.y} : q; };
    auto sdf = [&g, flip](Vector2 q) {
        q = flip(q);
        float finger = SdRoundRect(q, g(0.36f, 0.14f), g(0.5f, 0.62f), g.s(0.07f));
        float palm = SdRoundRect(q, g(0.34f, 0.46f), g(0.8f, 0.9f), g.s(0.13f));
        float k1 = SdRoundRect(q, g(0.49f, 0.4f), g(0.62f, 0.62f), g.s(0.065f));
        float k2 = SdRoundRect(q, g(0.6f, 0.43f), g(0.72f, 0.64f), g.s(0.06f));
        float k3 = SdRoundRect(q, g(0.7f, 0.47f), g(0.8f, 0.66f), g.s(0.05f));
        float thumb = SdSegment(q, g(0.38f, 0.7f), g(0.24f, 0.54f)) - g.s(0.065f);
        // The minimum of the distances is the union of the parts, so the hand is filled as one
        // outline with no seams between fingers and palm.
        return std::min({finger, palm, k1, k2, k3, thumb});
    };
    if (mode == "tap" || mode == "hold") {
        Vector2 tip = flip(g(0.43f, 0.14f));
        // With y pointing down, negative angles point upwards: these rays go up-left, up and
        // up-right from the middle of the fingertip.
        for (float a : {-2.4f, -1.57f, -0.75f}) {
            Vector2 d{std::cos(a), std::sin(a)};
            p.Line(tip + d * g.s(0.1f), tip + d * g.s(0.17f), g.s(0.035f), Color(1, 1, 1, 0.9f));
        }
    }
    // Taking the rim off the distance grows the whole silhouette by that much. It is painted
    // first, so the white hand on top leaves only a dark border visible.
    float rim = g.s(0.03f);
    p.Shape(g(0, 0), g(1, 1), [&](Vector2 q) { return sdf(q) - rim; }, [](Vector2) { return Color::Hex(0x1E2430, 0.8f); });
    p.Shape(g(0, 0), g(1, 1), sdf, [](Vector2) { return kWhite; });
    // Fingernail and knuckle shading.
    p.RoundRect(flip(g(0.39f, 0.17f)) - Vector2{0, down ? g.s(0.08f) : 0}, flip(g(0.47f, 0.25f)) + Vector2{0, down ? g.s(0.08f) : 0},
                g.s(0.03f), Color::Hex(0xE6EAF0));
}

// The bolt is painted after the runner, so it stays on top where they meet.
void PaintAutoRun(Painter& p, std::string_view) {
    Grid g(p);
    PaintRunner(p, "");
    p.Polygon({g(0.16f, 0.1f), g(0.04f, 0.32f), g(0.13f, 0.32f), g(0.08f, 0.5f), g(0.26f, 0.24f), g(0.17f, 0.24f)},
              Hex(0xFFD400));
}

// The second coin overlaps the first, and the "x2" comes last so that it stays readable over both.
void PaintDoubleIncome(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.34f, 0.6f), g.s(0.26f));
    CoinAt(p, g(0.5f, 0.42f), g.s(0.28f));
    // "x2" in white with a dark rim.
    std::vector<std::vector<Vector2>> strokes = {
        {g(0.6f, 0.62f), g(0.74f, 0.84f)}, {g(0.74f, 0.62f), g(0.6f, 0.84f)},
        {g(0.78f, 0.63f), g(0.84f, 0.58f), g(0.9f, 0.62f), g(0.9f, 0.68f), g(0.78f, 0.84f), g(0.93f, 0.84f)}};
    // All the dark strokes go down before the first white one; otherwise the rim of a later stroke
    // would cut across the white of an earlier one. Widths of 0.1 and 0.055 leave a rim of about
    // 0.02 on each side.
    for (const auto& st : strokes) p.Polyline(st, g.s(0.1f), Hex(0x1E2430, 0.85f));
    for (const auto& st : strokes) p.Polyline(st, g.s(0.055f), kWhite);
}

void PaintInfiniteStamina(Painter& p, std::string_view) {
    Grid g(p);
    PaintHeart(p, "");
    std::vector<Vector2> pts;
    // A polyline does not close itself, so the loop runs to 96 inclusive and ends where it began.
    for (int i = 0; i <= 96; ++i) {
        float t = 2 * kPi * i / 96;
        // This divisor shapes the curve into a lying figure eight. At t = 0 it is 1 and the point
        // is at the right tip, x = 0.74; at a quarter turn it is 2, the cosine is 0 and the curve
        // passes through its centre at (0.5, 0.47).
        float d = 1 + std::sin(t) * std::sin(t);
        pts.push_back(g(0.5f + 0.24f * std::cos(t) / d, 0.47f + 0.3f * std::sin(t) * std::cos(t) / d));
    }
    p.Polyline(pts, g.s(0.075f), kWhite);
}

// Only "off" gives the grey speaker with the red cross; any other mode, an empty one included,
// counts as on and gets the two sound waves.
void PaintSoundSwitch(Painter& p, std::string_view mode) {
    Grid g(p);
    const Color ink = mode == "off" ? Hex(0x6B7380) : Hex(0x1E2430);
    p.Polygon({g(0.12f, 0.38f), g(0.28f, 0.38f), g(0.48f, 0.18f), g(0.48f, 0.82f), g(0.28f, 0.62f), g(0.12f, 0.62f)}, ink);
    if (mode == "off") {
        p.Line(g(0.6f, 0.36f), g(0.86f, 0.64f), g.s(0.09f), Hex(0xFF3B30));
        p.Line(g(0.86f, 0.36f), g(0.6f, 0.64f), g.s(0.09f), Hex(0xFF3B30));
        return;
    }
    // Both waves share a centre on the speaker's open edge and sweep about 56 degrees above and
    // below the horizontal, so they stay parallel.
    p.Arc(g(0.48f, 0.5f), g.s(0.16f), g.s(0.075f), -kPi / 3.2f, kPi / 3.2f, Hex(0x3DBE6B));
    p.Arc(g(0.48f, 0.5f), g.s(0.31f), g.s(0.075f), -kPi / 3.2f, kPi / 3.2f, Hex(0x3DBE6B));
}

// As with the sound picture, any mode but "off" counts as on. The zigzags at the sides stay in
// both states and only change colour.
void PaintHapticSwitch(Painter& p, std::string_view mode) {
    Grid g(p);
    const Color ink = mode == "off" ? Hex(0x6B7380) : Hex(0x1E2430);
    const Color mark = mode == "off" ? Hex(0x9AA4B2) : Hex(0x3DBE6B);
    p.RoundRect(g(0.34f, 0.14f), g(0.66f, 0.86f), g.s(0.07f), ink);
    p.RoundRect(g(0.39f, 0.22f), g(0.61f, 0.74f), g.s(0.02f), Hex(0xBFE6FF));
    p.Polyline({g(0.22f, 0.3f), g(0.15f, 0.4f), g(0.22f, 0.5f), g(0.15f, 0.6f), g(0.22f, 0.7f)}, g.s(0.055f), mark);
    p.Polyline({g(0.78f, 0.3f), g(0.85f, 0.4f), g(0.78f, 0.5f), g(0.85f, 0.6f), g(0.78f, 0.7f)}, g.s(0.055f), mark);
    if (mode == "off") {
        // The wider white line under the red one leaves a gap of 0.025 on each side, which
        // separates the slash from the dark body.
        p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.13f), Color::White());
        p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.08f), Hex(0xFF3B30));
    }
}

// Takes its centre and radius in pixels, not grid fractions, and sizes every detail as a share of
// r, so callers can place coins of any size.
void CoinAt(Painter& p, Vector2 c, float r) {
    p.Circle(c, r, Hex(0xC99A00));
    // The face sits slightly above the centre, which leaves an edge of 0.08 r at the top and 0.2 r
    // at the bottom, so the coin looks thick.
    p.Circle({c.x, c.y - r * 0.06f}, r * 0.86f, Hex(0xFFD23F));
    p.Ring({c.x, c.y - r * 0.06f}, r * 0.66f, r * 0.06f, Hex(0xE8AE10));
    p.Polygon(StarPoints({c.x, c.y - r * 0.04f}, r * 0.42f, r * 0.19f, 5), Hex(0xE8AE10));
    // With y pointing down, 1.1 pi to 1.45 pi lies at the upper left, where the glint belongs.
    p.Arc({c.x, c.y - r * 0.06f}, r * 0.74f, r * 0.09f, kPi * 1.1f, kPi * 1.45f, Color(1, 1, 1, 0.55f));
}

void PaintCoin(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.5f, 0.5f), g.s(0.45f));
}

// The upper coin is painted last and so lies in front of the two below it.
void PaintCoins(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.34f, 0.62f), g.s(0.28f));
    CoinAt(p, g(0.66f, 0.62f), g.s(0.28f));
    CoinAt(p, g(0.5f, 0.36f), g.s(0.3f));
}

void PaintAdBadge(Painter& p, std::string_view) {
    Grid g(p);
    // The same rectangle as the white one but 0.06 lower, so only a purple strip along the bottom
    // stays visible.
    p.RoundRect(g(0.08f, 0.2f), g(0.92f, 0.86f), g.s(0.16f), Hex(0x5B35C0));
    p.RoundRect(g(0.08f, 0.14f), g(0.92f, 0.8f), g.s(0.16f), kWhite);
    std::vector<Vector2> tri{g(0.4f, 0.3f), g(0.68f, 0.47f), g(0.4f, 0.64f)};
    // Taking 0.03 off the distance grows the triangle and rounds its corners, which a plain
    // Polygon call would leave sharp.
    p.Shape(g(0, 0), g(1, 1), [&tri, &g](Vector2 q) { return SdPolygon(q, tri) - g.s(0.03f); },
            [](Vector2) { return Hex(0x8A5CF6); });
}

void PaintHeart(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts;
    for (int i = 0; i < 96; ++i) {
        float t = 2 * kPi * i / 96;
        // The exponent is a whole number, so pow accepts the negative sines of the second half
        // turn and keeps their sign, which draws the left side of the heart.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Dividing by 38 fits the curve into the picture: x runs to 16, or 0.42 each side of the
        // middle, and the lowest point, y = -17, lands at about 0.92. The minus sign turns the
        // curve's upward y into the picture's downward one.
        pts.push_back(g(0.5f + x / 38, 0.47f - y / 38));
    }
    Outlined(p, pts, g.s(0.035f), Hex(0xC81E32), Hex(0xFF4D5E));
    p.Arc(g(0.34f, 0.36f), g.s(0.1f), g.s(0.05f), kPi * 1.05f, kPi * 1.5f, Color(1, 1, 1, 0.7f));
}

void PaintBolt(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.58f, 0.06f), g(0.22f, 0.56f), g(0.46f, 0.56f), g(0.38f, 0.94f), g(0.8f, 0.4f), g(0.54f, 0.4f)};
    Outlined(p, pts, g.s(0.04f), Hex(0xE08A00), Hex(0xFFD400));
}

void PaintShield(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.5f, 0.08f), g(0.86f, 0.2f), g(0.82f, 0.56f), g(0.5f, 0.92f), g(0.18f, 0.56f), g(0.14f, 0.2f)};
    Outlined(p, pts, g.s(0.04f), Hex(0x1F5FBF), Hex(0x3D8BFD));
    // A translucent facet over the right half only, starting from the centre line, gives the
    // shield its fold.
    p.Polygon({g(0.5f, 0.2f), g(0.72f, 0.28f), g(0.7f, 0.54f), g(0.5f, 0.78f)}, Color(1, 1, 1, 0.35f));
}

void PaintPill(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 a = g(0.28f, 0.72f), b = g(0.72f, 0.28f), m = g(0.5f, 0.5f);
    float r = g.s(0.17f);
    // Wider than the two halves by 0.05, so a dark border of 0.025 remains all round.
    p.Line(a, b, 2 * r + g.s(0.05f), Hex(0x8E1B2A));
    p.Line(a, m, 2 * r, Hex(0xFF3B30));
    // Both halves have a round cap at the middle. Painted second, the white one covers the red
    // cap, so the seam curves into the red half; swapping the two lines would bend it the other
    // way.
    p.Line(m, b, 2 * r, kWhite);
    p.Line(g(0.56f, 0.34f), g(0.66f, 0.26f), g.s(0.05f), Color(1, 1, 1, 0.8f));
}

// Works from the back to the front: the grey can shows above and below the shorter green band,
// then come the label and the bolt, and last the pale stripe, which must lie over all of them to
// read as a reflection.
void PaintDrink(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.28f, 0.1f), g(0.72f, 0.92f), g.s(0.08f), Hex(0x8E9AAB));
    p.RoundRect(g(0.28f, 0.18f), g(0.72f, 0.86f), g.s(0.06f), Hex(0x3DBE6B));
    p.RoundRect(g(0.28f, 0.3f), g(0.72f, 0.74f), g.s(0.02f), Hex(0x1E2430));
    std::vector<Vector2> bolt{g(0.54f, 0.34f), g(0.4f, 0.54f), g(0.5f, 0.54f), g(0.46f, 0.7f), g(0.62f, 0.48f), g(0.52f, 0.48f)};
    p.Polygon(bolt, Hex(0xFFD400));
    p.RoundRect(g(0.32f, 0.2f), g(0.38f, 0.84f), g.s(0.03f), Color(1, 1, 1, 0.35f));
}

void PaintCrown(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.12f, 0.3f), g(0.32f, 0.52f), g(0.5f, 0.2f), g(0.68f, 0.52f), g(0.88f, 0.3f), g(0.8f, 0.8f), g(0.2f, 0.8f)};
    Outlined(p, pts, g.s(0.035f), Hex(0xC99A00), Hex(0xFFD23F));
    // The jewel sits on the centre line below the tallest point.
    p.Circle(g(0.5f, 0.62f), g.s(0.06f), Hex(0xFF3B30));
}

void PaintChest(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.12f, 0.34f), g(0.88f, 0.86f), g.s(0.06f), Hex(0x8B5A2B));
    // The lid overlaps the body and hides its rounded upper corners.
    p.RoundRect(g(0.12f, 0.2f), g(0.88f, 0.46f), g.s(0.1f), Hex(0xA66B33));
    // Covers the lower edge of the lid at 0.46. A radius of 0 keeps the band's ends square.
    p.RoundRect(g(0.12f, 0.44f), g(0.88f, 0.5f), 0, Hex(0xFFD23F));
    p.RoundRect(g(0.44f, 0.4f), g(0.56f, 0.6f), g.s(0.02f), Hex(0xFFD23F));
}

void PaintGem(Painter& p, std::string_view) {
    Grid g(p);
    Outlined(p, {g(0.3f, 0.2f), g(0.7f, 0.2f), g(0.88f, 0.4f), g(0.5f, 0.86f), g(0.12f, 0.4f)}, g.s(0.03f), Hex(0x1F8FBF),
             Hex(0x4FD2FF));
    // One lighter facet at the upper left suggests a cut stone.
    p.Polygon({g(0.3f, 0.2f), g(0.5f, 0.4f), g(0.12f, 0.4f)}, Color(1, 1, 1, 0.4f));
}

void PaintUpgrade(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x3DBE6B));
    // The arrow is one outline of seven points, so head and shaft meet without a seam; its inward
    // corners are no problem for the polygon fill.
    p.Polygon({g(0.5f, 0.2f), g(0.78f, 0.5f), g(0.6f, 0.5f), g(0.6f, 0.78f), g(0.4f, 0.78f), g(0.4f, 0.5f), g(0.22f, 0.5f)}, kWhite);
}

// Any kind but "silver" and "bronze" gives gold. A shade above 1 can push a channel past 1, as
// with the red of gold at 1.15; nothing is clamped here, that waits for Painter::ToRgba8. Alpha is
// always 1, so shading does not make the cup translucent.
Color CupColour(std::string_view kind, float shade) {
    Color c = kind == "silver" ? Hex(0xC8D0DA) : kind == "bronze" ? Hex(0xD08A4A) : Hex(0xFFC83D);
    return {c.r * shade, c.g * shade, c.b * shade, 1};
}

void PaintCup(Painter& p, std::string_view kind) {
    Grid g(p);
    Color body = CupColour(kind, 1), dark = CupColour(kind, 0.72f), light = CupColour(kind, 1.15f);
    float t = g.s(0.06f);
    // The handles are half rings, open towards the cup, and go down first so that the bowl covers
    // their inner ends.
    p.Arc(g(0.22f, 0.34f), g.s(0.12f), t, kPi * 0.5f, kPi * 1.5f, dark);   // handles
    p.Arc(g(0.78f, 0.34f), g.s(0.12f), t, -kPi * 0.5f, kPi * 0.5f, dark);
    std::vector<Vector2> bowl;
    for (int i = 0; i <= 32; ++i) {
        float a = kPi * i / 32;
        // The lower half of an ellipse, walked from the right edge (0.8, 0.38) through the bottom
        // (0.5, 0.64) to the left edge (0.2, 0.38).
        bowl.push_back(g(0.5f + 0.3f * std::cos(a), 0.38f + 0.26f * std::sin(a)));
    }
    // The walk ended on the left, so the upper left corner has to come before the right one; the
    // other order would make the outline cross itself.
    bowl.push_back(g(0.2f, 0.16f));
    bowl.push_back(g(0.8f, 0.16f));
    std::vector<Vector2> ordered{bowl.rbegin(), bowl.rend()};
    Outlined(p, bowl, g.s(0.02f), dark, body);
    p.RoundRect(g(0.44f, 0.6f), g(0.56f, 0.76f), g.s(0.02f), dark);      // stem
    p.RoundRect(g(0.3f, 0.74f), g(0.7f, 0.84f), g.s(0.03f), body);       // base
    p.RoundRect(g(0.24f, 0.82f), g(0.76f, 0.92f), g.s(0.03f), dark);
    p.RoundRect(g(0.3f, 0.2f), g(0.38f, 0.52f), g.s(0.04f), Color(light.r, light.g, light.b, 0.6f));
    p.Polygon(StarPoints(g(0.54f, 0.38f), g.s(0.1f), g.s(0.045f), 5), light);
}

// The two ribbons cross, red over blue, and end at 0.44. The disc reaches up to 0.36 and is
// painted after them, so it hides their cut ends.
void PaintMedal(Painter& p, std::string_view kind) {
    Grid g(p);
    p.Polygon({g(0.3f, 0.04f), g(0.46f, 0.04f), g(0.56f, 0.44f), g(0.4f, 0.44f)}, Hex(0x3D8BFD));
    p.Polygon({g(0.7f, 0.04f), g(0.54f, 0.04f), g(0.44f, 0.44f), g(0.6f, 0.44f)}, Hex(0xFF3B30));
    p.Circle(g(0.5f, 0.64f), g.s(0.28f), CupColour(kind, 0.72f));
    p.Circle(g(0.5f, 0.64f), g.s(0.22f), CupColour(kind, 1));
    p.Polygon(StarPoints(g(0.5f, 0.65f), g.s(0.12f), g.s(0.055f), 5), CupColour(kind, 1.15f));
}

// Level 1 and any level outside 2 to 4 share the grey default.
Color TreadmillColour(int level) {
    switch (level) {
        case 2: return Hex(0x3D8BFD);
        case 3: return Hex(0xFF3B30);
        case 4: return Hex(0xFFC83D);
        default: return Hex(0x9AA4B2);
    }
}

void PaintTreadmill(Painter& p, std::string_view arg) {
    Grid g(p);
    // Only the first character counts and it is forced into 1 to 4: "3" gives 3, "0" gives 1, "9"
    // gives 4 and "12" gives 1. An empty argument means level 1, and checking for it first keeps
    // arg[0] valid.
    int level = arg.empty() ? 1 : std::clamp(arg[0] - '0', 1, 4);
    Color frame = TreadmillColour(level);
    Color frameDark{frame.r * 0.7f, frame.g * 0.7f, frame.b * 0.7f, 1};
    // Upright and handle bar.
    p.Line(g(0.74f, 0.7f), g(0.8f, 0.26f), g.s(0.06f), frameDark);
    p.Line(g(0.8f, 0.3f), g(0.56f, 0.36f), g.s(0.045f), frameDark);
    p.RoundRect(g(0.7f, 0.16f), g(0.9f, 0.28f), g.s(0.03f), Hex(0x1E2430));
    p.RoundRect(g(0.73f, 0.18f), g(0.87f, 0.24f), g.s(0.02f), Hex(0x4FD2FF));
    // Deck with the belt.
    p.RoundRect(g(0.08f, 0.62f), g(0.9f, 0.8f), g.s(0.08f), frame);
    p.RoundRect(g(0.12f, 0.6f), g(0.86f, 0.68f), g.s(0.04f), Hex(0x2A2F3A));
    for (int i = 0; i < 6; ++i) {
        // The six marks start at 0.16 and end at 0.8, inside the belt, which spans 0.12 to 0.86.
        float x = 0.16f + i * 0.12f;
        p.Line(g(x, 0.64f), g(x + 0.04f, 0.64f), g.s(0.015f), Hex(0x59606E));
    }
    p.RoundRect(g(0.1f, 0.76f), g(0.88f, 0.8f), g.s(0.02f), frameDark);
    p.Circle(g(0.16f, 0.86f), g.s(0.05f), Hex(0x1E2430));
    p.Circle(g(0.82f, 0.86f), g.s(0.05f), Hex(0x1E2430));
    // The highest level gets two stars in addition to its own colour.
    if (level == 4) {
        p.Polygon(StarPoints(g(0.3f, 0.3f), g.s(0.1f), g.s(0.045f), 5), Hex(0xFFF3B0));
        p.Polygon(StarPoints(g(0.45f, 0.18f), g.s(0.06f), g.s(0.027f), 5), Hex(0xFFF3B0));
    }
}

}  // namespace desktop::art
