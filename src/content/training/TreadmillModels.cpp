// The gym and the four treadmills: grey basic, blue, red sport and gold, each cleaner-looking than the last,
// each with a clean, a scuffed and a battered look.
#include "content/Widgets.h"
#include "content/training/TreadmillContent.h"
#include "content/training/TreadmillSceneValues.h"

namespace content::treadmill {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Transform;
using platform::Vector3;
using namespace values;

namespace {

// Heights count from `deck`, so the marks fit both the 0.30 and the 0.41 deck. On the sides, the
// extra 0.006 leaves a mark 0.01 thick with its outer face 0.011 outside the deck and its back
// just sunk in, so no gap shows.
void AddScuffs(Transform* look, float deck) {
    // A few dark marks on the deck's sides and the motor hood.
    MakePrimitive(look, "scuff", "box", {-0.55f, deck - 0.08f, -kDeckWidth * 0.5f - 0.006f}, {0.22f, 0.07f, 0.01f}, kScuff);
    MakePrimitive(look, "scuff", "box", {0.25f, deck - 0.12f, -kDeckWidth * 0.5f - 0.006f}, {0.12f, 0.05f, 0.01f}, kScuff);
    MakePrimitive(look, "scuff", "box", {-0.9f, deck - 0.1f, kDeckWidth * 0.5f + 0.006f}, {0.16f, 0.06f, 0.01f}, kScuff);
    MakePrimitive(look, "scuff", "box", {1.05f, deck + 0.115f, -0.2f}, {0.16f, 0.01f, 0.12f}, kScuff);
}

// Goes on top of AddScuffs. The side strips sit 0.012 and 0.014 out, beyond the scuffs' 0.006, so
// the tape covers the marks where they meet.
void AddTape(Transform* look, float deck) {
    // Silver tape crossed over the worst spots and a crack along the rail.
    MakePrimitive(look, "tape", "box", {-0.35f, deck - 0.09f, -kDeckWidth * 0.5f - 0.012f}, {0.3f, 0.06f, 0.01f}, kTape, {0, 0, 28});
    // The 0.002 step from the first strip keeps the two crossing faces off the same plane, where
    // they would flicker.
    MakePrimitive(look, "tape", "box", {-0.35f, deck - 0.09f, -kDeckWidth * 0.5f - 0.014f}, {0.3f, 0.06f, 0.01f}, kTape, {0, 0, -28});
    MakePrimitive(look, "tape", "box", {1.05f, deck + 0.12f, 0.18f}, {0.26f, 0.012f, 0.07f}, kTape, {0, 35, 0});
    MakePrimitive(look, "tape", "box", {0.6f, deck + 0.045f, -0.41f}, {0.09f, 0.02f, 0.12f}, kTape);
    MakePrimitive(look, "crack", "box", {0.0f, deck + 0.042f, 0.4f}, {0.5f, 0.006f, 0.012f}, kCrack, {0, 8, 0});
}

}  // namespace

// Position, scale and rotation are local to the parent. Each call makes a new material, so a
// caller may change the returned renderer's shine or lighting without touching other pieces.
// Pieces that must share a material, like the belts, cannot be made here.
MeshRenderer* MakePrimitive(Transform* parent, const std::string& name, const std::string& mesh, Vector3 position,
                            Vector3 scale, Color color, Vector3 euler) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.localPosition = position;
    o->transform.localScale = scale;
    o->transform.localEulerAngles = euler;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    auto material = std::make_shared<platform::Material>(name);
    material->color = color;
    // Transparency follows from the colour alone: kScuff with alpha 0.75 is blended, kCrack with
    // alpha 1 stays opaque.
    material->transparent = color.a < 1;
    r->SetMaterial(material);
    return r;
}

// Only level 3 gets 0.41; other numbers fall back to 0.30. Treadmill parts, runners and dust all
// take their height from here, so they move together when a deck height changes.
float DeckTop(int level) { return level == 3 ? kTopDeckTop : kDeckTop; }

