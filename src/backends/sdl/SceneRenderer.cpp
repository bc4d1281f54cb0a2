#include "backends/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/PostProcess.h"
#include "backends/sdl/SceneShaders.h"
#include "backends/sdl/SpriteAtlas.h"
#include "platform/SceneData.h"
#include "platform/Time.h"

namespace desktop {

using namespace platform;
using namespace shaders;

namespace {
constexpr float kFloorSize = 400;  // far enough that its edge is lost in the fog
// In clip-space depth per unit of w: a few dozen steps of a 24-bit depth buffer, enough for scene floors
// at the floor's height to win everywhere short of the fog.
constexpr float kFloorDepthBias = 4e-6f;
// Rows of a shape lying wholly this far under the floor are left out: with the bias above, nothing so
// deep wins against the floor in front of it short of the fog's end.
constexpr float kBuriedDepth = 0.02f;
constexpr float kScrollPerSpeed = 0.8f;
// The lit programs' distance fog: clear from the eye to kFogStart, pure fog colour from kFogEnd on.
constexpr float kFogStart = 30, kFogEnd = 140;
constexpr float kShadowCell = 4;  // world units per side of a cell of the receivers' grid  // texture scroll, units per second, per unit of the material's "_Speed"

float ColumnLength(const Mat4& m, int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}
float Determinant3(const Mat4& a) {
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
           a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

Box3 WorldBounds(const Mesh& mesh, const Mat4& model) {
    // The placed box's centre, and on each world axis the reach of its half sides along it.
    const Vector3 centre = model.TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
    const Vector3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    Vector3 reach;
    for (int row = 0; row < 3; ++row) {
        const float r = std::fabs(model(row, 0)) * half.x + std::fabs(model(row, 1)) * half.y + std::fabs(model(row, 2)) * half.z;
        (row == 0 ? reach.x : row == 1 ? reach.y : reach.z) = r;
    }
    return {centre - reach, centre + reach};
}

Color DefaultSlotColour(int slot) {
    switch (slot) {
        case 0: return Color::Hex(0xFF6F61);
        case 1: return Color::Hex(0x2B2F36);
        case 2: return Color::Hex(0xF2C29B);
        case 3: return Color::White();
        default: return Color::Hex(0xF4F6F8);
    }
}

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (blobVao_) glDeleteVertexArrays(1, &blobVao_);
    if (blobVbo_) glDeleteBuffers(1, &blobVbo_);
    if (textVao_) glDeleteVertexArrays(1, &textVao_);
    if (textVbo_) glDeleteBuffers(1, &textVbo_);
}

bool SceneRenderer::Init(FontAtlas* font, SpriteAtlas* sprites) {
    font_ = font;
    sprites_ = sprites;
    // Only the sky is needed for the first picture (the splash); the 3D programs are built when a scene
    // first has something 3D in it, which keeps the start-up short.
    bool ok = sky_.Compile("sky", kSkyVertex, kSkyFragment);
    post_ = std::make_unique<PostProcess>();
    ok = post_->Init() && ok;
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    const int blobStride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, blobStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, blobStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, blobStride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, blobStride, reinterpret_cast<void*>(9 * sizeof(float)));
    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const int textStride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, textStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, textStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, textStride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, textStride, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
    return ok;
}

bool SceneRenderer::Ensure3dPrograms() {
    return meshPrograms_.Ensure([this] {
        return lit_.Compile("lit", kLitVertex, kLitFragment) &&
               litTextured_.Compile("lit textured", kLitVertex, kLitTexturedFragment) &&
               blob_.Compile("blob shadow", kBlobVertex, kBlobFragment);
    });
}

void SceneRenderer::Collect(float dt) {
    opaque_.clear();
    transparent_.clear();
    anyMesh_ = false;
    blobs_.clear();
    rig_.Sweep();
    struct Caster {
        Box3 box;
        bool humanoid;
        Vector3 feet;
        Vector3 facing;
        int self;  // its own entry among the receivers (boxes), else -1
        bool shown = true;  // its shadow may be in view
    };
    std::vector<Caster> casters;
    std::vector<Box3>& receivers = receivers_;
    receivers.clear();

    auto viewDepth = [this](const Mat4& model) {
        Vector3 p{model.m[12], model.m[13], model.m[14]};
        return Dot(p - eye_, Normalized(CameraBrain::Instance().pose().forward));
    };
    // The radius in pixels of a shape of this world scale at this depth, nearest side first; shapes
    // reaching the camera get every detail.
    auto pixelRadius = [this](Vector3 scale, float depth) {
        float r = 0.5f * std::max({scale.x, scale.y, scale.z});
        float nearest = depth - r;
        return nearest > 0.05f ? r * pixelsPerUnit_ / nearest : 1e9f;
    };
    // Returns whether the item is opaque (and so can cast and receive blob shadows).
    auto push = [&](Item item) {
        bool transparent = (item.material && item.material->transparent) || item.color.a < 0.999f;
        if (item.color.a <= 0.002f) return false;
        anyMesh_ = true;
        // Still casts and receives shadows.
        const BoundingSphere bounds = BoundsOf(*item.mesh, item.model);
        if (!InView(bounds) || LostInFog(*item.mesh, item.model, bounds, eye_, kFogEnd)) return !transparent;
        item.texture = TextureOf(item.material);
        const float det = Determinant3(item.model);
        item.mirrored = det < 0;
        // Opaque shapes are drawn with back faces culled: of a round one, only what can face the eye,
        // and of an upright one standing in the floor, only what is above it. (A shape flattened to no
        // volume has no inside to tell its faces by: it is drawn whole.)
        if (!transparent && item.mesh->columns > 0 && std::fabs(det) > 1e-9f) {
            const Mat4& m = item.model;
            const bool upright = std::fabs(m(1, 0)) + std::fabs(m(1, 2)) <= 1e-5f * m(1, 1);
            const float hidden = floorHides_ && upright ? (-kBuriedDepth - m(1, 3)) / m(1, 1) : -1e9f;
            item.mesh = &meshes_.FacingPart(*item.mesh, m.Inverse().TransformPoint(eye_), item.turn, hidden);
        }
        (transparent ? transparent_ : opaque_).push_back(item);
        return !transparent;
    };

    // Animators playing "hum": a small quick bounce of everything below them, its rate from the clip's
    // pace and its height from the clip's weight.
    std::unordered_map<const Animator*, float> hum;
    for (Animator* a : Enabled<Animator>()) {
        if (a->clips.empty()) continue;
        ClipChoice clip = a->CurrentClip();
        if (clip.clip != "hum") continue;
        float& phase = humPhase_[a];
        phase = std::fmod(phase + dt * clip.pace * 15.0f, 6.2831853f);
        hum[a] = 0.005f * clip.weight * std::sin(phase);
    }
    if (humPhase_.size() > hum.size() + 16) humPhase_.clear();
    auto humOf = [&hum](const Transform& t) {
        if (hum.empty()) return 0.0f;
        for (const Transform* p = &t; p; p = p->parent())
            if (auto* a = p->gameObject().GetComponent<Animator>())
                if (auto it = hum.find(a); it != hum.end()) return it->second;
        return 0.0f;
    };

    for (MeshRenderer* r : Enabled<MeshRenderer>()) {
        if (r->GetComponent<ParticleSystem>()) continue;  // a particle system's own renderer: drawn as particles
        float wm[16];
        r->transform().WorldMatrix(wm);
        Mat4 world = Mat4::FromArray(wm);
        if (float bounce = humOf(r->transform()); bounce != 0) world = Mat4::Translate({0, bounce, 0}) * world;
        if (r->mesh == MeshRenderer::kHumanoid) {
            rigParts_.clear();
            const Animator* animator = r->GetComponent<Animator>();
            rig_.Pose(animator ? animator->CurrentClip() : ClipChoice{}, *r, dt, r->look, rigParts_);
            Mat4 base = world * Mat4::Scale(r->meshScale);
            for (const RigPart& part : rigParts_) {
                Mat4 model = base * part.local;
                Vector3 scale{ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)};
                const Material* mat = static_cast<std::size_t>(part.slot) < r->materials.size()
                                          ? r->materials[static_cast<std::size_t>(part.slot)].get()
                                          : nullptr;
                Color c = mat ? mat->color : DefaultSlotColour(part.slot);
                float depth = viewDepth(model);
                push({r, &meshes_.Get(part.mesh, scale, pixelRadius(scale, depth)), model, c, mat, depth});
            }
            if (r->castShadow) {
                Vector3 feet = world.TransformPoint({0, 0, 0});
                Vector3 facing = Normalized(world.TransformDirection({0, 0, 1}));
                casters.push_back({{feet, feet}, true, feet, facing, -1});
            }
            continue;
        }
        Mat4 model = world * Mat4::Scale(r->meshScale);
        Vector3 scale{ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)};
        float depth = viewDepth(model);
        const Mesh& mesh = meshes_.Get(r->mesh, scale, pixelRadius(scale, depth));
        const Material* mat = r->material().get();
        Color c = mat ? mat->color : Color::White();
        if (mat && mat->HasFloat("_Alpha")) c.a *= Clamp01(mat->GetFloat("_Alpha"));
        if (!push({r, &mesh, model, c, mat, depth})) continue;
        Box3 box = WorldBounds(mesh, model);
        receivers.push_back(box);
        float height = box.max.y - box.min.y;
        float footprint = std::max(box.max.x - box.min.x, box.max.z - box.min.z);
        if (r->castShadow && r->mesh != "plane" && height > 0.04f && footprint < 8)
            casters.push_back({box, false, {}, {}, static_cast<int>(receivers.size()) - 1});
    }

    // Blob shadows: each caster darkens the highest surface below it, fainter and wider with the gap.
    // Only casters whose shadow may be in view look for that surface, and only the receivers around the
    // points they look from are binned by floor cell, so that each caster looks at its neighbours only.
    float lookMinX = 1e30f, lookMaxX = -1e30f, lookMinZ = 1e30f, lookMaxZ = -1e30f;
    for (Caster& c : casters) {
        if (!c.humanoid) {
            const BoundingSphere reach = BlobShadow::Bounds(c.box);
            c.shown = frustum_.Touches(reach.centre, reach.reach);
            if (!c.shown) continue;
        }
        const float x = c.humanoid ? c.feet.x : (c.box.min.x + c.box.max.x) * 0.5f;
        const float z = c.humanoid ? c.feet.z : (c.box.min.z + c.box.max.z) * 0.5f;
        lookMinX = std::min(lookMinX, x);
        lookMaxX = std::max(lookMaxX, x);
        lookMinZ = std::min(lookMinZ, z);
        lookMaxZ = std::max(lookMaxZ, z);
    }
    receiverCells_.clear();
    hugeReceivers_.clear();
    auto cellOf = [](float v) { return static_cast<int>(std::floor(v / kShadowCell)); };
    auto cellKey = [](int x, int z) { return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z); };
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        const Box3& b = receivers[i];
        if (b.max.x < lookMinX || b.min.x > lookMaxX || b.max.z < lookMinZ || b.min.z > lookMaxZ) continue;
        int x0 = cellOf(b.min.x), x1 = cellOf(b.max.x), z0 = cellOf(b.min.z), z1 = cellOf(b.max.z);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > 16) {
            hugeReceivers_.push_back(static_cast<int>(i));
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) receiverCells_.push_back({cellKey(x, z), static_cast<int>(i)});
    }
    std::sort(receiverCells_.begin(), receiverCells_.end());
    auto surfaceBelow = [&](Vector3 at, float bottom, int self) {
        float top = 0;  // the floor
        auto consider = [&](int i) {
            if (i == self) return;
            const Box3& b = receivers[static_cast<std::size_t>(i)];
            if (at.x < b.min.x || at.x > b.max.x || at.z < b.min.z || at.z > b.max.z) return;
            if (b.max.y <= bottom + 0.05f && b.max.y > top) top = b.max.y;
        };
        for (int i : hugeReceivers_) consider(i);
        const std::uint64_t key = cellKey(cellOf(at.x), cellOf(at.z));
        auto it = std::lower_bound(receiverCells_.begin(), receiverCells_.end(), std::pair<std::uint64_t, int>{key, -1});
        for (; it != receiverCells_.end() && it->first == key; ++it) consider(it->second);
        return top;
    };
    // Past the fog's end the floor is the fog's colour and so is all that stands on it: a shadow there
    // would be the one dark mark left. Out of view, a shadow would draw nothing.
    auto addBlob = [this](const BlobShadow& b) {
        const float reach = b.Reach();
        if ((b.centre - eye_).Length() - reach <= kFogEnd && frustum_.Touches(b.centre, reach)) blobs_.push_back(b);
    };
    for (const Caster& c : casters) {
        if (c.humanoid) {
            float top = surfaceBelow(c.feet, c.feet.y, -1);
            float gap = std::max(0.0f, c.feet.y - top);
            bool alongX = std::fabs(c.facing.x) > std::fabs(c.facing.z);
            float along = 0.34f + gap * 0.3f, side = 0.24f + gap * 0.3f;
            addBlob({{c.feet.x, top + 0.006f, c.feet.z}, alongX ? along : side, alongX ? side : along, 0.2f, 0.12f,
                     0.42f * std::exp(-gap * 1.2f)});
            continue;
        }
        if (!c.shown) continue;
        const Vector3 centre{(c.box.min.x + c.box.max.x) * 0.5f, c.box.min.y, (c.box.min.z + c.box.max.z) * 0.5f};
        const BlobShadow blob = BlobShadow::Under(c.box, surfaceBelow(centre, c.box.min.y, c.self));
        if (blob.alpha >= 0.02f) addBlob(blob);
    }
}

