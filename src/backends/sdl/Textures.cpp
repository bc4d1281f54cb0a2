/*
 * Paints small repeating pictures from formulas and keeps them as mipmapped GL textures, found by
 * name. The first request for a name looks up its recipe, runs the recipe's function at each texel
 * centre, turns the picture into RGBA bytes and uploads it with its smaller levels. Later requests
 * are answered from the library's map, which also remembers names without a recipe, under texture
 * id 0. Both lookups and the library's destruction call GL directly, so a context must be current
 * for them.
 */
#include "backends/sdl/Textures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "backends/sdl/Painter.h"

namespace desktop {

namespace {
using Texel = std::function<Color(float u, float v)>;  // u, v in 0..1 over one repeat

// Floor, unlike truncation, keeps negative input in range: -0.25 gives 0.75.
float Fract(float v) { return v - std::floor(v); }
// Eased step that is 0 up to e0 and 1 from e1 on. The two edges must differ, because their
// distance is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Color Grey(float v) { return {v, v, v, 1}; }
float Noise(float u, float v, int cells, unsigned seed) { return TileNoise(u * cells, v * cells, cells, seed); }
// The weights add up to 1, so the sum stays within the range of a single Noise call. The octaves
// use seeds seed to seed + 2.
float Fbm(float u, float v, unsigned seed) {
    return 0.5f * Noise(u, v, 4, seed) + 0.3f * Noise(u, v, 8, seed + 1) + 0.2f * Noise(u, v, 16, seed + 2);
}

// Level 0 and its box-filtered halvings down to 1 x 1, made here: glGenerateMipmap costs a software
// rasteriser a shader build the first time (over 80 ms), more than painting every texture.
void UploadWithMipLevels(std::vector<std::uint8_t> level, int size) {
    // The size must be at least 1, or the halving never meets its exit. A size of 128 uploads
    // levels 0 to 7. The chain has to reach 1 x 1, since the mipmapping filter set in Get treats a
    // texture with absent levels as incomplete.
    for (int lv = 0, s = size;; ++lv, s /= 2) {
        glTexImage2D(GL_TEXTURE_2D, lv, GL_RGBA8, s, s, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (s == 1) break;
        const int n = s / 2;
        std::vector<std::uint8_t> next(static_cast<std::size_t>(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) { return level[static_cast<std::size_t>((yy * s + xx) * 4 + c)]; };
                    int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // Adding 2 before the division rounds to nearest, so repeated halving does not
                    // drift darker: 10, 10, 11 and 11 sum to 42 and give 11, where plain
                    // truncation gives 10.
                    next[static_cast<std::size_t>((y * n + x) * 4 + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        level.swap(next);
    }
}

struct Recipe {
    int size;
    float density;
    bool world;
    Texel texel;
};

const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> r = {
        // The belt: dark rubber with lighter slats across it (u runs along the belt).
        {"belt_stripes", {128, 2.5f, false, [](float u, float v) {
             // The slat rises over the first 0.06 of the repeat and falls between 0.42 and 0.5,
             // which leaves the second half as bare rubber.
             float slat = Smooth(0.0f, 0.06f, Fract(u)) * (1 - Smooth(0.42f, 0.5f, Fract(u)));
             float grain = 0.9f + 0.1f * Noise(u, v, 16, 3);
             return Grey((0.62f + 0.55f * slat) * grain);
         }}},
        {"tiles", {128, 1.0f, true, [](float u, float v) {
             float gx = std::min(Fract(u), 1 - Fract(u)), gy = std::min(Fract(v), 1 - Fract(v));
             // The line straddles the seam: each repeat paints its own half, fading out 0.025 from
             // the edge, and the neighbour supplies the other half.
             float grout = 1 - Smooth(0.0f, 0.025f, std::min(gx, gy));
             return Grey(1.0f - 0.045f * grout - 0.025f * Noise(u, v, 8, 9));
         }}},
        {"noise", {128, 1.0f, false, [](float u, float v) { return Grey(0.85f + 0.15f * Fbm(u, v, 5)); }}},
        {"concrete", {128, 0.5f, true, [](float u, float v) { return Grey(0.88f + 0.12f * Fbm(u, v, 11)); }}},
        {"asphalt", {128, 0.8f, true, [](float u, float v) {
             float speck = Noise(u, v, 64, 4) > 0.8f ? 0.1f : 0.0f;
             return Grey(0.8f + 0.12f * Fbm(u, v, 12) + speck);
         }}},
        {"wood", {128, 1.0f, false, [](float u, float v) {
             // Twelve whole waves fit into v, so the rings meet where the texture repeats; a
             // fractional count would show a seam.
             float ring = 0.5f + 0.5f * std::sin((v * 12 + 2.5f * Noise(u, v, 4, 6)) * 6.2832f);
             return Color(0.9f + 0.1f * ring, 0.82f + 0.1f * ring, 0.72f + 0.08f * ring, 1);
         }}},
        {"checker", {64, 2.0f, false, [](float u, float v) {
             return Grey(((static_cast<int>(u * 2) + static_cast<int>(v * 2)) % 2) ? 0.15f : 1.0f);
         }}},
        {"stripes", {64, 2.0f, false, [](float u, float) { return Grey(Fract(u) < 0.5f ? 1.0f : 0.8f); }}},
        {"track", {128, 1.0f, true, [](float u, float v) {
             return Grey(0.86f + 0.1f * Fbm(u, v, 21) + (Noise(u, v, 48, 2) > 0.75f ? 0.06f : 0.0f));
         }}},
        {"grass", {128, 0.7f, true, [](float u, float v) {
             float n = Fbm(u, v, 31), blade = Noise(u, v, 64, 7);
             float mow = 0.5f + 0.5f * std::sin(u * 6.2832f * 2);
             return Color(0.82f + 0.12f * n + 0.05f * mow, 0.9f + 0.1f * blade, 0.8f + 0.1f * n, 1);
         }}},
        {"sand", {128, 0.6f, true, [](float u, float v) {
             float ripple = 0.5f + 0.5f * std::sin((u * 8 + v * 3 + 2 * Noise(u, v, 4, 8)) * 6.2832f);
             return Grey(0.9f + 0.06f * ripple + 0.04f * Noise(u, v, 64, 3));
         }}},
        {"fabric", {64, 6.0f, false, [](float u, float v) {
             // The two sines swing by 0.25 each around 0.5, so w stays within 0 to 1.
             float w = 0.5f + 0.25f * std::sin(u * 6.2832f * 4) + 0.25f * std::sin(v * 6.2832f * 4);
             return Grey(0.9f + 0.1f * w);
         }}},
        {"metal", {128, 1.0f, false, [](float u, float v) {
             return Grey(0.86f + 0.1f * Noise(u * 0.05f, v, 32, 13) + 0.04f * Noise(u, v, 64, 1));
         }}},
        {"crowd", {128, 0.8f, false, [](float u, float v) {
             // Rows of heads and shirts in a happy mix of colours.
             int col = static_cast<int>(u * 8), row = static_cast<int>(v * 4);
             float cu = Fract(u * 8) - 0.5f, cv = Fract(v * 4);
             static const Color shirts[6] = {Color::Hex(0xFF6F61), Color::Hex(0x1FB5A8), Color::Hex(0x8A5CF6),
                                             Color::Hex(0xFFD23F), Color::Hex(0x3D8BFD), Color::Hex(0xFFFFFF)};
             // 7 and 13 both leave 1 when divided by 6, so this equals (col + row) % 6 and the
             // shirt colours run in diagonals: column 2, row 3 gives 53 % 6 = 5.
             unsigned h = static_cast<unsigned>(col * 7 + row * 13) % 6;
             float headD = cu * cu + (cv - 0.72f) * (cv - 0.72f);
             // The head reaches down to about 0.53 of the row and the shirt up to 0.55, so the
             // head is tested first to stay in front.
             if (headD < 0.035f) return Color::Hex(0xF2C29B);
             if (cv < 0.55f && std::fabs(cu) < 0.36f) return shirts[h];
             return Color::Hex(0x3A4150);
         }}},
        {"scuffs", {128, 1.5f, false, [](float u, float v) {
             float n = Fbm(u, v, 17);
             return Grey(n > 0.62f ? 0.55f : 1.0f);
         }}},
    };
    return r;
}
}  // namespace

TextureLibrary::~TextureLibrary() {
    // Entries for unknown names have id 0, which glDeleteTextures ignores.
    for (auto& [n, t] : textures_) glDeleteTextures(1, &t.id);
}

// The pointer stays good for as long as the library lives: map nodes do not move when others are
// added, and entries are not erased before destruction.
const MaterialTexture* TextureLibrary::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
    auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) {
        std::fprintf(stderr, "stride: unknown texture \"%s\"; the plain colour stands in\n", name.c_str());
        // Storing an entry with id 0 makes the next request stop at the map lookup, so the message
        // is not repeated.
        textures_[name] = MaterialTexture{};
        return nullptr;
    }
    const Recipe& r = recipe->second;
    Painter p(r.size, r.size);
    // The half-texel shift samples centres: with 128 texels u runs from 0.0039 to 0.9961 and does
    // not hit both ends of the repeat, which are the same point.
    p.Fill([&](int x, int y) { return r.texel((x + 0.5f) / r.size, (y + 0.5f) / r.size); });
    std::vector<std::uint8_t> bytes = p.ToRgba8();
    MaterialTexture t;
    t.density = r.density;
    t.worldSpace = r.world;
    glGenTextures(1, &t.id);
    // The texture is left bound on the active unit, so a caller in the middle of drawing must bind
    // its own again.
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadWithMipLevels(std::move(bytes), r.size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return &(textures_[name] = t);
}

}  // namespace desktop
