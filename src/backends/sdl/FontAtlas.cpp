#include "backends/sdl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "backends/sdl/SpriteAtlas.h"
#include "platform/Log.h"

namespace desktop {

struct FontAtlas::Face {
    FT_Face face = nullptr;
    std::string bytes;  // the font file, which FreeType reads from for as long as the face lives
    float lineHeight = 1.17f, ascender = 0.93f, descender = -0.24f, capHeight = 0.73f;
};

FontAtlas::~FontAtlas() {
    for (Face* f : faces_) {
        if (f && f->face) FT_Done_Face(f->face);
        delete f;
    }
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
    if (texture_) glDeleteTextures(1, &texture_);
}

namespace {
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A cached glyph: its FreeType metrics (26.6 advance, bitmap offset and size) and then the field's rows.
struct StoredGlyph {
    std::int32_t found, advance, left, top, width, height;
};
}  // namespace

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, const std::string& cacheFile) {
    bool ok = LoadFaces(regularPath, boldPath, cacheFile) && CreateTexture();
    if (!warning_.empty()) platform::Debug::LogWarning(takeWarning());
    return ok;
}

bool FontAtlas::LoadFaces(const std::string& regularPath, const std::string& boldPath, const std::string& cacheFile) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        warning_ = "FreeType does not start; labels are not drawn";
        return false;
    }
    library_ = lib;
    FT_Int spread = kSpread;
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Property_Set(lib, "bsdf", "spread", &spread);
    const std::string* paths[2] = {&regularPath, &boldPath};
    // Each file is read once: FreeType opens the face from these bytes and the cache key hashes them.
    // A missing font (the other face stands in) hashes as empty, so it changes the key too.
    std::uint64_t hashes[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* f = new Face;
        f->bytes = FileBytes(*paths[i]);
        hashes[i] = AtlasCache::Hash(f->bytes);
        if (f->bytes.empty() ||
            FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(f->bytes.data()),
                               static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
            delete f;
            warning_ += (warning_.empty() ? "" : "; ") + ("font not found: " + *paths[i]);
            continue;
        }
        FT_Face face = f->face;
        FT_Set_Pixel_Sizes(face, 0, kBaseSize);
        float em = static_cast<float>(face->units_per_EM);
        f->ascender = face->ascender / em;
        f->descender = face->descender / em;
        f->lineHeight = face->height / em;
        if (FT_Load_Char(face, 'H', FT_LOAD_NO_BITMAP) == 0)
            f->capHeight = face->glyph->metrics.horiBearingY / 64.0f / kBaseSize;
        faces_[i] = f;
    }
    if (!faces_[0] && !faces_[1]) return false;
    if (!faces_[0]) std::swap(faces_[0], faces_[1]), faces_[1] = nullptr;
    if (!cacheFile.empty()) {
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(lib, &major, &minor, &patch);
        std::string key = "glyphs 1 base " + std::to_string(kBaseSize) + " spread " + std::to_string(kSpread) +
                          " freetype " + std::to_string(major) + "." + std::to_string(minor) + "." +
                          std::to_string(patch);
        for (std::uint64_t hash : hashes) key += " " + std::to_string(hash);
        file_ = std::make_unique<AtlasCache>(cacheFile, key);
    }
    return true;
}

bool FontAtlas::CreateTexture() {
    if (!faces_[0]) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ClearTexture(texture_, 1);
    return true;
}

void FontAtlas::Upload(int x, int y, int w, int h, const std::uint8_t* pixels, int pitch) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w * h));
    for (int r = 0; r < h; ++r) std::copy(pixels + r * pitch, pixels + r * pitch + w, rows.begin() + r * w);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, rows.data());
}

