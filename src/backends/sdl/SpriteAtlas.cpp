/*
 * Turns sprite names into regions of atlas textures, painting each picture the first time it is
 * asked for. Resolve remembers the answer for each spelling, and Paint remembers the region for
 * each normalised name, so different spellings share one block of cells. On a first request Paint
 * reserves cells, then uploads the bytes stored in the picture cache or, without a match, runs the
 * sprite's painter, adds the gutter, builds the smaller levels and stores them. Cells are not
 * given back before the atlas is destroyed. Lookups may therefore issue GL calls and need the
 * context to be current.
 */
#include "backends/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cstdio>

#include "backends/sdl/SpriteArt.h"

namespace desktop {

// Leaves the clear colour at transparent black but puts the framebuffer binding back. glClear
// obeys the scissor box and colour mask, so both must be open for the whole texture to be cleared.
void ClearTexture(GLuint texture, int levels) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(0, 0, 0, 0);
    for (int level = 0; level < levels; ++level) {
        // glClear reaches only the attached level, so each level is attached in turn.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
}

// The GL context must still be current when the atlas is destroyed.
SpriteAtlas::~SpriteAtlas() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
}

#ifndef STRIDE_SPRITE_ART_HASH
// A build that defines no hash gets this constant, and its key then varies only with the cell
// layout.
#define STRIDE_SPRITE_ART_HASH "unknown"
#endif

// The layout numbers belong in the key because the stored bytes are whole cells, gutter included,
// with their levels in a row. Another cell size, level count or gutter would give different bytes
// for the same picture.
std::string SpriteAtlas::ArtKey() {
    return std::string("sprites 1 art ") + STRIDE_SPRITE_ART_HASH + " cell " + std::to_string(kCell) + " levels " +
           std::to_string(kLevels) + " gutter " + std::to_string(kGutter);
}

// An empty path leaves cache_ null, and every picture is then painted in this run. Call it before
// the first lookup, since pictures painted earlier are not put in the cache.
void SpriteAtlas::Init(const std::string& cacheFile) {
    if (!cacheFile.empty()) cache_ = std::make_unique<AtlasCache>(cacheFile, ArtKey());
    AddPage();
}

