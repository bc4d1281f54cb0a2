#include "backends/sdl/SpriteArt.h"

#include <cmath>
#include <map>

namespace desktop {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};

Color Hex(unsigned rgb, float a = 1) { return Color::Hex(rgb, a); }

// Normalised coordinates (0..1 of the cell, y down) to pixels.
struct Grid {
    float w, h;
    explicit Grid(const Painter& p) : w(static_cast<float>(p.width())), h(static_cast<float>(p.height())) {}
    Vector2 operator()(float x, float y) const { return {x * w, y * h}; }
    float s(float v) const { return v * std::min(w, h); }
};

std::vector<Vector2> StarPoints(Vector2 c, float rOut, float rIn, int points, float rot = -kPi / 2) {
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
        Vector2 d = p - c;
        p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    }
    return pts;
}

void Outlined(Painter& p, const std::vector<Vector2>& pts, float outline, Color outer, Color inner) {
    Vector2 mn = pts[0], mx = pts[0];
    for (auto& q : pts) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    Vector2 pad{outline, outline};
    p.Shape(mn - pad, mx + pad, [&pts, outline](Vector2 q) { return SdPolygon(q, pts) - outline; },
            [outer](Vector2) { return outer; });
    p.Polygon(pts, inner);
}

void CoinAt(Painter& p, Vector2 c, float r);
void PaintHeart(Painter& p, std::string_view);
void PaintVibration(Painter& p, std::string_view);

