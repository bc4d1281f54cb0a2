// The 3D pass: sky gradient and floor from the Environment, every MeshRenderer (primitives and the
// humanoid rig) lit by the directional light with soft wrap shading, blob shadows under shadow casters,
// particles, world-space text, and the depth-of-field blur, all seen through the live virtual camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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

struct Box3 {
    Vector3 min, max;
};

// The volume a camera sees, as six planes facing inwards (a, b, c, d: a x + b y + c z + d >= 0 inside).
struct Frustum {
    float planes[6][4] = {};
    static Frustum Of(const Mat4& viewProj);
    // Whether any of the sphere is inside (spheres near a corner may pass when they are just outside).
    bool Touches(Vector3 centre, float radius) const;
};

// The screen's part above the horizon, where the sky differs from its bottom colour, as triangles of
// normalised device corners (at most three; none when the view looks down past the horizon).
struct SkyCorners {
    float xy[18] = {};
    int count = 0;  // corners
    // `inverseViewProj`: the inverse of the camera's view-projection; `eye`: its position.
    static SkyCorners Of(const Mat4& inverseViewProj, Vector3 eye);
};

// Whether a mesh under `model`, seen from `eye`, lies wholly past `fogEnd`, where the lit programs paint
// it in the fog's colour, and so low that what it would hide is that colour too.
bool LostInFog(const Mesh& mesh, const Mat4& model, Vector3 eye, float fogEnd);
// A sphere around a mesh placed by `model`: what the view and the fog test an item by.
struct BoundingSphere {
    Vector3 centre;
    float reach = 0;
};
BoundingSphere BoundsOf(const Mesh& mesh, const Mat4& model);
bool LostInFog(const Mesh& mesh, const Mat4& model, const BoundingSphere& bounds, Vector3 eye, float fogEnd);

// A soft dark patch on the surface under a shadow caster, fainter and wider with the gap between them.
struct BlobShadow {
    Vector3 centre;
    float halfX, halfZ, radius, soft, alpha;
    // The half sides of its quad, and from the centre to the quad's corners.
    platform::Vector2 Half() const { return {halfX + soft * 1.5f, halfZ + soft * 1.5f}; }
    float Reach() const;
    // Under a caster of world bounds `caster`, on a surface at height `top` (at most just over its bottom).
    static BlobShadow Under(const Box3& caster, float top);
    // Holds the shadow of `caster` on any surface it may fall on, from the floor up to just over its bottom.
    static BoundingSphere Bounds(const Box3& caster);
};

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
    // What the last Render drew.
    const FrameStats& stats() const { return stats_; }

private:
    struct Item {
        const platform::MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 model;
        Color color;
        const platform::Material* material;
        float depth;  // view-space z, for sorting the transparent ones
        const MaterialTexture* texture = nullptr;
        bool mirrored = false;  // the model flips handedness: its front faces wind the other way
        float turn = 0;         // about the mesh's own y before the model (see MeshLibrary::FacingPart)
    };
    // Consecutive entries of ordered_ drawn by one instanced call.
    struct Run {
        std::size_t first, count;
    };
    void Collect(float dt);
    bool Ensure3dPrograms();
    void DrawSky(const Color& top, const Color& bottom);
    void DrawFloor(const platform::Environment* env);
    void DrawItems(std::vector<Item>& items, bool transparent);
    void DrawRuns(bool culled);  // ordered_ by runs_
    MeshInstance InstanceOf(const Item& item) const;
    // Whether any of the mesh's bounding sphere under `model` is inside the view.
    bool InView(const BoundingSphere& bounds) const;
    void Count(long long triangles, long long vertices) {
        ++stats_.drawCalls;
        stats_.triangles += triangles;
        stats_.vertices += vertices;
    }
    void DrawShadows();
    void DrawWorldText(const Mat4& viewProj);
    const MaterialTexture* TextureOf(const platform::Material* material);
    ShaderProgram& UseFor(const Item& item);  // the program for the item's texture, bound with its uniforms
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
    int litTexturedMode_ = -1;  // the uTexMode the textured program was last given
    GLuint boundTexture_ = 0;                   // on unit 0 by the mesh draws since they began
    GLuint instanceVbo_ = 0;
    GLuint emptyVao_ = 0, blobVao_ = 0, blobVbo_ = 0, textVao_ = 0, textVbo_ = 0;

    std::vector<Item> opaque_, transparent_;
    std::vector<const Item*> ordered_, runHeads_;
    std::vector<std::size_t> runOf_;  // each item's run, kept from frame to frame
    std::vector<Run> runs_;
    std::vector<MeshInstance> instances_;
    std::vector<BlobShadow> blobs_;
    std::vector<Box3> receivers_;  // world bounds of the opaque shapes, for the blob shadows
    std::vector<std::pair<std::uint64_t, int>> receiverCells_;  // (floor cell, receiver), sorted
    std::vector<int> hugeReceivers_;  // too large to bin
    std::vector<RigPart> rigParts_;
    std::unordered_map<const platform::Material*, float> scroll_;  // belt offsets by material
    std::unordered_map<const platform::Material*, std::pair<std::string, const MaterialTexture*>> textureOf_;
    std::unordered_map<const platform::Animator*, float> humPhase_;  // of each animator playing "hum"
    Mat4 view_, proj_, viewProj_;
    Frustum frustum_;
    Vector3 eye_;
    Vector3 lightDir_{0.3f, 0.8f, -0.5f};  // towards the light
    Color lightColor_{1, 0.97f, 0.92f, 1};
    Color skyAmbient_, groundAmbient_, fog_, skyTop_, skyBottom_;
    FrameStats stats_;
    BuildOnce meshPrograms_;
    bool anyMesh_ = false;  // some mesh was visible this frame (in view or not)
    bool floorHides_ = false;  // the environment's floor is drawn, and hides what is under it
    // World text and particles are rarer than meshes: their programs wait for the first frame that has them.
    BuildOnce textProgram_, particlesProgram_;
    float renderScale_ = 1;
    float pixelsPerUnit_ = 1000;  // of the 3D target, one unit away
    int samples_ = 0;
};

}  // namespace desktop
