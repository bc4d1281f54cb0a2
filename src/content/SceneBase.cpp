#include <algorithm>
#include <string>
#include <vector>

#include "content/SceneRegistry.h"
#include "content/Widgets.h"
#include "content/sounds/SoundClips.h"
#include "core/Database.h"
#include "core/flow/GameManager.h"
#include "core/flow/LevelManager.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "remote/RemoteManager.h"
#include "services/ADHandler.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"
#include "services/AudioManager.h"
#include "services/CameraAdController.h"
#include "services/HapticManager.h"
#include "services/VestrelManager.h"

namespace content {

using namespace platform;

namespace {

// Scene values of the base, in one place.
constexpr float kPanelFade = 0.35f;        // seconds the transition panel takes to open or close
constexpr int kTransitionSortingOrder = 100;  // above every screen
constexpr int kBannerSortingOrder = 90;
constexpr int kSaveHintSortingOrder = 95;
constexpr float kBannerHeight = 100;       // design units kept for the banner at the bottom
constexpr Color kPanelColor = palette::kTrack;

// Shows the transition panel's animator state: covering (closed or closing) or revealing the scene.
class TransitionPanelView : public Component {
public:
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;

protected:
    void LateUpdate() override {
        // The state's name is read only after an entry into a state, not on every frame.
        if (entries_.Entered(*animator)) phase_ = PhaseOf(animator->currentState());
        const float t = std::clamp(animator->stateTime() / kPanelFade, 0.0f, 1.0f);
        float alpha = 1;  // a freshly shown panel covers the scene until it opens
        if (phase_ == Phase::Opening) alpha = 1 - t;
        else if (phase_ == Phase::Open) alpha = 0;
        else if (phase_ == Phase::Closing) alpha = t;
        group->alpha = alpha;
        // Only a closing panel takes the pointer: the scene is being left.
        group->blocksRaycasts = phase_ == Phase::Closing || phase_ == Phase::Closed;
    }

private:
    enum class Phase { Other, Opening, Open, Closing, Closed };
    static Phase PhaseOf(const std::string& state) {
        if (state == "Opening") return Phase::Opening;
        if (state == "Open") return Phase::Open;
        if (state == "Closing") return Phase::Closing;
        if (state == "Closed") return Phase::Closed;
        return Phase::Other;
    }
    Phase phase_ = Phase::Other;
    StateEntryWatch entries_;
};

// The transition's spinner: it turns on real time, so a load that holds the game's clock still shows motion.
class TransitionSpinner : public Component {
protected:
    void Update() override { transform().localEulerAngles.z -= 300 * Time::unscaledDeltaTime(); }
};

GameObject* BuildTransitionPanel() {
    GameObject* canvas = MakeCanvas("TransitionCanvas", kTransitionSortingOrder);
    canvas->GetComponent<Canvas>()->ignoreSafeArea = true;  // covers the whole screen, notch included
    Image* image = MakeImage(&canvas->transform, "TransitionPanel", {0, 0}, {720, 1280}, kPanelColor);
    GameObject* panel = &image->gameObject();
    Stretch(panel);
    auto* animator = panel->AddComponent<Animator>();
    animator->controller = "panel";
    animator->AddTransition("OpenAnim", "Opening");
    animator->AddTransition("CloseAnim", "Closing");
    animator->AddState("Opening", kPanelFade, "Open");
    animator->AddState("Closing", kPanelFade, "Closed");
    auto* view = panel->AddComponent<TransitionPanelView>();
    view->animator = animator;
    view->group = panel->AddComponent<CanvasGroup>();
    view->group->alpha = 0;
    view->group->blocksRaycasts = false;
    // A soft gradient and a small spinner, so the change of scene never reads as a flat colour.
    Image* glow = MakeImage(&panel->transform, "TransitionGlow", {0, 0}, {720, 1280}, Color::White(), "gradient");
    Stretch(&glow->gameObject());
    glow->raycastTarget = false;
    glow->color = Color(0.55f, 0.82f, 0.99f, 0.25f);
    Image* spinner = MakeImage(&panel->transform, "TransitionSpinner", {0, -40}, {72, 72}, palette::kPrimary, "spinner");
    spinner->raycastTarget = false;
    spinner->gameObject().AddComponent<TransitionSpinner>();
    panel->SetActive(false);  // the scene flow shows it when the scene opens
    return panel;
}

// The banner's decoration lives as long as the ad facade: one for the whole run.
void EnsureBannerFrame() {
    ADManager& ads = ADManager::Instance();
    if (ads._frame) return;
    GameObject* canvas = MakeCanvas("BannerCanvas", kBannerSortingOrder);
    GameObject::DontDestroyOnLoad(canvas);
    Image* frame = MakeImage(&canvas->transform, "BannerFrame", {0, kBannerHeight / 2}, {720, kBannerHeight},
                             palette::kPanel, "", 0);
    // Across the whole width of the safe area, standing on its bottom edge.
    frame->gameObject().transform.rect.anchorMin = {0, 0};
    frame->gameObject().transform.rect.anchorMax = {1, 0};
    frame->gameObject().transform.rect.sizeDelta = {0, kBannerHeight};
    frame->raycastTarget = false;
    frame->gameObject().SetActive(false);
    ads._frame = frame->gameObject().Handle();
}

// Tells the player once, for a few seconds, that progress is not being kept (a full disk, a read-only
// folder), and again only after saving worked and then failed anew.
class SaveProblemHint : public Component {
public:
    static constexpr float kShown = 8;  // seconds
    GameObject* card = nullptr;
    Text* label = nullptr;

protected:
    void LateUpdate() override {
        const std::string& problem = Database::Instance().SaveProblem();
        if (problem.empty()) {
            told_.clear();
        } else if (told_.empty()) {
            told_ = problem;
            label->text = "Progress can't be saved: " + problem;
            left_ = kShown;
        }
        left_ -= Time::unscaledDeltaTime();
        card->SetActive(left_ > 0 && !problem.empty());
    }

private:
    std::string told_;
    float left_ = 0;
};

// Above the screens' HUD, below the transition panel, clear of the banner band at the bottom.
void EnsureSaveProblemHint() {
    static Ref<GameObject> canvas;
    if (canvas) return;
    GameObject* root = MakeCanvas("SaveProblemCanvas", kSaveHintSortingOrder);
    GameObject::DontDestroyOnLoad(root);
    Image* card = MakePanel(&root->transform, "SaveProblemHint", {0, -150}, {680, 56}, palette::kTrack, 18);
    card->gameObject().transform.rect.anchorMin = card->gameObject().transform.rect.anchorMax = {0.5f, 1};
    card->raycastTarget = false;
    Text* label = MakeText(&card->gameObject().transform, "SaveProblemHintText", {0, 0}, {650, 48}, "", 26,
                           palette::kTextLight);
    auto* hint = root->AddComponent<SaveProblemHint>();
    hint->card = &card->gameObject();
    hint->label = label;
    card->gameObject().SetActive(false);
    canvas = root->Handle();
}

// The sound list of a scene: every sound its screens request, by kind of scene.
std::vector<Sound> SoundList(const SceneFlags& flags) {
    std::vector<Sound> list{{"UI_Click_General", "UI_Click_General", 0.6f}};
    auto add = [&](std::initializer_list<const char*> names, float volume, bool loop = false) {
        for (const char* n : names) list.emplace_back(n, n, volume, loop);
    };
    const bool results = flags.gameType == sceneTypes::Race && !flags.isRaceScene;
    if (flags.isLoadingScene) {
        add({"Player_Footstep_Treadmill_1", "Player_Footstep_Treadmill_2", "Player_Footstep_Treadmill_3",
             "Player_Footstep_Treadmill_4"},
            0.45f);
        return list;
    }
    add({"UI_Buy", "UI_Upgrade", "UI_Unlock_Character", "UI_Change_Character"}, 0.75f);
    if (flags.isTrainingScene) {
        add({"Collect_Money"}, 0.6f);
        add({"Player_Footstep_Treadmill_1", "Player_Footstep_Treadmill_2", "Player_Footstep_Treadmill_3",
             "Player_Footstep_Treadmill_4"},
            0.55f);
        add({"Player_LowFootstep_Treadmill_1", "Player_LowFootstep_Treadmill_2", "Player_LowFootstep_Treadmill_3",
             "Player_LowFootstep_Treadmill_4"},
            0.35f);
    }
    if (flags.isTrainingScene || flags.isRaceScene) {
        add({"Player_Voice_Female_1", "Player_Voice_Female_2", "Player_Voice_Male_1", "Player_Voice_Male_2",
             "Player_Voice_Male_3"},
            0.7f);
    }
    if (flags.isRaceScene) {
        add({"UI_ThickPositive", "Race_Start_Countdown", "Race_End", "Booster_Speed", "Booster_Supercharge",
             "Booster_Stamina"},
            0.75f);
        add({"Track_Crowd_Loop"}, 0.4f, true);
        add({"Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2"}, 0.5f, true);
    }
    if (results) {
        add({"Applause", "Stinger_Win", "Booster_Stamina", "Collect_Money"}, 0.75f);
        add({"Track_Crowd_Loop"}, 0.4f, true);
    }
    return list;
}

}  // namespace

void BuildSceneBase(SceneContext&, const SceneFlags& flags) {
    RegisterSoundClips();

    // Every scene carries the stores and services the engine scenes carry; the ones that live for the
    // whole run keep the first copy, and later copies remove themselves.
    GameObject::Create("Database")->AddComponent<Database>();
    GameObject::Create("RemoteManager")->AddComponent<RemoteManager>();
    GameObject::Create("ADManager")->AddComponent<ADManager>();
    GameObject::Create("ADHandler")->AddComponent<ADHandler>();
    GameObject::Create("VestrelManager")->AddComponent<VestrelManager>();
    GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>()->sounds = SoundList(flags);
    GameObject::Create("HapticManager")->AddComponent<HapticManager>();

    GameObject* env = GameObject::Create("Environment");
    env->AddComponent<Environment>();
    env->AddComponent<Light>();
    GameObject* cam = GameObject::Create("MainCamera");
    cam->transform.localPosition = {0, 3, -8};
    cam->AddComponent<VirtualCamera>()->priority = 1;
    cam->AddComponent<CameraAdController>();
    MakeCanvas("Canvas", 0);
    EnsureBannerFrame();
    EnsureSaveProblemHint();

    GameObject* flow = GameObject::Create("SceneFlow");
    auto* game = flow->AddComponent<GameManager>();
    game->gameType = flags.gameType;
    game->isTrainingScene = flags.isTrainingScene;
    auto* level = flow->AddComponent<LevelManager>();
    level->levelCount = 0;  // the game ships no numbered level scenes
    level->panel = BuildTransitionPanel();
    level->isLoadingScene = flags.isLoadingScene;
    level->isRaceScene = flags.isRaceScene;
    level->isPaidRace = flags.isPaidRace;
    level->isRwRace = flags.isRwRace;
}

}  // namespace content
