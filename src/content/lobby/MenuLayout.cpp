// The screen controller, the kit of the menu builders, and the small shared pieces: top bar,
// championship track, stat and level widgets, first-race blocker.
#include "content/lobby/MenuLayout.h"

#include <string>

#include "content/lobby/SpriteLook.h"
#include "content/lobby/StateMotion.h"
#include "lobby/UIManager.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

namespace content::menu {

using namespace platform;

namespace {
constexpr Color kBarDark{0.12f, 0.14f, 0.19f, 0.78f};
constexpr Color kStageGreen = palette::kSecondary;
constexpr Color kStagePurple = palette::kAdOffer;
constexpr Color kStageGray = palette::kLocked;
// Distance between stage centres: five stages at (i - 2) * 130 stand at -260, -130, 0, 130 and
// 260, symmetric about the panel's centre.
constexpr float kStageSpacing = 130;

// A horizontal bar that fills from the left.
Image* FillBar(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color fill) {
    // Half the height as corner radius gives round ends. The bar is 6 units smaller both ways, a
    // 3-unit rim, and its radius shrinks by the same 3 to keep the curves parallel: a 176 x 24
    // track has radius 12, its bar is 170 x 18 with radius 9.
    Image* track = Decor(parent, name + "Track", position, size, palette::kTrack, "track", size.y * 0.5f);
    Image* bar = Decor(&track->transform(), name, {0, 0}, {size.x - 6, size.y - 6}, fill, "track", size.y * 0.5f - 3);
    // The fill amount has an effect only on an image of the Filled type. It starts at 0, so the
    // bar is empty until the controller sets a value.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;
    return bar;
}

// Stage circles coloured by the picture the controller gives them.
void StageLook(Image* stage) {
    // Each picture name maps to a face colour and a lip colour. The keys must be the same names
    // BuildChampionshipTrack stores in the controller's circle fields, otherwise a stage given
    // that picture finds no colours here.
    auto* look = stage->gameObject().AddComponent<SpriteLook>();
    look->looks[sprites::kStageGray] = {kStageGray, palette::kLockedLip};
    look->looks[sprites::kStageGreen] = {kStageGreen, palette::kSecondaryLip};
    look->looks[sprites::kStagePurple] = {kStagePurple, palette::kAdOfferLip};
}
}  // namespace

Transform* MainCanvas() {
    // The search includes inactive objects, so a hidden canvas is reused rather than doubled. With
    // none found a new one is made, which lets the notice factories below use this as their
    // fallback parent.
    GameObject* canvas = GameObject::FindIncludingInactive("Canvas");
    if (canvas) return &canvas->transform;
    return &MakeCanvas("Canvas")->transform;
}

UIManager& CreateUIManager(const ScreenFlags& flags) {
    // The component belongs to its scene object; callers get a reference and must not delete it.
    // The flags are written right after it is added, before any builder uses it.
    auto* ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    ui->sceneTypes = flags.screen;
    ui->lobbyPanel.isLobbyScene = flags.isLobbyScene;
    ui->checkTrainingMenu = flags.checkTrainingMenu;
    ui->arLobby = flags.arLobby;
    return *ui;
}

void Bind(Button* button, UIManager& ui, void (UIManager::*operation)()) {
    // A null button is skipped silently, so a caller may pass the result of an optional widget
    // unchecked.
    if (!button) return;
    button->AddListener(&ui, operation);
}

GameObject* Group(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Vector2 anchor) {
    GameObject* group = GameObject::CreateUI(name, parent);
    // The anchor is a fraction of the parent, {0.5, 1} being top centre and {1, 1} top right, and
    // the position is the offset from that point. Negative y therefore goes down from a top
    // anchor.
    Place(group, position, size, anchor);
    return group;
}

Image* Decor(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
             const std::string& sprite, float cornerRadius) {
    Image* image = MakeImage(parent, name, position, size, color, sprite, cornerRadius);
    // Lets presses through to whatever lies beneath. There is no anchor parameter, so a caller
    // that needs an edge anchor calls Place afterwards, as the money tip does.
    image->raycastTarget = false;
    return image;
}

Image* Coin(Transform* parent, const std::string& name, Vector2 position, float size) {
    // The coin picture carries its own gold and rim.
    return Decor(parent, name, position, {size, size}, Color::White(), "coin");
}

// --- Top bar ---

void BuildTopBar(Transform* canvas, UIManager& ui) {
    // Money: coin and balance in a dark pill, top centre. The skill shop counts this label down.
    Image* moneyBG = MakeImage(canvas, "totalMoneyBG", {0, -64}, {300, 80}, kBarDark, "track", 40);
    Place(&moneyBG->gameObject(), {0, -64}, {300, 80}, {0.5f, 1});
    moneyBG->raycastTarget = false;
    Coin(&moneyBG->transform(), "moneyCoin", {-108, 0}, 58);
    Text* money = MakeText(&moneyBG->transform(), "moneyText", {28, 0}, {200, 66}, "0", 46);
    // The lobby and training records share this one label, so a text written through either shows
    // in the same counter.
    ui.lobbyPanel.moneyText = money;
    ui.trainingPanel.totalMoneyText = money;
    ui.trainingPanel.totalMoneyBG = &moneyBG->gameObject();

    // The short "not enough money" tip under the counter, flashed by the counter's "NotEnough" state.
    Image* tip = Decor(canvas, "notEnoughTip", {0, -136}, {420, 48}, palette::kWarning, "track", 24);
    Place(&tip->gameObject(), {0, -136}, {420, 48}, {0.5f, 1});
    ui.trainingPanel.notEnoughText = MakeText(&tip->transform(), "notEnoughText", {0, 0}, {400, 44}, "", 26);
    // Hidden at the start; the motion registered below is handed this object to show, so the tip
    // must be created before it.
    tip->gameObject().SetActive(false);

    auto* moneyAnimator = moneyBG->gameObject().AddComponent<Animator>();
    moneyAnimator->controller = "ui";
    auto* moneyMotion = moneyBG->gameObject().AddComponent<StateMotion>();
    // StateMotion works from this animator's state, so the link is needed for the entry below to
    // play.
    moneyMotion->animator = moneyAnimator;
    // The key has to match the animator's state name exactly.
    moneyMotion->motions["NotEnough"] = {StateMotion::Kind::Shake, {}, 0.4f, &tip->gameObject(), 1.5f};

    // Copies of the money-short notice rise from here.
    GameObject* lobbyParent = Group(canvas, "lobbyParent", {0, -200}, {600, 80}, {0.5f, 1});
    SetUiLayer(lobbyParent, UiLayer::Message);
    ui.lobbyPanel.lobbyParent = lobbyParent;
    // Makes a new notice per call, so several can be rising at once, each with its own tweens and
    // its own destruction.
    ui.moneyWarn = [](Transform* parent) -> GameObject* {
        if (!parent) parent = MainCanvas();
        Image* notice = Decor(parent, "moneyWarn", {0, 0}, {360, 56}, Color(1, 1, 1, 0.95f), "track", 28);
        notice->lipColor = palette::kWarning;
        notice->lipHeight = 4;
        MakeText(&notice->transform(), "moneyWarnText", {0, 0}, {340, 48}, "Not enough money", 28, palette::kWarning);
        Transform& t = notice->transform();
        // The target is relative to the notice's own start, 90 units higher, so it works under any
        // parent.
        Tween::LocalMoveY(t, t.localPosition.y + 90, 1.2f).SetEase(Ease::OutCubic);
        // The fade waits 0.8 seconds and takes 0.4, ending at 1.2 together with the rise and the
        // destruction. Change one of these times and the notice vanishes early or lingers.
        Tween::Fade(*notice, 0, 0.4f).SetDelay(0.8f);
        GameObject::Destroy(&notice->gameObject(), 1.2f);
        return &notice->gameObject();
    };

    // Team level, top right.
    Image* rankBG = MakeImage(canvas, "teamRankBG", {-112, -64}, {184, 80}, kBarDark, "track", 30);
    // Measured from the top right corner: centre 112 in and 184 wide, so the box ends 20 units
    // from the screen edge.
    Place(&rankBG->gameObject(), {-112, -64}, {184, 80}, {1, 1});
    rankBG->raycastTarget = false;
    MakeText(&rankBG->transform(), "teamRankCaption", {0, 20}, {170, 28}, "TEAM", 22, Color(1, 1, 1, 0.8f));
    ui.teamRank = MakeText(&rankBG->transform(), "teamRank", {0, -10}, {170, 44}, "LVL 1", 34);
}

// --- Championship track ---

void BuildChampionshipTrack(Transform* canvas, UIManager& ui) {
    GameObject* panel = Group(canvas, "arPanel", {0, -212}, {640, 100}, {0.5f, 1});
    ui.arPanel.panel = panel;
    // The track's title, so the five stages read as the championship they are.
    MakeText(&panel->transform, "arPanelTitle", {0, 56}, {400, 30}, "CHAMPIONSHIP", 24);
    // These are the names StageLook has colours for; the controller switches a stage's look by
    // giving its outline one of them.
    ui.arPanel.grayCircle = {sprites::kStageGray};
    ui.arPanel.greenCircle = {sprites::kStageGreen};
    ui.arPanel.purpleCircle = {sprites::kStagePurple};
    // The range 1 to 5 matches the five stages. The slider is made before them, so the circles are
    // drawn over the bar.
    Slider* slider = MakeSlider(&panel->transform, "arPanel.barSlider", {0, 0}, {540, 16}, palette::kSecondary, false,
                                1, 5);
    // Sets the first stage without calling change listeners.
    slider->SetValueWithoutNotify(1);
    ui.arPanel.barSlider = slider;
    // Each pass appends one entry to outlines, sliderMaps and sliderMapImages, so the same index
    // means the same stage in all three. Keep the appends together, or the numbers and ticks drift
    // away from their circles.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        GameObject* stage = Group(&panel->transform, "arPanel.stage" + n, {(i - 2) * kStageSpacing, 0}, {76, 76});
        Image* outline = Decor(&stage->transform, "arPanel.outline" + n, {0, 0}, {68, 68}, kStageGray,
                               sprites::kStageGray, 34);
        outline->lipColor = palette::kLockedLip;
        outline->lipHeight = 4;
        StageLook(outline);
        ui.arPanel.outlines.push_back(outline);
        ui.sliderMaps.push_back(MakeText(&stage->transform, "sliderMap" + n, {0, 2}, {64, 44}, std::to_string(i + 1), 30));
        // A finished stage shows a tick instead of its race number.
        Image* tick = Decor(&stage->transform, "sliderMapImage" + n, {0, 0}, {44, 44}, Color::White(), "check");
        // The tick is off twice, as a component and as an object; both must be turned on before it
        // shows.
        tick->SetEnabled(false);
        tick->gameObject().SetActive(false);
        ui.sliderMapImages.push_back(tick);
    }
}

