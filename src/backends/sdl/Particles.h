// Particle systems simulated here and drawn as camera-facing sprites. The game only plays, stops and
// sets rates and colours; everything else happens in the renderer, on scaled game time.
//
// Shapes: "cone" (25 degree spread around `direction`, from a disc of shapeSize.x), "sphere" (inside an
// ellipsoid of shapeSize, outwards and along `direction`), "box" (inside shapeSize, along `direction`),
// "line" (along the emitter's x over shapeSize.x). `gravity` is an acceleration in units/s^2, positive
// pulls down. Streak sprites ("streak", "speed_line", "wind") stretch along their motion. A system that
// does not loop emits its burst (or, without one, a second of its rate) per Play.
#pragma once

#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "backends/sdl/GlHelpers.h"
#include "backends/sdl/Meshes.h"
#include "platform/CameraBrain.h"
#include "platform/Object.h"
#include "platform/SceneData.h"

namespace desktop {

class SpriteAtlas;

class ParticleRenderer {
public:
    bool Init();
    void Simulate(float dt);
    FrameStats Draw(const Mat4& viewProj, const platform::CameraPose& camera, SpriteAtlas& atlas);
    int liveCount() const;

private:
    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
    };
    struct Emitter {
        platform::Ref<platform::Component> owner;
        std::vector<Particle> particles;
        float carry = 0;
        float emitted = 0;  // seconds of emission since the last Play (for non-looping systems)
        int playCount = 0;
        bool seen = false;
    };
    void Emit(const platform::ParticleSystem& ps, Emitter& e, int count);

    std::unordered_map<const platform::ParticleSystem*, Emitter> emitters_;
    std::mt19937 rng_{12345};
    ShaderProgram shader_;
    GLuint vao_ = 0, vbo_ = 0;
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    std::map<GLuint, std::vector<Vertex>> byTexture_;  // by atlas page
};

}  // namespace desktop