bool FontAtlas::Render(Face& f, char32_t cp, Glyph& g) {
    std::string name;
    if (file_) {
        name = std::to_string(&f == faces_[1] ? 1 : 0) + ":" + std::to_string(static_cast<std::uint32_t>(cp));
        if (const std::string* stored = file_->Find(name); stored && stored->size() >= sizeof(StoredGlyph)) {
            StoredGlyph m;
            std::memcpy(&m, stored->data(), sizeof m);
            const std::size_t pixels =
                static_cast<std::size_t>(std::max(m.width, 0)) * static_cast<std::size_t>(std::max(m.height, 0));
            if (stored->size() == sizeof m + pixels) {
                if (!m.found) return false;
                g.advance = static_cast<float>(m.advance) / 64.0f / kBaseSize;
                if (pixels == 0) {
                    g.empty = true;
                    return true;
                }
                const auto* rows = reinterpret_cast<const std::uint8_t*>(stored->data() + sizeof m);
                return Place(rows, m.width, m.height, m.width, m.left, m.top, g);
            }
        }
    }
    // What the cache keeps of this glyph: its metrics and, when it has one, the field.
    auto keep = [&](StoredGlyph m, const std::uint8_t* rows, int pitch) {
        if (!file_) return;
        std::string bytes(sizeof m, '\0');
        std::memcpy(bytes.data(), &m, sizeof m);
        if (rows)
            for (int r = 0; r < m.height; ++r)
                bytes.append(reinterpret_cast<const char*>(rows + r * pitch), static_cast<std::size_t>(m.width));
        file_->Put(name, std::move(bytes));
    };
    FT_UInt index = FT_Get_Char_Index(f.face, cp);
    if (index == 0) {
        keep({0, 0, 0, 0, 0, 0}, nullptr, 0);
        return false;
    }
    if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = f.face->glyph;
    const auto advance = static_cast<std::int32_t>(slot->advance.x);
    g.advance = static_cast<float>(advance) / 64.0f / kBaseSize;
    if (slot->outline.n_points == 0) {
        keep({1, advance, 0, 0, 0, 0}, nullptr, 0);
        g.empty = true;
        return true;
    }
    // Rasterise first and let the bitmap distance renderer ("bsdf") build the field: many times faster
    // than the exact outline one and as good at our sizes.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w <= 0 || h <= 0) {
        keep({1, advance, 0, 0, 0, 0}, nullptr, 0);
        g.empty = true;
        return true;
    }
    keep({1, advance, slot->bitmap_left, slot->bitmap_top, w, h}, bm.buffer, bm.pitch);
    return Place(bm.buffer, w, h, bm.pitch, slot->bitmap_left, slot->bitmap_top, g);
}