// --- symbols (white) -------------------------------------------------------------------------------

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
                float t = std::min(1.0f, std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / r);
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
                float n = TileNoise(q.x / p.width() * 6, q.y / p.height() * 6, 6, 7) * 0.6f +
                          TileNoise(q.x / p.width() * 12, q.y / p.height() * 12, 12, 3) * 0.4f;
                float a = std::clamp((1 - t) * 1.6f * (0.45f + 0.7f * n) - 0.1f, 0.0f, 1.0f);
                return Color(1, 1, 1, a * a);
            });
}
void PaintSpark(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    p.Shape(g(0, 0), g(1, 1),
            [c, &g](Vector2 q) {
                float dx = std::fabs(q.x - c.x), dy = std::fabs(q.y - c.y);
                // A four-pointed glint.
                return std::min(dx * 4 + dy, dy * 4 + dx) - g.s(0.5f);
            },
            [c, &g](Vector2 q) {
                float d = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / g.s(0.5f);
                return Color(1, 1, 1, std::clamp(1.2f - d, 0.0f, 1.0f));
            });
    p.Circle(c, g.s(0.08f), kWhite);
}
void PaintStreak(Painter& p, std::string_view) {
    Grid g(p);
    p.Shape(g(0, 0.4f), g(1, 0.6f), [&g](Vector2 q) { return SdSegment(q, g(0.06f, 0.5f), g(0.94f, 0.5f)) - g.s(0.06f); },
            [&g](Vector2 q) {
                float t = q.x / g.w;
                return Color(1, 1, 1, std::clamp(std::sin(t * kPi) * 1.2f, 0.0f, 1.0f));
            });
}
void PaintStar(Painter& p, std::string_view) {
    Grid g(p);
    p.Polygon(StarPoints(g(0.5f, 0.54f), g.s(0.44f), g.s(0.19f), 5), kWhite);
}
void PaintTick(Painter& p, std::string_view) {
    Grid g(p);
    p.Polyline({g(0.2f, 0.52f), g(0.42f, 0.74f), g(0.8f, 0.28f)}, g.s(0.14f), kWhite);
}
void PaintTickCircle(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x3DBE6B));
    p.Polyline({g(0.28f, 0.52f), g(0.44f, 0.68f), g(0.73f, 0.34f)}, g.s(0.1f), kWhite);
}
void PaintCross(Painter& p, std::string_view) {
    Grid g(p);
    p.Line(g(0.24f, 0.24f), g(0.76f, 0.76f), g.s(0.14f), kWhite);
    p.Line(g(0.76f, 0.24f), g(0.24f, 0.76f), g.s(0.14f), kWhite);
}
void PaintCloseCircle(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x1E2430, 0.85f));
    p.Ring(g(0.5f, 0.5f), g.s(0.44f), g.s(0.04f), kWhite);
    p.Line(g(0.34f, 0.34f), g(0.66f, 0.66f), g.s(0.09f), kWhite);
    p.Line(g(0.66f, 0.34f), g(0.34f, 0.66f), g.s(0.09f), kWhite);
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
    std::vector<Vector2> pts{g(0.14f, 0.38f), g(0.5f, 0.38f), g(0.5f, 0.16f), g(0.88f, 0.5f),
                             g(0.5f, 0.84f), g(0.5f, 0.62f), g(0.14f, 0.62f)};
    float a = dir == "left" ? kPi : dir == "up" ? -kPi / 2 : dir == "down" ? kPi / 2 : 0;
    pts = Rotated(pts, g(0.5f, 0.5f), a);
    // Rounded: fill the polygon grown a little, minus the same amount.
    Vector2 mn = g(0, 0), mx = g(1, 1);
    float r = g.s(0.04f);
    p.Shape(mn, mx, [&pts, r](Vector2 q) { return SdPolygon(q, pts) - r; }, [](Vector2) { return kWhite; });
}
void PaintChevron(Painter& p, std::string_view dir) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.36f, 0.18f), g(0.68f, 0.5f), g(0.36f, 0.82f)};
    float a = dir == "left" ? kPi : dir == "up" ? -kPi / 2 : dir == "down" ? kPi / 2 : 0;
    p.Polyline(Rotated(pts, g(0.5f, 0.5f), a), g.s(0.16f), kWhite);
}
void PaintPlay(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> tri{g(0.3f, 0.2f), g(0.82f, 0.5f), g(0.3f, 0.8f)};
    float r = g.s(0.05f);
    p.Shape(g(0, 0), g(1, 1), [&tri, r](Vector2 q) { return SdPolygon(q, tri) + r * 0.2f - r; },
            [](Vector2) { return kWhite; });
}
void PaintLock(Painter& p, std::string_view open) {
    Grid g(p);
    float t = g.s(0.085f);
    Vector2 c = open == "open" ? g(0.62f, 0.36f) : g(0.5f, 0.4f);
    p.Arc(c, g.s(0.17f), t, kPi, 2 * kPi, kWhite);
    p.Line({c.x - g.s(0.17f), c.y}, {c.x - g.s(0.17f), g.h * 0.5f}, t, kWhite);
    if (open != "open") p.Line({c.x + g.s(0.17f), c.y}, {c.x + g.s(0.17f), g.h * 0.5f}, t, kWhite);
    p.RoundRect(g(0.22f, 0.44f), g(0.78f, 0.86f), g.s(0.08f), kWhite);
    Vector2 k = g(0.5f, 0.6f);
    float kr = g.s(0.055f);
    p.Cut(g(0.4f, 0.5f), g(0.6f, 0.8f), [k, kr, &g](Vector2 q) {
        float hole = SdCircle(q, k, kr);
        float slot = SdRoundRect(q, {k.x - kr * 0.45f, k.y}, {k.x + kr * 0.45f, g.h * 0.76f}, 1);
        return std::min(hole, slot);
    });
}
void PaintInfinity(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts;
    for (int i = 0; i <= 96; ++i) {
        float t = 2 * kPi * i / 96;
        float d = 1 + std::sin(t) * std::sin(t);
        pts.push_back(g(0.5f + 0.4f * std::cos(t) / d, 0.5f + 0.5f * std::sin(t) * std::cos(t) / d));
    }
    p.Polyline(pts, g.s(0.11f), kWhite);
}
void PaintClock(Painter& p, std::string_view) {
    Grid g(p);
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
    for (int i = 0; i < teeth * 16; ++i) {
        float a = 2 * kPi * i / (teeth * 16);
        float phase = std::fmod(a * teeth / (2 * kPi) + 0.25f, 1.0f);
        float k = std::clamp((std::fabs(phase - 0.5f) - 0.12f) * 6.0f, 0.0f, 1.0f);
        float r = g.s(0.45f) - k * g.s(0.11f);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    p.Polygon(pts, kWhite);
    p.Cut(g(0.3f, 0.3f), g(0.7f, 0.7f), [c, &g](Vector2 q) { return SdCircle(q, c, g.s(0.14f)); });
}
void PaintRunner(Painter& p, std::string_view) {
    Grid g(p);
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
void PaintHand(Painter& p, std::string_view mode) {
    Grid g(p);
    bool down = mode == "down";
    auto flip = [&](Vector2 q) { return down ? Vector2{q.x, g.h - q.y} : q; };
    auto sdf = [&g, flip](Vector2 q) {
        q = flip(q);
        float finger = SdRoundRect(q, g(0.36f, 0.14f), g(0.5f, 0.62f), g.s(0.07f));
        float palm = SdRoundRect(q, g(0.34f, 0.46f), g(0.8f, 0.9f), g.s(0.13f));
        float k1 = SdRoundRect(q, g(0.49f, 0.4f), g(0.62f, 0.62f), g.s(0.065f));
        float k2 = SdRoundRect(q, g(0.6f, 0.43f), g(0.72f, 0.64f), g.s(0.06f));
        float k3 = SdRoundRect(q, g(0.7f, 0.47f), g(0.8f, 0.66f), g.s(0.05f));
        float thumb = SdSegment(q, g(0.38f, 0.7f), g(0.24f, 0.54f)) - g.s(0.065f);
        return std::min({finger, palm, k1, k2, k3, thumb});
    };
    if (mode == "tap" || mode == "hold") {
        Vector2 tip = flip(g(0.43f, 0.14f));
        for (float a : {-2.4f, -1.57f, -0.75f}) {
            Vector2 d{std::cos(a), std::sin(a)};
            p.Line(tip + d * g.s(0.1f), tip + d * g.s(0.17f), g.s(0.035f), Color(1, 1, 1, 0.9f));
        }
    }
    float rim = g.s(0.03f);
    p.Shape(g(0, 0), g(1, 1), [&](Vector2 q) { return sdf(q) - rim; }, [](Vector2) { return Color::Hex(0x1E2430, 0.8f); });
    p.Shape(g(0, 0), g(1, 1), sdf, [](Vector2) { return kWhite; });
    // Fingernail and knuckle shading.
    p.RoundRect(flip(g(0.39f, 0.17f)) - Vector2{0, down ? g.s(0.08f) : 0}, flip(g(0.47f, 0.25f)) + Vector2{0, down ? g.s(0.08f) : 0},
                g.s(0.03f), Color::Hex(0xE6EAF0));
}
void PaintAutoRun(Painter& p, std::string_view) {
    Grid g(p);
    PaintRunner(p, "");
    p.Polygon({g(0.16f, 0.1f), g(0.04f, 0.32f), g(0.13f, 0.32f), g(0.08f, 0.5f), g(0.26f, 0.24f), g(0.17f, 0.24f)},
              Hex(0xFFD400));
}
void PaintDoubleIncome(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.34f, 0.6f), g.s(0.26f));
    CoinAt(p, g(0.5f, 0.42f), g.s(0.28f));
    // "x2" in white with a dark rim.
    std::vector<std::vector<Vector2>> strokes = {
        {g(0.6f, 0.62f), g(0.74f, 0.84f)}, {g(0.74f, 0.62f), g(0.6f, 0.84f)},
        {g(0.78f, 0.63f), g(0.84f, 0.58f), g(0.9f, 0.62f), g(0.9f, 0.68f), g(0.78f, 0.84f), g(0.93f, 0.84f)}};
    for (const auto& st : strokes) p.Polyline(st, g.s(0.1f), Hex(0x1E2430, 0.85f));
    for (const auto& st : strokes) p.Polyline(st, g.s(0.055f), kWhite);
}
void PaintInfiniteStamina(Painter& p, std::string_view) {
    Grid g(p);
    PaintHeart(p, "");
    std::vector<Vector2> pts;
    for (int i = 0; i <= 96; ++i) {
        float t = 2 * kPi * i / 96;
        float d = 1 + std::sin(t) * std::sin(t);
        pts.push_back(g(0.5f + 0.24f * std::cos(t) / d, 0.47f + 0.3f * std::sin(t) * std::cos(t) / d));
    }
    p.Polyline(pts, g.s(0.075f), kWhite);
}
void PaintShieldSymbol(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts{g(0.5f, 0.08f), g(0.86f, 0.2f), g(0.82f, 0.56f), g(0.5f, 0.92f), g(0.18f, 0.56f), g(0.14f, 0.2f)};
    p.Polygon(pts, kWhite);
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
    float r = g.s(0.17f);
    p.Line(a, b, 2 * r, kWhite);
    // The seam between the two halves.
    p.Cut(g(0, 0), g(1, 1), [&g](Vector2 q) { return SdSegment(q, g(0.34f, 0.34f), g(0.66f, 0.66f)) - g.s(0.022f); });
}
void PaintHapticOff(Painter& p, std::string_view) {
    Grid g(p);
    PaintVibration(p, "");
    p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.12f), Hex(0x1E2430, 0.9f));
    p.Line(g(0.16f, 0.84f), g(0.84f, 0.16f), g.s(0.07f), kWhite);
}

