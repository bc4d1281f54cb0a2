// The 3D pass: sky gradient and floor from the Environment, every MeshRenderer (primitives and the
// humanoid rig) lit by the directional light with soft wrap shading, blob shadows under shadow casters,
// particles, world-space text, and the depth-of-field blur, all seen through the live virtual camera.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/GlHelpers.h"
#include "backends/sdl/Meshes.h"
#include "backends/sdl/Particles.h"
#include "backends/sdl/HumanoidRig.h"
#include "backends/sdl/Textures.h"
#include "platform/CameraBrain.h"

namespace desktop {

class FontAtlas;
class SpriteAtlas;
class PostProcess;

struct Viewport {
    int x = 0, y = 0, width = 720, height = 1280;  // drawable pixels
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool Init(FontAtlas* font, SpriteAtlas* sprites);
    // Advances what the renderer animates itself (rig poses, particles, belt scrolling) by `dt` scaled
    // game seconds, then draws, seen through the camera brain's pose, into the current framebuffer's
    // viewport. Returns false when the scene has nothing 3D: then nothing was drawn and the caller paints
    // the sky (skyTop/Bottom).
    bool Render(const Viewport& viewport, float dt);
    Color skyTop() const { return skyTop_; }
    Color skyBottom() const { return skyBottom_; }

    const platform::CameraPose& camera() const { return platform::CameraBrain::Instance().pose(); }
    // Quality: the 3D target's scale of the viewport (1 = full) and its multisampling (0 = none).
    void SetQuality(float renderScale, int samples) {
        renderScale_ = renderScale;
        samples_ = samples;
    }
    int drawCalls() const { return drawCalls_; }

private:
    struct Item {
        const platform::MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 model;
        Color color;
        const platform::Material* material;
        float depth;  // view-space z, for sorting the transparent ones
    };
    struct Blob {
        Vector3 centre;
        float halfX, halfZ, radius, soft, alpha;
    };
    void Collect(float dt);
    bool Ensure3dPrograms();
    void DrawSky(const Color& top, const Color& bottom);
    void DrawFloor(const platform::Environment* env);
    void DrawItems(std::vector<Item>& items, bool transparent);
    void DrawShadows();
    void DrawWorldText(const Mat4& viewProj);
    ShaderProgram& UseFor(const Item& item);  // the program for the item's material, with its uniforms set
    void SetFrameUniforms(ShaderProgram& program);

    FontAtlas* font_ = nullptr;
    SpriteAtlas* sprites_ = nullptr;
    MeshLibrary meshes_;
    TextureLibrary textures_;
    HumanoidRig rig_;
    ParticleRenderer particles_;
    std::unique_ptr<PostProcess> post_;
    ShaderProgram lit_, litTextured_, sky_, blob_, text_;
    ShaderProgram* current_ = nullptr;
    GLuint emptyVao_ = 0, blobVao_ = 0, blobVbo_ = 0, textVao_ = 0, textVbo_ = 0;

    std::vector<Item> opaque_, transparent_;
    std::vector<Blob> blobs_;
    std::vector<RigPart> rigParts_;
    std::unordered_map<const platform::Material*, float> scroll_;  // belt offsets by material
    std::unordered_map<const platform::Animator*, float> humPhase_;  // of each animator playing "hum"
    Mat4 view_, proj_, viewProj_;
    Vector3 eye_;
    Vector3 lightDir_{0.3f, 0.8f, -0.5f};  // towards the light
    Color lightColor_{1, 0.97f, 0.92f, 1};
    Color skyAmbient_, groundAmbient_, fog_, skyTop_, skyBottom_;
    int drawCalls_ = 0;
    bool programsTried_ = false, programsReady_ = false;
    float renderScale_ = 1;
    int samples_ = 0;
};

}  // namespace desktop
