// The texture holding every sprite the game names, painted on first use (SpriteArt.cpp) with its own
// mip levels so small icons stay smooth.
#pragma once

#include <epoxy/gl.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop {

struct SpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v0 = top row)
    float aspect = 1;                      // width / height of the picture
};

class SpriteAtlas {
public:
    ~SpriteAtlas();
    void Init();
    GLuint texture() const { return texture_; }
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
    bool Allocate(int cw, int ch, int& cx, int& cy);

    static constexpr int kCell = 128;
    static constexpr int kGrid = 16;  // cells per side: 2048 px
    static constexpr int kLevels = 5; // 128 px cells down to 8 px
    GLuint texture_ = 0;
    std::vector<bool> used_ = std::vector<bool>(kGrid * kGrid, false);
    std::unordered_map<std::string, Lookup> byName_;
    std::unordered_map<std::string, SpriteRegion> byArt_;  // painted pictures by normalised name (u1 = 0: none)
};

}  // namespace desktop