void PaintSound(Painter& p, std::string_view mode) {
    Grid g(p);
    p.Polygon({g(0.14f, 0.38f), g(0.3f, 0.38f), g(0.5f, 0.18f), g(0.5f, 0.82f), g(0.3f, 0.62f), g(0.14f, 0.62f)}, kWhite);
    if (mode == "off") {
        p.Line(g(0.62f, 0.36f), g(0.86f, 0.64f), g.s(0.08f), kWhite);
        p.Line(g(0.86f, 0.36f), g(0.62f, 0.64f), g.s(0.08f), kWhite);
        return;
    }
    p.Arc(g(0.5f, 0.5f), g.s(0.16f), g.s(0.07f), -kPi / 3.2f, kPi / 3.2f, kWhite);
    p.Arc(g(0.5f, 0.5f), g.s(0.3f), g.s(0.07f), -kPi / 3.2f, kPi / 3.2f, kWhite);
}
void PaintMusic(Painter& p, std::string_view) {
    Grid g(p);
    p.Ellipse(g(0.32f, 0.74f), {g.s(0.13f), g.s(0.1f)}, kWhite);
    p.Ellipse(g(0.7f, 0.66f), {g.s(0.13f), g.s(0.1f)}, kWhite);
    p.Line(g(0.43f, 0.74f), g(0.43f, 0.22f), g.s(0.07f), kWhite);
    p.Line(g(0.81f, 0.66f), g(0.81f, 0.14f), g.s(0.07f), kWhite);
    p.Polygon({g(0.4f, 0.18f), g(0.84f, 0.1f), g(0.84f, 0.24f), g(0.4f, 0.32f)}, kWhite);
}
void PaintVibration(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.34f, 0.14f), g(0.66f, 0.86f), g.s(0.07f), kWhite);
    p.Cut(g(0.38f, 0.2f), g(0.62f, 0.74f), [&g](Vector2 q) { return SdRoundRect(q, g(0.39f, 0.22f), g(0.61f, 0.74f), g.s(0.02f)); });
    p.Polyline({g(0.22f, 0.3f), g(0.15f, 0.4f), g(0.22f, 0.5f), g(0.15f, 0.6f), g(0.22f, 0.7f)}, g.s(0.05f), kWhite);
    p.Polyline({g(0.78f, 0.3f), g(0.85f, 0.4f), g(0.78f, 0.5f), g(0.85f, 0.6f), g(0.78f, 0.7f)}, g.s(0.05f), kWhite);
}
void PaintHome(Painter& p, std::string_view) {
    Grid g(p);
    p.Polygon({g(0.5f, 0.14f), g(0.88f, 0.48f), g(0.78f, 0.48f), g(0.78f, 0.86f), g(0.22f, 0.86f), g(0.22f, 0.48f),
               g(0.12f, 0.48f)},
              kWhite);
    p.Cut(g(0.4f, 0.6f), g(0.6f, 0.9f), [&g](Vector2 q) { return SdRoundRect(q, g(0.42f, 0.62f), g(0.58f, 0.9f), g.s(0.03f)); });
}
void PaintSpinner(Painter& p, std::string_view) {
    Grid g(p);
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
                float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12);
                float a = std::clamp((1 - t), 0.0f, 1.0f);
                return Color(1, 1, 1, a * a * (0.35f + 0.65f * rays * (1 - t * 0.5f)));
            });
}
void PaintVignette(Painter& p, std::string_view) {
    float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill([w, h](int x, int y) {
        float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        float edge = std::min({u, 1 - u, v, 1 - v});
        float a = std::clamp(1 - edge / 0.22f, 0.0f, 1.0f);
        return Color(1, 1, 1, a * a);
    });
}
void PaintGradient(Painter& p, std::string_view) {
    float h = static_cast<float>(p.height());
    p.Fill([h](int, int y) { return Color(1, 1, 1, 1 - (y + 0.5f) / h); });
}
void PaintShadow(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 c = g(0.5f, 0.5f);
    p.Shape(g(0, 0), g(1, 1), [c, &g](Vector2 q) { return SdCircle(q, c, g.s(0.5f)); },
            [c, &g](Vector2 q) {
                float t = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y)) / g.s(0.5f);
                return Color(0, 0, 0, std::clamp(1 - t * t, 0.0f, 1.0f) * 0.6f);
            });
}

