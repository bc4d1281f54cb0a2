#include "backends/sdl/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

namespace {
constexpr float kPi = 3.14159265358979f;

// Front faces wind counter-clockwise as the camera sees them; in our left-handed world that means the
// cross product of the first two edges points into the surface.
void Tri(MeshData& d, unsigned a, unsigned b, unsigned c) {
    const MeshVertex &va = d.vertices[a], &vb = d.vertices[b], &vc = d.vertices[c];
    Vector3 e1{vb.px - va.px, vb.py - va.py, vb.pz - va.pz}, e2{vc.px - va.px, vc.py - va.py, vc.pz - va.pz};
    Vector3 n = platform::Cross(e1, e2);
    Vector3 avgN{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
    if (platform::Dot(n, avgN) > 0) std::swap(b, c);
    d.indices.insert(d.indices.end(), {a, b, c});
}

unsigned Vert(MeshData& d, Vector3 p, Vector3 n, float u, float v) {
    d.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<unsigned>(d.vertices.size() - 1);
}

// A grid over a parametric surface: rows x cols quads, of which the columns of `span` are built.
template <class F>
void Grid(MeshData& d, int cols, int rows, F at, SideSpan span = {}) {
    if (span.count < 0) span = {0, cols, span.fromRow};
    const unsigned base = static_cast<unsigned>(d.vertices.size());
    const int width = span.count + 1;  // vertices a row
    for (int r = span.fromRow; r <= rows; ++r)
        for (int c = span.first; c <= span.first + span.count; ++c) {
            float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
            Vector3 p, n;
            at(u, v, p, n);
            Vert(d, p, n, u, v);
        }
    for (int r = 0; r < rows - span.fromRow; ++r)
        for (int c = 0; c < span.count; ++c) {
            unsigned i0 = base + static_cast<unsigned>(r * width + c), i1 = i0 + 1;
            unsigned i2 = i0 + static_cast<unsigned>(width), i3 = i2 + 1;
            Tri(d, i0, i1, i3);
            Tri(d, i0, i3, i2);
        }
}

// Six faces: axis, sign; the face's u and v axes.
struct FaceAxes {
    int axis;
    float sign;
    int ua, va;
};
const FaceAxes kFaces[6] = {{1, 1, 0, 2}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 0, 1}, {0, 1, 2, 1}, {0, -1, 2, 1}};

float& Comp(Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
}  // namespace

MeshData BoxData() {
    MeshData d;
    for (const FaceAxes& f : kFaces) {
        Vector3 n;
        Comp(n, f.axis) = f.sign;
        unsigned base = static_cast<unsigned>(d.vertices.size());
        for (int k = 0; k < 4; ++k) {
            float u = (k == 1 || k == 2) ? 1.0f : 0.0f, v = (k >= 2) ? 1.0f : 0.0f;
            Vector3 p;
            Comp(p, f.axis) = 0.5f * f.sign;
            Comp(p, f.ua) = u - 0.5f;
            Comp(p, f.va) = v - 0.5f;
            Vert(d, p, n, u, v);
        }
        Tri(d, base, base + 1, base + 2);
        Tri(d, base, base + 2, base + 3);
    }
    return d;
}

MeshData RoundedBoxData(Vector3 r, int steps) {
    r = {std::clamp(r.x, 0.001f, 0.5f), std::clamp(r.y, 0.001f, 0.5f), std::clamp(r.z, 0.001f, 0.5f)};
    steps = std::clamp(steps, 1, 3);
    // Coordinates along an axis: the flat middle and `steps` steps over each face's half of a rounded edge.
    auto coords = [steps](float radius) {
        std::vector<float> c;
        const float step = kPi / static_cast<float>(2 * steps);
        for (int k = 0; k <= steps; ++k) c.push_back(-0.5f + radius * (1 - std::cos(static_cast<float>(k) * step)));
        for (int k = steps; k >= 0; --k) c.push_back(0.5f - radius * (1 - std::cos(static_cast<float>(k) * step)));
        return c;
    };
    MeshData d;
    for (const FaceAxes& f : kFaces) {
        std::vector<float> cu = coords(Comp(r, f.ua)), cv = coords(Comp(r, f.va));
        int cols = static_cast<int>(cu.size()) - 1, rows = static_cast<int>(cv.size()) - 1;
        unsigned base = static_cast<unsigned>(d.vertices.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                Vector3 p;
                Comp(p, f.axis) = 0.5f * f.sign;
                Comp(p, f.ua) = cu[static_cast<std::size_t>(i)];
                Comp(p, f.va) = cv[static_cast<std::size_t>(j)];
                Vector3 inner{std::clamp(p.x, -0.5f + r.x, 0.5f - r.x), std::clamp(p.y, -0.5f + r.y, 0.5f - r.y),
                              std::clamp(p.z, -0.5f + r.z, 0.5f - r.z)};
                Vector3 dir{(p.x - inner.x) / r.x, (p.y - inner.y) / r.y, (p.z - inner.z) / r.z};
                dir = platform::Normalized(dir);
                Vector3 pos{inner.x + dir.x * r.x, inner.y + dir.y * r.y, inner.z + dir.z * r.z};
                Vector3 n = platform::Normalized({dir.x / r.x, dir.y / r.y, dir.z / r.z});
                float u = (Comp(p, f.ua) + 0.5f), v = (Comp(p, f.va) + 0.5f);
                Vert(d, pos, n, u, v);
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                unsigned i0 = base + static_cast<unsigned>(j * (cols + 1) + i), i1 = i0 + 1;
                unsigned i2 = i0 + static_cast<unsigned>(cols + 1), i3 = i2 + 1;
                Tri(d, i0, i1, i3);
                Tri(d, i0, i3, i2);
            }
    }
    return d;
}

MeshData SphereData(int segments, int rings, SideSpan span) {
    MeshData d;
    Grid(
        d, segments, rings,
        [](float u, float v, Vector3& p, Vector3& n) {
            float th = u * 2 * kPi, ph = v * kPi;
            n = {std::sin(ph) * std::cos(th), -std::cos(ph), std::sin(ph) * std::sin(th)};
            p = n * 0.5f;
        },
        span);
    return d;
}

MeshData CylinderData(int segments, SideSpan span, bool bottom, bool top) {
    MeshData d;
    Grid(
        d, segments, 1,
        [](float u, float v, Vector3& p, Vector3& n) {
            float th = u * 2 * kPi;
            n = {std::cos(th), 0, std::sin(th)};
            p = {n.x * 0.5f, v - 0.5f, n.z * 0.5f};
        },
        span);
    for (float side : {-1.0f, 1.0f}) {
        if (!(side < 0 ? bottom : top)) continue;
        unsigned centre = Vert(d, {0, 0.5f * side, 0}, {0, side, 0}, 0.5f, 0.5f);
        unsigned first = static_cast<unsigned>(d.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float th = 2 * kPi * i / segments;
            Vert(d, {0.5f * std::cos(th), 0.5f * side, 0.5f * std::sin(th)}, {0, side, 0}, 0.5f + 0.5f * std::cos(th),
                 0.5f + 0.5f * std::sin(th));
        }
        for (int i = 0; i < segments; ++i) Tri(d, centre, first + static_cast<unsigned>(i), first + static_cast<unsigned>(i) + 1);
    }
    return d;
}

MeshData CapsuleData(int segments, float cap, int capRings, SideSpan span) {
    cap = std::clamp(cap, 0.01f, 0.5f);
    capRings = std::max(capRings, 1);
    MeshData d;
    // Rings from the bottom pole to the top pole: bottom cap, straight part, top cap.
    int rows = capRings * 2 + 1;
    Grid(d, segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
        float th = u * 2 * kPi;
        int row = static_cast<int>(std::lround(v * rows));
        float y, radial, ny;
        if (row <= capRings) {
            float ph = (static_cast<float>(row) / capRings) * (kPi / 2);  // 0 at the pole
            radial = std::sin(ph);
            ny = -std::cos(ph);
            y = -0.5f + cap - std::cos(ph) * cap;
        } else {
            float ph = (static_cast<float>(row - capRings - 1) / capRings) * (kPi / 2);  // 0 at the equator
            radial = std::cos(ph);
            ny = std::sin(ph);
            y = 0.5f - cap + std::sin(ph) * cap;
        }
        p = {0.5f * radial * std::cos(th), y, 0.5f * radial * std::sin(th)};
        // Normal of the (unit-space) ellipsoidal cap, so that it is round once scaled.
        n = platform::Normalized({radial * std::cos(th) * 2, ny / cap, radial * std::sin(th) * 2});
    }, span);
    return d;
}

