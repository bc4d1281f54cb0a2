// What the 3D pass leaves out: segments of round shapes too small on screen to show them, shapes
// outside the camera's view, and shapes lost in the fog. None may ever cost a visible pixel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "backends/sdl/Meshes.h"
#include "backends/sdl/SceneRenderer.h"

namespace {

using desktop::Frustum;
using desktop::Mat4;
using desktop::MeshData;
using desktop::SkyCorners;
using platform::Vector3;

// The widest gap, in pixels, between a cylinder's rim as built and the true circle, drawn `pixelRadius`
// pixels in radius: the middle of each rim edge against the circle's radius.
float RimErrorInPixels(const MeshData& mesh, float pixelRadius) {
    float worst = 0;
    for (std::size_t i = 0; i + 3 < mesh.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const auto& a = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]];
            const auto& b = mesh.vertices[mesh.indices[i + static_cast<std::size_t>((k + 1) % 3)]];
            if (a.py != 0.5f || b.py != 0.5f) continue;  // an edge of the top rim
            float ra = std::hypot(a.px, a.pz), rb = std::hypot(b.px, b.pz);
            if (std::fabs(ra - 0.5f) > 1e-4f || std::fabs(rb - 0.5f) > 1e-4f) continue;
            float mid = std::hypot((a.px + b.px) / 2, (a.pz + b.pz) / 2);
            worst = std::max(worst, (0.5f - mid) / 0.5f * pixelRadius);
        }
    }
    return worst;
}


// The widest gap, in pixels, between an outline across the poles and the true circle: the middle of each
// edge along a meridian against the radius around `centreY`, for the vertices with |y - centreY| >=
// `fromY` (the round part). `stretchY` turns unit space into the shape's own (a capsule's height).
float MeridianErrorInPixels(const MeshData& mesh, float stretchY, float centreY, float fromY, float pixelRadius) {
    float worst = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const auto& a = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]];
            const auto& b = mesh.vertices[mesh.indices[i + static_cast<std::size_t>((k + 1) % 3)]];
            Vector3 pa{a.px, a.py * stretchY - centreY, a.pz}, pb{b.px, b.py * stretchY - centreY, b.pz};
            if (pa.y * pb.y < 0 || std::fabs(pa.y) < fromY || std::fabs(pb.y) < fromY) continue;
            const float ra = std::hypot(pa.x, pa.z), rb = std::hypot(pb.x, pb.z);
            // Same meridian: equal headings, or one end at a pole.
            const bool pole = ra < 1e-5f || rb < 1e-5f;
            if (!pole && std::fabs(pa.x * pb.z - pa.z * pb.x) > 1e-5f * ra * rb) continue;
            if (!pole && pa.x * pb.x + pa.z * pb.z < 0) continue;
            Vector3 mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
            worst = std::max(worst, (0.5f - mid.Length()) / 0.5f * pixelRadius);
        }
    return worst;
}
}  // namespace

TEST(MeshDetail, ASmallerShapeOnScreenGetsFewerSegmentsButItsEdgeStaysWithinAPixel) {
    const float radii[] = {0.5f, 2, 6, 15, 40, 90, 300, 1e9f};
    int previous = 0;
    for (float r : radii) {
        const int n = desktop::SegmentsFor(r, 28);
        EXPECT_GE(n, previous) << "radius " << r;
        EXPECT_LE(n, 28) << "radius " << r;
        if (n < 28) {
            const float error = RimErrorInPixels(desktop::CylinderData(n), r);
            EXPECT_GT(error, 0.0f) << "radius " << r;  // the rim was found
            EXPECT_LT(error, 0.5f) << "radius " << r << ", " << n << " segments";
        }
        previous = n;
    }
    EXPECT_EQ(desktop::SegmentsFor(1e9f, 28), 28);  // up close, every segment there ever was
    EXPECT_EQ(desktop::SegmentsFor(1e9f, 20), 20);
    EXPECT_LT(desktop::SegmentsFor(4, 28), 28);
}

TEST(MeshDetail, FewerCapsuleRingsStillCloseTheCapsAtThePoles) {
    for (int rings : {3, 5, 8}) {
        MeshData d = desktop::CapsuleData(12, 0.25f, rings);
        float top = -1, bottom = 1;
        for (const auto& v : d.vertices) {
            top = std::max(top, v.py);
            bottom = std::min(bottom, v.py);
        }
        EXPECT_FLOAT_EQ(top, 0.5f) << rings;
        EXPECT_FLOAT_EQ(bottom, -0.5f) << rings;
    }
}