// --- pictures (own colours) ------------------------------------------------------------------------

void CoinAt(Painter& p, Vector2 c, float r) {
    p.Circle(c, r, Hex(0xC99A00));
    p.Circle({c.x, c.y - r * 0.06f}, r * 0.86f, Hex(0xFFD23F));
    p.Ring({c.x, c.y - r * 0.06f}, r * 0.66f, r * 0.06f, Hex(0xE8AE10));
    p.Polygon(StarPoints({c.x, c.y - r * 0.04f}, r * 0.42f, r * 0.19f, 5), Hex(0xE8AE10));
    p.Arc({c.x, c.y - r * 0.06f}, r * 0.74f, r * 0.09f, kPi * 1.1f, kPi * 1.45f, Color(1, 1, 1, 0.55f));
}
void PaintCoin(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.5f, 0.5f), g.s(0.45f));
}
void PaintCoins(Painter& p, std::string_view) {
    Grid g(p);
    CoinAt(p, g(0.34f, 0.62f), g.s(0.28f));
    CoinAt(p, g(0.66f, 0.62f), g.s(0.28f));
    CoinAt(p, g(0.5f, 0.36f), g.s(0.3f));
}
void PaintAdBadge(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.08f, 0.2f), g(0.92f, 0.86f), g.s(0.16f), Hex(0x5B35C0));
    p.RoundRect(g(0.08f, 0.14f), g(0.92f, 0.8f), g.s(0.16f), kWhite);
    std::vector<Vector2> tri{g(0.4f, 0.3f), g(0.68f, 0.47f), g(0.4f, 0.64f)};
    p.Shape(g(0, 0), g(1, 1), [&tri, &g](Vector2 q) { return SdPolygon(q, tri) - g.s(0.03f); },
            [](Vector2) { return Hex(0x8A5CF6); });
}
void PaintHeart(Painter& p, std::string_view) {
    Grid g(p);
    std::vector<Vector2> pts;
    for (int i = 0; i < 96; ++i) {
        float t = 2 * kPi * i / 96;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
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
    p.Polygon({g(0.5f, 0.2f), g(0.72f, 0.28f), g(0.7f, 0.54f), g(0.5f, 0.78f)}, Color(1, 1, 1, 0.35f));
}
void PaintPill(Painter& p, std::string_view) {
    Grid g(p);
    Vector2 a = g(0.28f, 0.72f), b = g(0.72f, 0.28f), m = g(0.5f, 0.5f);
    float r = g.s(0.17f);
    p.Line(a, b, 2 * r + g.s(0.05f), Hex(0x8E1B2A));
    p.Line(a, m, 2 * r, Hex(0xFF3B30));
    p.Line(m, b, 2 * r, kWhite);
    p.Line(g(0.56f, 0.34f), g(0.66f, 0.26f), g.s(0.05f), Color(1, 1, 1, 0.8f));
}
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
    p.Circle(g(0.5f, 0.62f), g.s(0.06f), Hex(0xFF3B30));
}
void PaintChest(Painter& p, std::string_view) {
    Grid g(p);
    p.RoundRect(g(0.12f, 0.34f), g(0.88f, 0.86f), g.s(0.06f), Hex(0x8B5A2B));
    p.RoundRect(g(0.12f, 0.2f), g(0.88f, 0.46f), g.s(0.1f), Hex(0xA66B33));
    p.RoundRect(g(0.12f, 0.44f), g(0.88f, 0.5f), 0, Hex(0xFFD23F));
    p.RoundRect(g(0.44f, 0.4f), g(0.56f, 0.6f), g.s(0.02f), Hex(0xFFD23F));
}
void PaintGem(Painter& p, std::string_view) {
    Grid g(p);
    Outlined(p, {g(0.3f, 0.2f), g(0.7f, 0.2f), g(0.88f, 0.4f), g(0.5f, 0.86f), g(0.12f, 0.4f)}, g.s(0.03f), Hex(0x1F8FBF),
             Hex(0x4FD2FF));
    p.Polygon({g(0.3f, 0.2f), g(0.5f, 0.4f), g(0.12f, 0.4f)}, Color(1, 1, 1, 0.4f));
}
void PaintUpgrade(Painter& p, std::string_view) {
    Grid g(p);
    p.Circle(g(0.5f, 0.5f), g.s(0.46f), Hex(0x3DBE6B));
    p.Polygon({g(0.5f, 0.2f), g(0.78f, 0.5f), g(0.6f, 0.5f), g(0.6f, 0.78f), g(0.4f, 0.78f), g(0.4f, 0.5f), g(0.22f, 0.5f)}, kWhite);
}

