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
constexpr float kScrollPerSpeed = 0.8f;  // texture scroll, units per second, per unit of the material's "_Speed"

float ColumnLength(const Mat4& m, int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}
float Determinant3(const Mat4& a) {
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
           a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

struct Box3 {
    Vector3 min, max;
};
Box3 WorldBounds(const Mesh& mesh, const Mat4& model) {
    Box3 b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (int i = 0; i < 8; ++i) {
        Vector3 p{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                  i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        Vector3 w = model.TransformPoint(p);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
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
    if (programsTried_) return programsReady_;
    programsTried_ = true;
    programsReady_ = lit_.Compile("lit", kLitVertex, kLitFragment) &&
                     litTextured_.Compile("lit textured", kLitVertex, kLitTexturedFragment) &&
                     blob_.Compile("blob shadow", kBlobVertex, kBlobFragment) &&
                     text_.Compile("world text", kTextVertex, kTextFragment) && particles_.Init();
    return programsReady_;
}

void SceneRenderer::Collect(float dt) {
    opaque_.clear();
    transparent_.clear();
    blobs_.clear();
    rig_.Sweep();
    struct Caster {
        Box3 box;
        bool humanoid;
        Vector3 feet;
        Vector3 facing;
    };
    std::vector<Caster> casters;
    std::vector<Box3> receivers;

    auto viewDepth = [this](const Mat4& model) {
        Vector3 p{model.m[12], model.m[13], model.m[14]};
        return Dot(p - eye_, Normalized(CameraBrain::Instance().pose().forward));
    };
    // Returns whether the item is opaque (and so can cast and receive blob shadows).
    auto push = [&](Item item) {
        bool transparent = (item.material && item.material->transparent) || item.color.a < 0.999f;
        if (item.color.a <= 0.002f) return false;
        item.depth = viewDepth(item.model);
        (transparent ? transparent_ : opaque_).push_back(item);
        return !transparent;
    };

    // Animators playing "hum": a small quick bounce of everything below them, its rate from the clip's
    // pace and its height from the clip's weight.
    std::unordered_map<const Animator*, float> hum;
    for (Animator* a : FindObjectsOfType<Animator>()) {
        if (!a->isActiveAndEnabled() || a->clips.empty()) continue;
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

    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (r->GetComponent<ParticleSystem>()) continue;  // a particle system's own renderer: drawn as particles
        float wm[16];
        r->transform().WorldMatrix(wm);
        Mat4 world = Mat4::FromArray(wm);
        if (float bounce = humOf(r->transform()); bounce != 0) world = Mat4::Translate({0, bounce, 0}) * world;
        if (r->mesh == MeshRenderer::kHumanoid) {
            rigParts_.clear();
            const Animator* animator = r->GetComponent<Animator>();
            rig_.Pose(animator ? animator->CurrentClip() : ClipChoice{}, r, dt, r->look, rigParts_);
            Mat4 base = world * Mat4::Scale(r->meshScale);
            for (const RigPart& part : rigParts_) {
                Mat4 model = base * part.local;
                Vector3 scale{ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)};
                const Material* mat = static_cast<std::size_t>(part.slot) < r->materials.size()
                                          ? r->materials[static_cast<std::size_t>(part.slot)].get()
                                          : nullptr;
                Color c = mat ? mat->color : DefaultSlotColour(part.slot);
                push({r, &meshes_.Get(part.mesh, scale), model, c, mat, 0});
            }
            if (r->castShadow) {
                Vector3 feet = world.TransformPoint({0, 0, 0});
                Vector3 facing = Normalized(world.TransformDirection({0, 0, 1}));
                casters.push_back({{feet, feet}, true, feet, facing});
            }
            continue;
        }
        Mat4 model = world * Mat4::Scale(r->meshScale);
        Vector3 scale{ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)};
        const Mesh& mesh = meshes_.Get(r->mesh, scale);
        const Material* mat = r->material().get();
        Color c = mat ? mat->color : Color::White();
        if (mat && mat->HasFloat("_Alpha")) c.a *= Clamp01(mat->GetFloat("_Alpha"));
        if (!push({r, &mesh, model, c, mat, 0})) continue;
        Box3 box = WorldBounds(mesh, model);
        receivers.push_back(box);
        float height = box.max.y - box.min.y;
        float footprint = std::max(box.max.x - box.min.x, box.max.z - box.min.z);
        if (r->castShadow && r->mesh != "plane" && height > 0.04f && footprint < 8)
            casters.push_back({box, false, {}, {}});
    }

    // Blob shadows: each caster darkens the highest surface below it, fainter and wider with the gap.
    auto surfaceBelow = [&](Vector3 at, float bottom, const Box3* self) {
        float top = 0;  // the floor
        for (const Box3& b : receivers) {
            if (&b == self) continue;
            if (at.x < b.min.x || at.x > b.max.x || at.z < b.min.z || at.z > b.max.z) continue;
            if (b.max.y <= bottom + 0.05f && b.max.y > top) top = b.max.y;
        }
        return top;
    };
    for (const Caster& c : casters) {
        if (c.humanoid) {
            float top = surfaceBelow(c.feet, c.feet.y, nullptr);
            float gap = std::max(0.0f, c.feet.y - top);
            bool alongX = std::fabs(c.facing.x) > std::fabs(c.facing.z);
            float along = 0.34f + gap * 0.3f, side = 0.24f + gap * 0.3f;
            blobs_.push_back({{c.feet.x, top + 0.006f, c.feet.z}, alongX ? along : side, alongX ? side : along, 0.2f,
                              0.12f, 0.42f * std::exp(-gap * 1.2f)});
            continue;
        }
        Vector3 centre{(c.box.min.x + c.box.max.x) * 0.5f, c.box.min.y, (c.box.min.z + c.box.max.z) * 0.5f};
        const Box3* self = nullptr;
        for (const Box3& b : receivers)
            if (b.min == c.box.min && b.max == c.box.max) self = &b;
        float top = surfaceBelow(centre, c.box.min.y, self);
        float gap = std::max(0.0f, c.box.min.y - top);
        float alpha = 0.3f * std::exp(-gap * 1.6f);
        if (alpha < 0.02f) continue;
        float hx = (c.box.max.x - c.box.min.x) * 0.5f, hz = (c.box.max.z - c.box.min.z) * 0.5f;
        float soft = 0.06f + std::min(hx, hz) * 0.25f + gap * 0.25f;
        blobs_.push_back({{centre.x, top + 0.004f, centre.z}, hx + soft * 0.4f + gap * 0.15f,
                          hz + soft * 0.4f + gap * 0.15f, std::min(hx, hz) * 0.5f, soft, alpha});
    }
}

ShaderProgram& SceneRenderer::UseFor(const Item& item) {
    const Material* m = item.material;
    const MaterialTexture* tex = m ? textures_.Get(m->texture) : nullptr;
    ShaderProgram& p = tex ? litTextured_ : lit_;
    if (&p != current_) {
        p.Use();
        current_ = &p;
    }
    p.Set("uModel", item.model);
    p.Set("uNormalMat", item.model.NormalMatrix());
    p.Set("uColor", item.color);
    float smooth = m ? m->smoothness : 0.3f;
    if (m && m->HasFloat("_Smoothness")) smooth = m->GetFloat("_Smoothness");
    if (m && m->HasFloat("_Glossiness")) smooth = m->GetFloat("_Glossiness");
    p.Set("uSmooth", Clamp01(smooth));
    p.Set("uUnlit", m && m->unlit ? 1.0f : 0.0f);
    p.Set("uEmission", m && m->HasFloat("_Emission") ? m->GetFloat("_Emission") : 0.0f);
    if (tex) {
        float density = tex->density * (m->HasFloat("_Tiling") ? m->GetFloat("_Tiling") : 1.0f);
        float offset = 0;
        if (auto it = scroll_.find(m); it != scroll_.end()) offset = it->second;
        p.Set("uObjScale", Vector3{ColumnLength(item.model, 0), ColumnLength(item.model, 1), ColumnLength(item.model, 2)});
        p.Set("uTexMode", tex->worldSpace ? 2 : 1);
        p.Set("uTexParams", Vector3{density, offset * density, 0});
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex->id);
    } else {
        p.Set("uTexMode", 0);
    }
    return p;
}

