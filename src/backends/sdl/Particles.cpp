/*
 * Simulates particle systems on the CPU and draws them as textured quads in world space. Simulate
 * matches each enabled system to an Emitter, lets Emit add particles to it, moves and ages them,
 * and drops emitters that are no longer wanted. Draw turns the surviving particles into vertices
 * grouped by atlas texture and issues one draw call per texture in use. Init must succeed before
 * Draw, since it compiles the shader and creates the vertex array and buffer.
 */
#include "backends/sdl/Particles.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/SpriteAtlas.h"

namespace desktop {

using namespace platform;

namespace {
// Emit stops at this many live particles in one emitter; the rest of the request is dropped, not
// postponed.
constexpr int kMaxPerSystem = 600;

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// Multiplies the vertex colour by its own alpha, so with premultiplied texels the output is
// premultiplied too, as the blend function in Draw expects.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uSprites, vUv);
    fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

bool IsStreak(const std::string& s) { return s == "streak" || s == "speed_line" || s == "wind" || s == "line"; }
}  // namespace

bool ParticleRenderer::Init() {
    if (!shader_.Compile("particles", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both binds
    // must come first. The offsets follow Vertex: position at float 0, texture coordinates at 3,
    // colour at 5.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

int ParticleRenderer::liveCount() const {
    int n = 0;
    for (auto& [k, e] : emitters_) n += static_cast<int>(e.particles.size());
    return n;
}

void ParticleRenderer::Emit(const ParticleSystem& ps, Emitter& e, int count) {
    std::uniform_real_distribution<float> u01(0, 1), u11(-1, 1);
    float m[16];
    ps.transform().WorldMatrix(m);
    Mat4 world = Mat4::FromArray(m);
    Vector3 dir = Normalized(world.TransformDirection(ps.direction));
    // A unit vector has length 1, so a length under 0.5 means there was no usable direction, and
    // straight up stands in for it.
    if (dir.Length() < 0.5f) dir = {0, 1, 0};
    Vector3 origin = ps.transform().position();
    // Draws points in a cube and keeps those inside the unit ball, since scaling the corners down
    // as well would favour the diagonals. Very short vectors are refused because dividing by their
    // length is unstable. About half the tries succeed, so eight misses in a row, and the fixed
    // fallback, are rare.
    auto randomUnit = [&] {
        for (int i = 0; i < 8; ++i) {
            Vector3 v{u11(rng_), u11(rng_), u11(rng_)};
            float l = v.Length();
            if (l > 0.05f && l <= 1) return v * (1.0f / l);
        }
        return Vector3{0, 1, 0};
    };
    for (int i = 0; i < count && static_cast<int>(e.particles.size()) < kMaxPerSystem; ++i) {
        Particle p;
        Vector3 local, velocityDir = dir;
        const Vector3& s = ps.shapeSize;
        if (ps.shape == "sphere") {
            // The cube root spreads particles evenly through the volume: half of them land beyond
            // 0.79 of the radius, where half the volume lies.
            Vector3 r = randomUnit() * std::cbrt(u01(rng_));
            local = {r.x * s.x * 0.5f, r.y * s.y * 0.5f, r.z * s.z * 0.5f};
            velocityDir = Normalized(randomUnit() + dir * 0.8f);
        } else if (ps.shape == "box") {
            local = {u11(rng_) * s.x * 0.5f, u11(rng_) * s.y * 0.5f, u11(rng_) * s.z * 0.5f};
            velocityDir = Normalized(dir + randomUnit() * 0.05f);
        } else if (ps.shape == "line") {
            local = {u11(rng_) * s.x * 0.5f, 0, 0};
            velocityDir = Normalized(dir + randomUnit() * 0.1f);
        } else {
            // Cone: from a disc across the direction, spreading up to 25 degrees.
            Vector3 side = Normalized(Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}));
            Vector3 side2 = Cross(dir, side);
            // The square root evens out the density over the disc; a plain random radius would
            // crowd the middle.
            float a = u01(rng_) * 6.2831853f, r = std::sqrt(u01(rng_)) * s.x * 0.5f;
            Vector3 offset = side * (std::cos(a) * r) + side2 * (std::sin(a) * r);
            p.position = origin + offset;
            // The sideways push uses the same angle as the offset, so particles fan out from the
            // axis and do not cross it. A push of 0.47 against a unit direction is the tangent of
            // about 25 degrees.
            velocityDir = Normalized(dir + (side * std::cos(a) + side2 * std::sin(a)) * (0.47f * std::sqrt(u01(rng_))));
        }
        // The cone has already set a world position from the emitter's origin, so its disc ignores
        // the object's scale. Sphere, box and line offsets are local and pass through the whole
        // transform here.
        if (ps.shape != "cone" && ps.shape != "") p.position = world.TransformPoint(local);
        // The random factor runs from 0.85 to 1.15, so a start speed of 10 gives 8.5 to 11.5.
        // Lifetime and size get their own draws.
        float speed = ps.startSpeed * (0.85f + 0.3f * u01(rng_));
        p.velocity = velocityDir * speed;
        p.age = 0;
        // The floor keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(0.02f, ps.startLifetime * (0.85f + 0.3f * u01(rng_)));
        p.size = ps.startSize * (0.85f + 0.3f * u01(rng_));
        e.particles.push_back(p);
    }
}

void ParticleRenderer::Simulate(float dt) {
    for (auto& [k, e] : emitters_) e.seen = false;
    auto step = [&](ParticleSystem* ps, Emitter& e) {
        e.seen = true;
        // A changed count means Play was called since the last step. Several calls between two
        // steps still give one burst, and it comes out even if the system has stopped again.
        if (ps->playCount() != e.playCount) {
            e.playCount = ps->playCount();
            e.emitted = 0;
            if (ps->burstCount > 0) Emit(*ps, e, static_cast<int>(ps->burstCount));
        }
        if (ps->isPlaying() && ps->isActiveAndEnabled()) {
            bool emitting = ps->loop || (ps->burstCount <= 0 && e.emitted < 1.0f);
            if (emitting) {
                // Fractions of a particle carry over between steps: a rate of 30 at 1/60 s adds
                // 0.5 each time, so one particle appears every second step.
                e.carry += std::max(ps->emissionRate, 0.0f) * dt;
                int n = static_cast<int>(e.carry);
                e.carry -= static_cast<float>(n);
                // After a long step at most 100 come out; the surplus has already left the carry
                // and is not made up later.
                if (n > 0) Emit(*ps, e, std::min(n, 100));
            }
            e.emitted += dt;
        }
        for (Particle& p : e.particles) {
            p.age += dt;
            // Velocity changes before position, and particles emitted in this step already move
            // and age by dt.
            p.velocity.y -= ps->gravity * dt;
            p.position += p.velocity * dt;
        }
        e.particles.erase(std::remove_if(e.particles.begin(), e.particles.end(),
                                         [](const Particle& p) { return p.age >= p.lifetime; }),
                          e.particles.end());
    };
    for (ParticleSystem* ps : Enabled<ParticleSystem>()) {
        auto [it, fresh] = emitters_.try_emplace(ps);
        Emitter& e = it->second;
        // An entry whose owner is gone may share its address with a newer system, so it starts
        // afresh and does not inherit old particles.
        if (fresh || !e.owner) {
            e = Emitter{};
            e.owner = ps->Handle<Component>();
            // Plays that happened before we first saw the system still count as its first burst.
            e.playCount = ps->isPlaying() ? ps->playCount() - 1 : ps->playCount();
        }
        step(ps, e);
    }
    // Second pass, over the emitters the first one did not reach. Calling step marks an emitter as
    // seen and so keeps it; the others are erased.
    for (auto it = emitters_.begin(); it != emitters_.end();) {
        Emitter& e = it->second;
        // A system switched off on a live object lets its particles finish; systems of an unloaded scene
        // (or deactivated) vanish with theirs.
        if (!e.seen && e.owner && e.owner->gameObject().activeInHierarchy())
            step(static_cast<ParticleSystem*>(e.owner.Get()), e);
        if (!e.seen) it = emitters_.erase(it);
        else ++it;
    }
}

FrameStats ParticleRenderer::Draw(const Mat4& viewProj, const platform::CameraPose& cam, SpriteAtlas& atlas) {
    // Empties the lists but keeps their memory for this frame.
    for (auto& [t, v] : byTexture_) v.clear();
    Vector3 right = Normalized(Cross(cam.up, cam.forward));
    Vector3 up = Normalized(Cross(cam.forward, right));
    for (auto& [ps, e] : emitters_) {
        // The map key is a bare pointer, so the owner must be checked before ps is read below.
        if (e.particles.empty() || !e.owner) continue;
        const SpriteRegion* r = atlas.FindPicture(ps->sprite.empty() ? "soft" : ps->sprite);
        if (!r) r = atlas.FindPicture("soft");
        if (!r) continue;
        bool streak = IsStreak(ps->sprite);
        std::vector<Vertex>& vertices_ = byTexture_[r->texture];
        for (const Particle& p : e.particles) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Color c = Lerp(ps->startColor, ps->endColor, t);
            // A quick fade-in avoids popping.
            c.a *= std::min(1.0f, p.age / 0.06f);
            // Below one step of an 8-bit channel, so the quad would not show.
            if (c.a <= 0.003f) continue;
            Vector3 ax = right * (p.size * 0.5f), ay = up * (p.size * 0.5f);
            if (streak) {
                // Stretch along the motion as seen by the camera.
                Vector3 v = p.velocity - cam.forward * Dot(p.velocity, cam.forward);
                Vector3 along = Normalized(v);
                // Motion straight towards or away from the camera leaves no direction on screen,
                // so the streak lies along the camera's right.
                if (along.Length() < 0.5f) along = right;
                Vector3 across = Normalized(Cross(cam.forward, along));
                ax = along * (p.size * 0.5f);
                // Half extents of 0.5 and 0.06 make a streak of size 1 one unit long and 0.12
                // wide.
                ay = across * (p.size * 0.06f);
            }
            Vector3 q[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay};
            float uv[4][2] = {{r->u0, r->v1}, {r->u1, r->v1}, {r->u1, r->v0}, {r->u0, r->v0}};
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices_.push_back({q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        }
    }
    bool any = false;
    for (auto& [t, v] : byTexture_) any = any || !v.empty();
    FrameStats drawn;
    // Leaves before any GL state is touched.
    if (!any) return drawn;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by nearer solid things, but do not write depth, so unsorted quads
    // cannot cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    shader_.Use();
    shader_.Set("uViewProj", viewProj);
    shader_.Set("uSprites", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (auto& [texture, vertices] : byTexture_) {
        if (vertices.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        // Gives the buffer new storage for each texture, so one buffer serves all the draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++drawn.drawCalls;
        drawn.vertices += static_cast<long long>(vertices.size());
        drawn.triangles += static_cast<long long>(vertices.size() / 3);
    }
    glBindVertexArray(0);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask as well.
    // Blending stays enabled and culling disabled for whatever draws next.
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace desktop