Color CupColour(std::string_view kind, float shade) {
    Color c = kind == "silver" ? Hex(0xC8D0DA) : kind == "bronze" ? Hex(0xD08A4A) : Hex(0xFFC83D);
    return {c.r * shade, c.g * shade, c.b * shade, 1};
}
void PaintCup(Painter& p, std::string_view kind) {
    Grid g(p);
    Color body = CupColour(kind, 1), dark = CupColour(kind, 0.72f), light = CupColour(kind, 1.15f);
    float t = g.s(0.06f);
    p.Arc(g(0.22f, 0.34f), g.s(0.12f), t, kPi * 0.5f, kPi * 1.5f, dark);   // handles
    p.Arc(g(0.78f, 0.34f), g.s(0.12f), t, -kPi * 0.5f, kPi * 0.5f, dark);
    std::vector<Vector2> bowl;
    for (int i = 0; i <= 32; ++i) {
        float a = kPi * i / 32;
        bowl.push_back(g(0.5f + 0.3f * std::cos(a), 0.38f + 0.26f * std::sin(a)));
    }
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
void PaintMedal(Painter& p, std::string_view kind) {
    Grid g(p);
    p.Polygon({g(0.3f, 0.04f), g(0.46f, 0.04f), g(0.56f, 0.44f), g(0.4f, 0.44f)}, Hex(0x3D8BFD));
    p.Polygon({g(0.7f, 0.04f), g(0.54f, 0.04f), g(0.44f, 0.44f), g(0.6f, 0.44f)}, Hex(0xFF3B30));
    p.Circle(g(0.5f, 0.64f), g.s(0.28f), CupColour(kind, 0.72f));
    p.Circle(g(0.5f, 0.64f), g.s(0.22f), CupColour(kind, 1));
    p.Polygon(StarPoints(g(0.5f, 0.65f), g.s(0.12f), g.s(0.055f), 5), CupColour(kind, 1.15f));
}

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
        float x = 0.16f + i * 0.12f;
        p.Line(g(x, 0.64f), g(x + 0.04f, 0.64f), g.s(0.015f), Hex(0x59606E));
    }
    p.RoundRect(g(0.1f, 0.76f), g(0.88f, 0.8f), g.s(0.02f), frameDark);
    p.Circle(g(0.16f, 0.86f), g.s(0.05f), Hex(0x1E2430));
    p.Circle(g(0.82f, 0.86f), g.s(0.05f), Hex(0x1E2430));
    if (level == 4) {
        p.Polygon(StarPoints(g(0.3f, 0.3f), g.s(0.1f), g.s(0.045f), 5), Hex(0xFFF3B0));
        p.Polygon(StarPoints(g(0.45f, 0.18f), g.s(0.06f), g.s(0.027f), 5), Hex(0xFFF3B0));
    }
}