void SceneRenderer::SetFrameUniforms(ShaderProgram& p) {
    p.Use();
    p.Set("uViewProj", viewProj_);
    p.Set("uLightDir", lightDir_);
    p.Set("uLightColor", Vector3{lightColor_.r, lightColor_.g, lightColor_.b});
    p.Set("uSkyAmb", Vector3{skyAmbient_.r, skyAmbient_.g, skyAmbient_.b});
    p.Set("uGroundAmb", Vector3{groundAmbient_.r, groundAmbient_.g, groundAmbient_.b});
    p.Set("uEye", eye_);
    p.Set("uFogColor", Vector3{fog_.r, fog_.g, fog_.b});
    p.Set("uFog", 30.0f, 140.0f);
    p.Set("uTex", 0);
}

void SceneRenderer::DrawItems(std::vector<Item>& items, bool transparent) {
    if (items.empty()) return;
    current_ = nullptr;
    if (transparent) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    } else {
        // Near to far, so hidden surfaces fail the depth test before they are shaded.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    for (const Item& item : items) {
        UseFor(item);
        bool mirrored = Determinant3(item.model) < 0;
        if (!transparent) glFrontFace(mirrored ? GL_CW : GL_CCW);
        item.mesh->Draw();
        ++drawCalls_;
    }
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSky(const Color& top, const Color& bottom) {
    // On the far plane behind everything drawn so far.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInvViewProj", viewProj_.Inverse());
    sky_.Set("uEye", eye_);
    sky_.Set("uTop", Vector3{top.r, top.g, top.b});
    sky_.Set("uBottom", Vector3{bottom.r, bottom.g, bottom.b});
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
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
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 2);  // scene floors at the same height win
    current_ = nullptr;
    UseFor(floor);
    floor.mesh->Draw();
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawShadows() {
    if (blobs_.empty()) return;
    std::vector<float> v;
    v.reserve(blobs_.size() * 60);
    for (const Blob& b : blobs_) {
        float mx = b.halfX + b.soft * 1.5f, mz = b.halfZ + b.soft * 1.5f;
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
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawWorldText(const Mat4& viewProj) {
    std::vector<float> v;
    const CameraPose& cam = CameraBrain::Instance().pose();
    Vector3 right = Normalized(Cross(cam.up, cam.forward));
    Vector3 up = Normalized(Cross(cam.forward, right));
    for (TextMesh3D* t : FindObjectsOfType<TextMesh3D>()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0.002f) continue;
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
    if (v.empty()) return;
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
    ++drawCalls_;
    glEnable(GL_DEPTH_TEST);
}

bool SceneRenderer::Render(const Viewport& vp, float dt) {
    drawCalls_ = 0;
    const Environment* env = nullptr;
    for (Environment* e : FindObjectsOfType<Environment>())
        if (e->isActiveAndEnabled()) { env = e; break; }
    const Light* light = nullptr;
    for (Light* l : FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->directional) { light = l; break; }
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

    Collect(dt);
    bool any3d = !opaque_.empty() || !transparent_.empty() || particles_.liveCount() > 0 ||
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
    for (DepthOfField* d : FindObjectsOfType<DepthOfField>())
        if (d->isActiveAndEnabled()) blur = std::max(blur, d->BlurStrength());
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
        particles_.Draw(viewProj_, cam, *sprites_);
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
