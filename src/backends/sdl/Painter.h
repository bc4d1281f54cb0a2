// A tiny CPU painter for the pictures we make in code (sprites, material textures): shapes given by
// signed distance, anti-aliased over one pixel, composited premultiplied.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace desktop {

using platform::Color;
using platform::Vector2;

class Painter {
public:
    Painter(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Shapes in pixel coordinates, origin top-left, y down (like an image editor).
    void Circle(Vector2 c, float r, Color color);
    void Ring(Vector2 c, float r, float thickness, Color color);
    void Ellipse(Vector2 c, Vector2 radii, Color color);
    void RoundRect(Vector2 min, Vector2 max, float radius, Color color);
    void Polygon(const std::vector<Vector2>& points, Color color);
    void Line(Vector2 a, Vector2 b, float thickness, Color color);  // round caps
    void Polyline(const std::vector<Vector2>& points, float thickness, Color color);
    // Arc of a ring from angle a0 to a1 (radians, 0 = right, growing clockwise on screen).
    void Arc(Vector2 c, float r, float thickness, float a0, float a1, Color color);
    // Any shape by its distance function (negative inside), with a colour per pixel.
    void Shape(Vector2 min, Vector2 max, const std::function<float(Vector2)>& sdf,
               const std::function<Color(Vector2)>& colorAt);
    // Erases (makes transparent) where the shape covers.
    void Cut(Vector2 min, Vector2 max, const std::function<float(Vector2)>& sdf);
    // Per-pixel fill over the whole picture (for textures).
    void Fill(const std::function<Color(int x, int y)>& colorAt);

    // Premultiplied RGBA8, row 0 at the top.
    std::vector<std::uint8_t> ToRgba8() const;
    const std::vector<float>& pixels() const { return px_; }

private:
    void Blend(int x, int y, Color c, float coverage);
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

// Signed distances, negative inside.
float SdCircle(Vector2 p, Vector2 c, float r);
float SdRoundRect(Vector2 p, Vector2 min, Vector2 max, float radius);
float SdSegment(Vector2 p, Vector2 a, Vector2 b);
float SdPolygon(Vector2 p, const std::vector<Vector2>& pts);

// Value noise in 0..1, tiling every `period` cells.
float TileNoise(float x, float y, int period, unsigned seed);

}  // namespace desktop
