// The textures holding every sprite the game names, painted on first use (SpriteArt.cpp) with their own
// mip levels so small icons stay smooth. Pages of 1024 x 1024 are added as they fill.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/AtlasCache.h"

namespace desktop {

// Clears every level of a colour texture to transparent black (through a framebuffer).
void ClearTexture(GLuint texture, int levels);

struct SpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v0 = top row)
    float aspect = 1;                      // width / height of the picture
    GLuint texture = 0;                    // the atlas page holding it
};

class SpriteAtlas {
public:
    ~SpriteAtlas();
    // With `cacheFile`, painted pictures are kept in that file of the data folder, keyed by the art's code.
    void Init(const std::string& cacheFile = "");
    // The picture file (null without one): FrameDone once a frame writes it when new pictures settled.
    AtlasCache* cache() { return cache_.get(); }
    // The version key of the painted pictures: changes with the art's code and the atlas's cell layout.
    static std::string ArtKey();
    // The picture of this sprite name, or null: the name is drawn as a shape or is unknown
    // (unknown names are reported once on stderr and drawn as a plain shape).
    const SpriteRegion* Find(const std::string& spriteName);
    // Whether the name (any spelling) is one of the shape sprites (panel, button, track...).
    bool IsShape(const std::string& spriteName);
    // The painted picture of a name, shapes included ("circle" is a soft disc here): for particles.
    const SpriteRegion* FindPicture(const std::string& spriteName);
    // "circle", "dot", "knob", "pill": drawn as a shape with fully rounded ends, crisp at any size.
    bool IsRoundShape(const std::string& spriteName);

private:
    struct Lookup {
        bool shape = false;
        bool round = false;
        bool found = false;
        SpriteRegion region;
    };
    const Lookup& Resolve(const std::string& spriteName);
    const SpriteRegion* Paint(const std::string& normalisedName, const std::string& original);
    // A free block of cells, on a new page if the current ones are full.
    bool Allocate(int cw, int ch, int& page, int& cx, int& cy);
    void AddPage();

    static constexpr int kCell = 128;
    static constexpr int kGrid = 8;  // cells per side: 1024 px
    static constexpr int kLevels = 4; // 128 px cells down to 16 px
    static constexpr int kGutter = 8; // repeated edge pixels around each picture (one texel at the last level)
    static constexpr int kMaxPages = 8;
    struct Page {
        GLuint texture = 0;
        std::vector<bool> used = std::vector<bool>(kGrid * kGrid, false);
    };
    std::vector<Page> pages_;
    std::unordered_map<std::string, Lookup> byName_;
    std::unordered_map<std::string, SpriteRegion> byArt_;  // painted pictures by normalised name (u1 = 0: none)
    std::unique_ptr<AtlasCache> cache_;
};

}  // namespace desktop
