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
// A mesh's triangles by their corners, turned by `turn` about y as the lit program turns them.
using Triangle = std::array<Vector3, 3>;
std::vector<Triangle> TrianglesOf(const MeshData& d, float turn) {
    std::vector<Triangle> out;
    const float c = std::cos(turn), s = std::sin(turn);
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        Triangle t;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& v = d.vertices[d.indices[i + k]];
            t[k] = {c * v.px - s * v.pz, v.py, s * v.px + c * v.pz};
        }
        out.push_back(t);
    }
    return out;
}
bool Holds(const std::vector<Triangle>& mesh, const Triangle& t) {
    for (const Triangle& m : mesh)
        for (std::size_t shift = 0; shift < 3; ++shift) {
            bool all = true;
            for (std::size_t k = 0; k < 3 && all; ++k) all = (m[(k + shift) % 3] - t[k]).Length() < 1e-4f;
            if (all) return true;
        }
    return false;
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
    using desktop::SideSpan;
    struct Shape {
        const char* name;
        int segments, rows;
        std::function<MeshData(SideSpan, bool bottom, bool top)> build;
    };
    const Shape shapes[] = {
        {"sphere 28", 28, 14, [](SideSpan s, bool, bool) { return desktop::SphereData(28, 14, s); }},
        {"sphere 12", 12, 6, [](SideSpan s, bool, bool) { return desktop::SphereData(12, 6, s); }},
        {"cylinder 28", 28, 1, [](SideSpan s, bool b, bool t) { return desktop::CylinderData(28, s, b, t); }},
        {"cylinder 8", 8, 1, [](SideSpan s, bool b, bool t) { return desktop::CylinderData(8, s, b, t); }},
        {"cone 20", 20, 1, [](SideSpan s, bool b, bool) { return desktop::ConeData(20, s, b); }},
        {"capsule 16", 16, 9, [](SideSpan s, bool, bool) { return desktop::CapsuleData(16, 0.2f, 4, s); }},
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
    for (const Shape& shape : shapes) {
        const MeshData whole = shape.build({}, true, true);
        const auto rows = desktop::FacetRowsOf(whole, shape.segments, shape.rows);
        for (const Eye& eye : eyes) {
            const desktop::Facing facing = desktop::FacingOf(rows, shape.segments, eye.at);
            const MeshData part = shape.build(desktop::SpanOf(facing, shape.segments), facing.bottom, facing.top);
            const float turn = static_cast<float>(facing.turn) * 2 * 3.14159265f / static_cast<float>(shape.segments);
            const std::vector<Triangle> kept = TrianglesOf(part, turn);
            int facingEye = 0, missing = 0;
            for (const Triangle& t : TrianglesOf(whole, 0)) {
                // Front faces wind so that the first two edges' cross product points into the shape.
                const Vector3 outward = platform::Cross(t[2] - t[0], t[1] - t[0]);
                if (outward.Length() < 1e-7f) continue;  // a pole's empty triangle
                if (platform::Dot(platform::Normalized(outward), eye.at - t[0]) <= 1e-5f) continue;
                ++facingEye;
                missing += !Holds(kept, t);
            }
            EXPECT_EQ(missing, 0) << shape.name << ", eye " << eye.where << ": of " << facingEye << " facing it";
            if (eye.side) {
                EXPECT_LE(part.indices.size(), whole.indices.size() * 6 / 10) << shape.name << ", eye " << eye.where;
            }
        }
    }
}

// Spheres and capsules standing in the floor lose the rows wholly under it, which it always hides.
TEST(MeshDetail, AShapeStandingInTheFloorLosesOnlyTheRowsWhollyUnderIt) {
    struct Case {
        const char* what;
        MeshData whole;
        int segments, rows;
        float centreY, scaleY;
        float leastLoss;  // of its triangles
        std::function<MeshData(int fromRow)> part;
    };
    const float depth = 0.02f;  // under the floor
    const Case cases[] = {
        {"a hill on the floor", desktop::SphereData(28, 14), 28, 14, 0, 12, 0.4f,
         [](int r) { return desktop::SphereData(28, 14, {0, -1, r}); }},
        {"a rock sunk a little", desktop::SphereData(20, 10), 20, 10, 0.35f, 1.1f, 0.2f,
         [](int r) { return desktop::SphereData(20, 10, {0, -1, r}); }},
        {"a crown in the air", desktop::SphereData(28, 14), 28, 14, 2.8f, 2.2f, 0,
         [](int r) { return desktop::SphereData(28, 14, {0, -1, r}); }},
        {"a ball resting on the floor", desktop::SphereData(16, 8), 16, 8, 0.5f, 1, 0,
         [](int r) { return desktop::SphereData(16, 8, {0, -1, r}); }},
        {"a post sunk to half its height", desktop::CapsuleData(12, 0.1f, 3), 12, 7, 0, 3, 0.3f,
         [](int r) { return desktop::CapsuleData(12, 0.1f, 3, {0, -1, r}); }},
    };
    for (const Case& c : cases) {
        const float level = (-depth - c.centreY) / c.scaleY;  // the floor's depth in unit space
        const int buried = desktop::RowsBelow(desktop::RingHeightsOf(c.whole, c.segments, c.rows), level);
        const std::vector<Triangle> kept = TrianglesOf(c.part(buried), 0);
        int lost = 0, all = 0;
        for (const Triangle& t : TrianglesOf(c.whole, 0)) {
            ++all;
            if (Holds(kept, t)) continue;
            ++lost;
            for (const Vector3& p : t) EXPECT_LE(p.y * c.scaleY + c.centreY, -depth + 1e-5f) << c.what;
        }
        EXPECT_EQ(static_cast<std::size_t>(all - lost), kept.size()) << c.what;
        if (c.leastLoss > 0) {
            EXPECT_GE(static_cast<float>(lost), c.leastLoss * static_cast<float>(all)) << c.what;
        } else {
            EXPECT_EQ(lost, 0) << c.what;
        }
    }
}

// A caster's shadow is left unbuilt when the sphere that holds it on any surface it may fall on is out
// of view: every shadow it can cast must lie inside.
TEST(MeshDetail, ACastersShadowLiesWithinItsBoundsOnEverySurfaceItCanFallOn) {
    using desktop::BlobShadow;
    using desktop::Box3;
    struct Case {
        const char* what;
        Box3 caster;
    };
    const Case cases[] = {
        {"a tree's crown", {{-1.2f, 1.7f, 9}, {1.2f, 3.9f, 11.4f}}},
        {"a rock sunk in the floor", {{-0.9f, -0.2f, -0.75f}, {0.9f, 0.9f, 0.75f}}},
        {"a fence rail", {{6.3f, 0.6f, 20}, {6.38f, 0.7f, 24}}},
        {"a lamp high over the track", {{2, 12, 50}, {2.5f, 13.2f, 52.4f}}},
        {"a runner's shoe", {{1.9f, 0, 3}, {2.02f, 0.08f, 3.26f}}},
    };
    for (const Case& c : cases) {
        const desktop::BoundingSphere bounds = BlobShadow::Bounds(c.caster);
        const float highest = std::max(0.0f, c.caster.min.y + 0.05f);
        for (int step = 0; step <= 10; ++step) {
            const float top = highest * static_cast<float>(step) / 10;
            const BlobShadow b = BlobShadow::Under(c.caster, top);
            const float mx = b.halfX + b.soft * 1.5f, mz = b.halfZ + b.soft * 1.5f;
            EXPECT_NEAR(b.Reach(), std::hypot(mx, mz), 1e-5f) << c.what;
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 corner{b.centre.x + sx * mx, b.centre.y, b.centre.z + sz * mz};
                    EXPECT_LE((corner - bounds.centre).Length(), bounds.reach) << c.what << ", on a surface at " << top;
                }
        }
    }
}
