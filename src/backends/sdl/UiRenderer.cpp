/*
 * Draws the 2D interface by gathering quads on the CPU and sending them to GL in one buffer. Begin
 * sets the canvas size and empties the lists; the drawing calls and DrawScene then turn shapes,
 * pictures and text into vertices through Emit; Flush uploads them and draws run by run. Runs keep
 * the order of the calls, so later quads cover earlier ones. Canvas coordinates start at the
 * bottom left with y upwards, and a local frame maps an element's own units onto its possibly
 * scaled or turned quad. Rounded edges, shadows, borders and partial fills are worked out per
 * pixel from values carried in the vertices.
 */
#include "backends/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace desktop {

using namespace platform;

namespace {
constexpr float kPi = 3.14159265358979f;

// Locations 0 to 6 must match the attribute sizes in Init and the order in which Emit fills a
// Vertex. aShape holds half width, half height, radius and softness or band width; aMode holds the
// mode, the text threshold and the fill kind; aFill holds the fill's parameters. The flat outputs
// are the same at all six corners of a quad, so it does not matter which vertex supplies them.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aMode;
layout(location = 6) in vec4 aFill;
uniform vec2 uCanvas;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vMode;
flat out vec4 vFill;
flat out vec4 vArc;
void main() {
    vUv = aUv; vLocal = aLocal; vColor = aColor; vShape = aShape; vMode = aMode; vFill = aFill;
    // A radial fill's first and last directions, so that pixels test half-planes rather than take an atan.
    vArc = vec4(cos(aFill.z), sin(aFill.z), cos(aFill.z + aFill.w), sin(aFill.z + aFill.w));
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The three fragment programs share the fill test and the rounded-rectangle distance, and they read
// every input alike: a software rasteriser makes (and keeps in no cache) a triangle set-up routine for
// each distinct set of inputs a program reads, about 5 ms each on the first frame.
const char* kFragmentCommon = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vMode;
flat in vec4 vFill;
flat in vec4 vArc;
layout(location = 0) out vec4 fragColor;
float sdRoundRect(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// 1 for every vertex the renderer writes (all finite and far below the bound): multiplying by it keeps
// each input read without changing a bit of the colour.
float allInputs() {
    vec4 sum = vec4(vUv, vLocal) + vColor + vShape + vMode + vFill + vArc;
    return all(lessThan(abs(sum), vec4(1e30))) ? 1.0 : 0.0;
}
bool outsideFill() {
    float kind = vMode.z;
    if (kind < 0.5) return false;
    vec2 n = vLocal / max(vShape.xy, vec2(1e-4)) * 0.5 + 0.5;
    if (kind < 1.5) return n.x < vFill.x || n.x > vFill.y;
    if (kind < 2.5) return n.y < vFill.x || n.y > vFill.y;
    // The sweep runs from vArc.xy to vArc.zw, counter-clockwise when vFill.w > 0: a pixel lies past
    // the start and short of the end; a sweep over half a turn needs only one of the two.
    vec2 d = (n - vFill.xy) * vShape.xy;
    float turn = sign(vFill.w);
    bool pastStart = turn * (vArc.x * d.y - vArc.y * d.x) >= 0.0;
    bool beforeEnd = turn * (d.x * vArc.w - d.y * vArc.z) >= 0.0;
    bool inside = abs(vFill.w) > 3.14159265 ? pastStart || beforeEnd : pastStart && beforeEnd;
    return !inside || abs(vFill.w) < 1e-4;
}
)";
const char* kShapeMain = R"(
void main() {
    if (outsideFill()) discard;
    float d = sdRoundRect(vLocal, vShape.xy, vShape.z);
    float alpha;
    if (vMode.x < 0.5) {
        alpha = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (vMode.x < 3.5) {
        float s = max(vShape.w, 1e-3);
        alpha = 1.0 - smoothstep(-s, s, d);
    } else {
        // Frame: a band of vShape.w inside the edge.
        float aa = max(fwidth(d), 1e-4);
        alpha = clamp(0.5 - d / aa, 0.0, 1.0) * clamp(0.5 + (d + vShape.w) / aa, 0.0, 1.0);
    }
    alpha *= vColor.a * allInputs();
    fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";
// Only the tint is premultiplied here, so the atlas texels have to carry premultiplied colour
// already, or translucent picture edges blend too bright.
const char* kSpriteMain = R"(
uniform sampler2D uTexture;
void main() {
    if (outsideFill()) discard;
    fragColor = texture(uTexture, vUv) * (vec4(vColor.rgb * vColor.a, vColor.a) * allInputs());
}
)";
// The red channel is a distance field that is higher inside the ink. Lowering the threshold in
// vMode.y therefore fattens the glyph, which is how EmitText makes outlines. The smoothing width
// follows the screen-space change of the field, so edges stay equally crisp at different text
// sizes.
const char* kTextMain = R"(
uniform sampler2D uTexture;
void main() {
    float dist = texture(uTexture, vUv).r;
    float w = max(fwidth(dist), 1e-4) * 0.75;
    float alpha = smoothstep(vMode.y - w, vMode.y + w, dist) * (vColor.a * allInputs());
    fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// Needs a current GL context. The two atlases are kept as pointers and used by later drawing
// calls, so they must outlive the renderer's use. The order of the programs (shapes, sprites,
// text) is the index that Emit computes. A failed compile returns before any buffer is created.
bool UiRenderer::Init(FontAtlas* font, SpriteAtlas* sprites) {
    font_ = font;
    sprites_ = sprites;
    std::string common = kFragmentCommon;
    if (!programs_[0].Compile("ui shapes", kVertex, common + kShapeMain) ||
        !programs_[1].Compile("ui sprites", kVertex, common + kSpriteMain) ||
        !programs_[2].Compile("ui text", kVertex, common + kTextMain))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const int stride = sizeof(Vertex);
    // Float counts per attribute: they add up to 22, which must equal the floats in a Vertex. The
    // offset grows by each size in turn, so the attributes start at floats 0, 2, 4, 6, 10, 14 and
    // 18.
    const int sizes[] = {2, 2, 2, 4, 4, 4, 4};
    std::size_t offset = 0;
    for (int i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
    return true;
}

namespace {
// This switch and the list below belong to the whole program rather than to one renderer, so
// several renderers would share them.
bool recordLabels = false;
std::vector<UiRenderer::DrawnLabel>& Recorded() {
    static std::vector<UiRenderer::DrawnLabel> labels;
    return labels;
}
}  // namespace

// Switching in either direction empties the list, so results must be read before recording is
// turned off.
void UiRenderer::RecordLabels(bool on) {
    recordLabels = on;
    Recorded().clear();
}
// Returns the live list: the next DrawScene while recording clears and refills it. Entries point
// at Text components and are good only while those exist.
const std::vector<UiRenderer::DrawnLabel>& UiRenderer::RecordedLabels() { return Recorded(); }

// Must come before the frame's drawing calls. The frame counter advanced here is what ages the
// cached text layouts.
void UiRenderer::Begin(Vector2 canvasSize) {
    canvas_ = canvasSize;
    vertices_.clear();
    runs_.clear();
    ++frame_;
}

// Corners run counter-clockwise from the bottom left. FrameOf and the size computations rely on
// corner 1 lying along x and corner 3 along y from corner 0.
UiRenderer::Quad UiRenderer::RectQuad(float x, float y, float w, float h) {
    return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

// Builds a local coordinate system whose axes hold canvas distance per local unit: a side 200 long
// on the canvas with w = 100 gives ex a length of 2. Corner 2 is not read, so a quad is taken to
// be a parallelogram. The lower bound on w and h prevents a division by zero for collapsed
// elements.
UiRenderer::Frame2 UiRenderer::FrameOf(const Quad& q, float w, float h) {
    Frame2 f;
    f.origin = q.c[0];
    f.w = std::max(w, 1e-4f);
    f.h = std::max(h, 1e-4f);
    f.ex = (q.c[1] - q.c[0]) * (1.0f / f.w);
    f.ey = (q.c[3] - q.c[0]) * (1.0f / f.h);
    return f;
}

// Takes the smaller of the two axis scales, so a margin computed as pixels divided by this value
// is wide enough along both axes. The lower bound keeps that division finite when an element is
// scaled to nothing.
float UiRenderer::Frame2::PixelsPerUnit() const { return std::max(std::min(Len(ex), Len(ey)), 1e-4f); }

// Every quad passes through here. The rectangle x0..x1, y0..y1 is the area to cover, while centre
// and half describe the shape that the shader measures; the two may differ, which lets a shadow
// reach outside its shape or a strip show just part of one. For sprites, spriteTexture_ must be
// set beforehand, as it is read here.
void UiRenderer::Emit(const Frame2& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      Color color, Mode mode, float radius, float soft, float threshold, const Fill& fill,
                      Vector2 centre, Vector2 half) {
    int program = mode == kSprite ? 1 : mode == kText ? 2 : 0;
    GLuint texture = mode == kSprite ? spriteTexture_ : mode == kText ? font_->texture() : 0;
    // A new run starts only when program or texture changes: shape, shape, text, shape gives three
    // runs of 12, 6 and 6 vertices. Merging runs that are not neighbours would break the drawing
    // order.
    if (runs_.empty() || runs_.back().program != program || runs_.back().texture != texture)
        runs_.push_back({program, texture, vertices_.size(), 0});
    runs_.back().count += 6;
    auto vert = [&](float x, float y, float u, float v) {
        Vector2 p = f.At(x, y);
        vertices_.push_back({p.x, p.y, u, v, x - centre.x, y - centre.y, color.r, color.g, color.b, color.a, half.x,
                             half.y, radius, soft, static_cast<float>(mode), threshold, fill.kind, 0, fill.p[0],
                             fill.p[1], fill.p[2], fill.p[3]});
    };
    // The picture's v0 belongs to the upper edge and v1 to the lower, because canvas y points up
    // while the atlas rows run down.
    vert(x0, y0, u0, v1);
    vert(x1, y0, u1, v1);
    vert(x1, y1, u1, v0);
    vert(x0, y0, u0, v1);
    vert(x1, y1, u1, v0);
    vert(x0, y1, u0, v0);
}

void UiRenderer::RoundRect(const Quad& q, Color color, float radius, float lipHeight, Color lip) {
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    Frame2 f = FrameOf(q, w, h);
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    Fill none;
    // The lip is the full rectangle in its own colour, and the face is drawn over it from
    // lipHeight upwards. With h = 60 and a lip of 8 the face is 52 high, centred at 34.
    if (lipHeight > 0 && lip.a > 0) {
        Emit(f, 0, 0, w, h, 0, 0, 0, 0, lip, kShape, radius, 0, 0, none, {w / 2, h / 2}, {w / 2, h / 2});
        float fh = h - lipHeight;
        Emit(f, 0, lipHeight, w, h, 0, 0, 0, 0, color, kShape, std::min(radius, fh / 2), 0, 0, none,
             {w / 2, lipHeight + fh / 2}, {w / 2, fh / 2});
        return;
    }
    Emit(f, 0, 0, w, h, 0, 0, 0, 0, color, kShape, radius, 0, 0, none, {w / 2, h / 2}, {w / 2, h / 2});
}

void UiRenderer::SoftShadow(const Quad& q, Color color, float radius, float blur, Vector2 offset) {
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    Quad moved = q;
    // The offset is added to the canvas corners, so it keeps its direction even when the quad is
    // turned.
    for (auto& c : moved.c) c = c + offset;
    Frame2 f = FrameOf(moved, w, h);
    // The shadow fades out within half its blur of the shape: the quad stops two pixels past that.
    float m = std::min(blur * 1.2f, blur * 0.5f + 2.0f / f.PixelsPerUnit());
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    Emit(f, -m, -m, w + m, h + m, 0, 0, 0, 0, color, kShadow, radius, blur * 0.5f, 0, Fill{}, {w / 2, h / 2},
         {w / 2, h / 2});
}

void UiRenderer::Gradient(const Quad& q, Color top, Color bottom) {
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    Frame2 f = FrameOf(q, w, h);
    std::size_t first = vertices_.size();
    // The half size is one unit larger than the quad, which puts the shape's anti-aliased edge
    // outside it, so neighbouring gradients meet without a faint border.
    Emit(f, 0, 0, w, h, 0, 0, 0, 0, bottom, kShape, 0, 0, 0, Fill{}, {w / 2, h / 2}, {w / 2 + 1, h / 2 + 1});
    // The two triangles' upper corners take the top colour.
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        Vertex& v = vertices_[i];
        // ly is measured from the middle, so it is positive at just the upper corners. The colour
        // is interpolated between the vertices, which makes the blend.
        if (v.ly > 0) {
            v.r = top.r;
            v.g = top.g;
            v.b = top.b;
            v.a = top.a;
        }
    }
}

void UiRenderer::Frame(const Quad& q, Color color, float radius, float width) {
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    Frame2 f = FrameOf(q, w, h);
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    Emit(f, 0, 0, w, h, 0, 0, 0, 0, color, kFrame, radius, width, 0, Fill{}, {w / 2, h / 2}, {w / 2, h / 2});
}

void UiRenderer::Sprite(const Quad& q, const std::string& name, Color color, bool preserveAspect) {
    const SpriteRegion* r = sprites_->FindPicture(name);
    if (!r) {
        RoundRect(q, color, 8);
        return;
    }
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    Frame2 f = FrameOf(q, w, h);
    float x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (preserveAspect) {
        // Aspect is width over height. A 200 x 100 box with a square picture gives fw = min(200,
        // 100) = 100 and fh = 100, placed at x0 = 50.
        float fw = std::min(w, h * r->aspect), fh = fw / r->aspect;
        x0 = (w - fw) / 2;
        y0 = (h - fh) / 2;
        x1 = x0 + fw;
        y1 = y0 + fh;
    }
    spriteTexture_ = r->texture;
    Emit(f, x0, y0, x1, y1, r->u0, r->v0, r->u1, r->v1, color, kSprite, 0, 0, 0, Fill{}, {w / 2, h / 2}, {w / 2, h / 2});
}

void UiRenderer::Ring(Vector2 c, float radius, float thickness, Color color, float fraction) {
    // A ring is a circle frame; the fill cuts it clockwise from the top.
    float s = radius + thickness * 0.5f;
    Quad q = RectQuad(c.x - s, c.y - s, 2 * s, 2 * s);
    Frame2 f = FrameOf(q, 2 * s, 2 * s);
    Fill fill;
    fill.kind = 3;
    fill.p[0] = 0.5f;
    fill.p[1] = 0.5f;
    fill.p[2] = kPi / 2;
    // Negative angles turn clockwise: a fraction of 0.25 sweeps from the top (pi / 2) to the right
    // (0). A fraction of 0 draws nothing, since the shader drops sweeps under 1e-4.
    fill.p[3] = -std::clamp(fraction, 0.0f, 1.0f) * 2 * kPi;
    Emit(f, 0, 0, 2 * s, 2 * s, 0, 0, 0, 0, color, kFrame, s, thickness, 0, fill, {s, s}, {s, s});
}

void UiRenderer::Label(const Quad& q, const std::string& text, float fontSize, Color color, TextAnchor anchor, bool bold,
                       float outline, Color outlineColor, bool bestFit) {
    float w = Len(q.c[1] - q.c[0]), h = Len(q.c[3] - q.c[0]);
    // The layout is computed afresh on each call; the cache used by DrawText is keyed by a Text
    // component, and there is none here.
    TextLayout layout = font_->LayoutFitting(text, bold, fontSize, w, h, bestFit);
    EmitText(FrameOf(q, w, h), layout, anchor, bold, color, outline, outlineColor);
}

// Turns an image's fill settings into the kind and four parameters read by outsideFill. Kinds 1
// and 2 keep a span of the width or height from p[0] to p[1], in 0..1; kind 3 keeps a sector with
// centre p[0], p[1], start angle p[2] and signed sweep p[3]. Other image types return the default
// Fill.
UiRenderer::Fill UiRenderer::FillFor(const Image& image) {
    Fill f;
    if (image.type != ImageType::Filled) return f;
    float a = Clamp01(image.fillAmount);
    int o = image.fillOrigin;
    bool cw = image.fillClockwise;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            f.kind = 1;
            // Origin 1 fills from the far end: an amount of 0.25 keeps 0.75..1, while the other
            // origins keep 0..0.25.
            f.p[0] = o == 1 ? 1 - a : 0;
            f.p[1] = o == 1 ? 1 : a;
            break;
        case FillMethod::Vertical:
            f.kind = 2;
            f.p[0] = o == 1 ? 1 - a : 0;
            f.p[1] = o == 1 ? 1 : a;
            break;
        case FillMethod::Radial360: {
            f.kind = 3;
            f.p[0] = 0.5f;
            f.p[1] = 0.5f;
            const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
            f.p[2] = starts[std::clamp(o, 0, 3)];
            f.p[3] = (cw ? -1.0f : 1.0f) * a * 2 * kPi;
            break;
        }
        case FillMethod::Radial180: {
            f.kind = 3;
            // Origin: 0 bottom, 1 left, 2 top, 3 right; the centre sits on that edge.
            const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // The start angle is the edge from which the half turn sweeps across the box. From the
            // bottom centre a clockwise fill starts at pi (left), passes pi / 2 (up) and ends at 0
            // (right); the counter-clockwise one starts at 0 and runs the other way.
            const float cwStart[4] = {kPi, kPi / 2, 0, -kPi / 2};
            const float ccwStart[4] = {0, -kPi / 2, kPi, kPi / 2};
            int k = std::clamp(o, 0, 3);
            f.p[0] = centres[k].x;
            f.p[1] = centres[k].y;
            f.p[2] = cw ? cwStart[k] : ccwStart[k];
            f.p[3] = (cw ? -1.0f : 1.0f) * a * kPi;
            break;
        }
        case FillMethod::Radial90: {
            f.kind = 3;
            // Origin: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; the centre is that corner.
            const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // A quarter turn from a corner runs from one adjoining side to the other: clockwise at
            // the bottom left starts at pi / 2, along the left side, and ends at 0, along the
            // bottom.
            const float cwStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
            const float ccwStart[4] = {0, -kPi / 2, kPi, kPi / 2};
            int k = std::clamp(o, 0, 3);
            f.p[0] = centres[k].x;
            f.p[1] = centres[k].y;
            f.p[2] = cw ? cwStart[k] : ccwStart[k];
            f.p[3] = (cw ? -1.0f : 1.0f) * a * kPi / 2;
            break;
        }
    }
    return f;
}

// Gives the size in unscaled layout units, before any pop-in or press scaling, by walking up to
// the nearest canvas. Anchors stretched over 0..1 in a parent 720 wide with a sizeDelta of -40
// give 680. A transform that has neither a canvas nor a rectangular parent gets 720 x 1280.
Vector2 UiRenderer::LayoutSize(const Transform& t) const {
    if (auto* c = t.gameObject().GetComponent<Canvas>()) {
        Rect r = c->LayoutRect();
        float s = c->ContentScale();
        return {r.width / s, r.height / s};
    }
    if (!t.parent() || !t.parent()->isRect) return {720, 1280};
    Vector2 p = LayoutSize(*t.parent());
    const RectLayout& r = t.rect;
    return {(r.anchorMax.x - r.anchorMin.x) * p.x + r.sizeDelta.x, (r.anchorMax.y - r.anchorMin.y) * p.y + r.sizeDelta.y};
}

void UiRenderer::DrawImage(const Image& image, const Quad& q, float w, float h, float alpha, Color tint,
                           float pressDepth, bool disabled) {
    Color color = Mul(image.color, tint);
    // The passed alpha replaces the image's own instead of multiplying it; DrawScene takes it from
    // EffectiveAlpha.
    color.a = alpha * tint.a;
    Color lipColour = Mul(image.lipColor, {tint.r, tint.g, tint.b, 1});
    if (disabled) {
        // A button that cannot be used takes on the locked look: grey face, grey lip.
        color = Lerp(image.color, Color::Hex(0x9AA4B2, image.color.a), 0.9f);
        color.a = alpha * 0.95f;
        lipColour = Lerp(image.lipColor, Color::Hex(0x6B7380, image.lipColor.a), 0.9f);
    }
    Frame2 f = FrameOf(q, w, h);
    Fill fill = FillFor(image);
    bool shape = image.sprite.empty() || sprites_->IsShape(image.sprite.name);
    if (!shape) {
        const SpriteRegion* r = sprites_->Find(image.sprite.name);
        float x0 = 0, y0 = 0, x1 = w, y1 = h;
        if (image.preserveAspect && r) {
            float fw = std::min(w, h * r->aspect), fh = fw / r->aspect;
            x0 = (w - fw) / 2;
            y0 = (h - fh) / 2;
            x1 = x0 + fw;
            y1 = y0 + fh;
        }
        float yo = -pressDepth;
        spriteTexture_ = r->texture;
        // Centre and half describe the fitted picture, not the whole box, so a partial fill is
        // measured over what is visible.
        Emit(f, x0, y0 + yo, x1, y1 + yo, r->u0, r->v0, r->u1, r->v1, color, kSprite, 0, 0, 0, fill,
             {(x0 + x1) / 2, (y0 + y1) / 2 + yo}, {(x1 - x0) / 2, (y1 - y0) / 2});
        return;
    }
    // Half the shorter side gives a circle in a square box and a capsule in a long one. Other
    // shapes have their corner radius held to that same limit, beyond which the distance function
    // no longer describes the box.
    float radius = sprites_->IsRoundShape(image.sprite.name) ? std::min(w, h) * 0.5f
                                                             : std::min({image.cornerRadius, w * 0.5f, h * 0.5f});
    radius = std::max(radius, 0.0f);
    Color lip = lipColour;
    lip.a *= alpha * (disabled ? 0.95f : tint.a);
    float lipH = image.lipHeight;
    bool hasLip = image.lipColor.a > 0;
    // Lip alpha 0.6 is the dividing line between a shadow and a solid lip, and DrawScene uses the
    // same value for the press depth, so the three tests have to change together. Clearing hasLip
    // afterwards sends the face to the plain path at the end.
    if (hasLip && lipH > 0 && image.lipColor.a < 0.6f) {
        // A translucent lip is a drop shadow (cards and pop-ups).
        // It fades out within its blur (1.5 lips) of the card moved down one lip; two pixels more and
        // the quad covers every pixel it darkens.
        float reach = std::min(lipH * 3.6f, lipH * 1.5f + 2.0f / f.PixelsPerUnit());
        Emit(f, -reach, -lipH - reach, w + reach, std::min(h + lipH * 2.6f, h - lipH + reach), 0, 0, 0, 0, lip, kShadow,
             radius + lipH, lipH * 1.5f, 0, Fill{}, {w / 2, h / 2 - lipH}, {w / 2, h / 2});
        hasLip = false;
    }
    if (hasLip && lipH > 0) {
        lipH = std::min(lipH, h * 0.4f);
        // Pressing slides the face down into the lip without changing its size, and at most by the
        // lip's height. With h = 100, a lip of 10 and a press of 6.5, the face spans 3.5 to 93.5,
        // still 90 high, and the lip is cut to 93.5 so it does not show above the face.
        float depth = std::min(pressDepth, lipH);
        float fy0 = lipH - depth, fy1 = h - depth;
        float fh = fy1 - fy0;
        float lipRadius = std::min(radius, (h - depth) / 2), faceRadius = std::min(radius, fh / 2);
        Vector2 lipCentre{w / 2, (h - depth) / 2};
        auto lipPart = [&](float x0, float y0, float x1, float y1) {
            Emit(f, x0, y0, x1, y1, 0, 0, 0, 0, lip, kShape, lipRadius, 0, 0, fill, lipCentre, lipCentre);
        };
        // Under an opaque face the lip shows only below it and in the face's anti-aliased rim: drawn there
        // alone, big cards and buttons do not shade their whole area twice.
        float rim = 1.5f / f.PixelsPerUnit();
        bool upright = std::abs(f.ex.y) < 1e-4f && std::abs(f.ey.x) < 1e-4f;
        // The strips are used only where the face hides what they leave out: it must be opaque,
        // unfilled, not turned, and have the same corner radius as the lip. The last two tests
        // make sure that the strips have room between the corners, and the area test limits this
        // to large faces, where it saves shading.
        if (color.a >= 1 && fill.kind == 0 && upright && lipRadius == faceRadius && w * fh > 12000 &&
            fh > 2 * faceRadius + 2 * rim && w > 2 * faceRadius + 2 * rim) {
            float r = faceRadius, band = fy0 + r;
            // The six parts are the bottom up to the end of the face's lower corners, the two side
            // rims, the two upper corners and the top rim. They meet without overlapping, so a
            // slightly translucent lip is not blended twice, and because they share one lip centre
            // and size they join into a single rounded outline.
            lipPart(0, 0, w, band);
            lipPart(0, band, rim, fy1 - r);
            lipPart(w - rim, band, w, fy1 - r);
            lipPart(0, fy1 - r, r, fy1);
            lipPart(w - r, fy1 - r, w, fy1);
            lipPart(r, fy1 - rim, w - r, fy1);
        } else {
            lipPart(0, 0, w, h - depth);
        }
        Emit(f, 0, fy0, w, fy1, 0, 0, 0, 0, color, kShape, faceRadius, 0, 0, fill, {w / 2, fy0 + fh / 2},
             {w / 2, fh / 2});
        // A soft highlight on the upper half makes a button's face read as raised (not on big cards).
        if (fh <= 130) {
            Color hi{1, 1, 1, 0.1f * color.a};
            // The quad covers just the upper half, but centre and half still describe the whole
            // face, so the highlight follows the face's rounded upper corners.
            Emit(f, 0, fy0 + fh * 0.5f, w, fy1, 0, 0, 0, 0, hi, kShape, std::min(radius, fh / 2), 0, 0, fill,
                 {w / 2, fy0 + fh / 2}, {w / 2, fh / 2});
        }
        return;
    }
    // Without a solid lip there is nothing to sink into, so the whole shape moves down by the
    // press depth.
    float yo = -pressDepth;
    Emit(f, 0, yo, w, h + yo, 0, 0, 0, 0, color, kShape, radius, 0, 0, fill, {w / 2, h / 2 + yo}, {w / 2, h / 2});
    if (hasLip && lipH <= 0) {
        // A lip without height is a 2 px frame (the stamina track's white border).
        Emit(f, 0, yo, w, h + yo, 0, 0, 0, 0, lip, kFrame, radius, 2, 0, Fill{}, {w / 2, h / 2 + yo}, {w / 2, h / 2});
    }
}

void UiRenderer::EmitText(const Frame2& f, const TextLayout& layout, TextAnchor anchor, bool bold, Color color,
                          float outline, Color outlineColor) {
    (void)bold;
    if (layout.lines.empty() || layout.fontSize <= 0) return;
    float size = layout.fontSize;
    float n = static_cast<float>(layout.lines.size());
    float lineH = layout.lineHeight * size, cap = layout.capHeight * size;
    int a = static_cast<int>(anchor);
    // The anchors are numbered row by row from the upper left, so 4 gives row 1, column 1: the
    // middle.
    int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower
    float firstBaseline;
    if (row == 0) firstBaseline = f.h - layout.ascender * size;
    else if (row == 1) firstBaseline = f.h / 2 + ((n - 1) * lineH + cap) / 2 - cap;
    else firstBaseline = -layout.descender * size + (n - 1) * lineH;

    float spread = font_->spreadEm();
    // Converts an outline width into a field value, where 0.5 is the edge of the ink. At size 40 a
    // width of 2 is 0.05 em, and with a spread of 0.1 em the threshold is 0.25. The lower clamp
    // stops outlines growing beyond 0.88 of the spread, near the end of the stored distance.
    auto threshold = [&](float widthUnits) {
        float em = widthUnits / size;
        return std::clamp(0.5f - em / (2 * spread), 0.06f, 0.5f);
    };
    struct Pass {
        Color color;
        float threshold;
        Vector2 offset;
    };
    // The passes run from back to front: shadow, outline, face. Each pass draws the whole text
    // before the next begins; glyph by glyph, the outline of one letter would cover the face of
    // the one before.
    std::vector<Pass> passes;
    if (outline > 0 && outlineColor.a > 0) {
        Color shadow = outlineColor;
        shadow.a *= 0.55f * color.a;
        Color oc = outlineColor;
        oc.a *= color.a;
        passes.push_back({shadow, threshold(outline * 1.2f), {0, -std::max(1.5f, outline * 1.3f)}});
        passes.push_back({oc, threshold(outline), {0, 0}});
    }
    passes.push_back({color, 0.5f, {0, 0}});
    // Each glyph's field carries `spread` of distance around its ink; a pass needs only as much of it as its
    // threshold reaches, plus two pixels for the smoothing, so the rest of the quad (all of it transparent)
    // is left out rather than shaded.
    float marginEm = 2.0f / (size * f.PixelsPerUnit());
    for (const Pass& pass : passes) {
        // With a spread of 0.1 em, size 40 and one pixel per unit, the face pass (threshold 0.5)
        // trims 0.1 - 0.05 = 0.05 em, or 2 units, from each side. An outline pass at 0.25 trims
        // nothing.
        float insetEm = std::max(0.0f, spread * 2 * pass.threshold - marginEm);
        float baseline = firstBaseline;
        for (const TextLine& line : layout.lines) {
            float lw = line.width * size;
            float x = col == 0 ? 0 : col == 1 ? (f.w - lw) / 2 : f.w - lw;
            for (const auto& pg : line.glyphs) {
                const Glyph& g = *pg.glyph;
                if (g.empty) continue;
                float gx0 = x + (pg.x + g.left) * size + pass.offset.x;
                float gy1 = baseline + g.top * size + pass.offset.y;
                float gx1 = gx0 + g.width * size, gy0 = gy1 - g.height * size;
                // Limiting the inset to half the glyph keeps small glyphs from turning inside out.
                // The texture coordinates below shrink by the same proportion, so the ink stays
                // where it was.
                float ix = std::min(insetEm, g.width * 0.5f), iy = std::min(insetEm, g.height * 0.5f);
                float du = (g.u1 - g.u0) * ix / g.width, dv = (g.v1 - g.v0) * iy / g.height;
                Emit(f, gx0 + ix * size, gy0 + iy * size, gx1 - ix * size, gy1 - iy * size, g.u0 + du, g.v0 + dv,
                     g.u1 - du, g.v1 - dv, pass.color, kText, 0, 0, pass.threshold, Fill{}, {0, 0}, {1, 1});
            }
            baseline -= lineH;
        }
    }
}

void UiRenderer::DrawText(const Text& text, const Quad& q, float w, float h, float alpha) {
    if (text.text.empty()) return;
    // The key is the component's address, but the contents are compared too, so a different Text
    // that reuses an address gets its own layout. Colour, alpha and alignment are not compared
    // because EmitText applies them after the layout.
    CachedLayout& c = layouts_[&text];
    if (c.text != text.text || c.fontSize != text.fontSize || c.w != w || c.h != h || c.bold != text.bold ||
        c.bestFit != text.bestFit || c.layout.lines.empty()) {
        c.text = text.text;
        c.fontSize = text.fontSize;
        c.w = w;
        c.h = h;
        c.bold = text.bold;
        c.bestFit = text.bestFit;
        c.layout = font_->LayoutFitting(text.text, text.bold, text.fontSize, w, h, text.bestFit);
    }
    c.usedFrame = frame_;
    Color color = text.color;
    color.a = alpha;
    Frame2 f = FrameOf(q, w, h);
    // The size recorded is the one reached after best fit, multiplied by the vertical scale on the
    // canvas.
    if (recordLabels) Recorded().push_back({&text, c.layout.fontSize * std::hypot(f.ey.x, f.ey.y)});
    EmitText(f, c.layout, text.alignment, text.bold, color, text.outlineWidth, text.outlineColor);
}

// A panel or pop-up with a child picture named "backdrop" lies over a full-screen shade: drawn before the
// panel itself, over the whole canvas from the panel's first visible frame rather than growing with its
// pop-in, and not at all while the panel is scaled to nothing.
void UiRenderer::DrawBackdropUnder(const GameObject& panel) {
    for (const Transform* child : panel.transform.children()) {
        const GameObject& c = child->gameObject();
        if (c.destroyed() || !c.activeSelf()) continue;
        const Image* shade = c.GetComponent<Image>();
        if (!shade || !shade->isActiveAndEnabled() || shade->sprite.name != kBackdropSprite) continue;
        Vector2 corners[4];
        WorldCorners(panel.transform, corners);
        Vector2 size = LayoutSize(panel.transform);
        Vector2 a = corners[1] - corners[0], b = corners[3] - corners[0];
        // The cross product gives the area of the panel as drawn, turned or not. Against the
        // layout area, 0.0025 is 5 % in both directions: a 400 x 600 panel gets its shade once it
        // covers 600 square units.
        float shown = std::abs(a.x * b.y - a.y * b.x);
        if (size.x * size.y <= 0.01f || shown < 0.0025f * size.x * size.y) return;  // under 5 % of its size
        float alpha = shade->EffectiveAlpha();
        if (alpha <= 0.002f) return;
        Color colour = shade->color;
        colour.a = alpha;
        RoundRect(RectQuad(0, 0, canvas_.x, canvas_.y), colour, 0);
        return;
    }
}

void UiRenderer::DrawScene() {
    if (recordLabels) Recorded().clear();
    std::vector<GameObject*> order = EventSystem::DrawOrder();
    // Which selectable gives each graphic its pressed / disabled look.
    std::unordered_map<const Graphic*, const Selectable*> lookOf;
    for (GameObject* o : order) {
        for (const auto& comp : o->components()) {
            auto* s = dynamic_cast<Selectable*>(comp.get());
            // If two selectables name the same graphic, the later one in drawing order decides its
            // look. A slider without a target is left out, so its own graphic takes on no pressed
            // or disabled look.
            if (!s || !s->isActiveAndEnabled()) continue;
            const Graphic* g = s->targetGraphic;
            if (!g && !dynamic_cast<Slider*>(s)) g = o->GetComponent<Graphic>();
            if (g) lookOf[g] = s;
        }
    }
    std::unordered_map<const Transform*, float> depthOf;  // how far a pressed button pushes its subtree down
    for (GameObject* o : order) {
        const Transform& t = o->transform;
        DrawBackdropUnder(*o);
        float inherited = 0;
        // Relies on parents coming before their children in the drawing order, so that the
        // parent's depth is already stored. A child adds its own push to that of its ancestors.
        if (auto it = depthOf.find(t.parent()); it != depthOf.end()) inherited = it->second;
        float own = 0;
        if (auto* s = o->GetComponent<Selectable>(); s && s->isActiveAndEnabled() && s->state() == SelectableState::Pressed) {
            const Graphic* g = s->targetGraphic ? s->targetGraphic : o->GetComponent<Graphic>();
            auto* img = dynamic_cast<const Image*>(g);
            own = img && img->lipHeight > 0 && img->lipColor.a >= 0.6f ? img->lipHeight * 0.65f : 2.0f;
        }
        depthOf[&t] = inherited + own;
        Vector2 corners[4];
        bool haveCorners = false;
        float w = 0, h = 0;
        for (const auto& comp : o->components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            float alpha = g->EffectiveAlpha();
            // 0.002 * 255 is about half a step of an 8-bit channel, so skipping such graphics
            // makes no visible difference.
            if (alpha <= 0.002f) continue;
            // Corners and size are worked out for the first visible graphic on the object and
            // shared by the rest; objects with nothing to draw skip the walk up the hierarchy.
            if (!haveCorners) {
                WorldCorners(t, corners);
                Vector2 size = LayoutSize(t);
                w = size.x;
                h = size.y;
                haveCorners = true;
            }
            if (w <= 0.01f || h <= 0.01f) continue;
            Quad q{{corners[0], corners[1], corners[2], corners[3]}};
            // Only the push from ancestors is applied here. The graphic's own press goes to
            // DrawImage as pressDepth, where a lip can absorb it.
            for (auto& c : q.c) c.y -= inherited;
            if (auto* img = dynamic_cast<Image*>(g)) {
                if (img->sprite.name == kBackdropSprite) continue;  // drawn under its parent instead
                Color tint = Color::White();
                float pressDepth = 0;
                bool disabled = false;
                if (auto it = lookOf.find(img); it != lookOf.end()) {
                    SelectableState st = it->second->state();
                    if (st == SelectableState::Pressed) {
                        tint = {0.92f, 0.92f, 0.92f, 1};
                        bool lip = img->lipHeight > 0 && img->lipColor.a >= 0.6f;
                        pressDepth = lip ? img->lipHeight * 0.65f : 2.0f;
                    } else if (st == SelectableState::Disabled) {
                        disabled = img->greyWhenDisabled;
                    }
                }
                DrawImage(*img, q, w, h, alpha, tint, pressDepth, disabled);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                DrawText(*text, q, w, h, alpha);
            }
        }
    }
    // Forget layouts of labels that were not drawn for a while.
    if (frame_ % 120 == 0) {
        for (auto it = layouts_.begin(); it != layouts_.end();) {
            // A layout used on frame 130 has age 110 at frame 240 and stays; at frame 360 its age
            // is 230 and it goes. The key is not dereferenced, so entries whose Text has been
            // destroyed can wait here for their turn.
            if (frame_ - it->second.usedFrame > 120) it = layouts_.erase(it);
            else ++it;
        }
    }
}

// Can be called more than once in a frame, since the lists are emptied at the end and later quads
// go on top. Depth testing and culling stay off and blending stays on afterwards, so code that
// draws 3D next must set its own state; with nothing queued, no GL state is touched.
void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the shaders output colour already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int current = -1;
    for (const Run& run : runs_) {
        ShaderProgram& p = programs_[run.program];
        // Uniforms are set again at each program switch, which also picks up a canvas size changed
        // since the last frame. Starting from -1 makes the first run select its program.
        if (run.program != current) {
            p.Use();
            p.Set("uCanvas", canvas_.x, canvas_.y);
            if (run.program != 0) p.Set("uTexture", 0);
            current = run.program;
        }
        // Shape runs carry texture 0 and sample nothing, so the previous binding is left alone.
        if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    vertices_.clear();
    runs_.clear();
}

}  // namespace desktop