bool FontAtlas::Place(const std::uint8_t* pixels, int w, int h, int pitch, int left, int top, Glyph& g) {
    if (penX_ + w + 1 > atlasSize_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > atlasSize_) {
        platform::Debug::LogWarning("glyph atlas is full; further characters are not drawn");
        g.empty = true;
        return true;
    }
    Upload(penX_, penY_, w, h, pixels, pitch);
    float inv = 1.0f / atlasSize_;
    g.u0 = penX_ * inv;
    g.v0 = penY_ * inv;
    g.u1 = (penX_ + w) * inv;
    g.v1 = (penY_ + h) * inv;
    g.left = static_cast<float>(left) / kBaseSize;
    g.top = static_cast<float>(top) / kBaseSize;
    g.width = static_cast<float>(w) / kBaseSize;
    g.height = static_cast<float>(h) / kBaseSize;
    g.empty = false;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const Glyph& FontAtlas::Get(bool bold, char32_t cp) {
    Face* f = bold && faces_[1] ? faces_[1] : faces_[0];
    if (!f) return missing_;
    std::uint64_t key = (static_cast<std::uint64_t>(f == faces_[1]) << 32) | cp;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph g;
    if (!Render(*f, cp, g)) {
        // Characters the font lacks show as a question mark rather than vanishing.
        if (cp != U'?') {
            g = Get(bold, U'?');
        }
    }
    return cache_.emplace(key, g).first->second;
}

float FontAtlas::Kerning(bool bold, char32_t a, char32_t b) {
    Face* f = bold && faces_[1] ? faces_[1] : faces_[0];
    if (!f || !FT_HAS_KERNING(f->face)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(f->face, FT_Get_Char_Index(f->face, a), FT_Get_Char_Index(f->face, b), FT_KERNING_UNFITTED, &k);
    return k.x / 64.0f / kBaseSize;
}

std::u32string FontAtlas::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6) cp = c & 0x1F, extra = 1;
        else if ((c >> 4) == 0xE) cp = c & 0x0F, extra = 2;
        else if ((c >> 3) == 0x1E) cp = c & 0x07, extra = 3;
        else { ++i; out.push_back(U'?'); continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) { ++i; out.push_back(U'?'); continue; }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout FontAtlas::Layout(std::string_view utf8, bool bold, float fontSize, float maxWidth) {
    TextLayout layout;
    Face* f = bold && faces_[1] ? faces_[1] : faces_[0];
    layout.fontSize = fontSize;
    if (!f || fontSize <= 0) return layout;
    layout.lineHeight = f->lineHeight;
    layout.ascender = f->ascender;
    layout.descender = f->descender;
    layout.capHeight = f->capHeight;
    float maxEm = maxWidth > 0 ? maxWidth / fontSize : 1e9f;
    std::u32string text = DecodeUtf8(utf8);

    TextLine line;
    float pen = 0;
    char32_t prev = 0;
    auto finishLine = [&] {
        // Trailing spaces do not count towards the width.
        line.width = 0;
        for (auto& p : line.glyphs)
            if (!p.glyph->empty) line.width = std::max(line.width, p.x + p.glyph->advance);
        layout.lines.push_back(std::move(line));
        line = TextLine{};
        pen = 0;
        prev = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = text[i];
        if (c == U'\n') {
            finishLine();
            ++i;
            continue;
        }
        if (c == U'\r') { ++i; continue; }
        // Measure the next word (or run of spaces).
        std::size_t j = i;
        bool space = c == U' ' || c == U'\t';
        while (j < text.size() && text[j] != U'\n' && ((text[j] == U' ' || text[j] == U'\t') == space)) ++j;
        float wordWidth = 0;
        char32_t p = prev;
        for (std::size_t k = i; k < j; ++k) {
            char32_t ch = text[k] == U'\t' ? U' ' : text[k];
            if (p) wordWidth += Kerning(bold, p, ch);
            wordWidth += Get(bold, ch).advance;
            p = ch;
        }
        if (!space && pen > 0 && pen + wordWidth > maxEm + 1e-4f) {
            // Wrap: drop the spaces that ended the line.
            while (!line.glyphs.empty() && line.glyphs.back().glyph->empty) {
                pen = line.glyphs.back().x;
                line.glyphs.pop_back();
            }
            finishLine();
        }
        if (space && pen == 0 && !layout.lines.empty() && i > 0 && text[i - 1] != U'\n') {
            i = j;  // spaces at the start of a wrapped line
            continue;
        }
        for (std::size_t k = i; k < j; ++k) {
            char32_t ch = text[k] == U'\t' ? U' ' : text[k];
            if (prev) pen += Kerning(bold, prev, ch);
            const Glyph& g = Get(bold, ch);
            line.glyphs.push_back({&g, pen});
            pen += g.advance;
            prev = ch;
        }
        i = j;
    }
    finishLine();
    return layout;
}

TextLayout FontAtlas::LayoutFitting(std::string_view utf8, bool bold, float fontSize, float boxWidth, float boxHeight,
                                    bool shrink) {
    auto fits = [&](const TextLayout& l) {
        float widest = 0;
        for (auto& line : l.lines) widest = std::max(widest, line.width);
        float n = static_cast<float>(l.lines.size());
        float needH = ((n - 1) * l.lineHeight + l.capHeight + 0.22f) * l.fontSize;
        return widest * l.fontSize <= boxWidth + 0.5f && needH <= boxHeight + 0.5f;
    };
    TextLayout full = Layout(utf8, bold, fontSize, boxWidth);
    if (!shrink || fits(full) || boxWidth <= 0 || boxHeight <= 0) return full;
    float lo = std::max(8.0f, fontSize * 0.2f), hi = fontSize;
    TextLayout best = Layout(utf8, bold, lo, boxWidth);
    for (int step = 0; step < 7; ++step) {
        float mid = (lo + hi) * 0.5f;
        TextLayout l = Layout(utf8, bold, mid, boxWidth);
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid;
        }
    }
    return best;
}

}  // namespace desktop