void PaintFlagEntry(Painter& p, std::string_view code) {
    if (!PaintFlag(p, code)) PaintFlag(p, "checkered");
}

struct Entry {
    int w, h;
    void (*paint)(Painter&, std::string_view);
    const char* arg;
};

const std::map<std::string, Entry, std::less<>>& Catalogue() {
    static const std::map<std::string, Entry, std::less<>> table = {
        {"circle", {1, 1, PaintCircle, ""}}, {"dot", {1, 1, PaintCircle, ""}}, {"knob", {1, 1, PaintCircle, ""}},
        {"ring", {1, 1, PaintRing, ""}}, {"soft", {1, 1, PaintSoft, ""}}, {"glow", {1, 1, PaintSoft, ""}},
        {"particle", {1, 1, PaintSoft, ""}}, {"dust", {1, 1, PaintSmoke, ""}}, {"smoke", {1, 1, PaintSmoke, ""}},
        {"cloud", {1, 1, PaintSmoke, ""}}, {"spark", {1, 1, PaintSpark, ""}}, {"sparkle", {1, 1, PaintSpark, ""}},
        {"streak", {2, 1, PaintStreak, ""}}, {"speed_line", {2, 1, PaintStreak, ""}}, {"line", {2, 1, PaintStreak, ""}},
        {"wind", {2, 1, PaintStreak, ""}}, {"star", {1, 1, PaintStar, ""}},
        {"tick", {1, 1, PaintTick, ""}}, {"check", {1, 1, PaintTick, ""}}, {"checkmark", {1, 1, PaintTick, ""}},
        {"ok", {1, 1, PaintTick, ""}}, {"tick_circle", {1, 1, PaintTickCircle, ""}},
        {"check_circle", {1, 1, PaintTickCircle, ""}}, {"bought", {1, 1, PaintTickCircle, ""}},
        {"cross", {1, 1, PaintCross, ""}}, {"close", {1, 1, PaintCross, ""}}, {"x", {1, 1, PaintCross, ""}},
        {"close_circle", {1, 1, PaintCloseCircle, ""}}, {"close_button", {1, 1, PaintCloseCircle, ""}},
        {"plus", {1, 1, PaintPlus, ""}}, {"add", {1, 1, PaintPlus, ""}}, {"minus", {1, 1, PaintMinus, ""}},
        {"arrow", {1, 1, PaintArrow, "right"}}, {"arrow_right", {1, 1, PaintArrow, "right"}},
        {"arrow_left", {1, 1, PaintArrow, "left"}}, {"arrow_up", {1, 1, PaintArrow, "up"}},
        {"arrow_down", {1, 1, PaintArrow, "down"}}, {"next", {1, 1, PaintChevron, "right"}},
        {"prev", {1, 1, PaintChevron, "left"}}, {"back", {1, 1, PaintChevron, "left"}},
        {"chevron", {1, 1, PaintChevron, "right"}}, {"chevron_right", {1, 1, PaintChevron, "right"}},
        {"chevron_left", {1, 1, PaintChevron, "left"}}, {"chevron_up", {1, 1, PaintChevron, "up"}},
        {"chevron_down", {1, 1, PaintChevron, "down"}},
        {"play", {1, 1, PaintPlay, ""}}, {"lock", {1, 1, PaintLock, ""}}, {"locked", {1, 1, PaintLock, ""}},
        {"padlock", {1, 1, PaintLock, ""}}, {"unlock", {1, 1, PaintLock, "open"}}, {"unlocked", {1, 1, PaintLock, "open"}},
        {"infinity", {1, 1, PaintInfinity, ""}}, {"infinite", {1, 1, PaintInfinity, ""}},
        {"clock", {1, 1, PaintClock, ""}}, {"timer", {1, 1, PaintClock, ""}}, {"time", {1, 1, PaintClock, ""}},
        {"stopwatch", {1, 1, PaintClock, ""}}, {"gear", {1, 1, PaintGear, ""}}, {"settings", {1, 1, PaintGear, ""}},
        {"cog", {1, 1, PaintGear, ""}}, {"runner", {1, 1, PaintRunner, ""}}, {"run", {1, 1, PaintRunner, ""}},
        {"silhouette", {1, 1, PaintRunner, ""}}, {"character", {1, 1, PaintRunner, ""}},
        {"hand", {1, 1, PaintHand, ""}}, {"finger", {1, 1, PaintHand, ""}}, {"tap", {1, 1, PaintHand, ""}},
        {"pointer", {1, 1, PaintHand, ""}}, {"sound", {1, 1, PaintSound, ""}}, {"sound_on", {1, 1, PaintSound, ""}},
        {"speaker", {1, 1, PaintSound, ""}}, {"sound_off", {1, 1, PaintSound, "off"}}, {"mute", {1, 1, PaintSound, "off"}},
        {"music", {1, 1, PaintMusic, ""}}, {"vibration", {1, 1, PaintVibration, ""}}, {"vibrate", {1, 1, PaintVibration, ""}},
        {"haptic", {1, 1, PaintVibration, ""}}, {"haptics", {1, 1, PaintVibration, ""}}, {"home", {1, 1, PaintHome, ""}},
        {"spinner", {1, 1, PaintSpinner, ""}}, {"loading", {1, 1, PaintSpinner, ""}}, {"info", {1, 1, PaintInfo, ""}},
        {"shine", {2, 2, PaintShine, ""}}, {"rays", {2, 2, PaintShine, ""}}, {"burst", {2, 2, PaintShine, ""}},
        {"vignette", {2, 2, PaintVignette, ""}}, {"warning_vignette", {2, 2, PaintVignette, ""}},
        {"gradient", {1, 1, PaintGradient, ""}}, {"shadow", {1, 1, PaintShadow, ""}},
        {"coin", {1, 1, PaintCoin, ""}}, {"money", {1, 1, PaintCoin, ""}}, {"gold", {1, 1, PaintCoin, ""}},
        {"cash", {1, 1, PaintCoin, ""}}, {"coins", {1, 1, PaintCoins, ""}}, {"income", {1, 1, PaintCoins, ""}},
        {"money_stack", {1, 1, PaintCoins, ""}}, {"ad", {1, 1, PaintAdBadge, ""}}, {"ads", {1, 1, PaintAdBadge, ""}},
        {"ad_badge", {1, 1, PaintAdBadge, ""}}, {"play_badge", {1, 1, PaintAdBadge, ""}}, {"rewarded", {1, 1, PaintAdBadge, ""}},
        {"video", {1, 1, PaintAdBadge, ""}}, {"watch", {1, 1, PaintAdBadge, ""}}, {"rw", {1, 1, PaintAdBadge, ""}},
        {"heart", {1, 1, PaintHeart, ""}}, {"stamina", {1, 1, PaintHeart, ""}}, {"health", {1, 1, PaintHeart, ""}},
        {"bolt", {1, 1, PaintBolt, ""}}, {"lightning", {1, 1, PaintBolt, ""}}, {"speed", {1, 1, PaintBolt, ""}},
        {"energy", {1, 1, PaintBolt, ""}}, {"super_speed", {1, 1, PaintBolt, ""}}, {"sprint", {1, 1, PaintBolt, ""}},
        {"shield", {1, 1, PaintShield, ""}}, {"block", {1, 1, PaintShield, ""}}, {"block_others", {1, 1, PaintShield, ""}},
        {"slow", {1, 1, PaintShield, ""}}, {"pill", {1, 1, PaintPill, ""}}, {"steroid", {1, 1, PaintPill, ""}},
        {"stamina_steroid", {1, 1, PaintPill, ""}}, {"syringe", {1, 1, PaintPill, ""}},
        {"drink", {1, 1, PaintDrink, ""}}, {"energy_drink", {1, 1, PaintDrink, ""}}, {"can", {1, 1, PaintDrink, ""}},
        {"tutorial_hand", {1, 1, PaintHand, ""}}, {"tutorial_hand_up", {1, 1, PaintHand, "up"}},
        {"tutorial_hand_down", {1, 1, PaintHand, "down"}}, {"tutorial_hand_tap", {1, 1, PaintHand, "tap"}},
        {"tutorial_hand_hold", {1, 1, PaintHand, "hold"}}, {"hand_down", {1, 1, PaintHand, "down"}},
        {"ad_play", {1, 1, PaintAdBadge, ""}}, {"offer_auto_run", {1, 1, PaintAutoRun, ""}},
        {"auto_run", {1, 1, PaintAutoRun, ""}}, {"offer_double_income", {1, 1, PaintDoubleIncome, ""}},
        {"double_income", {1, 1, PaintDoubleIncome, ""}}, {"offer_infinite_stamina", {2, 2, PaintInfiniteStamina, ""}},
        {"infinite_stamina", {2, 2, PaintInfiniteStamina, ""}}, {"skill_sprint", {1, 1, PaintBoltSymbol, ""}},
        {"skill_speed", {1, 1, PaintBoltSymbol, ""}}, {"skill_block", {1, 1, PaintShieldSymbol, ""}},
        {"skill_stamina", {1, 1, PaintPillSymbol, ""}}, {"haptic_on", {1, 1, PaintVibration, ""}},
        {"haptic_off", {1, 1, PaintHapticOff, ""}}, {"vibration_off", {1, 1, PaintHapticOff, ""}},
        {"crown", {1, 1, PaintCrown, ""}}, {"level", {1, 1, PaintCrown, ""}}, {"team", {1, 1, PaintCrown, ""}},
        {"team_level", {1, 1, PaintCrown, ""}}, {"chest", {1, 1, PaintChest, ""}}, {"gem", {1, 1, PaintGem, ""}},
        {"diamond", {1, 1, PaintGem, ""}}, {"upgrade", {1, 1, PaintUpgrade, ""}},
        {"cup", {2, 2, PaintCup, "gold"}}, {"trophy", {2, 2, PaintCup, "gold"}}, {"cup_gold", {2, 2, PaintCup, "gold"}},
        {"cup_silver", {2, 2, PaintCup, "silver"}}, {"cup_bronze", {2, 2, PaintCup, "bronze"}},
        {"cup1", {2, 2, PaintCup, "gold"}}, {"cup2", {2, 2, PaintCup, "silver"}}, {"cup3", {2, 2, PaintCup, "bronze"}},
        {"gold_cup", {2, 2, PaintCup, "gold"}}, {"silver_cup", {2, 2, PaintCup, "silver"}},
        {"bronze_cup", {2, 2, PaintCup, "bronze"}}, {"medal", {1, 1, PaintMedal, "gold"}},
        {"medal_gold", {1, 1, PaintMedal, "gold"}}, {"medal_silver", {1, 1, PaintMedal, "silver"}},
        {"medal_bronze", {1, 1, PaintMedal, "bronze"}},
        {"treadmill", {2, 2, PaintTreadmill, "1"}},
        {"flag", {2, 1, PaintFlagEntry, "checkered"}}, {"finish", {2, 1, PaintFlagEntry, "checkered"}},
        {"checkered", {2, 1, PaintFlagEntry, "checkered"}}, {"finish_flag", {2, 1, PaintFlagEntry, "checkered"}},
    };
    return table;
}
}  // namespace

