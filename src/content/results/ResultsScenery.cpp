// The surroundings of the five results scenes: the city stadium, the beach rocks, the seaside, the forest
// and the desert, each a table of props behind and beside the podium under its own sky and floor.
#include <vector>

#include "content/results/ResultsContent.h"
#include "content/training/TreadmillContent.h"

namespace content::results {

using namespace platform;
using namespace values;

namespace {

// Dresses a results scene by filling a list of prop records and then turning each record into a
// primitive. BuildScenery is the entry: it recolours the existing environment, asks one of the
// props functions for its list and creates everything under a single root. Row, Palm, Fir and
// Cactus only append records to the list they are given, so nothing appears in the scene before
// that last loop. Larger z is farther from the camera.
struct Prop {
    const char* name;
    const char* mesh;
    Vector3 at;
    Vector3 scale;
    Color colour;
    // Upright props leave this out of their braces and get zero. The brace lists fill the fields
    // by position, so a field added or moved above this one would shift their values.
    Vector3 euler{};
};

// Repeats a prop along x, from `x0` in steps of `dx`, alternating two colours.
void Row(std::vector<Prop>& props, Prop prop, int count, float x0, float dx, Color other) {
    for (int i = 0; i < count; ++i) {
        Prop p = prop;
        // Replaces whatever x the prop came with. The first crowd row runs from -7.4 to -7.4 +
        // 0.64 * 23 = 7.32, odd places taking the other colour.
        p.at.x = x0 + dx * static_cast<float>(i);
        if (i % 2) p.colour = other;
        props.push_back(p);
    }
}

// A palm: a leaning trunk and a crown of flattened leaves.
void Palm(std::vector<Prop>& props, float x, float z, float lean) {
    props.push_back({"palmTrunk", "cylinder", {x, 1.3f, z}, {0.18f, 2.6f, 0.18f}, Color::Hex(0x9C6B3E), {0, 0, lean}});
    // The trunk turns about its centre, so its top, 1.3 above that, shifts by about 1.3 * sin(1
    // degree) = 0.022 per degree. A lean of -10 at x -3.2 puts the crown at -2.98.
    const float top = x - lean * 0.022f;
    for (float yaw : {0.0f, 72.0f, 144.0f, 216.0f, 288.0f})
        props.push_back({"palmLeaf", "roundedBox", {top, 2.62f, z}, {1.5f, 0.06f, 0.34f}, Color::Hex(0x2E9E5B), {0, yaw, -14}});
}

// A fir: trunk and two stacked cones.
void Fir(std::vector<Prop>& props, float x, float z, float size) {
    // Every height and offset is multiplied by size, so the trunk's foot stays on the floor for a
    // tree of any size; the cones overlap to hide the joins.
    props.push_back({"firTrunk", "cylinder", {x, 0.3f * size, z}, {0.2f * size, 0.6f * size, 0.2f * size}, Color::Hex(0x6B4A2B)});
    props.push_back({"firLow", "cone", {x, 1.1f * size, z}, {1.3f * size, 1.4f * size, 1.3f * size}, Color::Hex(0x2F7D46)});
    props.push_back({"firHigh", "cone", {x, 1.9f * size, z}, {0.9f * size, 1.1f * size, 0.9f * size}, Color::Hex(0x3A9A55)});
}

// A saguaro: a trunk and two raised arms.
void Cactus(std::vector<Prop>& props, float x, float z, float size) {
    const Color green = Color::Hex(0x4E9A48);
    // The centre is at half the trunk's height, which keeps the foot at floor level whatever the
    // size.
    props.push_back({"cactus", "capsule", {x, 0.9f * size, z}, {0.36f * size, 1.8f * size, 0.36f * size}, green});
    props.push_back({"cactusArm", "capsule", {x - 0.32f * size, 1.05f * size, z}, {0.24f * size, 0.7f * size, 0.24f * size}, green});
    props.push_back({"cactusArm", "capsule", {x + 0.3f * size, 1.3f * size, z}, {0.22f * size, 0.6f * size, 0.22f * size}, green});
}

std::vector<Prop> StadiumProps() {
    std::vector<Prop> p;
    for (int tier = 0; tier < 3; ++tier) {
        // Each tier rises 0.7 and moves back 0.9, exactly one slab's height and depth, so the
        // stands form closed stairs: y 0.45, 1.15, 1.85 and z 4.2, 5.1, 6.0.
        const float y = 0.45f + 0.7f * static_cast<float>(tier), z = 4.2f + 0.9f * static_cast<float>(tier);
        p.push_back({"stand", "box", {0, y, z}, {16, 0.7f, 0.9f}, Color::Hex(0x7E8794)});
        // A slab's top is at y + 0.35 and a figure's foot at y + 0.34, so the crowd sits on it
        // without a gap. Each tier starts 0.2 further along, so the figures do not line up in
        // columns.
        Row(p, {"crowd", "roundedBox", {0, y + 0.55f, z - 0.1f}, {0.34f, 0.42f, 0.3f}, Color::Hex(0xFF6F61)}, 24,
            -7.4f + 0.2f * static_cast<float>(tier), 0.64f, Color::Hex(0x3D7BF6));
    }
    p.push_back({"trackLine", "box", {0, 0.012f, -1.6f}, {16, 0.01f, 0.06f}, Color::White()});
    p.push_back({"trackLine", "box", {0, 0.012f, -2.8f}, {16, 0.01f, 0.06f}, Color::White()});
    for (float x : {-4.6f, 4.6f}) {
        p.push_back({"floodlightPole", "cylinder", {x, 3.2f, 3.4f}, {0.12f, 6.4f, 0.12f}, Color::Hex(0x2B2F36)});
        p.push_back({"floodlight", "roundedBox", {x, 6.5f, 3.4f}, {1.1f, 0.5f, 0.2f}, Color::Hex(0xFFF7D6)});
    }
    return p;
}

std::vector<Prop> BeachProps() {
    std::vector<Prop> p;
    p.push_back({"sea", "box", {0, 0.02f, 9}, {40, 0.02f, 8}, Color::Hex(0x2FA7D8)});
    // The sea's near edge is at z = 9 - 4 = 5; the foam straddles it and lies 0.01 higher so that
    // it shows over the water.
    p.push_back({"surf", "box", {0, 0.03f, 5.05f}, {40, 0.02f, 0.25f}, Color::White()});
    // The y value sets both height and size, so each rock rests on the floor: 0.5 gives a rock 1.6
    // wide, 1 high and 1.3 deep.
    for (Vector3 r : {Vector3{-3.6f, 0.5f, 3.2f}, Vector3{-4.5f, 0.8f, 4.2f}, Vector3{3.9f, 0.6f, 3.6f}, Vector3{5.0f, 0.4f, 2.6f}})
        p.push_back({"rock", "sphere", r, {1.6f * r.y * 2, r.y * 2, 1.3f * r.y * 2}, Color::Hex(0x8C8F96)});
    Palm(p, -3.2f, 1.8f, -10);
    Palm(p, 3.4f, 2.2f, 12);
    p.push_back({"parasol", "cone", {-2.6f, 1.4f, -1.6f}, {1.3f, 0.35f, 1.3f}, Color::Hex(0xFF6F61)});
    p.push_back({"parasolPole", "cylinder", {-2.6f, 0.7f, -1.6f}, {0.05f, 1.4f, 0.05f}, Color::White()});
    return p;
}

std::vector<Prop> SeasideProps() {
    std::vector<Prop> p;
    p.push_back({"sea", "box", {0, 0.02f, 9}, {40, 0.02f, 10}, Color::Hex(0x2B8FC9)});
    p.push_back({"quayEdge", "box", {0, 0.05f, 3.95f}, {40, 0.1f, 0.2f}, Color::Hex(0x8A6A45)});
    // Seventeen posts one unit apart run from x -8 to 8; the 16.4 long rail overhangs each end by
    // 0.2.
    Row(p, {"railPost", "cylinder", {0, 0.45f, 3.4f}, {0.08f, 0.9f, 0.08f}, Color::White()}, 17, -8, 1, Color::White());
    p.push_back({"rail", "box", {0, 0.9f, 3.4f}, {16.4f, 0.07f, 0.07f}, Color::White()});
    for (int i = 0; i < 6; ++i) {
        // Sections 0.8 tall are placed 0.8 apart, so they meet; the width narrows from 1.1 to 0.8
        // over the six.
        const float y = 0.6f + 0.8f * static_cast<float>(i);
        p.push_back({"lighthouse", "cylinder", {5.4f, y, 10.5f}, {1.1f - 0.06f * static_cast<float>(i), 0.8f, 1.1f - 0.06f * static_cast<float>(i)},
                     i % 2 ? Color::White() : Color::Hex(0xFF3B30)});
    }
    p.push_back({"lighthouseLamp", "sphere", {5.4f, 5.3f, 10.5f}, {0.7f, 0.7f, 0.7f}, Color::Hex(0xFFF27A)});
    p.push_back({"boat", "roundedBox", {-4.5f, 0.1f, 8}, {2, 0.4f, 0.7f}, Color::Hex(0xFFB020)});
    p.push_back({"sail", "cone", {-4.5f, 1.1f, 8}, {0.8f, 1.6f, 0.1f}, Color::White()});
    return p;
}

std::vector<Prop> ForestProps() {
    std::vector<Prop> p;
    // These vectors hold x, z and size, not a position: the first is a fir of size 1.2 at x -5.2,
    // z 4.5.
    for (Vector3 t : {Vector3{-5.2f, 4.5f, 1.2f}, Vector3{-3.4f, 5.5f, 1.1f}, Vector3{-1.6f, 6.5f, 0.9f},
                      Vector3{1.2f, 6.2f, 1.0f}, Vector3{3.2f, 5.0f, 1.25f}, Vector3{5.1f, 4.2f, 1.1f},
                      Vector3{-4.4f, 2.6f, 0.9f}, Vector3{4.3f, 2.8f, 0.85f}})
        Fir(p, t.x, t.y, t.z);
    p.push_back({"log", "cylinder", {-2.9f, 0.2f, -1.2f}, {0.4f, 1.6f, 0.4f}, Color::Hex(0x8A5A33), {0, 20, 90}});
    p.push_back({"bush", "sphere", {3.0f, 0.35f, -1.0f}, {1.1f, 0.7f, 0.9f}, Color::Hex(0x3F8F4A)});
    return p;
}

std::vector<Prop> DesertProps() {
    std::vector<Prop> p;
    p.push_back({"mesa", "box", {-5.5f, 1.4f, 9}, {5, 2.8f, 2}, Color::Hex(0xC0623C)});
    p.push_back({"mesaTop", "box", {-5.5f, 2.85f, 9}, {5.2f, 0.1f, 2.2f}, Color::Hex(0xA44E2F)});
    p.push_back({"mesa", "box", {5.5f, 1.0f, 10}, {4, 2, 2}, Color::Hex(0xC0623C)});
    // The centre lies below the floor, so only a low mound up to y 0.5 shows.
    p.push_back({"dune", "sphere", {0.5f, -0.3f, 6.5f}, {9, 1.6f, 3}, Color::Hex(0xEFC48A)});
    Cactus(p, -3.3f, 2.0f, 1.1f);
    Cactus(p, 3.6f, 2.6f, 1.3f);
    Cactus(p, 2.6f, -1.4f, 0.7f);
    for (Vector3 r : {Vector3{-2.6f, 0.25f, -1.3f}, Vector3{4.6f, 0.35f, 0.8f}})
        p.push_back({"rock", "sphere", r, {r.y * 5, r.y * 3, r.y * 4}, Color::Hex(0xB07850)});
    return p;
}

}  // namespace

void BuildScenery(Scenery scenery) {
    // Indexed by the enum's value, so the looks must stay in the order of Scenery, and a new
    // scenery needs an entry there as well as a case below.
    const SceneryLook& look = kLooks[static_cast<int>(scenery)];
    // Without an environment object the colours are skipped and the props are still built.
    if (GameObject* envObject = GameObject::Find("Environment")) {
        if (auto* env = envObject->GetComponent<Environment>()) {
            env->skyTop = look.skyTop;
            env->skyBottom = look.skyBottom;
            env->floorColor = look.floor;
            env->ambient = look.ambient;
        }
    }
    std::vector<Prop> props;
    switch (scenery) {
        case Scenery::Stadium: props = StadiumProps(); break;
        case Scenery::Beach: props = BeachProps(); break;
        case Scenery::Seaside: props = SeasideProps(); break;
        case Scenery::Forest: props = ForestProps(); break;
        case Scenery::Desert: props = DesertProps(); break;
    }
    GameObject* root = GameObject::Create("scenery");
    for (const Prop& prop : props)
        treadmill::MakePrimitive(&root->transform, prop.name, prop.mesh, prop.at, prop.scale, prop.colour, prop.euler);
}

}  // namespace content::results