// Rounded boxes far away take fewer steps around their edges; at every step count the six faces must still
// meet without a crack and every vertex lie on the rounded surface.
TEST(MeshDetail, ARoundedBoxWithFewerStepsIsStillClosedAndOnItsRoundedSurface) {
    const Vector3 radii[] = {{0.1f, 0.1f, 0.1f}, {0.3f, 0.05f, 0.12f}};
    for (const Vector3& r : radii) {
        std::size_t previousTriangles = 0;
        for (int steps = 1; steps <= 3; ++steps) {
            const MeshData d = desktop::RoundedBoxData(r, steps);
            const auto key = [](const desktop::MeshVertex& v) {
                return std::make_tuple(std::lround(v.px * 1e5f), std::lround(v.py * 1e5f), std::lround(v.pz * 1e5f));
            };
            std::map<std::pair<decltype(key(d.vertices[0])), decltype(key(d.vertices[0]))>, int> edges;
            for (std::size_t i = 0; i < d.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    auto a = key(d.vertices[d.indices[i + static_cast<std::size_t>(k)]]);
                    auto b = key(d.vertices[d.indices[i + static_cast<std::size_t>((k + 1) % 3)]]);
                    if (a == b) continue;  // a corner cell's collapsed side
                    ++edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)];
                }
            int open = 0;
            for (const auto& [edge, uses] : edges) open += uses % 2;
            EXPECT_EQ(open, 0) << "steps " << steps << ", radius " << r.x << " " << r.y << " " << r.z;
            for (const auto& v : d.vertices) {
                // Distance from the inner box, in units of each axis's radius: 1 on the rounded parts.
                const float dx = (std::fabs(v.px) - std::min(std::fabs(v.px), 0.5f - r.x)) / r.x;
                const float dy = (std::fabs(v.py) - std::min(std::fabs(v.py), 0.5f - r.y)) / r.y;
                const float dz = (std::fabs(v.pz) - std::min(std::fabs(v.pz), 0.5f - r.z)) / r.z;
                ASSERT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f, 1e-3f) << "steps " << steps;
            }
            EXPECT_GT(d.indices.size() / 3, previousTriangles) << "steps " << steps;
            previousTriangles = d.indices.size() / 3;
        }
    }
}

// The sky is drawn only above the horizon: below it the clear already painted its bottom colour. Every
// pixel whose view ray climbs must still be drawn, and a view looking down must leave the rest out.
TEST(MeshDetail, TheSkyCoversEveryPixelWhoseViewRayClimbsAndLeavesOutTheGround) {
    const auto inside = [](const SkyCorners& sky, float x, float y) {
        for (int t = 0; t + 2 < sky.count; t += 3) {
            const float* p = sky.xy + t * 2;
            auto side = [&](int i, int j) {
                return (p[j * 2] - p[i * 2]) * (y - p[i * 2 + 1]) - (p[j * 2 + 1] - p[i * 2 + 1]) * (x - p[i * 2]);
            };
            const float s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    };
    struct Case {
        const char* view;
        float pitch;  // degrees, up positive
        Vector3 eye;
        int shownOfHundred;  // grid points inside, roughly: -1 any
    };
    const Case cases[] = {
        {"level", 0, {0, 1.6f, -5}, -1},
        {"down a little", -20, {0, 3, -5}, -1},
        {"down steeply", -80, {0, 6, 0}, 0},
        {"up", 50, {0, 1, 0}, 100},
        {"level, turned and low", 0, {30, 0.2f, 12}, -1},
    };
    for (const Case& c : cases) {
        const float pitch = c.pitch * 3.14159265f / 180;
        const Vector3 forward{0.3f * std::cos(pitch), std::sin(pitch), std::cos(pitch)};
        const Mat4 viewProj = Mat4::Perspective(60, 0.5625f, 0.08f, 500) * Mat4::LookTo(c.eye, forward, {0, 1, 0});
        const Mat4 inverse = viewProj.Inverse();
        const SkyCorners sky = SkyCorners::Of(inverse, c.eye);
        int shown = 0, climbing = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const float x = -0.95f + 0.21f * static_cast<float>(i), y = -0.95f + 0.21f * static_cast<float>(j);
                float far[4];
                for (int r = 0; r < 4; ++r) far[r] = inverse(r, 0) * x + inverse(r, 1) * y + inverse(r, 2) + inverse(r, 3);
                const bool climbs = far[1] / far[3] - c.eye.y > 1e-4f;
                const bool drawn = inside(sky, x, y);
                if (climbs) {
                    ++climbing;
                    EXPECT_TRUE(drawn) << c.view << ": " << x << ", " << y;
                }
                shown += drawn;
            }
        if (c.shownOfHundred >= 0) {
            EXPECT_EQ(shown, c.shownOfHundred) << c.view;
        } else {
            EXPECT_LT(shown, 100) << c.view;  // the ground below the horizon is left out
        }
        if (c.shownOfHundred != 0) {
            EXPECT_GT(climbing, 0) << c.view;  // the case looks at some sky
        }
    }
}