// Scenery only: nothing is returned and no component keeps a reference to it. The flat pieces on
// the wall and floor cast no shadow, while the standing props keep the renderer's default.
void BuildGym() {
    GameObject* gym = GameObject::Create("gym");
    Transform* g = &gym->transform;
    const Color wall = palette::kSkyBottom;
    MakePrimitive(g, "backWall", "box", {0, 3, 4.2f}, {18, 6, 0.2f}, wall)->castShadow = false;
    // The wall's front face is at z = 4.2 - 0.1 = 4.10; the stripe fills 4.06 to 4.10, so it lies
    // against the wall and stands out towards the camera.
    MakePrimitive(g, "wallStripe", "box", {0, 1.1f, 4.08f}, {18, 0.22f, 0.04f}, palette::kSecondary)->castShadow = false;
    MakePrimitive(g, "floorMat", "roundedBox", {0, 0.01f, 0.2f}, {3.4f, 0.02f, 1.8f}, Color::Hex(0x3A4150))->castShadow = false;
    // A mirror and a window on the back wall.
    MakePrimitive(g, "mirror", "roundedBox", {-3.2f, 2.1f, 4.06f}, {2.6f, 1.6f, 0.05f}, Color::Hex(0xBFE6FF))->castShadow = false;
    MakePrimitive(g, "window", "roundedBox", {3.4f, 2.6f, 4.06f}, {2.2f, 1.4f, 0.05f}, palette::kSkyTop)->castShadow = false;
    // A dumbbell rack on the left, a bench and a plant on the right.
    MakePrimitive(g, "rack", "roundedBox", {-3.6f, 0.45f, 2.6f}, {1.6f, 0.9f, 0.5f}, Color::Hex(0x2B2F36));
    // Centres at x = -4.2, -3.8, -3.4 and -3.0 spread evenly about the rack's middle at -3.6. The
    // rack's top is at 0.90 and a dumbbell's underside at 0.98 - 0.07 = 0.91, so they appear to
    // rest on it.
    for (int i = 0; i < 4; ++i) {
        const float x = -4.2f + 0.4f * static_cast<float>(i);
        MakePrimitive(g, "dumbbell", "cylinder", {x, 0.98f, 2.6f}, {0.14f, 0.32f, 0.14f},
                      i % 2 ? palette::kStaminaRed : Color::Hex(0x3D7BF6), {90, 0, 0});
    }
    MakePrimitive(g, "bench", "roundedBox", {3.3f, 0.35f, 2.4f}, {1.8f, 0.16f, 0.5f}, palette::kPrimary);
    // The legs reach up to 0.30 while the seat's underside is at 0.27; the overlap hides the
    // joint.
    MakePrimitive(g, "benchLeg", "box", {2.7f, 0.15f, 2.4f}, {0.1f, 0.3f, 0.4f}, Color::Hex(0x2B2F36));
    MakePrimitive(g, "benchLeg", "box", {3.9f, 0.15f, 2.4f}, {0.1f, 0.3f, 0.4f}, Color::Hex(0x2B2F36));
    MakePrimitive(g, "plantPot", "cylinder", {5.2f, 0.3f, 3.4f}, {0.5f, 0.6f, 0.5f}, Color::Hex(0xE8825A));
    // The ball's lowest point is 0.95 - 0.45 = 0.50, below the pot's rim at 0.60, so the plant
    // looks rooted instead of balanced on top.
    MakePrimitive(g, "plant", "sphere", {5.2f, 0.95f, 3.4f}, {0.9f, 0.9f, 0.9f}, palette::kSecondary);
}

