// Text with FreeType: glyphs of DejaVu Sans and Sans Bold rendered once as signed distance fields into
// one texture, so labels stay crisp at any size, scale and rotation and get their outline for free.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/AtlasCache.h"

namespace desktop {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates (0..1)
    float left = 0, top = 0;               // bitmap offset from the pen, in em (y up)
    float width = 0, height = 0;           // bitmap size, in em
    float advance = 0;                     // pen advance, in em
    bool empty = true;                     // nothing to draw (space)
};

// One laid-out line: glyphs with pen positions in em units from the line's left end.
struct TextLine {
    struct Placed {
        const Glyph* glyph;
        float x;  // em
    };
    std::vector<Placed> glyphs;
    float width = 0;  // em
};

struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0;    // design units actually used (after best fit)
    float lineHeight = 0;  // em
    float ascender = 0;    // em
    float descender = 0;   // em (negative)
    float capHeight = 0;   // em
};

class FontAtlas {
public:
    ~FontAtlas();
    // Loads the two faces; false (with a warning) if neither can be read. With `cacheFile`, the glyph
    // fields are kept in that file of the data folder, keyed by the fonts' bytes and the field's sizes.
    bool Load(const std::string& regularPath, const std::string& boldPath, const std::string& cacheFile = "");
    // Load in two steps: the faces and the key (no GL: another thread may do it while the window opens),
    // then the texture (on the GL thread). A warning of the first step waits in takeWarning().
    bool LoadFaces(const std::string& regularPath, const std::string& boldPath, const std::string& cacheFile = "");
    bool CreateTexture();
    std::string takeWarning() { return std::move(warning_); }
    // The glyph file (null without one): FrameDone once a frame writes it when new glyphs settled.
    AtlasCache* cache() { return file_.get(); }
    GLuint texture() const { return texture_; }
    // Distance range of the field: a texel value v means (v - 0.5) * 2 * spreadEm em inside the edge.
    float spreadEm() const { return static_cast<float>(kSpread) / kBaseSize; }

    const Glyph& Get(bool bold, char32_t codepoint);
    float Kerning(bool bold, char32_t left, char32_t right);
    // Wraps at word boundaries to maxWidth (design units, <= 0: no wrap) at fontSize.
    TextLayout Layout(std::string_view utf8, bool bold, float fontSize, float maxWidth);
    // Best fit: the largest size <= fontSize (down to a readable floor) whose wrapped text fits the box.
    TextLayout LayoutFitting(std::string_view utf8, bool bold, float fontSize, float boxWidth, float boxHeight,
                             bool shrink);

    static std::u32string DecodeUtf8(std::string_view s);
    static constexpr int kBaseSize = 48;  // pixels per em of the stored fields
    static constexpr int kSpread = 8;     // pixels of distance stored around each glyph

private:
    struct Face;
    bool Render(Face& face, char32_t codepoint, Glyph& out);
    bool Place(const std::uint8_t* pixels, int w, int h, int pitch, int left, int top, Glyph& out);
    void Upload(int x, int y, int w, int h, const std::uint8_t* pixels, int pitch);
    Face* faces_[2] = {nullptr, nullptr};
    void* library_ = nullptr;
    GLuint texture_ = 0;
    int atlasSize_ = 2048;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    Glyph missing_;
    std::unique_ptr<AtlasCache> file_;
    std::string warning_;
};

}  // namespace desktop