void SpriteAtlas::AddPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    int size = kCell * kGrid;
    // Fixed storage where the driver has it: on OpenGL ES, or on desktop with the extension.
    // Otherwise each level is allocated by hand at 1024, 512, 256 and 128 px.
    if (!epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_ARB_texture_storage")) {
        glTexStorage2D(GL_TEXTURE_2D, kLevels, GL_RGBA8, size, size);
    } else {
        for (int level = 0; level < kLevels; ++level) {
            int s = size >> level;
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, s, s, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Only kLevels levels exist. With the default maximum, the hand-allocated texture would count
    // as incomplete and could not be sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Every cell is uploaded whole (with its gutter) when painted, and nothing samples outside a painted
    // cell's gutter, so a page needs no clearing.
    pages_.push_back(std::move(page));
}

// First fit: pages are tried in order, and within a page the block moves in steps of its own size.
// A 2 x 1 block tries x = 0, 2, 4 and 6 on each row. Returns false, leaving the outputs alone,
// once kMaxPages pages have no room. A block must not be larger than kGrid on either side, as no
// page could hold it.
bool SpriteAtlas::Allocate(int cw, int ch, int& pageIndex, int& cx, int& cy) {
    for (std::size_t pi = 0;; ++pi) {
        // Past the last page a new one is added, and this same pass then searches it.
        if (pi == pages_.size()) {
            if (pages_.size() >= kMaxPages) return false;
            AddPage();
        }
        // Taken only after AddPage, which may move the pages in memory.
        std::vector<bool>& used = pages_[pi].used;
        for (int y = 0; y + ch <= kGrid; y += ch)
            for (int x = 0; x + cw <= kGrid; x += cw) {
                bool free = true;
                for (int j = 0; j < ch && free; ++j)
                    for (int i = 0; i < cw && free; ++i) free = !used[static_cast<std::size_t>((y + j) * kGrid + x + i)];
                if (!free) continue;
                for (int j = 0; j < ch; ++j)
                    for (int i = 0; i < cw; ++i) used[static_cast<std::size_t>((y + j) * kGrid + x + i)] = true;
                pageIndex = static_cast<int>(pi);
                cx = x;
                cy = y;
                return true;
            }
    }
}

// Also true for names without a picture. The first call for a name may paint it, as the answer
// comes from Resolve.
bool SpriteAtlas::IsShape(const std::string& spriteName) { return Resolve(spriteName).shape; }
bool SpriteAtlas::IsRoundShape(const std::string& spriteName) { return Resolve(spriteName).round; }

// The pointer leads into a byName_ entry. Entries are not erased and a rehash does not move them,
// so it stays valid as long as the atlas.
const SpriteRegion* SpriteAtlas::Find(const std::string& spriteName) {
    const Lookup& l = Resolve(spriteName);
    return l.found ? &l.region : nullptr;
}

// Keyed by the spelling as given, so that normalising happens once per spelling and not on every
// draw.
const SpriteAtlas::Lookup& SpriteAtlas::Resolve(const std::string& spriteName) {
    auto it = byName_.find(spriteName);
    if (it != byName_.end()) return it->second;
    Lookup l;
    std::string n = NormaliseSpriteName(spriteName);
    // Tested before Paint, so these names take no atlas cells here, although FindPicture can still
    // paint them.
    if (n == "circle" || n == "dot" || n == "knob" || n == "pill") {
        l.shape = l.round = true;
    } else if (IsShapeSprite(n)) {
        l.shape = true;
    } else if (const SpriteRegion* r = Paint(n, spriteName)) {
        l.found = true;
        l.region = *r;
    } else {
        // No picture or no room: the name is remembered as a plain shape and not tried again.
        l.shape = true;
    }
    return byName_.emplace(spriteName, l).first->second;
}

const SpriteRegion* SpriteAtlas::FindPicture(const std::string& spriteName) {
    return Paint(NormaliseSpriteName(spriteName), spriteName);
}

const SpriteRegion* SpriteAtlas::Paint(const std::string& n, const std::string& original) {
    // u1 doubles as the success mark. A real region ends at least 120 texels in, so its u1 is
    // above 0; a failed name is stored with 0 and returns null without a second message.
    if (auto done = byArt_.find(n); done != byArt_.end()) return done->second.u1 > 0 ? &done->second : nullptr;
    SpriteArt art = FindSpriteArt(n);
    int page = 0, cx = 0, cy = 0;
    if (!art.paint) {
        std::fprintf(stderr, "stride: no picture for sprite \"%s\"; a plain shape stands in\n", original.c_str());
        byArt_[n] = SpriteRegion{0, 0, 0, 0, 1};
        return nullptr;
    }
    if (!Allocate(art.cellsWide, art.cellsHigh, page, cx, cy)) {
        std::fprintf(stderr, "stride: sprite atlas is full; \"%s\" is drawn as a plain shape\n", original.c_str());
        byArt_[n] = SpriteRegion{0, 0, 0, 0, 1};
        return nullptr;
    }
    // w and h are the whole block; gw and gh are the picture without its gutter, 112 px for one
    // cell.
    int w = art.cellsWide * kCell, h = art.cellsHigh * kCell;
    const int gw = w - 2 * kGutter, gh = h - 2 * kGutter;
    GLuint texture = pages_[static_cast<std::size_t>(page)].texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    float inv = 1.0f / (kCell * kGrid);
    // The region leaves out the gutter. A single cell at cx = 1, cy = 0 runs from u0 = 136 / 1024
    // to u1 = 248 / 1024; a 2 x 1 block has the aspect 240 / 112.
    SpriteRegion region{(cx * kCell + kGutter) * inv, (cy * kCell + kGutter) * inv, (cx * kCell + w - kGutter) * inv,
                        (cy * kCell + h - kGutter) * inv, static_cast<float>(gw) / static_cast<float>(gh), texture};
    // Every level's bytes, one after the other, as uploaded.
    std::size_t levelsSize = 0;
    // One cell takes (128² + 64² + 32² + 16²) * 4 = 87040 bytes.
    for (int lv = 0; lv < kLevels; ++lv) levelsSize += static_cast<std::size_t>((w >> lv) * (h >> lv) * 4);
    // The size must match exactly, because the loop below walks the bytes without further checks.
    // A mismatch falls through to painting.
    if (const std::string* stored = cache_ ? cache_->Find(n) : nullptr; stored && stored->size() == levelsSize) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored->data());
        for (int lv = 0; lv < kLevels; ++lv) {
            glTexSubImage2D(GL_TEXTURE_2D, lv, (cx * kCell) >> lv, (cy * kCell) >> lv, w >> lv, h >> lv, GL_RGBA,
                            GL_UNSIGNED_BYTE, bytes);
            bytes += (w >> lv) * (h >> lv) * 4;
        }
        return &(byArt_[n] = region);
    }
    std::string kept;
    if (cache_) kept.reserve(levelsSize);
    // The picture fills the cell but for a gutter that repeats its edge pixels, so that filtering and
    // the smaller mip levels never reach into the neighbouring cell.
    Painter painter(gw, gh);
    art.paint(painter, art.arg);
    const std::vector<float>& inner = painter.pixels();
    std::vector<float> padded(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // Rows in the gutter take the nearest picture row: for one cell, y = 3 reads row 0 and y =
        // 125 reads row 111.
        int sy = std::clamp(y - kGutter, 0, gh - 1);
        for (int x = 0; x < w; ++x) {
            int sx = std::clamp(x - kGutter, 0, gw - 1);
            for (int c = 0; c < 4; ++c)
                padded[static_cast<std::size_t>((y * w + x) * 4 + c)] = inner[static_cast<std::size_t>((sy * gw + sx) * 4 + c)];
        }
    }
    // Level 0 and box-filtered levels, uploaded into the cell's place on each level.
    std::vector<float> level = std::move(padded);
    int lw = w, lh = h;
    for (int lv = 0; lv < kLevels; ++lv) {
        std::vector<std::uint8_t> bytes(level.size());
        // Adding 0.5 rounds to the nearest byte, and the clamp keeps values outside 0..1 from
        // wrapping.
        for (std::size_t i = 0; i < level.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(std::clamp(level[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        glTexSubImage2D(GL_TEXTURE_2D, lv, (cx * kCell) >> lv, (cy * kCell) >> lv, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE,
                        bytes.data());
        // Same order as the read path above, largest level first.
        if (cache_) kept.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (lv + 1 == kLevels) break;
        // The sides halve evenly, 128 to 64, 32 and 16, so no row or column is dropped.
        int nw = lw / 2, nh = lh / 2;
        std::vector<float> next(static_cast<std::size_t>(nw * nh * 4));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) { return level[static_cast<std::size_t>((yy * lw + xx) * 4 + c)]; };
                    // Averages 2 x 2 pixels of the float level, not of its bytes, so rounding does
                    // not build up from level to level.
                    next[static_cast<std::size_t>((y * nw + x) * 4 + c)] =
                        0.25f * (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1));
                }
        level.swap(next);
        lw = nw;
        lh = nh;
    }
    if (cache_) cache_->Put(n, std::move(kept));
    return &(byArt_[n] = region);
}

}  // namespace desktop