MeshData ConeData(int segments, SideSpan span, bool base) {
    MeshData d;
    const float slope = 0.5f;  // radius over height
    Grid(
        d, segments, 1,
        [&](float u, float v, Vector3& p, Vector3& n) {
            float th = u * 2 * kPi;
            float radius = 0.5f * (1 - v);
            p = {radius * std::cos(th), v - 0.5f, radius * std::sin(th)};
            n = platform::Normalized({std::cos(th), slope, std::sin(th)});
        },
        span);
    if (!base) return d;
    unsigned centre = Vert(d, {0, -0.5f, 0}, {0, -1, 0}, 0.5f, 0.5f);
    unsigned first = static_cast<unsigned>(d.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float th = 2 * kPi * i / segments;
        Vert(d, {0.5f * std::cos(th), -0.5f, 0.5f * std::sin(th)}, {0, -1, 0}, 0.5f, 0.5f);
    }
    for (int i = 0; i < segments; ++i) Tri(d, centre, first + static_cast<unsigned>(i), first + static_cast<unsigned>(i) + 1);
    return d;
}

MeshData TorusData(int segments, int sides) {
    MeshData d;
    const float major = 0.35f, minor = 0.15f;
    Grid(d, segments, sides, [&](float u, float v, Vector3& p, Vector3& n) {
        float th = u * 2 * kPi, ph = v * 2 * kPi;
        Vector3 ring{std::cos(th), 0, std::sin(th)};
        n = {ring.x * std::cos(ph), std::sin(ph), ring.z * std::cos(ph)};
        p = ring * major + n * minor;
    });
    return d;
}