// --- Stat bars and level widget ---

void BuildStatWidgets(Transform* canvas, UIManager& ui) {
    // Left of centre and clear of the treadmill's stamina bar on the right edge.
    Image* stats = MakePanel(canvas, "statPanel", {156, -318}, {280, 104}, Color(1, 1, 1, 0.9f), 22);
    // From the top left corner the panel covers 16 to 296 units across.
    Place(&stats->gameObject(), {156, -318}, {280, 104}, {0, 1});
    stats->raycastTarget = false;
    MakeText(&stats->transform(), "statPanelSpeedCaption", {-92, 22}, {80, 30}, "SPD", 24, palette::kTextDark);
    ui.incrementals.speedStatImage = FillBar(&stats->transform(), "speedStatImage", {36, 22}, {176, 24},
                                             palette::kPrimary);
    MakeText(&stats->transform(), "statPanelStaminaCaption", {-92, -22}, {80, 30}, "STA", 24, palette::kTextDark);
    ui.incrementals.staminaStatImage = FillBar(&stats->transform(), "staminaStatImage", {36, -22}, {176, 24},
                                               palette::kSecondary);
    ui.incrementals.statPanel = &stats->gameObject();

    Image* level = MakePanel(canvas, "levelProgress", {-224, -318}, {280, 104}, Color(1, 1, 1, 0.9f), 22);
    // From the top right corner the widget covers 84 to 364 units inwards. The 84 free units at
    // the edge are the room for the stamina bar, and on a 720-wide screen 60 units remain between
    // this widget and the stat panel.
    Place(&level->gameObject(), {-224, -318}, {280, 104}, {1, 1});
    level->raycastTarget = false;
    MakeText(&level->transform(), "levelProgressCaption", {0, 28}, {260, 30}, "RUNNER LEVEL", 22, palette::kTextDark);
    ui.incrementals.currentLevelText =
        MakeText(&level->transform(), "currentLevelText", {-94, -16}, {84, 36}, "LVL 1", 24, palette::kTextDark);
    // The bar spans -48 to 48 and the two 84-wide labels begin at 52 on either side, a gap of 4. A
    // wider bar would run under the level texts.
    ui.incrementals.levelProgressImage =
        FillBar(&level->transform(), "levelProgressImage", {0, -16}, {96, 22}, palette::kAdOffer);
    ui.incrementals.nextLevelText =
        MakeText(&level->transform(), "nextLevelText", {94, -16}, {84, 36}, "LVL 2", 24, palette::kTextDark);
    ui.incrementals.levelProgress = &level->gameObject();
}

// --- First race ---

void BuildFirstRaceBlocker(Transform* canvas, UIManager& ui) {
    // Fully transparent, yet it still takes the pointer because raycastTarget is not switched off
    // as it is for the decorations.
    Image* blocker = MakeImage(canvas, "firstRaceBlocker", {0, 0}, {720, 1280}, Color(0, 0, 0, 0));
    // Replaces the fixed 720 x 1280 size, so screens of other proportions are covered to the edges
    // too.
    Stretch(&blocker->gameObject());
    SetUiLayer(&blocker->gameObject(), UiLayer::Message);  // over everything the screen shows
    // While inactive it catches nothing; activating it through the controller's field is what
    // blocks the screen.
    blocker->gameObject().SetActive(false);
    ui.firstRaceBlocker = &blocker->gameObject();
}

}  // namespace content::menu
