// The primitive meshes, built in code. All are unit-sized and centred on their object, like the scene
// builders expect: box, roundedBox (corners of a fixed world radius), sphere (diameter 1), cylinder and
// capsule (diameter 1, height 1, along y; capsule ends stay round under non-uniform scale), cone (base
// at y -0.5, tip at +0.5), torus (in the xz plane, outer diameter 1), plane (1 x 1 in xz, facing up).
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <map>
#include <span>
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

// What each drawn copy of a mesh carries (the lit programs read it as per-instance attributes 3..13).
struct MeshInstance {
    float model[16];
    float normal[9];    // inverse-transpose of the model's 3x3, column-major
    float color[4];     // premultiplied in the fragment
    float material[4];  // smoothness, unlit (0/1), emission, texture scroll offset
    float texScale[4];  // object scale (for object-space textures), texture density
    float turn[2];      // cos and sin of a turn about the mesh's own y, applied before the model
};

// A row of a round shape's side, as seen in each of its columns (its facets between two rings): the
// facet at mid-heading t has the outward normal (h cos t, y, h sin t) and holds the points p with
// normal . p = d.
struct FacetRow {
    float h, y, d;
};

// The columns of a round shape (a sphere, cylinder, cone or capsule of `segments` columns about y) that
// can face an eye at `eye` in the shape's unit space, and its flat ends that can: the rest are back faces,
// which the lit pass culls. `halfColumns` columns each side of a column boundary, which the turn of
// `turn` columns brings round to face the eye; all columns when halfColumns is segments / 2.
struct Facing {
    int halfColumns = 0;
    int turn = 0;
    bool bottom = true, top = true;  // the ends at y -0.5 and +0.5
};
Facing FacingOf(std::span<const FacetRow> rows, int segments, Vector3 eye);
// What of the side to build: `count` columns from `first` (all when count < 0), the rows from `fromRow`
// (counted from the bottom) up.
struct SideSpan {
    int first = 0, count = -1;
    int fromRow = 0;
};
// The columns a Facing keeps, before its turn.
SideSpan SpanOf(const Facing& facing, int segments);

struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0, vertexCount = 0;
    Vector3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};
    // Round shapes: their columns and side rows, for drawing only what faces the eye (see FacingOf).
    int columns = 0;
    std::vector<FacetRow> facetRows;
    std::vector<float> ringHeights;  // of a sphere's or capsule's rings, bottom first
    std::array<int, 5> key{};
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
MeshData SphereData(int segments, int rings, SideSpan span = {});
MeshData CylinderData(int segments, SideSpan span = {}, bool bottom = true, bool top = true);
// capHeight: cap radius along y, in unit units; capRings: rings from each pole to the straight part.
MeshData CapsuleData(int segments, float capHeight, int capRings = 8, SideSpan span = {});
MeshData ConeData(int segments, SideSpan span = {}, bool base = true);
// The side rows of a shape built by one of the four above with all its columns, `rows` rows of them.
std::vector<FacetRow> FacetRowsOf(const MeshData& whole, int segments, int rows);
// Its rings' heights, bottom first; and how many rows from the bottom lie wholly at or below `level`.
std::vector<float> RingHeightsOf(const MeshData& whole, int segments, int rows);
int RowsBelow(const std::vector<float>& ringHeights, float level);
MeshData TorusData(int segments, int sides);
MeshData PlaneData();

class MeshLibrary {
public:
    ~MeshLibrary();
    // The mesh for a name at this world scale (some shapes adapt to it), with round shapes detailed for
    // a size on screen of `pixelRadius` (radius of the unit shape's circle in pixels; huge = full detail).
    // Unknown names draw a box and are reported once on stderr.
    const Mesh& Get(const std::string& name, Vector3 worldScale, float pixelRadius = 1e9f);
    // What of `whole` (from Get) to draw for an eye at `eye` in its unit space, when back faces are
    // culled: only its columns and ends that can face the eye, to be turned by `turnRadians` about its
    // own y, and none of its rows wholly at or below `hidden` (a height in its unit space under which
    // nothing shows). `whole` itself when every part may show.
    const Mesh& FacingPart(const Mesh& whole, Vector3 eye, float& turnRadians, float hidden = -1e9f);

private:
    Mesh Upload(const MeshData& data);
    enum class Shape { Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Torus, Plane };
    using Key = std::array<int, 5>;  // shape and its variant's numbers
    std::map<Key, Mesh> meshes_;
    // Parts of round shapes: the whole's key and which columns and ends.
    std::map<std::pair<Key, int>, Mesh> parts_;
    std::map<std::string, bool> reported_;
};

}  // namespace desktop
