// The race scenes' surroundings: ground, the five-lane track with its lines, start and finish, and the
// place's look (sky, light, props) from RaceSceneryValues.h. Nothing here draws random numbers from the
// game's source: the props vary by a hash of their place, so the race's seeded draws stay the race's own.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/race/RacePresentation.h"
#include "content/race/RaceSceneryValues.h"
#include "platform/SceneData.h"

namespace content {

using namespace platform;
namespace values = racescenery::values;

namespace racescenery {

// The match is exact, including case and the mix of spaces and underscores in the names. An
// unknown name is no error; it gets the city stadium.
Look LookOf(const std::string& sceneName) {
    if (sceneName == "Race_BeachRock") return Look::BeachRock;
    if (sceneName == "Race_HC_seaside") return Look::Seaside;
    if (sceneName == "Race_HC Forest") return Look::Forest;
    if (sceneName == "Race_Desert") return Look::Desert;
    return Look::CityStadium;  // "Race_HC", and any other race scene
}

// The switch has no default, so a compiler can warn when a new look lacks a case. The city breaks
// out to the final return, which also catches any value outside the enum.
const char* LookName(Look look) {
    switch (look) {
        case Look::BeachRock: return "beach rock";
        case Look::Seaside: return "seaside";
        case Look::Forest: return "forest";
        case Look::Desert: return "desert";
        case Look::CityStadium: break;
    }
    return "city stadium";
}

}  // namespace racescenery

namespace {

// Returns a reference to one of the constant tables, which live as long as the program, so callers
// may keep it.
const values::LookValues& ValuesOf(racescenery::Look look) {
    switch (look) {
        case racescenery::Look::BeachRock: return values::kBeachRock;
        case racescenery::Look::Seaside: return values::kSeaside;
        case racescenery::Look::Forest: return values::kForest;
        case racescenery::Look::Desert: return values::kDesert;
        case racescenery::Look::CityStadium: break;
    }
    return values::kCity;
}

// Creates one mesh object with a material of its own. Because no material is shared, a caller can
// change one piece, as BuildProps does for lamps, without touching the others.
MeshRenderer* Piece(Transform* parent, const std::string& name, const std::string& mesh, Vector3 at, Vector3 scale,
                    Vector3 euler, Color colour, const char* texture = "", float smoothness = 0.2f) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.localScale = scale;
    o->transform.localEulerAngles = euler;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    auto m = std::make_shared<Material>(name);
    m->color = colour;
    m->texture = texture;
    m->smoothness = smoothness;
    r->SetMaterial(m);
    return r;
}

// Flat things lie on the ground: they receive shadows, they cast none.
MeshRenderer* Flat(Transform* parent, const std::string& name, Vector3 at, Vector3 scale, Color colour,
                   const char* texture = "") {
    MeshRenderer* r = Piece(parent, name, "box", at, scale, {}, colour, texture);
    r->castShadow = false;
    return r;
}

// A small, stable spread in [-1, 1] per (row, piece, channel).
float Spread(int row, int piece, int channel) {
    // Hashes the three numbers, so the same piece gets the same value on every run, and each
    // channel varies separately. The products are formed as int before the cast, so row must stay
    // below 30 and piece below 111; the longest row here, the forest fence, reaches piece 91.
    std::uint32_t h = static_cast<std::uint32_t>(row * 73856093) ^ static_cast<std::uint32_t>(piece * 19349663) ^
                      static_cast<std::uint32_t>(channel * 83492791);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The remainder runs from 0 to 2000, which maps to -1 to 1 in steps of 0.001; 1500, for
    // example, gives 0.5.
    return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}

// Lays one slab on each side and leaves the track's strip open between the kerbs' outer edges, at
// x -0.35 and 5.35. The slabs' tops are at 0.01, just below the lanes.
void BuildGround(Transform* root, const values::LookValues& look) {
    const values::RoleLook& ground = look.roles[values::kGround];
    // The extra 40 is shared by both ends: 415 long about z 157.5, the ground runs from -50 to
    // 365, 20 past the track each way.
    const float length = values::kTrackToZ - values::kTrackFromZ + 40;
    const float midZ = (values::kTrackToZ + values::kTrackFromZ) * 0.5f;
    const float trackEdgeL = values::kTrackLeft - values::kKerbWidth, trackEdgeR = values::kTrackRight + values::kKerbWidth;
    Flat(root, "groundLeft", {trackEdgeL - look.leftGround * 0.5f, 0.005f, midZ}, {look.leftGround, 0.01f, length},
         ground.colour, ground.texture);
    Flat(root, "groundRight", {trackEdgeR + look.rightGround * 0.5f, 0.005f, midZ}, {look.rightGround, 0.01f, length},
         ground.colour, ground.texture);
}

void BuildTrack(Transform* root, const values::LookValues& look) {
    GameObject* track = GameObject::Create("track", root);
    Transform* t = &track->transform;
    const float length = values::kTrackToZ - values::kTrackFromZ;
    const float midZ = (values::kTrackToZ + values::kTrackFromZ) * 0.5f;
    const float top = values::kTrackTop;
    // Centred at half its thickness, a lane has its underside at 0 and its surface at kTrackTop.
    for (int i = 0; i < values::kLanes; ++i)
        Flat(t, "lane" + std::to_string(i), {values::kLaneX[i], top * 0.5f, midZ}, {values::kLaneWidth, top, length},
             look.lanes[i], "track");
    // The `<=` is deliberate: five lanes have six edges, at x 0 to 5. The lines rest on the lane
    // surface and reach up to 0.024.
    for (int i = 0; i <= values::kLanes; ++i)
        Flat(t, "laneLine" + std::to_string(i), {values::kTrackLeft + i * values::kLaneWidth, top + 0.002f, midZ},
             {values::kLineWidth, 0.004f, length}, look.line);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? values::kTrackLeft - values::kKerbWidth * 0.5f
                                  : values::kTrackRight + values::kKerbWidth * 0.5f;
        Flat(t, side == 0 ? "kerbLeft" : "kerbRight", {x, 0.03f, midZ}, {values::kKerbWidth, 0.06f, length}, look.kerb,
             "concrete");
    }
    const float width = values::kTrackRight - values::kTrackLeft;
    const float midX = (values::kTrackRight + values::kTrackLeft) * 0.5f;
    // Reaches up to 0.026, slightly above the lane lines it crosses, so their top faces do not
    // coincide and flicker. The finish line uses the same height.
    Flat(t, "startLine", {midX, top + 0.003f, values::kStartZ}, {width, 0.006f, 0.12f}, look.line);
    Flat(t, "finishLine", {midX, top + 0.003f, values::kFinishZ}, {width, 0.006f, values::kFinishLineDepth},
         Color::White(), "checker");
    // The finish gantry: two posts and a chequered banner over the line.
    const float postL = values::kTrackLeft - values::kGantryPostX, postR = values::kTrackRight + values::kGantryPostX;
    const values::RoleLook& pole = look.roles[values::kPole];
    // The posts stand at x -0.75 and 5.75, and half their height as centre puts their feet on the
    // ground.
    for (float x : {postL, postR})
        Piece(t, "finishPost", "cylinder", {x, values::kGantryHeight * 0.5f, values::kFinishZ},
              {0.18f, values::kGantryHeight, 0.18f}, {}, pole.colour, pole.texture, pole.smoothness);
    // The posts are 6.5 apart, so the banner is 6.8 wide and extends 0.15 beyond each post's
    // centre.
    Piece(t, "finishBanner", "box", {midX, values::kGantryHeight, values::kFinishZ}, {postR - postL + 0.3f, 0.7f, 0.12f},
          {}, Color::White(), "checker")
        ->castShadow = false;
}