MeshData PlaneData() {
    MeshData d;
    unsigned a = Vert(d, {-0.5f, 0, -0.5f}, {0, 1, 0}, 0, 0), b = Vert(d, {0.5f, 0, -0.5f}, {0, 1, 0}, 1, 0);
    unsigned c = Vert(d, {0.5f, 0, 0.5f}, {0, 1, 0}, 1, 1), e = Vert(d, {-0.5f, 0, 0.5f}, {0, 1, 0}, 0, 1);
    Tri(d, a, b, c);
    Tri(d, a, c, e);
    return d;
}

int SegmentsFor(float pixelRadius, int most) {
    // A quarter of a pixel between chord and arc: below what the eye finds on a moving edge.
    constexpr float kMaxError = 0.25f;
    for (int n : {8, 12, 16, 20, 24, 28})
        if (n >= most || pixelRadius * (1 - std::cos(kPi / static_cast<float>(n))) <= kMaxError) return std::min(n, most);
    return most;
}

// Rings as fine as the segments, so that an outline across the poles is as true as the one around:
// a sphere's rings split half a turn, a cap's a quarter.
int SphereRingsFor(int segments) { return std::max(4, segments / 2); }
int CapRingsFor(int segments) { return std::max(3, (segments + 3) / 4); }

std::vector<FacetRow> FacetRowsOf(const MeshData& whole, int segments, int rows) {
    std::vector<FacetRow> out;
    const float half = kPi / static_cast<float>(segments);  // column 0's mid-heading
    auto at = [&](int r, int c) -> const MeshVertex& {
        return whole.vertices[static_cast<std::size_t>(r * (segments + 1) + c)];
    };
    auto pos = [](const MeshVertex& v) { return Vector3{v.px, v.py, v.pz}; };
    for (int r = 0; r < rows; ++r) {
        const Vector3 a = pos(at(r, 0)), b = pos(at(r, 1)), c = pos(at(r + 1, 0)), e = pos(at(r + 1, 1));
        // The column's facets between two rings lie in one plane (the shape is the same each side of the
        // mid-heading); at a pole two of the four corners meet, so take the larger of the two triangles.
        Vector3 n1 = platform::Cross(b - a, e - a), n2 = platform::Cross(e - a, c - a);
        Vector3 n = n1.Length() >= n2.Length() ? n1 : n2;
        if (n.Length() < 1e-9f) {
            out.push_back({0, 0, 1});  // no area, no pixels: faces nothing
            continue;
        }
        const MeshVertex* corners[4] = {&at(r, 0), &at(r, 1), &at(r + 1, 0), &at(r + 1, 1)};
        Vector3 outward{};
        for (const MeshVertex* v : corners) outward = outward + Vector3{v->nx, v->ny, v->nz};
        if (platform::Dot(n, outward) < 0) n = n * -1.0f;
        n = platform::Normalized(n);
        out.push_back({n.x * std::cos(half) + n.z * std::sin(half), n.y, platform::Dot(n, a)});
    }
    return out;
}