TEST(MeshDetail, TheFrustumKeepsWhatTheCameraSeesAndDropsWhatIsBehindBesideOrBeyondIt) {
    // From 5 units back, looking along +z with a 60 degree view, 500 units deep.
    const Mat4 viewProj = Mat4::Perspective(60, 0.5625f, 0.08f, 500) * Mat4::LookTo({0, 1, -5}, {0, 0, 1}, {0, 1, 0});
    const Frustum f = Frustum::Of(viewProj);
    struct Case {
        Vector3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 1, 5}, 0.5f, true},       // straight ahead
        {{0, 1, -8}, 1, false},        // behind the camera
        {{0, 1, -5.5f}, 1, true},      // around the camera itself
        {{30, 1, 5}, 1, false},        // far to the right
        {{-30, 1, 5}, 1, false},       // far to the left
        {{4, 1, 5}, 1, true},          // its centre off the right edge, its side in view
        {{0, 40, 5}, 1, false},        // high above the view
        {{0, 1, 520}, 5, false},       // beyond the far plane
        {{0, 1, 490}, 20, true},       // at the far plane, reaching into it
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Touches(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius;
}

TEST(MeshDetail, OnlyShapesWhollyInTheFogAndBelowTheSkysGradientAreLeftOut) {
    // A race camera 3 units up; the fog is complete from 140 units on.
    const Vector3 eye{2.5f, 3, 0};
    const desktop::Mesh box;  // the unit cube's bounds
    struct Case {
        const char* what;
        Vector3 at, scale;
        bool lost;
    };
    const Case cases[] = {
        {"a tree inside the fog's reach", {-8, 2.5f, 120}, {2.5f, 5, 2.5f}, false},
        {"the same tree past its end", {-8, 2.5f, 200}, {2.5f, 5, 2.5f}, true},
        {"a tree whose near side is still short of the end", {-8, 2.5f, 142}, {2.5f, 5, 2.5f}, false},
        {"a tower past the end, standing into the sky's blue", {-10, 11, 200}, {7, 22, 9}, false},
        {"a long hill centred past the end, its near slope within", {-30, 0, 160}, {26, 12, 34}, false},
        {"the same hill well past the end", {-30, 0, 220}, {26, 12, 34}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::LostInFog(box, Mat4::Translate(c.at) * Mat4::Scale(c.scale), eye, 140), c.lost) << c.what;
}

TEST(MeshDetail, RingsKeepTheOutlineAcrossThePolesAsTrueAsTheOneAround) {
    for (float r : {3.0f, 12.0f, 40.0f, 90.0f, 160.0f}) {
        const int n = desktop::SegmentsFor(r, 28);
        if (n < 28) {
            const MeshData sphere = desktop::SphereData(n, desktop::SphereRingsFor(n));
            EXPECT_LE(MeridianErrorInPixels(sphere, 1, 0, 0, r), 0.25f) << "sphere of " << r << " px, " << n << " segments";
        }
        const int m = desktop::SegmentsFor(r, 20);
        if (m < 20) {
            // A limb four times as long as it is wide: caps of a quarter of its length.
            const float cap = 0.125f, height = 0.5f / cap;
            const MeshData capsule = desktop::CapsuleData(m, cap, desktop::CapRingsFor(m));
            for (float side : {-1.0f, 1.0f})
                EXPECT_LE(MeridianErrorInPixels(capsule, height, side * (0.5f - cap) * height, 0, r), 0.25f)
                    << "capsule of " << r << " px, " << m << " segments";
        }
    }
}

// Round shapes are drawn as only their columns and ends that can face the eye, turned round to it: the
// lit pass culls back faces, so nothing may go that faces the eye, and a shape seen from the side must
// lose about half its triangles.
TEST(MeshDetail, ARoundShapeLeavesOutOnlyFacetsThatFaceAwayFromTheEye) {
    using desktop::ColumnSpan;
    struct Shape {
        const char* name;
        int segments, rows;
        std::function<MeshData(ColumnSpan, bool bottom, bool top)> build;
    };
    const Shape shapes[] = {
        {"sphere 28", 28, 14, [](ColumnSpan s, bool, bool) { return desktop::SphereData(28, 14, s); }},
        {"sphere 12", 12, 6, [](ColumnSpan s, bool, bool) { return desktop::SphereData(12, 6, s); }},
        {"cylinder 28", 28, 1, [](ColumnSpan s, bool b, bool t) { return desktop::CylinderData(28, s, b, t); }},
        {"cylinder 8", 8, 1, [](ColumnSpan s, bool b, bool t) { return desktop::CylinderData(8, s, b, t); }},
        {"cone 20", 20, 1, [](ColumnSpan s, bool b, bool) { return desktop::ConeData(20, s, b); }},
        {"capsule 16", 16, 9, [](ColumnSpan s, bool, bool) { return desktop::CapsuleData(16, 0.2f, 4, s); }},
    };
    struct Eye {
        const char* where;
        Vector3 at;
        bool side;  // seen from the side, from afar: about half of it faces away
    };
    const Eye eyes[] = {
        {"far, level", {40, 0.1f, 25}, true},
        {"far, level, the other way", {-30, -0.2f, -45}, true},
        {"close beside", {0.2f, 0.1f, -0.9f}, false},
        {"above, off to one side", {1.5f, 2.5f, 0.4f}, false},
        {"far below", {-3, -60, 2}, false},
        {"right above", {0, 5, 0}, false},
        {"inside", {0.05f, 0, 0.1f}, false},
        {"level with the top rim", {-2, 0.5f, 1.3f}, false},
    };
    using Corner = std::array<float, 3>;
    auto corners = [](const MeshData& d, std::size_t i, float turn) {
        std::array<Corner, 3> out;
        for (int k = 0; k < 3; ++k) {
            const auto& v = d.vertices[d.indices[i + static_cast<std::size_t>(k)]];
            const float c = std::cos(turn), s = std::sin(turn);
            out[static_cast<std::size_t>(k)] = {c * v.px - s * v.pz, v.py, s * v.px + c * v.pz};
        }
        return out;
    };
    auto same = [](const std::array<Corner, 3>& a, const std::array<Corner, 3>& b) {
        for (int shift = 0; shift < 3; ++shift) {
            bool all = true;
            for (int k = 0; k < 3 && all; ++k)
                for (int j = 0; j < 3 && all; ++j)
                    all = std::fabs(a[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] -
                                    b[static_cast<std::size_t>((k + shift) % 3)][static_cast<std::size_t>(j)]) < 1e-4f;
            if (all) return true;
        }
        return false;
    };
    for (const Shape& shape : shapes) {
        const MeshData whole = shape.build({}, true, true);
        const auto rows = desktop::FacetRowsOf(whole, shape.segments, shape.rows);
        for (const Eye& eye : eyes) {
            const desktop::Facing facing = desktop::FacingOf(rows, shape.segments, eye.at);
            const MeshData part = shape.build(desktop::SpanOf(facing, shape.segments), facing.bottom, facing.top);
            const float turn = static_cast<float>(facing.turn) * 2 * 3.14159265f / static_cast<float>(shape.segments);
            std::vector<std::array<Corner, 3>> kept;
            for (std::size_t i = 0; i < part.indices.size(); i += 3) kept.push_back(corners(part, i, turn));
            int facingEye = 0, missing = 0;
            for (std::size_t i = 0; i < whole.indices.size(); i += 3) {
                const auto t = corners(whole, i, 0);
                const Vector3 a{t[0][0], t[0][1], t[0][2]}, b{t[1][0], t[1][1], t[1][2]}, c{t[2][0], t[2][1], t[2][2]};
                // Front faces wind so that the first two edges' cross product points into the shape.
                const Vector3 outward = platform::Cross(c - a, b - a);
                if (outward.Length() < 1e-7f) continue;  // a pole's empty triangle
                if (platform::Dot(platform::Normalized(outward), eye.at - a) <= 1e-5f) continue;
                ++facingEye;
                bool found = false;
                for (const auto& k : kept) found = found || same(t, k);
                missing += !found;
            }
            EXPECT_EQ(missing, 0) << shape.name << ", eye " << eye.where << ": of " << facingEye << " facing it";
            if (eye.side) {
                EXPECT_LE(part.indices.size(), whole.indices.size() * 6 / 10) << shape.name << ", eye " << eye.where;
            }
        }
    }
}
