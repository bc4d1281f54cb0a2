/*
 * Rasterises signed-distance shapes on the CPU into one float buffer of premultiplied RGBA. Each
 * named shape works out a bounding box and a distance function and hands both to Shape, which
 * samples pixel centres, turns distance into coverage and composites through Blend. Cut walks the
 * pixels the same way but fades what is there, and Fill overwrites it. Everything lands in the
 * buffer straight away, so the order of calls is the stacking order, and ToRgba8 converts whatever
 * has been painted so far.
 */
#include "backends/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float DotV(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

float SdCircle(Vector2 p, Vector2 c, float r) { return Len(p - c) - r; }

// Folds p into one quadrant and measures from the rectangle shrunk by the radius, then takes the
// radius off again. For a box from (0,0) to (10,6) with radius 2, p = (12,3) gives qx = 4 and qy =
// -1, so 4 + 0 - 2 = 2 outside; the centre gives 0 - 1 - 2 = -3.
float SdRoundRect(Vector2 p, Vector2 min, Vector2 max, float radius) {
    Vector2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // A radius beyond half the shorter side is cut back to it, which turns the ends into half
    // circles.
    radius = std::min({radius, half.x, half.y});
    float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    // The clamp makes points past an end measure to that end, which is what gives Line its round
    // caps. The floor under the squared length lets a segment with a == b act as a point instead
    // of dividing by zero.
    float h = std::clamp(DotV(pa, ba) / std::max(DotV(ba, ba), 1e-8f), 0.0f, 1.0f);
    return Len(pa - ba * h);
}