std::vector<float> RingHeightsOf(const MeshData& whole, int segments, int rows) {
    std::vector<float> out;
    for (int r = 0; r <= rows; ++r) out.push_back(whole.vertices[static_cast<std::size_t>(r * (segments + 1))].py);
    return out;
}

int RowsBelow(const std::vector<float>& ringHeights, float level) {
    int rows = 0;
    while (rows + 1 < static_cast<int>(ringHeights.size()) && ringHeights[static_cast<std::size_t>(rows + 1)] <= level) ++rows;
    return rows;
}

Facing FacingOf(std::span<const FacetRow> rows, int segments, Vector3 eye) {
    // Widens every test a little, so that rounding never drops a facet that faces the eye.
    constexpr float kSlack = 1e-3f;
    Facing f;
    f.bottom = eye.y < -0.5f + kSlack;
    f.top = eye.y > 0.5f - kSlack;
    const float step = 2 * kPi / static_cast<float>(segments);
    const float across = std::hypot(eye.x, eye.z);
    // A facet at heading t from the eye's faces it where h * across * cos t > d - y * eye.y: the least
    // cosine over the rows bounds the headings of the columns with any facet that does.
    float least = 2;
    for (const FacetRow& row : rows) {
        const float need = row.d - row.y * eye.y - kSlack, reach = row.h * across;
        if (reach > 1e-6f)
            least = std::min(least, need / reach);
        else if (need < 0)
            least = -2;
    }
    if (least >= 1) return f;
    if (least <= -1) {
        f.halfColumns = segments / 2;
        return f;
    }
    const float widest = std::acos(least) + kSlack;
    // Turned by whole columns the shape is itself again: the kept columns, centred on heading pi, are
    // brought round to within half a column of the eye's heading.
    const float heading = std::atan2(eye.z, eye.x);
    f.turn = static_cast<int>(std::lround((heading - kPi) / step));
    const float off = std::fabs(heading - kPi - static_cast<float>(f.turn) * step);
    f.halfColumns = std::clamp(static_cast<int>(std::ceil((widest + off) / step - 0.5f)), 0, segments / 2);
    if (f.halfColumns == segments / 2) f.turn = 0;
    return f;
}