// Walks the look's rows and places a prop at each step along z, assembled from its parts. Parts
// name a colour role instead of a colour, so the same shape takes on the palette of whichever look
// uses it.
void BuildProps(Transform* root, const values::LookValues& look) {
    GameObject* props = GameObject::Create("props", root);
    int rowIndex = 0;
    for (const values::PropRow& row : look.rows) {
        // The row's position in the table feeds the hash, so inserting or reordering rows changes
        // the variation of the rows that move.
        ++rowIndex;
        // Offsets are measured from the kerb's outer edge, 0.35 outside the lanes.
        const float edge = row.side < 0 ? values::kTrackLeft - values::kKerbWidth : values::kTrackRight + values::kKerbWidth;
        int piece = 0;
        // `toZ` is inclusive and `stepZ` must be positive for the loop to end. A step longer than
        // the row gives a single piece, as with the lighthouse at 120 with a step of 400.
        for (float z = row.fromZ; z <= row.toZ; z += row.stepZ, ++piece) {
            const float j = row.jitter;
            GameObject* o = GameObject::Create("prop", &props->transform);
            // The absolute value lets jitter push a piece only away from the track, never nearer
            // than its offset. A right-hand row with offset 2.2 and jitter 1 lands between x 7.55
            // and 8.55. Along z the jitter goes both ways.
            const float x = edge + row.side * (row.offset + std::fabs(Spread(rowIndex, piece, 0)) * j);
            o->transform.localPosition = {x, 0, z + Spread(rowIndex, piece, 1) * j};
            // Right-hand pieces turn round so that their +x still faces the track.
            o->transform.localEulerAngles = {0, (row.side > 0 ? 180.0f : 0.0f) + Spread(rowIndex, piece, 2) * j * 12, 0};
            // Capping the jitter at 1 keeps the size between 0.8 and 1.2 even for rows with jitter
            // 3 or 4; without jitter it is exactly 1. The prop's origin is at its foot, so scaling
            // does not lift it off the ground.
            const float size = 1 + Spread(rowIndex, piece, 3) * std::min(j, 1.0f) * 0.2f;
            o->transform.localScale = {size, size, size};
            for (const values::PropPart& part : row.prop) {
                const values::RoleLook& role = look.roles[part.role];
                MeshRenderer* r = Piece(&o->transform, part.mesh, part.mesh, part.at, part.scale, part.euler, role.colour,
                                        role.texture, role.smoothness);
                if (part.role == values::kLamp) r->material()->SetFloat("_Emission", 0.8f);
                if (part.role == values::kWater || part.role == values::kDune) r->castShadow = false;
            }
        }
    }
}

