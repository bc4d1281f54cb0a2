/*
 * Builds three show scenes in code: 3D meshes, characters and particles; a sheet of icons, flags
 * and widgets; and that same sheet with a test ad on top. RegisterGalleryScenes is the only way in
 * and gives the scene manager one builder function per scene name. A builder creates its objects,
 * then attaches small components whose per-frame updates keep parts of the picture moving. The ad
 * scene runs the sheet's builder first and adds one object that waits for a video to become
 * available.
 */
#include "Gallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/sdk/AdNetwork.h"

namespace stride {

using namespace platform;
using namespace content;

namespace {

// Spins its object and sweeps an image's fill, so the gallery moves.
class GallerySpin : public Component {
public:
    // Optional and not owned; while null the component only spins its object.
    Image* fill = nullptr;
    float degreesPerSecond = 30;

protected:
    void Update() override {
        // Scaled by the frame time, so the speed does not depend on the frame rate: 30 degrees a
        // second is a full turn in 12 seconds.
        transform().localEulerAngles.y += degreesPerSecond * Time::deltaTime();
        // Maps the sine's -1..1 onto 0..1, the whole range of a fill; one sweep there and back
        // takes 2 pi / 1.5, about 4.2 seconds.
        if (fill) fill->fillAmount = 0.5f + 0.5f * std::sin(Time::time() * 1.5f);
    }
};

// Sweeps the depth of field's aperture, so the blur comes and goes.
class GalleryFocus : public Component {
public:
    // Set by BuildGallery right after the component is added; until then Update does nothing.
    DepthOfField* dof = nullptr;

protected:
    void Update() override {
        // Moves between 1.2 and 11.2, about 7.9 seconds for a full cycle.
        if (dof) dof->aperture = 1.2f + 10 * (0.5f + 0.5f * std::cos(Time::time() * 0.8f));
    }
};

// The mesh name also names the object and the material. Each prop gets a material of its own, so a
// caller can change smoothness or a shader value through the returned renderer without touching
// other props.
MeshRenderer* Prop(const std::string& mesh, Vector3 at, Vector3 scale, Color color, const std::string& texture = "") {
    GameObject* o = GameObject::Create(mesh);
    o->transform.localPosition = at;
    o->transform.localScale = scale;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    auto m = std::make_shared<Material>(mesh);
    m->color = color;
    m->texture = texture;
    r->SetMaterial(m);
    return r;
}

void BuildGallery(SceneContext&) {
    Application::SetTargetFrameRate(30);
    GameObject* env = GameObject::Create("Environment");
    env->AddComponent<Environment>();
    env->AddComponent<Light>();
    GameObject* target = GameObject::Create("target");
    target->transform.localPosition = {0, 0.9f, 1};
    GameObject* cam = GameObject::Create("camera");
    cam->transform.localPosition = {0, 3.2f, -7.5f};
    auto* vcam = cam->AddComponent<VirtualCamera>();
    // The camera is given no rotation of its own here; it is aimed through the target object, so
    // moving the target changes the view.
    vcam->lookAt = target->Handle();
    vcam->fieldOfView = 55;
    vcam->hasNoise = true;
    vcam->noise = {0.3f, 1};

    // meshes and colours are matched by index and the loop below counts to 8, so a new mesh needs
    // a colour and a higher bound.
    const char* meshes[] = {"box", "roundedBox", "sphere", "cylinder", "capsule", "cone", "torus", "plane"};
    const Color colours[] = {palette::kPrimary, palette::kSecondary, palette::kAdOffer, Color::Hex(0x3D8BFD),
                             palette::kStaminaRed, palette::kMoney, Color::Hex(0x1FB5A8), palette::kLocked};
    for (int i = 0; i < 8; ++i) {
        // Runs from -3.15 to 3.15 in steps of 0.9, which centres the row on x = 0.
        float x = -3.15f + 0.9f * static_cast<float>(i);
        MeshRenderer* r = Prop(meshes[i], {x, 2.6f, 2.5f}, {0.6f, 0.6f, 0.6f}, colours[i]);
        r->gameObject().AddComponent<GallerySpin>();
    }
    // The belt, scrolling.
    MeshRenderer* belt = Prop("box", {0, 0.05f, 2.8f}, {3.2f, 0.1f, 0.7f}, Color::Hex(0x2B2F36), "belt_stripes");
    belt->material()->SetFloat("_Speed", 1.5f);
    Prop("roundedBox", {-2.6f, 0.3f, 3.6f}, {1.2f, 0.6f, 0.6f}, Color::Hex(0xFFC83D))->material()->smoothness = 0.9f;
    Prop("roundedBox", {2.6f, 0.3f, 3.6f}, {1.2f, 0.6f, 0.6f}, Color::Hex(0x9AA4B2), "scuffs");

    // The humanoid's clips: idle, walk, run, tired run, cheer, start crouch; every other one in a hairband.
    struct Pose {
        const char* clip;
        float variant;
        Color shirt;
    };
    const Pose poses[] = {{"idle", 0, Color::Hex(0xFF6F61)},     {"walk", 0, Color::Hex(0x1FB5A8)},
                          {"run", 0, Color::Hex(0x8A5CF6)},      {"tired", 0, Color::Hex(0xFF6F61)},
                          {"cheer", 0, Color::Hex(0x1FB5A8)},    {"crouch", 1, Color::Hex(0x8A5CF6)}};
    for (int i = 0; i < 6; ++i) {
        GameObject* o = GameObject::Create(std::string("humanoid") + std::to_string(i));
        // Six figures 1.1 apart, from -2.75 to 2.75, centred like the row of meshes behind them.
        o->transform.localPosition = {-2.75f + 1.1f * static_cast<float>(i), 0, 0.6f};
        // 180 degrees plus or minus 20, so neighbours are turned opposite ways.
        o->transform.localEulerAngles = {0, i % 2 ? 200.0f : 160.0f, 0};
        o->transform.localScale = {0.8f, 0.8f, 0.8f};
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshRenderer::kHumanoid;
        r->look.headwear = i % 2 ? HumanoidLook::Headwear::Hairband : HumanoidLook::Headwear::Cap;
        // Emptied first, so the list ends up with exactly the four colours below, in that order,
        // with the shirt first.
        r->materials.clear();
        for (Color c : {poses[i].shirt, Color::Hex(0x2B2F36), Color::Hex(0xF2C29B), Color::White()}) {
            auto m = std::make_shared<Material>("humanoid");
            m->color = c;
            r->materials.push_back(m);
        }
        o->AddComponent<Animator>()->clips.Always(poses[i].clip, poses[i].variant);
    }
    // Particles and a floating label.
    GameObject* sparks = GameObject::Create("sparks");
    sparks->transform.localPosition = {-2.2f, 1.9f, 1.6f};
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->sprite = "star";
    ps->startColor = palette::kMoney;
    ps->emissionRate = 14;
    ps->startSpeed = 1.2f;
    ps->gravity = 1;
    ps->playOnAwake = true;
    GameObject* smoke = GameObject::Create("smoke");
    smoke->transform.localPosition = {2.2f, 1.6f, 1.6f};
    auto* ps2 = smoke->AddComponent<ParticleSystem>();
    ps2->sprite = "smoke";
    ps2->shape = "sphere";
    ps2->startColor = Color(1, 1, 1, 0.6f);
    ps2->startSize = 0.5f;
    ps2->startSpeed = 0.4f;
    ps2->emissionRate = 8;
    ps2->playOnAwake = true;
    GameObject* label = GameObject::Create("label");
    label->transform.localPosition = {0, 1.95f, 0.6f};
    auto* text = label->AddComponent<TextMesh3D>();
    text->text = "+12.5";
    text->color = palette::kMoney;
    text->fontSize = 0.22f;

    // Depth of field, breathing in and out so both ends show.
    GameObject* post = GameObject::Create("postProcess");
    auto* dof = post->AddComponent<DepthOfField>();
    // The row of meshes at z = 2.5 lies 10 units in depth from the camera at z = -7.5, so it stays
    // about in focus while the aperture opens and closes.
    dof->focusDistance = 10;
    post->AddComponent<GalleryFocus>()->dof = dof;

    GameObject* canvas = MakeCanvas("Canvas");
    MakeText(&canvas->transform, "title", {0, 560}, {680, 80}, "Renderer gallery", 48);
}

void BuildSpriteGallery(SceneContext&) {
    Application::SetTargetFrameRate(30);
    GameObject* env = GameObject::Create("Environment");
    env->AddComponent<Environment>();
    GameObject* canvas = MakeCanvas("Canvas");
    Transform* c = &canvas->transform;
    // Each string serves as sprite name, object name and caption. The grid grows with the list, as
    // nothing below depends on its length.
    const char* names[] = {"coin", "coins", "ad_play", "play", "lock", "unlock", "infinity", "clock", "gear", "tick",
                           "tick_circle", "cross", "close_circle", "plus", "arrow_left", "arrow_right", "arrow_up",
                           "chevron_right", "star", "heart", "bolt", "shield", "steroid", "drink", "crown", "chest",
                           "gem", "upgrade", "runner", "hand", "tutorial_hand_tap", "tutorial_hand_down", "sound_on",
                           "sound_off", "music", "haptic_on", "haptic_off", "home", "spinner", "info", "skill_sprint",
                           "skill_block", "skill_stamina", "offer_auto_run", "offer_double_income", "ring", "medal_gold",
                           "spark", "smoke", "shine"};
    const int columns = 6;
    const float cell = 112;
    int i = 0;
    for (const char* n : names) {
        // Fills rows of six from the left and top, using whole-number division for the row. Icon
        // 7, "clock", is in column 1, row 1: x = -300 + 112 + 56 - 20 = -152, y = 460.
        float x = -300 + (i % columns) * cell + cell / 2 - 20, y = 560 - (i / columns) * 100.0f;
        // These three get a solid coloured tile; on the translucent white one used for the rest, a
        // white icon would hardly show.
        bool white = std::string(n) == "play" || std::string(n) == "tick" || std::string(n) == "cross";
        Image* bg = MakeImage(c, std::string("bg") + n, {x, y}, {96, 92}, white ? palette::kAdOffer : Color::Hex(0xFFFFFF, 0.35f), "", 14);
        bg->raycastTarget = false;
        // Icon and caption are children of the tile, so their positions are offsets from it and
        // moving the tile moves all three.
        MakeImage(&bg->transform(), n, {0, 10}, {62, 62}, Color::White(), n)->preserveAspect = true;
        MakeText(&bg->transform(), std::string(n) + "Name", {0, -34}, {94, 22}, n, 22, palette::kTextDark,
                 TextAnchor::MiddleCenter, false);
        ++i;
    }
    // Pictures: cups, treadmills, flags.
    const char* big[] = {"cup_gold", "cup_silver", "cup_bronze", "treadmill_0", "treadmill_1", "treadmill_2",
                         "treadmill_3", "offer_infinite_stamina"};
    for (int k = 0; k < 8; ++k) {
        // Two rows of four: x from -270 to 270 in steps of 180, y at -300 and -450.
        Image* img = MakeImage(c, big[k], {-270 + (k % 4) * 180.0f, -300 - (k / 4) * 150.0f}, {140, 140}, Color::White(), big[k]);
        img->preserveAspect = true;
    }
    const char* flags[] = {"flag_de", "flag_fr", "flag_it", "flag_us", "flag_gb", "flag_jp", "flag_br", "flag_tr",
                           "flag_se", "flag_ch", "flag_ca", "flag_kr", "flag_in", "flag_cn", "flag_mx", "flag"};
    for (int k = 0; k < 16; ++k) {
        // Two rows of eight, 86 apart across and 50 down. The bound of 16 has to follow the list.
        Image* img = MakeImage(c, flags[k], {-300 + (k % 8) * 86.0f, -560 - (k / 8) * 50.0f}, {78, 46}, Color::White(), flags[k]);
        img->preserveAspect = true;
    }
    // UI looks: buttons (normal, disabled), fills, a rotated card, a toggle and a slider.
    MakeButton(c, "primary", {-220, -140}, {200, 90}, "RACE", ButtonStyle::Primary);
    MakeButton(c, "secondary", {0, -140}, {200, 90}, "UPGRADE", ButtonStyle::Secondary, 30);
    MakeButton(c, "disabled", {220, -140}, {200, 90}, "LOCKED", ButtonStyle::Primary)->interactable = false;
    Image* radial = MakeImage(c, "radial", {-260, -10}, {110, 110}, palette::kSecondary, "circle");
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.7f;
    Image* horizontal = MakeImage(c, "horizontal", {-60, -10}, {220, 40}, palette::kPrimary, "", 20);
    horizontal->type = ImageType::Filled;
    horizontal->fillMethod = FillMethod::Horizontal;
    // An object with nothing to draw, there only to run GallerySpin. Its own turning is not seen,
    // while the bar it sweeps stays level; on the bar itself the component would rotate it.
    GameObject* spinner = GameObject::Create("spin", c);
    spinner->AddComponent<GallerySpin>()->fill = horizontal;
    Image* card = MakePanel(c, "rotated", {180, -10}, {160, 100});
    // Turned and enlarged on the card alone; the text is its child and follows, which shows that
    // both pass down.
    card->transform().localEulerAngles = {0, 0, 12};
    card->transform().localScale = {1.1f, 1.1f, 1};
    MakeText(&card->transform(), "rotatedText", {0, 0}, {150, 60}, "Rotated", 30, palette::kTextDark);
    MakeToggle(c, "toggle", {300, -10}, {90, 48}, true);
}

// Opens the network's test ad once the scene runs, to look at its screen.
class GalleryAd : public Component {
protected:
    void Start() override {
        // Without a network nothing is started, and Show makes the same check each time it is
        // called.
        if (AdNetwork* n = AdNetwork::Manager()) {
            n->Initialize("7e2b94d6c");
            n->LoadBanner();
            n->ShowBanner();
        }
        // A video may not be available at once, so Show is tried every 0.3 seconds.
        InvokeRepeating(&GalleryAd::Show, 0.3f, 0.3f);
    }
    void Show() {
        AdNetwork* n = AdNetwork::Manager();
        // Returning here leaves the repeat running, so the next call tries again.
        if (!n || !n->IsRewardedVideoAvailable()) return;
        // Cancelled before showing, so the video is opened only once.
        CancelInvoke(&GalleryAd::Show);
        // The outcome is dropped, since the gallery has no reward to give.
        n->rewardedResultHandler = [](RewardedAdResult) {};
        n->ShowRewardedVideo();
    }
};

void BuildAdGallery(SceneContext& ctx) {
    BuildSpriteGallery(ctx);
    GameObject::Create("ad")->AddComponent<GalleryAd>();
}

}  // namespace

void RegisterGalleryScenes() {
    SceneManager::RegisterScene("AdGallery", BuildAdGallery);
    SceneManager::RegisterScene("Gallery", BuildGallery);
    SceneManager::RegisterScene("SpriteGallery", BuildSpriteGallery);
}

}  // namespace stride