void Mesh::DrawInstanced(GLuint instances, std::size_t offset, int count) const {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The attribute offsets live in the vertex array, so they move with each run of instances.
    struct Field {
        GLuint location;
        GLint size;
        std::size_t at;
    };
    static const Field kFields[] = {
        {3, 4, offsetof(MeshInstance, model)},          {4, 4, offsetof(MeshInstance, model) + 16},
        {5, 4, offsetof(MeshInstance, model) + 32},     {6, 4, offsetof(MeshInstance, model) + 48},
        {7, 3, offsetof(MeshInstance, normal)},         {8, 3, offsetof(MeshInstance, normal) + 12},
        {9, 3, offsetof(MeshInstance, normal) + 24},    {10, 4, offsetof(MeshInstance, color)},
        {11, 4, offsetof(MeshInstance, material)},      {12, 4, offsetof(MeshInstance, texScale)},
        {13, 2, offsetof(MeshInstance, turn)},
    };
    for (const Field& f : kFields) {
        glEnableVertexAttribArray(f.location);
        glVertexAttribPointer(f.location, f.size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offset + f.at));
        glVertexAttribDivisor(f.location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
}

MeshLibrary::~MeshLibrary() {
    auto free = [](Mesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (auto& [k, m] : meshes_) free(m);
    for (auto& [k, m] : parts_) free(m);
}

Mesh MeshLibrary::Upload(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.vertexCount = static_cast<GLsizei>(data.vertices.size());
    if (!data.vertices.empty()) {
        m.boundsMin = m.boundsMax = {data.vertices[0].px, data.vertices[0].py, data.vertices[0].pz};
        for (const auto& v : data.vertices) {
            m.boundsMin = {std::min(m.boundsMin.x, v.px), std::min(m.boundsMin.y, v.py), std::min(m.boundsMin.z, v.pz)};
            m.boundsMax = {std::max(m.boundsMax.x, v.px), std::max(m.boundsMax.y, v.py), std::max(m.boundsMax.z, v.pz)};
        }
    }
    return m;
}

const Mesh& MeshLibrary::Get(const std::string& name, Vector3 s, float pixelRadius) {
    s = {std::max(std::fabs(s.x), 1e-4f), std::max(std::fabs(s.y), 1e-4f), std::max(std::fabs(s.z), 1e-4f)};
    // Looked up for every shape in every frame: the key is numbers, not text.
    // `rows`: of a round shape's side, whose columns (`a` of them) can be left out where they face away.
    auto cached = [this](Shape shape, int a, int b, int c, int d, auto build, int rows = 0) -> const Mesh& {
        const Key key{static_cast<int>(shape), a, b, c, d};
        auto it = meshes_.find(key);
        if (it != meshes_.end()) return it->second;
        const MeshData data = build();
        Mesh m = Upload(data);
        m.key = key;
        if (rows > 0) {
            m.columns = a;
            m.facetRows = FacetRowsOf(data, a, rows);
            if (shape == Shape::Sphere || shape == Shape::Capsule) m.ringHeights = RingHeightsOf(data, a, rows);
        }
        return meshes_.emplace(key, std::move(m)).first->second;
    };
    // Steps of 1/32 keep the number of variants small; keys count in 64ths.
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 0.5f) * 32) / 32; };
    auto sixtyFourths = [](float v) { return static_cast<int>(std::lround(v * 64)); };
    if (name == "box" || name == "cube") return cached(Shape::Box, 0, 0, 0, 0, [] { return BoxData(); });
    if (name == "roundedBox") {
        // A world corner radius of 0.06, never more than a third of the thinnest side.
        float r = std::min(0.06f, std::min({s.x, s.y, s.z}) * 0.33f);
        Vector3 ru{q(r / s.x), q(r / s.y), q(r / s.z)};
        ru = {std::max(ru.x, 1.0f / 64), std::max(ru.y, 1.0f / 64), std::max(ru.z, 1.0f / 64)};
        // The corners' own radius on screen sets their steps: a quarter turn in 2, 4 or 6.
        const float cornerPixels = pixelRadius * r / (0.5f * std::max({s.x, s.y, s.z}));
        const int steps = (SegmentsFor(cornerPixels, 24) + 7) / 8;
        return cached(Shape::RoundedBox, sixtyFourths(ru.x), sixtyFourths(ru.y), sixtyFourths(ru.z), steps,
                      [ru, steps] { return RoundedBoxData(ru, steps); });
    }
    // Radius on screen of the shape's circle across y (sphere and torus: their largest circle).
    const float across = pixelRadius * std::max(s.x, s.z) / std::max({s.x, s.y, s.z});
    if (name == "sphere") {
        int n = SegmentsFor(pixelRadius, 28), rings = SphereRingsFor(n);
        return cached(Shape::Sphere, n, rings, 0, 0, [n, rings] { return SphereData(n, rings); }, rings);
    }
    if (name == "cylinder") {
        int n = SegmentsFor(across, 28);
        return cached(Shape::Cylinder, n, 0, 0, 0, [n] { return CylinderData(n); }, 1);
    }
    if (name == "capsule") {
        // Cap radius is half the width; in unit space along y that is (width / 2) / height.
        float width = std::max(s.x, s.z);
        float cap = std::max(1.0f / 64, q(0.5f * width / s.y));
        int n = SegmentsFor(across, 20), capRings = CapRingsFor(n);
        return cached(Shape::Capsule, n, capRings, sixtyFourths(cap), 0,
                      [n, capRings, cap] { return CapsuleData(n, cap, capRings); }, capRings * 2 + 1);
    }
    if (name == "cone") {
        int n = SegmentsFor(across, 28);
        return cached(Shape::Cone, n, 0, 0, 0, [n] { return ConeData(n); }, 1);
    }
    if (name == "torus") {
        int n = SegmentsFor(pixelRadius, 32), sides = std::max(6, (n * 14 + 16) / 32);
        return cached(Shape::Torus, n, sides, 0, 0, [n, sides] { return TorusData(n, sides); });
    }
    if (name == "plane" || name == "quad") return cached(Shape::Plane, 0, 0, 0, 0, [] { return PlaneData(); });
    if (!reported_[name]) {
        reported_[name] = true;
        std::fprintf(stderr, "stride: unknown mesh \"%s\"; a box stands in\n", name.c_str());
    }
    return cached(Shape::Box, 0, 0, 0, 0, [] { return BoxData(); });
}