float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
    std::size_t n = v.size();
    // Reads as far outside, so too few points cover no pixel.
    if (n < 3) return 1e9f;
    // Holds the squared distance to the nearest edge until the single root at the end.
    float d = DotV(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(DotV(w, e) / std::max(DotV(e, e), 1e-8f), 0.0f, 1.0f);
        d = std::min(d, DotV(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that spans p's height on one given side of p flips the sign, so an odd number
        // of flips means inside, whichever way the points wind. The test is >= at one end and < at
        // the other, so a vertex exactly level with p is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float TileNoise(float x, float y, int period, unsigned seed) {
    auto hash = [&](int ix, int iy) {
        // Wraps cell numbers into 0..period-1, negatives too: with period 4, -1 becomes (-1 + 4) %
        // 4 = 3. The last cell thus blends towards the first, which makes the tiles join. The
        // period must be positive.
        ix = ((ix % period) + period) % period;
        iy = ((iy % period) + period) % period;
        unsigned h = static_cast<unsigned>(ix) * 374761393u + static_cast<unsigned>(iy) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep weights flatten the slope at cell borders, so the grid does not show as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    return platform::Lerp(platform::Lerp(a, b, fx), platform::Lerp(c, d, fx), fy);
}

Painter::Painter(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width * height * 4), 0.0f) {}

// Source-over for premultiplied colour: the straight colour c is multiplied by its alpha here.
// There is no bounds check, so x and y must already lie inside the picture, as Shape ensures.
void Painter::Blend(int x, int y, Color c, float coverage) {
    if (coverage <= 0) return;
    float a = c.a * std::min(coverage, 1.0f);
    float* p = &px_[static_cast<std::size_t>((y * w_ + x) * 4)];
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Painter::Shape(Vector2 mn, Vector2 mx, const std::function<float(Vector2)>& sdf,
                    const std::function<Color(Vector2)>& colorAt) {
    // One extra pixel each way leaves room for the soft edge; the clamp to the picture lets shapes
    // hang over its border or miss it altogether.
    int x0 = std::max(0, static_cast<int>(std::floor(mn.x - 1))), x1 = std::min(w_ - 1, static_cast<int>(std::ceil(mx.x + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(mn.y - 1))), y1 = std::min(h_ - 1, static_cast<int>(std::ceil(mx.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = sdf(p);
            // The edge ramps over one pixel: a distance of -0.5 gives full coverage, 0 gives half
            // and 0.5 gives none.
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cov > 0) Blend(x, y, colorAt(p), cov);
        }
}

void Painter::Cut(Vector2 mn, Vector2 mx, const std::function<float(Vector2)>& sdf) {
    int x0 = std::max(0, static_cast<int>(std::floor(mn.x - 1))), x1 = std::min(w_ - 1, static_cast<int>(std::ceil(mx.x + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(mn.y - 1))), y1 = std::min(h_ - 1, static_cast<int>(std::ceil(mx.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float cov = std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
            if (cov <= 0) continue;
            float* p = &px_[static_cast<std::size_t>((y * w_ + x) * 4)];
            // Scaling all four channels by the same factor keeps the pixel premultiplied.
            for (int k = 0; k < 4; ++k) p[k] *= 1 - cov;
        }
}

void Painter::Circle(Vector2 c, float r, Color color) {
    Shape(c - Vector2{r, r}, c + Vector2{r, r}, [=](Vector2 p) { return SdCircle(p, c, r); },
          [=](Vector2) { return color; });
}

void Painter::Ring(Vector2 c, float r, float t, Color color) {
    Shape(c - Vector2{r + t, r + t}, c + Vector2{r + t, r + t},
          [=](Vector2 p) { return std::fabs(Len(p - c) - r) - t * 0.5f; }, [=](Vector2) { return color; });
}

void Painter::Ellipse(Vector2 c, Vector2 radii, Color color) {
    Shape(c - radii, c + radii,
          [=](Vector2 p) {
              Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
              float k = Len(q);
              // First-order distance estimate, good enough for icons.
              Vector2 g{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)};
              float gl = std::max(Len(g), 1e-6f);
              return (k * k - 1) / (2 * gl) * 1.0f;
          },
          [=](Vector2) { return color; });
}

void Painter::RoundRect(Vector2 mn, Vector2 mx, float radius, Color color) {
    Shape(mn, mx, [=](Vector2 p) { return SdRoundRect(p, mn, mx, radius); }, [=](Vector2) { return color; });
}

void Painter::Polygon(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3) return;
    Vector2 mn = pts[0], mx = pts[0];
    for (auto& p : pts) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Holding pts by reference works because Shape calls the function only before it returns.
    Shape(mn, mx, [&pts](Vector2 p) { return SdPolygon(p, pts); }, [=](Vector2) { return color; });
}

void Painter::Line(Vector2 a, Vector2 b, float t, Color color) {
    float h = t * 0.5f;
    Vector2 mn{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h}, mx{std::max(a.x, b.x) + h, std::max(a.y, b.y) + h};
    Shape(mn, mx, [=](Vector2 p) { return SdSegment(p, a, b) - h; }, [=](Vector2) { return color; });
}

void Painter::Polyline(const std::vector<Vector2>& pts, float t, Color color) {
    if (pts.size() < 2) return;
    float h = t * 0.5f;
    Vector2 mn = pts[0], mx = pts[0];
    for (auto& p : pts) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    Shape(mn - Vector2{h, h}, mx + Vector2{h, h},
          [&pts, h](Vector2 p) {
              float d = 1e9f;
              // Taking the nearest of all segments in a single Shape call blends each pixel once,
              // so a translucent colour does not darken at the joints.
              for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i]));
              return d - h;
          },
          [=](Vector2) { return color; });
}

void Painter::Arc(Vector2 c, float r, float t, float a0, float a1, Color color) {
    // The angle test below counts forward from a0, so a0 has to be the smaller end.
    if (a1 < a0) std::swap(a0, a1);
    float h = t * 0.5f;
    Vector2 e0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, e1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
    Shape(c - Vector2{r + t, r + t}, c + Vector2{r + t, r + t},
          [=](Vector2 p) {
              float ang = std::atan2(p.y - c.y, p.x - c.x);
              // atan2 answers in -pi..pi, so the angle is moved into the turn that starts at a0.
              // For an arc from 3 to 4, a point at -2.5 becomes 3.78 and counts as on the arc.
              constexpr float k2Pi = 6.28318530718f;
              while (ang < a0) ang += k2Pi;
              while (ang > a0 + k2Pi) ang -= k2Pi;
              if (ang <= a1) return std::fabs(Len(p - c) - r) - h;
              // Outside the sweep the nearer end point decides, which rounds the ends.
              return std::min(Len(p - e0), Len(p - e1)) - h;
          },
          [=](Vector2) { return color; });
}

void Painter::Fill(const std::function<Color(int, int)>& colorAt) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Color c = colorAt(x, y);
            float* p = &px_[static_cast<std::size_t>((y * w_ + x) * 4)];
            // Replaces the pixel instead of blending, so anything painted earlier is lost.
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
}

// Values are clamped only here, as colours brighter than 1 may sit in the buffer until now.
// Rounding is to the nearest step, so 0.5 becomes 128.
std::vector<std::uint8_t> Painter::ToRgba8() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
    return out;
}

}  // namespace desktop
