// Procedural material textures by Material::texture name, painted once on first use. They tile;
// each has a density (repeats per world unit) the mesh shader applies in object or world space.
//
// Names: "belt_stripes" (scrolled by the material's "_Speed"), "tiles", "noise", "wood", "checker",
// "stripes", "track" (running-track rubber), "grass", "sand", "asphalt", "concrete", "fabric",
// "crowd", "scuffs" (white with dark marks, multiplies the colour), "metal".
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace desktop {

struct MaterialTexture {
    GLuint id = 0;
    float density = 1;      // repeats per world unit
    bool worldSpace = false;  // true: mapped from world positions (floors); false: object space
};

class TextureLibrary {
public:
    ~TextureLibrary();
    // Null for "" and unknown names (reported once on stderr).
    const MaterialTexture* Get(const std::string& name);

private:
    std::map<std::string, MaterialTexture> textures_;
};

}  // namespace desktop