float BlobShadow::Reach() const { return std::hypot(Half().x, Half().y); }

BlobShadow BlobShadow::Under(const Box3& caster, float top) {
    const float hx = (caster.max.x - caster.min.x) * 0.5f, hz = (caster.max.z - caster.min.z) * 0.5f;
    const float gap = std::max(0.0f, caster.min.y - top);
    const float soft = 0.06f + std::min(hx, hz) * 0.25f + gap * 0.25f;
    return {{(caster.min.x + caster.max.x) * 0.5f, top + 0.004f, (caster.min.z + caster.max.z) * 0.5f},
            hx + soft * 0.4f + gap * 0.15f,
            hz + soft * 0.4f + gap * 0.15f,
            std::min(hx, hz) * 0.5f,
            soft,
            0.3f * std::exp(-gap * 1.6f)};
}

BoundingSphere BlobShadow::Bounds(const Box3& caster) {
    // The widest shadow is the one on the floor; the highest lies on a surface just over the bottom.
    const BlobShadow widest = Under(caster, 0);
    const float high = std::max(caster.min.y, 0.0f) + 0.06f;
    return {{widest.centre.x, high * 0.5f, widest.centre.z}, std::hypot(widest.Reach(), high * 0.5f)};
}

const MaterialTexture* SceneRenderer::TextureOf(const Material* m) {
    if (!m || m->texture.empty()) return nullptr;
    // Looked up by name for every shape in view in every frame: kept by material, checked by name. Scenes
    // come and go with their materials, so the memo starts again once it holds far more than a scene's.
    if (textureOf_.size() > 16384) textureOf_.clear();
    auto& [name, texture] = textureOf_[m];
    if (name != m->texture || !texture) {
        name = m->texture;
        texture = textures_.Get(name);
    }
    return texture;
}

