// Draws the UI the platform describes: every element of EventSystem::DrawOrder() at its WorldCorners,
// with colour, alpha, fills, rounded corners, lips and shadows, sprites and labels. Also the primitives
// the ad overlay uses. Everything goes into one vertex buffer, drawn in order at the end in runs that
// share a program and a texture.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/GlHelpers.h"
#include "backends/sdl/SpriteAtlas.h"
#include "platform/UI.h"

namespace desktop {

using platform::Vector2;

class UiRenderer {
public:
    bool Init(FontAtlas* font, SpriteAtlas* sprites);

    // Canvas units (origin bottom-left, y up) are mapped onto the viewport already set with glViewport.
    void Begin(Vector2 canvasSize);
    // The whole UI of the loaded scenes.
    void DrawScene();
    void Flush();

    // Primitives in canvas units. A quad is given by its corners (bottom-left, bottom-right, top-right,
    // top-left) so rotated and scaled elements draw as laid out.
    struct Quad {
        Vector2 c[4];
    };
    static Quad RectQuad(float x, float y, float w, float h);
    void RoundRect(const Quad& q, Color color, float radius, float lipHeight = 0, Color lip = Color::Clear());
    void SoftShadow(const Quad& q, Color color, float radius, float blur, Vector2 offset);
    void Frame(const Quad& q, Color color, float radius, float width);
    // A vertical gradient over the quad (the sky of scenes without 3D).
    void Gradient(const Quad& q, Color top, Color bottom);
    void Sprite(const Quad& q, const std::string& name, Color color, bool preserveAspect = true);
    void Label(const Quad& q, const std::string& text, float fontSize, Color color, platform::TextAnchor anchor,
               bool bold = true, float outline = 0, Color outlineColor = Color::Clear(), bool bestFit = true);
    // The labels the last DrawScene drew, with the size their glyphs took on screen (for checks of legibility;
    // kept only while switched on).
    struct DrawnLabel {
        const platform::Text* text;
        float em;  // canvas units per em after best fit and every scale above the label
    };
    static void RecordLabels(bool on);
    static const std::vector<DrawnLabel>& RecordedLabels();
    // A ring arc: start angle (radians, 0 = up), sweep fraction 0..1 clockwise.
    void Ring(Vector2 centre, float radius, float thickness, Color color, float fraction = 1);

private:
    struct Vertex {
        float x, y;           // canvas units
        float u, v;           // texture
        float lx, ly;         // position in the element, relative to its centre, in element units
        float r, g, b, a;     // straight colour
        float hx, hy, radius, soft;  // half size, corner radius, blur (element units)
        float mode, threshold, fillKind, pad;
        float f0, f1, f2, f3;  // fill parameters
    };
    struct Fill {
        float kind = 0;  // 0 none, 1 horizontal, 2 vertical, 3 radial
        float p[4] = {0, 0, 0, 0};
    };
    enum Mode { kShape = 0, kSprite = 1, kText = 2, kShadow = 3, kFrame = 4 };
    // Element frame: origin at corner 0 with axes along its edges, w x h element units.
    struct Frame2 {
        Vector2 origin, ex, ey;  // ex, ey: canvas units per element unit
        float w, h;
        Vector2 At(float x, float y) const { return origin + ex * x + ey * y; }
        // Pixels per element unit along the shorter axis: how much of the element a pixel's width is.
        float PixelsPerUnit() const;
    };
    static Frame2 FrameOf(const Quad& q, float w, float h);
    // A rectangle [x0,x1]x[y0,y1] of element units, shaded as `mode`.
    void Emit(const Frame2& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color color, Mode mode, float radius, float soft, float threshold, const Fill& fill,
              Vector2 shapeCentre, Vector2 shapeHalf);
    void DrawImage(const platform::Image& image, const Quad& q, float w, float h, float alpha, Color tint,
                   float pressDepth, bool disabled);
    void DrawText(const platform::Text& text, const Quad& q, float w, float h, float alpha);
    void DrawBackdropUnder(const platform::GameObject& panel);
    static constexpr const char* kBackdropSprite = "backdrop";
    void EmitText(const Frame2& f, const TextLayout& layout, platform::TextAnchor anchor, bool bold, Color color,
                  float outline, Color outlineColor);
    static Fill FillFor(const platform::Image& image);
    Vector2 LayoutSize(const platform::Transform& t) const;

    FontAtlas* font_ = nullptr;
    SpriteAtlas* sprites_ = nullptr;
    ShaderProgram programs_[3];  // shapes (fills, shadows, frames), sprites, text
    struct Run {
        int program;
        GLuint texture;
        std::size_t first, count;
    };
    std::vector<Run> runs_;  // consecutive vertices drawn with one program and texture
    GLuint spriteTexture_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    Vector2 canvas_{720, 1280};

    struct CachedLayout {
        std::string text;
        float fontSize, w, h;
        bool bold, bestFit;
        TextLayout layout;
        long usedFrame;
    };
    std::unordered_map<const void*, CachedLayout> layouts_;
    long frame_ = 0;
};

}  // namespace desktop