// Reuses the scene's "Environment" object and its components where they exist and creates only
// what is absent, so a scene does not end up with a second light on it.
void DressEnvironment(const values::LookValues& look) {
    GameObject* env = GameObject::Find("Environment");
    if (!env) env = GameObject::Create("Environment");
    auto* environment = env->GetComponent<Environment>();
    if (!environment) environment = env->AddComponent<Environment>();
    environment->skyTop = look.skyTop;
    environment->skyBottom = look.skyBottom;
    environment->ambient = look.ambient;
    environment->floorColor = look.floor;
    auto* light = env->GetComponent<Light>();
    if (!light) light = env->AddComponent<Light>();
    light->color = look.lightColour;
    light->intensity = look.lightIntensity;
    // The light sits on this object, so turning the object is what aims the sun.
    env->transform.localEulerAngles = look.lightEuler;
}

}  // namespace

// Picks the look once from the scene's name and passes it to each step, so sky, ground, track and
// props share one palette. The geometry goes under a single root; the environment stays a separate
// object.
void BuildRaceScenery(SceneContext& context, const SceneFlags&) {
    const values::LookValues& look = ValuesOf(racescenery::LookOf(context.name));
    GameObject* root = GameObject::Create("RaceScenery");
    DressEnvironment(look);
    BuildGround(&root->transform, look);
    BuildTrack(&root->transform, look);
    BuildProps(&root->transform, look);
}

}  // namespace content