ShaderProgram& SceneRenderer::UseFor(const Item& item) {
    ShaderProgram& p = item.texture ? litTextured_ : lit_;
    if (&p != current_) {
        p.Use();
        current_ = &p;
    }
    // Each change of a uniform or a binding is state the driver checks again at the next draw: only
    // changes are sent. The plain program keeps the texture mode 0 it was linked with.
    if (!item.texture) return p;
    const int wanted = item.texture->worldSpace ? 2 : 1;
    if (litTexturedMode_ != wanted) {
        p.Set("uTexMode", wanted);
        litTexturedMode_ = wanted;
    }
    if (item.texture->id != boundTexture_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, item.texture->id);
        boundTexture_ = item.texture->id;
    }
    return p;
}

Frustum Frustum::Of(const Mat4& m) {
    // Clip space keeps -w <= x, y, z <= w: each bound is a plane of the matrix's rows.
    Frustum f;
    for (int i = 0; i < 3; ++i)
        for (int sign : {-1, 1}) {
            float* p = f.planes[i * 2 + (sign > 0 ? 1 : 0)];
            for (int c = 0; c < 4; ++c) p[c] = m(3, c) + static_cast<float>(sign) * m(i, c);
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (int c = 0; c < 4; ++c) p[c] /= std::max(len, 1e-12f);
        }
    return f;
}