SideSpan SpanOf(const Facing& facing, int segments) {
    return {segments / 2 - facing.halfColumns, 2 * facing.halfColumns};
}

const Mesh& MeshLibrary::FacingPart(const Mesh& whole, Vector3 eye, float& turnRadians, float hidden) {
    turnRadians = 0;
    if (whole.facetRows.empty()) return whole;
    const int buried = whole.ringHeights.empty() ? 0 : RowsBelow(whole.ringHeights, hidden);
    const Facing f = FacingOf(std::span(whole.facetRows).subspan(static_cast<std::size_t>(buried)), whole.columns, eye);
    const auto shape = static_cast<Shape>(whole.key[0]);
    const bool allEnds = (shape != Shape::Cylinder && shape != Shape::Cone) || (f.bottom && (f.top || shape == Shape::Cone));
    if (2 * f.halfColumns >= whole.columns && allEnds && buried == 0) return whole;
    turnRadians = static_cast<float>(f.turn) * 2 * kPi / static_cast<float>(whole.columns);
    const int which = (buried * 64 + f.halfColumns) * 4 + (f.bottom ? 1 : 0) + (f.top ? 2 : 0);
    auto it = parts_.find({whole.key, which});
    if (it != parts_.end()) return it->second;
    const int n = whole.columns;
    SideSpan span = SpanOf(f, n);
    span.fromRow = buried;
    MeshData data;
    switch (shape) {
        case Shape::Sphere: data = SphereData(n, whole.key[2], span); break;
        case Shape::Cylinder: data = CylinderData(n, span, f.bottom, f.top); break;
        case Shape::Cone: data = ConeData(n, span, f.bottom); break;
        case Shape::Capsule: data = CapsuleData(n, static_cast<float>(whole.key[3]) / 64, whole.key[2], span); break;
        default: return whole;
    }
    Mesh m = Upload(data);
    // Tested and placed as the whole shape.
    m.key = whole.key;
    m.boundsMin = whole.boundsMin;
    m.boundsMax = whole.boundsMax;
    return parts_.emplace(std::make_pair(whole.key, which), m).first->second;
}

}  // namespace desktop