// Assembles one machine around the origin, with its front towards +x. `level` indexes the style
// and name tables unchecked, so it must be 0 to 3. The wear looks are separate children over a
// common body, so changing the look means switching objects, not rebuilding.
TreadmillModel BuildTreadmill(int level, std::shared_ptr<platform::Material> beltMaterial) {
    const TreadmillStyle& style = kTreadmillStyles[level];
    const float deck = DeckTop(level);
    TreadmillModel built;
    built.model = GameObject::Create("treadmills" + std::to_string(level));
    Transform* m = &built.model->transform;
    built.animator = built.model->AddComponent<platform::Animator>();
    built.animator->controller = "treadmill";
    // The machine hums with the treadmill base's speed and grows louder as the sprint blends in.
    built.animator->clips.Always("hum");
    // The string has to match the parameter name under which the speed is written, spelling
    // included; otherwise the hum would not follow the pace.
    built.animator->clips.paceParameter = "TMacachineSpeed";
    built.animator->clips.weightParameter = "Blend";

    // Adds the level's shine to each piece of the machine. Scuffs, tape and stickers call
    // MakePrimitive directly and so keep the material's default smoothness.
    auto body = [&](const std::string& name, const std::string& mesh, Vector3 p, Vector3 s, Color c, Vector3 e = {}) {
        MeshRenderer* r = MakePrimitive(m, name, mesh, p, s, c, e);
        r->material()->smoothness = style.smoothness;
        return r;
    };
    // Primitives are centred, so half the height as position sets the deck's underside on the
    // floor and its top exactly at `deck`.
    body("deck", "roundedBox", {0, deck * 0.5f, 0}, {kDeckLength, deck, kDeckWidth}, style.body);
    body("hood", "roundedBox", {kDeckLength * 0.5f - 0.12f, deck + 0.03f, 0}, {0.36f, 0.18f, kDeckWidth + 0.04f}, style.body);
    // `side` is a z direction for the rails, uprights and stripes, but an x direction for the
    // feet, which lie across the machine at its front and rear. The rails' inner edge is at 0.38 -
    // 0.06 = 0.32, leaving 0.01 beside the belt.
    for (float side : {-1.0f, 1.0f}) {
        body("rail", "roundedBox", {-0.1f, deck + 0.02f, side * (kBeltWidth * 0.5f + 0.07f)}, {kDeckLength - 0.3f, 0.05f, 0.12f}, style.accent);
        body("upright", "cylinder", {0.98f, deck + 0.6f, side * 0.4f}, {0.07f, 1.15f, 0.07f}, style.frame, {0, 0, -8});
        body("foot", "roundedBox", {side * 0.95f, 0.03f, 0}, {0.14f, 0.06f, kDeckWidth + 0.1f}, style.accent);
        if (style.sideStripe) {
            body("stripe", "box", {-0.1f, deck * 0.55f, side * (kDeckWidth * 0.5f + 0.004f)}, {kDeckLength - 0.4f, 0.04f, 0.01f}, Color::White());
        }
    }
    // Turned to lie across the machine; at 0.86 long it ends 0.03 beyond the uprights' centres at
    // 0.4 on either side.
    body("handlebar", "cylinder", {0.9f, deck + 1.12f, 0}, {0.06f, 0.86f, 0.06f}, style.frame, {90, 0, 0});
    body("console", "roundedBox", {1.02f, deck + 1.26f, 0}, {0.22f, 0.3f, 0.62f}, style.accent, {0, 0, -22});
    // Uses the console's -22 degree tilt, so the screen stays parallel to the panel; the gloss
    // line of the clean look does the same and all three must change together.
    body("consoleScreen", "box", {0.94f, deck + 1.3f, 0}, {0.02f, 0.16f, 0.42f}, Color::Hex(0x7CF2B0), {0, 0, -22});
    if (level == 3) {
        // The gold treadmill's trim shines.
        body("trim", "box", {0, deck - 0.01f, 0}, {kDeckLength + 0.02f, 0.03f, kDeckWidth + 0.02f}, Color::White());
    }

    // Built by hand because MakePrimitive would give it a material of its own, and the belt has to
    // carry the shared one.
    GameObject* beltObject = GameObject::Create("treadmillPlaneList" + std::to_string(level), m);
    // The belt is 0.02 thick, so its underside is 0.002 above the deck and the two surfaces do not
    // flicker. Its front end at x = 0.83 slips under the hood, which starts at 0.80.
    beltObject->transform.localPosition = {-0.12f, deck + 0.012f, 0};
    beltObject->transform.localScale = {kBeltLength, 0.02f, kBeltWidth};
    built.belt = beltObject->AddComponent<MeshRenderer>();
    built.belt->mesh = "box";
    built.belt->castShadow = false;
    built.belt->SetMaterial(beltMaterial);

    // Indexed by level in the same order as the manager's four lists; with the look number
    // appended, the names run like "firstTreadmillParts0".
    static const char* const kPartLists[4] = {"firstTreadmillParts", "secondTreadmillParts", "thirdTreadmillParts",
                                              "fourthTreadmillParts"};
    // The order of `looks` is the wear order, so an index into it is a wear stage: 0 clean, 1
    // scuffed, 2 scuffed and taped.
    for (int look = 0; look < 3; ++look) {
        GameObject* o = GameObject::Create(kPartLists[level] + std::to_string(look), m);
        Transform* t = &o->transform;
        if (look == 0) {
            // Clean: a fresh sticker on the hood and a gloss line on the console.
            MakePrimitive(t, "sticker", "roundedBox", {1.02f, deck + 0.125f, 0}, {0.2f, 0.01f, 0.34f}, Color::White());
            MakePrimitive(t, "gloss", "box", {1.04f, deck + 1.4f, 0}, {0.02f, 0.03f, 0.5f}, Color(1, 1, 1, 0.7f), {0, 0, -22});
        } else {
            AddScuffs(t, deck);
            if (look == 2) AddTape(t, deck);
        }
        // All three looks start hidden, leaving the bare machine until one is switched on; two at
        // once would mix the sticker with the scuffs.
        o->SetActive(false);
        built.looks.push_back(o);
    }
    return built;
}

}  // namespace content::treadmill
