// The primitive meshes, built in code. All are unit-sized and centred on their object, like the scene
// builders expect: box, roundedBox (corners of a fixed world radius), sphere (diameter 1), cylinder and
// capsule (diameter 1, height 1, along y; capsule ends stay round under non-uniform scale), cone (base
// at y -0.5, tip at +0.5), torus (in the xz plane, outer diameter 1), plane (1 x 1 in xz, facing up).
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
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

// What a pass drew in a frame: draw calls, and the triangles and vertices they sent to the rasteriser.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0, vertices = 0;
};

// What each drawn copy of a mesh carries (the lit programs read it as per-instance attributes 3..12).
struct MeshInstance {
    float model[16];
    float normal[9];    // inverse-transpose of the model's 3x3, column-major
    float color[4];     // premultiplied in the fragment
    float material[4];  // smoothness, unlit (0/1), emission, texture scroll offset
    float texScale[4];  // object scale (for object-space textures), texture density
};

struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0, vertexCount = 0;
    Vector3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};
    // Draws `count` copies whose MeshInstance records start `offset` bytes into `instances`.
    void DrawInstanced(GLuint instances, std::size_t offset, int count) const;
};

// Round shapes lose segments as they shrink on screen: the fewest segments (never more than `most`)
// whose silhouette stays within a fraction of a pixel of the true circle of `pixelRadius`.
int SegmentsFor(float pixelRadius, int most);
// The rings of a sphere, and of each of a capsule's caps, that go with `segments` around.
int SphereRingsFor(int segments);
int CapRingsFor(int segments);

// Builders (exposed for the rig and for tests).
MeshData BoxData();
// Radius per axis, in unit-cube units; `steps` (1 to 3) over each 45 degrees of a rounded edge.
MeshData RoundedBoxData(Vector3 radius, int steps = 3);
MeshData SphereData(int segments, int rings);
MeshData CylinderData(int segments);
// capHeight: cap radius along y, in unit units; capRings: rings from each pole to the straight part.
MeshData CapsuleData(int segments, float capHeight, int capRings = 8);
MeshData ConeData(int segments);
MeshData TorusData(int segments, int sides);
MeshData PlaneData();

class MeshLibrary {
public:
    ~MeshLibrary();
    // The mesh for a name at this world scale (some shapes adapt to it), with round shapes detailed for
    // a size on screen of `pixelRadius` (radius of the unit shape's circle in pixels; huge = full detail).
    // Unknown names draw a box and are reported once on stderr.
    const Mesh& Get(const std::string& name, Vector3 worldScale, float pixelRadius = 1e9f);

private:
    Mesh Upload(const MeshData& data);
    enum class Shape { Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Torus, Plane };
    using Key = std::array<int, 5>;  // shape and its variant's numbers
    std::map<Key, Mesh> meshes_;
    std::map<std::string, bool> reported_;
};

}  // namespace desktop
