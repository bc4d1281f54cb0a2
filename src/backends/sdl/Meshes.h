// The primitive meshes, built in code. All are unit-sized and centred on their object, like the scene
// builders expect: box, roundedBox (corners of a fixed world radius), sphere (diameter 1), cylinder and
// capsule (diameter 1, height 1, along y; capsule ends stay round under non-uniform scale), cone (base
// at y -0.5, tip at +0.5), torus (in the xz plane, outer diameter 1), plane (1 x 1 in xz, facing up).
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"

namespace desktop {

using platform::Vector3;

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
};

struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vector3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};
    void Draw() const;
};

// Builders (exposed for the rig and for tests).
MeshData BoxData();
MeshData RoundedBoxData(Vector3 radius);  // radius per axis, in unit-cube units
MeshData SphereData(int segments, int rings);
MeshData CylinderData(int segments);
MeshData CapsuleData(int segments, float capHeight);  // capHeight: cap radius along y, in unit units
MeshData ConeData(int segments);
MeshData TorusData(int segments, int sides);
MeshData PlaneData();

class MeshLibrary {
public:
    ~MeshLibrary();
    // The mesh for a name at this world scale (some shapes adapt to it). Unknown names draw a box
    // and are reported once on stderr.
    const Mesh& Get(const std::string& name, Vector3 worldScale);

private:
    Mesh Upload(const MeshData& data);
    std::map<std::string, Mesh> meshes_;
    std::map<std::string, bool> reported_;
};

}  // namespace desktop