std::string NormaliseSpriteName(std::string_view name) {
    std::string s;
    for (char c : name) {
        if (c == '-' || c == ' ' || c == '.') c = '_';
        s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    auto strip = [&s](std::string_view affix, bool prefix) {
        if (s.size() <= affix.size()) return;
        if (prefix && s.compare(0, affix.size(), affix) == 0) s.erase(0, affix.size());
        if (!prefix && s.compare(s.size() - affix.size(), affix.size(), affix) == 0) s.erase(s.size() - affix.size());
    };
    strip("ui_", true);
    strip("icon_", true);
    strip("sprite_", true);
    strip("_icon", false);
    strip("_sprite", false);
    strip("icon", false);
    return s;
}

bool IsShapeSprite(const std::string& n) {
    static const char* shapes[] = {"", "panel", "button", "track", "rect", "square", "rounded", "roundrect",
                                   "white", "bar", "fill", "background", "bg", "card", "frame", "pill", "box",
                                   "slot", "tab", "tile", "uisprite", "none"};
    for (const char* s : shapes)
        if (n == s) return true;
    // Card and stage faces take their colour from the Image (the content swaps the name per look).
    return n.rfind("card_", 0) == 0 || n.rfind("stage_", 0) == 0;
}

SpriteArt FindSpriteArt(const std::string& n) {
    const auto& table = Catalogue();
    if (auto it = table.find(n); it != table.end())
        return {it->second.w, it->second.h, it->second.paint, it->second.arg};
    // Families with an argument: flag_xx, treadmill_n / treadmilln, cup_n.
    auto starts = [&n](std::string_view p) { return n.size() > p.size() && n.compare(0, p.size(), p) == 0; };
    if (starts("flag_")) return {2, 1, PaintFlagEntry, n.substr(5)};
    if (starts("treadmill")) {
        std::string rest = n.substr(9);
        if (!rest.empty() && rest[0] == '_') rest.erase(0, 1);
        if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            // The number is the record's treadmill level, 0 (basic) to 3 (gold).
            int v = rest[0] - '0';
            return {2, 2, PaintTreadmill, std::string(1, static_cast<char>('1' + std::min(v, 3)))};
        }
    }
    return {};
}

}  // namespace desktop