bool Frustum::Touches(Vector3 centre, float radius) const {
    for (const float* p : planes)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

SkyCorners SkyCorners::Of(const Mat4& inverse, Vector3 eye) {
    // The view ray through a far-plane point climbs above the eye where far.y - eye.y * far.w > 0 (far =
    // inverse * (x, y, 1, 1)): linear in the screen's x and y while far.w stays positive.
    const float a = inverse(1, 0) - eye.y * inverse(3, 0), b = inverse(1, 1) - eye.y * inverse(3, 1);
    float c = inverse(1, 2) + inverse(1, 3) - eye.y * (inverse(3, 2) + inverse(3, 3));
    c += 0.05f * std::hypot(a, b);  // a margin below the horizon, where the sky is the clear's colour anyway
    struct P {
        float x, y;
    };
    const P square[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    bool ahead = true;
    for (const P& p : square) ahead = ahead && inverse(3, 0) * p.x + inverse(3, 1) * p.y + inverse(3, 2) + inverse(3, 3) > 0;
    auto level = [&](const P& p) { return ahead ? a * p.x + b * p.y + c : 1.0f; };  // >= 0: sky shows
    P shown[5];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const P &p = square[i], &q = square[(i + 1) % 4];
        const float lp = level(p), lq = level(q);
        if (lp >= 0) shown[n++] = p;
        if ((lp >= 0) != (lq >= 0)) {
            const float t = lp / (lp - lq);
            shown[n++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    SkyCorners sky;
    for (int i = 1; i + 1 < n; ++i)
        for (const P& p : {shown[0], shown[i], shown[i + 1]}) {
            sky.xy[sky.count * 2] = p.x;
            sky.xy[sky.count * 2 + 1] = p.y;
            ++sky.count;
        }
    return sky;
}

BoundingSphere BoundsOf(const Mesh& mesh, const Mat4& model) {
    Vector3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    return {model.TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f),
            std::max({ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)}) * half.Length()};
}

bool SceneRenderer::InView(const BoundingSphere& bounds) const { return frustum_.Touches(bounds.centre, bounds.reach); }

bool LostInFog(const Mesh& mesh, const Mat4& model, Vector3 eye, float fogEnd) {
    return LostInFog(mesh, model, BoundsOf(mesh, model), eye, fogEnd);
}

bool LostInFog(const Mesh& mesh, const Mat4& model, const BoundingSphere& bounds, Vector3 eye, float fogEnd) {
    const float nearest = (bounds.centre - eye).Length() - bounds.reach;
    if (nearest <= fogEnd) return false;
    // Against the sky it would still show as a fog-coloured shape, unless it stays so low that the sky
    // behind it is the fog's colour too (the sky's gradient leaves the horizon's colour very slowly).
    constexpr float kSkySlope = 0.02f;  // rise over distance where the sky is within 1/255 of its bottom
    return WorldBounds(mesh, model).max.y - eye.y <= kSkySlope * nearest;
}

MeshInstance SceneRenderer::InstanceOf(const Item& item) const {
    MeshInstance in{};
    std::copy(item.model.m.begin(), item.model.m.end(), in.model);
    Mat4 normal = item.model.NormalMatrix();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = normal(r, c);
    in.color[0] = item.color.r;
    in.color[1] = item.color.g;
    in.color[2] = item.color.b;
    in.color[3] = item.color.a;
    in.turn[0] = std::cos(item.turn);
    in.turn[1] = std::sin(item.turn);
    const Material* m = item.material;
    float smooth = m ? m->smoothness : 0.3f;
    if (m && m->HasFloat("_Smoothness")) smooth = m->GetFloat("_Smoothness");
    if (m && m->HasFloat("_Glossiness")) smooth = m->GetFloat("_Glossiness");
    in.material[0] = Clamp01(smooth);
    in.material[1] = m && m->unlit ? 1.0f : 0.0f;
    in.material[2] = m && m->HasFloat("_Emission") ? m->GetFloat("_Emission") : 0.0f;
    if (item.texture) {
        float density = item.texture->density * (m->HasFloat("_Tiling") ? m->GetFloat("_Tiling") : 1.0f);
        float offset = 0;
        if (auto it = scroll_.find(m); it != scroll_.end()) offset = it->second;
        in.material[3] = offset * density;
        in.texScale[0] = ColumnLength(item.model, 0);
        in.texScale[1] = ColumnLength(item.model, 1);
        in.texScale[2] = ColumnLength(item.model, 2);
        in.texScale[3] = density;
    }
    return in;
}

void SceneRenderer::SetFrameUniforms(ShaderProgram& p) {
    litTexturedMode_ = -1;
    p.Use();
    p.Set("uViewProj", viewProj_);
    p.Set("uLightDir", lightDir_);
    p.Set("uLightColor", Vector3{lightColor_.r, lightColor_.g, lightColor_.b});
    p.Set("uSkyAmb", Vector3{skyAmbient_.r, skyAmbient_.g, skyAmbient_.b});
    p.Set("uGroundAmb", Vector3{groundAmbient_.r, groundAmbient_.g, groundAmbient_.b});
    p.Set("uEye", eye_);
    p.Set("uFogColor", Vector3{fog_.r, fog_.g, fog_.b});
    p.Set("uFog", kFogStart, kFogEnd);
    p.Set("uTex", 0);
}

void SceneRenderer::DrawItems(std::vector<Item>& items, bool transparent) {
    if (items.empty()) return;
    current_ = nullptr;
    boundTexture_ = 0;
    auto sameRun = [](const Item& a, const Item& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.mirrored == b.mirrored;
    };
    ordered_.clear();
    runs_.clear();
    if (transparent) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
        // Far to near is the order that blends right, so only neighbours that share a mesh join one draw.
        for (const Item& item : items) {
            if (runs_.empty() || !sameRun(*ordered_.back(), item)) runs_.push_back({ordered_.size(), 0});
            ordered_.push_back(&item);
            ++runs_.back().count;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    } else {
        // Near to far, so hidden surfaces fail the depth test before they are shaded: each mesh's copies
        // go in one draw, the draws in the order of their nearest copy, the copies near to far.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
        runOf_.assign(items.size(), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::size_t r = 0;
            while (r < runs_.size() && !sameRun(*runHeads_[r], items[i])) ++r;
            if (r == runs_.size()) {
                runs_.push_back({0, 0});
                runHeads_.resize(runs_.size());
                runHeads_[r] = &items[i];
            }
            ++runs_[r].count;
            runOf_[i] = r;
        }
        std::size_t next = 0;
        for (Run& run : runs_) {
            run.first = next;
            next += run.count;
            run.count = 0;
        }
        ordered_.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            Run& run = runs_[runOf_[i]];
            ordered_[run.first + run.count++] = &items[i];
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    DrawRuns(!transparent);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawRuns(bool culled) {
    instances_.clear();
    for (const Item* item : ordered_) instances_.push_back(InstanceOf(*item));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
                 GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        const Item& head = *ordered_[run.first];
        UseFor(head);
        if (culled) glFrontFace(head.mirrored ? GL_CW : GL_CCW);
        head.mesh->DrawInstanced(instanceVbo_, run.first * sizeof(MeshInstance), static_cast<int>(run.count));
        Count(head.mesh->indexCount / 3 * static_cast<int>(run.count), head.mesh->vertexCount * static_cast<int>(run.count));
    }
}

void SceneRenderer::DrawSky(const Color& top, const Color& bottom) {
    // On the far plane behind everything drawn so far.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const Mat4 inverse = viewProj_.Inverse();
    const SkyCorners sky = SkyCorners::Of(inverse, eye_);
    if (sky.count == 0) {
        glDepthMask(GL_TRUE);
        return;
    }
    sky_.Use();
    glUniform2fv(sky_.Uniform("uCorners"), sky.count, sky.xy);
    sky_.Set("uInvViewProj", inverse);
    sky_.Set("uEye", eye_);
    sky_.Set("uTop", Vector3{top.r, top.g, top.b});
    sky_.Set("uBottom", Vector3{bottom.r, bottom.g, bottom.b});
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, sky.count);
    Count(sky.count / 3, sky.count);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawFloor(const Environment* env) {
    if (!env) return;
    Item floor;
    floor.renderer = nullptr;
    floor.mesh = &meshes_.Get("plane", {1, 1, 1});
    floor.model = Mat4::Translate({std::round(eye_.x), 0, std::round(eye_.z)}) * Mat4::Scale({kFloorSize, 1, kFloorSize});
    floor.color = env->floorColor;
    static Material tiles("floor");
    tiles.texture = "tiles";
    tiles.smoothness = 0.15f;
    floor.material = &tiles;
    floor.texture = textures_.Get(tiles.texture);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    litTextured_.Use();
    litTextured_.Set("uDepthBias", kFloorDepthBias);
    current_ = nullptr;
    boundTexture_ = 0;
    ordered_.assign(1, &floor);
    runs_.assign(1, {0, 1});
    DrawRuns(false);
    litTextured_.Set("uDepthBias", 0.0f);
}

void SceneRenderer::DrawShadows() {
    if (blobs_.empty()) return;
    std::vector<float> v;
    v.reserve(blobs_.size() * 60);
    for (const BlobShadow& b : blobs_) {
        const float mx = b.Half().x, mz = b.Half().y;
        float corners[4][2] = {{-mx, -mz}, {mx, -mz}, {mx, mz}, {-mx, mz}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            v.insert(v.end(), {b.centre.x + corners[k][0], b.centre.y, b.centre.z + corners[k][1], corners[k][0],
                               corners[k][1], b.halfX, b.halfZ, std::min({b.radius, b.halfX, b.halfZ}), b.soft, b.alpha});
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -2);
    blob_.Use();
    blob_.Set("uViewProj", viewProj_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 10));
    Count(static_cast<int>(v.size() / 30), static_cast<int>(v.size() / 10));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawWorldText(const Mat4& viewProj) {
    std::vector<float> v;
    const CameraPose& cam = CameraBrain::Instance().pose();
    Vector3 right = Normalized(Cross(cam.up, cam.forward));
    Vector3 up = Normalized(Cross(cam.forward, right));
    for (TextMesh3D* t : Enabled<TextMesh3D>()) {
        if (t->text.empty() || t->color.a <= 0.002f) continue;
        Vector3 s = t->transform().lossyScale();
        TextLayout layout = font_->Layout(t->text, t->bold, 1, 0);
        float em = t->fontSize * std::fabs(s.y) / std::max(layout.capHeight, 0.1f);
        Vector3 at = t->transform().position();
        float n = static_cast<float>(layout.lines.size());
        float baseline = ((n - 1) * layout.lineHeight + layout.capHeight) * 0.5f - layout.capHeight;
        struct Pass {
            Color color;
            float threshold;
        };
        Color outline{0.1f, 0.08f, 0.02f, 0.75f * t->color.a};
        for (const Pass& pass : {Pass{outline, 0.32f}, Pass{t->color, 0.5f}}) {
            float line = baseline;
            for (const TextLine& l : layout.lines) {
                float x0 = -l.width * 0.5f;
                for (const auto& pg : l.glyphs) {
                    const Glyph& g = *pg.glyph;
                    if (g.empty) continue;
                    float gx0 = (x0 + pg.x + g.left) * em, gx1 = gx0 + g.width * em;
                    float gy1 = (line + g.top) * em, gy0 = gy1 - g.height * em;
                    Vector3 q[4] = {at + right * gx0 + up * gy0, at + right * gx1 + up * gy0, at + right * gx1 + up * gy1,
                                    at + right * gx0 + up * gy1};
                    float uv[4][2] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
                    for (int k : {0, 1, 2, 0, 2, 3})
                        v.insert(v.end(), {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], pass.color.r, pass.color.g,
                                           pass.color.b, pass.color.a, pass.threshold});
                }
                line -= layout.lineHeight;
            }
        }
    }
    if (v.empty() ||
        !textProgram_.Ensure([this] { return text_.Compile("world text", kTextVertex, kTextFragment); }))
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    text_.Use();
    text_.Set("uViewProj", viewProj);
    text_.Set("uFont", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_->texture());
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 10));
    Count(static_cast<int>(v.size() / 30), static_cast<int>(v.size() / 10));
    glEnable(GL_DEPTH_TEST);
}

bool SceneRenderer::Render(const Viewport& vp, float dt) {
    stats_ = {};
    const Environment* env = nullptr;
    for (Environment* e : Enabled<Environment>()) {
        env = e;
        break;
    }
    const Light* light = nullptr;
    for (Light* l : Enabled<Light>())
        if (l->directional) {
            light = l;
            break;
        }
    Environment fallback;
    const Environment& e = env ? *env : fallback;

    // Light: a light left unrotated shines from the usual upper front-left.
    if (light) {
        Vector3 euler = light->transform().eulerAngles();
        if (euler == Vector3{}) euler = {50, -30, 0};
        Vector3 fwd = Mat4::Euler(euler).TransformDirection({0, 0, 1});
        lightDir_ = Normalized(-fwd);
        float k = std::max(light->intensity, 0.0f);
        lightColor_ = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    } else {
        lightDir_ = Normalized(-Mat4::Euler({50, -30, 0}).TransformDirection({0, 0, 1}));
        lightColor_ = {1, 0.97f, 0.92f, 1};
    }
    // Hemisphere ambient: the scene's ambient, a touch of sky from above and of floor from below,
    // brought to a neutral brightness so that lit tops come out near their own colour.
    auto neutral = [](Color c, float level) {
        float l = std::max(0.05f, 0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        float k = level / l;
        // Mostly grey light: a blue ambient would turn every warm colour grey.
        return Color{Lerp(level, c.r * k, 0.35f), Lerp(level, c.g * k, 0.35f), Lerp(level, c.b * k, 0.35f), 1};
    };
    skyAmbient_ = neutral(Lerp(e.ambient, e.skyTop, 0.2f), 0.62f);
    groundAmbient_ = neutral(Lerp(e.ambient, e.floorColor, 0.3f), 0.5f);
    fog_ = e.skyBottom;
    skyTop_ = e.skyTop;
    skyBottom_ = e.skyBottom;

    // Scrolling textures: each material with "_Speed" carries its own offset.
    std::unordered_map<const Material*, float> nextScroll;

    const CameraPose& cam = CameraBrain::Instance().pose();
    eye_ = cam.position;
    float aspect = static_cast<float>(vp.width) / static_cast<float>(std::max(vp.height, 1));
    view_ = Mat4::LookTo(cam.position, cam.forward, cam.up);
    proj_ = Mat4::Perspective(cam.fieldOfView, aspect, 0.08f, 500.0f);
    viewProj_ = proj_ * view_;
    frustum_ = Frustum::Of(viewProj_);
    pixelsPerUnit_ = static_cast<float>(vp.height) * renderScale_ /
                     (2 * std::tan(std::clamp(cam.fieldOfView, 5.0f, 150.0f) * 0.5f * 3.14159265f / 180));

    // The floor, drawn to the fog's end round the eye, hides all below it from an eye above it.
    floorHides_ = env && eye_.y > 0;
    Collect(dt);
    bool any3d = anyMesh_ || particles_.liveCount() > 0 ||
                 !FindObjectsOfType<ParticleSystem>().empty() || !FindObjectsOfType<TextMesh3D>().empty();
    for (const auto* list : {&opaque_, &transparent_})
        for (const Item& item : *list)
            if (item.material && item.material->HasFloat("_Speed") && !nextScroll.count(item.material)) {
                float offset = scroll_.count(item.material) ? scroll_[item.material] : 0.0f;
                offset += item.material->GetFloat("_Speed") * kScrollPerSpeed * dt;
                nextScroll[item.material] = std::fmod(offset, 1000.0f);
            }
    scroll_.swap(nextScroll);
    // A scene of UI only (the splash) gets its sky from the UI pass: no offscreen target, no 3D programs.
    if (!any3d) return false;

    float blur = 0;
    for (DepthOfField* d : Enabled<DepthOfField>()) blur = std::max(blur, d->BlurStrength());
    GLint outputFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outputFbo);
    post_->Begin(vp.x, vp.y, vp.width, vp.height, renderScale_, samples_, static_cast<GLuint>(outputFbo));

    glClearColor(e.skyBottom.r, e.skyBottom.g, e.skyBottom.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (Ensure3dPrograms()) {
        SetFrameUniforms(lit_);
        SetFrameUniforms(litTextured_);
        DrawItems(opaque_, false);
        if (env) DrawFloor(env);
        DrawSky(e.skyTop, e.skyBottom);
        DrawShadows();
        DrawItems(transparent_, true);
        particles_.Simulate(dt);
        if (particles_.liveCount() > 0 && particlesProgram_.Ensure([this] { return particles_.Init(); })) {
            const FrameStats drawn = particles_.Draw(viewProj_, cam, *sprites_);
            stats_.drawCalls += drawn.drawCalls;
            stats_.triangles += drawn.triangles;
            stats_.vertices += drawn.vertices;
        }
        DrawWorldText(viewProj_);
    } else {
        DrawSky(e.skyTop, e.skyBottom);
    }
    post_->End(blur);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

}  // namespace desktop
