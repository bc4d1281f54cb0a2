// The race screen: HUD (warning, place, progress, skills, energy drink, way back, stamina bar and hints),
// then, in the panel layer, the countdown panel and the joining panel, each over the kit's full-screen
// backdrop.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/Widgets.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/race/RaceCourse.h"
#include "content/race/RaceCourseValues.h"
#include "content/race/RaceLayout.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "core/EventManager.h"
#include "race/OpponentNames.h"
#include "race/RaceCharacterMovement.h"
#include "race/Race_UIManager.h"

namespace content::racecourse {

using namespace platform;

namespace {

// Anchors as fractions of the parent, from the bottom left corner: {1, 0.5} is the middle of its
// right edge.
constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottom{0.5f, 0}, kBottomLeft{0, 0}, kRight{1, 0.5f},
    kCentre{0.5f, 0.5f};

// Turns a loading spinner.
class Spin : public Component {
public:
    float degreesPerSecond = values::kSpinnerTurn;

protected:
    // Scaling by deltaTime keeps the turning speed the same at every frame rate.
    void Update() override { transform().localEulerAngles.z -= degreesPerSecond * Time::deltaTime(); }
};

// Fades a card out while the panel holding it shrinks, gone before its smallest label would be drawn under the
// type scale's smallest size: a name part-way to nothing is not something to read.
class FadeAsItShrinks : public Component {
public:
    const Transform* shrinking = nullptr;  // the panel whose scale the closing tweens
    float readableScale = 1;               // the smallest label is drawn at the type scale's floor here

    // Nothing of the card is drawn any more.
    bool Gone() const { return !gameObject().activeInHierarchy() || (group_ && group_->alpha <= 0); }

protected:
    // Reuses a CanvasGroup already on the card, so one alpha governs everything inside it. Until
    // this has run, Gone() has no group to ask and goes by the active state alone.
    void Awake() override {
        group_ = gameObject().GetComponent<CanvasGroup>();
        if (!group_) group_ = gameObject().AddComponent<CanvasGroup>();
    }
    void LateUpdate() override {
        // A readableScale of 1 would divide by zero below, and a larger one would turn the fade
        // round, so then the alpha is left untouched and Gone() becomes true only when the card is
        // inactive.
        if (!shrinking || readableScale >= 1) return;
        const float scale = shrinking->localScale.y;
        // With readableScale 0.8, the alpha is 1 at scale 1, 0.5 at scale 0.9 and 0 from scale 0.8
        // down. The clamp also holds it at 1 if the scale overshoots 1.
        group_->alpha = std::clamp((scale - readableScale) / (1 - readableScale), 0.0f, 1.0f);
    }

private:
    CanvasGroup* group_ = nullptr;
};

// Counts the seconds to the start on the countdown panel, from the moment the panel shows.
class CountdownView : public Component {
public:
    Text* label = nullptr;

protected:
    // Taking the time here makes every showing of the panel count from the top again.
    void OnEnable() override { shownAt_ = Time::time(); }
    void LateUpdate() override {
        const float left = values::kCountdownSeconds - (Time::time() - shownAt_);
        // Rounds up, so with 5 seconds to count, 0.2 s after showing there are 4.8 left and the
        // label reads 5; at 4.3 s it reads 1. The lower bound keeps it at 1 if the panel stays up
        // after the time has run out. This is display only: nothing here starts the race.
        if (label) label->text = std::to_string(std::max(1, static_cast<int>(std::ceil(left))));
    }

private:
    float shownAt_ = 0;
};

// Once the runners have their bodies, each progress slider takes the shirt colour of its runner, and each
// opponent's flag moves to the left of its slider.
class ProgressTint : public Component {
public:
    Race_UIManager* screen = nullptr;

protected:
    void OnEnable() override { Subscribe(EventManager::StartRace, &ProgressTint::Tint); }

private:
    // Runs on StartRace and takes each runner by itself. A runner without a slider is skipped
    // altogether, and one without a fill image, body, mesh or material keeps the slider colour
    // given by BuildPlaceAndProgress.
    void Tint() {
        for (RaceCharacterMovement* runner : FindObjectsOfType<RaceCharacterMovement>()) {
            if (!runner->slider) continue;
            if (runner->slider->fillImage && runner->body) {
                auto* mesh = runner->body->GetComponent<MeshRenderer>();
                if (mesh && mesh->material()) runner->slider->fillImage->color = mesh->material()->color;
            }
            // The player is left out only after the tint, so the player's slider still gets its
            // shirt colour. The player needs no flag because the YOU label takes that spot.
            if (!runner->flagImage || runner->isPlayer || !screen) continue;
            const auto& sliders = screen->sliders;
            // The row is the slider's index in the manager's list. BuildPlaceAndProgress fills
            // that list from the top row down, and the flag only lands level with its slider while
            // that order is kept.
            const auto row = std::find(sliders.begin(), sliders.end(), runner->slider) - sliders.begin();
            GameObject& flag = runner->flagImage->gameObject();
            // The slider's centre lies half its width left of kProgressAt.x, so taking off the
            // whole width reaches its left end, and 40 more puts the flag clear of it. With x at
            // -20 and a width of 200, the flag is centred at -260.
            Place(&flag, {values::kProgressAt.x - values::kProgressWidth - 40, values::kProgressAt.y - row * values::kProgressGap},
                  values::kProgressFlagSize, {1, 1});
            // A runner that has been given no flag sprite shows nothing instead of a blank white
            // square.
            flag.SetActive(!runner->flagImage->sprite.empty());
        }
    }
};

// Fills its parent, so children anchored to a corner or an edge of the group sit at that corner or
// edge of the parent.
GameObject* Group(Transform* parent, const std::string& name) {
    GameObject* g = GameObject::CreateUI(name, parent);
    Stretch(g);
    return g;
}

// A picture that is only looked at: taps pass through it to whatever lies beneath, so it can be
// laid over a button without blocking it.
Image* Decor(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 anchor, Color colour,
             const std::string& sprite = "", float corner = 0) {
    Image* image = MakeImage(parent, name, at, size, colour, sprite, corner);
    // MakeImage takes no anchor, so the position has to be set again relative to the anchor wanted
    // here. Label and the sliders below do the same.
    Place(&image->gameObject(), at, size, anchor);
    image->raycastTarget = false;
    return image;
}

Text* Label(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 anchor,
            const std::string& text, float font, Color colour = palette::kTextLight,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = MakeText(parent, name, at, size, text, font, colour, align);
    Place(&t->gameObject(), at, size, anchor);
    return t;
}

// A full-screen panel in the panel layer over the kit's backdrop, which also keeps the pointer off the
// buttons below while the panel is up. The shade covers the screen while the panel shrinks away.
GameObject* BackdropPanel(Transform* canvas, const std::string& name, Image** backdrop = nullptr) {
    GameObject* panel = Group(canvas, name);
    SetUiLayer(panel, UiLayer::Panel);
    // The shade goes in before any card, since later children are drawn over earlier ones.
    Image* shade = AddBackdrop(&panel->transform, /*catchesPointer*/ true);
    // Handed out for a caller that must switch the shade separately from its panel, as the joining
    // panel does.
    if (backdrop) *backdrop = shade;
    return panel;
}

// Builds the place number and one progress slider per row, row 0 at the top. The index in
// ui->sliders is the row number, which ProgressTint relies on to find a runner's height on the
// screen.
void BuildPlaceAndProgress(Transform* hud, Race_UIManager* ui, RaceScreenParts& parts) {
    Label(hud, "placeCaption", {values::kPlaceAt.x + 80, values::kPlaceAt.y - 18}, {160, 30}, kTopLeft, "PLACE", 24);
    ui->locationText = Label(hud, "locationText", {values::kPlaceAt.x + 80, values::kPlaceAt.y - 100}, {160, 130},
                             kTopLeft, "1", values::kPlaceFont, palette::kMoney);
    for (int i = 0; i < values::kProgressRows; ++i) {
        const std::string n = "progressSlider" + std::to_string(i);
        const Vector2 at{values::kProgressAt.x - values::kProgressWidth * 0.5f,
                         values::kProgressAt.y - i * values::kProgressGap};
        // The range runs from the start line's z to the finish line's z, so a position on the
        // course can be set as the value without conversion.
        Slider* s = MakeSlider(hud, n, at, {values::kProgressWidth, values::kProgressHeight},
                               values::kProgressColours[i], false, racelayout::kStartZ, racelayout::kFinishZ);
        Place(&s->gameObject(), at, {values::kProgressWidth, values::kProgressHeight}, kTopRight);
        s->gameObject().GetComponent<Image>()->raycastTarget = false;
        // Empties the bar without calling change listeners.
        s->SetValueWithoutNotify(racelayout::kStartZ);
        ui->sliders.push_back(s);
    }
    // One flag per runner slot, shown beside its slider once the race starts.
    for (int k = 0; k < values::kProgressRows; ++k) {
        // The position is only a placeholder: ProgressTint moves the flag to its row and shows it,
        // so it stays hidden until then.
        Image* flag = Decor(hud, "runnerFlag" + std::to_string(k), {0, 0}, values::kProgressFlagSize, kTopRight,
                            Color::White(), "", 4);
        flag->gameObject().SetActive(false);
        parts.runnerFlags.push_back(flag);
    }
    // Stands where the flag of row 0 would go, which presents the top slider as the player's.
    Label(hud, "progressYouText", {values::kProgressAt.x - values::kProgressWidth - 40, values::kProgressAt.y},
          {70, 30}, kTopRight, "YOU", 22, palette::kPrimary);
}

// Builds three round skill buttons down the right edge. The table holds pointers to members of the
// manager, so a single loop can set the panel, fill and animator fields of every skill; a new row
// needs its own three fields.
void BuildSkills(Transform* hud, Race_UIManager* ui) {
    struct SkillSlot {
        const char* name;
        const char* picture;
        GameObject* Race_UIManager::*panel;
        Image* Race_UIManager::*fill;
        Animator* Race_UIManager::*animator;
    };
    const SkillSlot slots[3] = {
        {"skillPanelOne", "skill_speed", &Race_UIManager::skillPanelOne, &Race_UIManager::SkillFilledImage,
         &Race_UIManager::skillAnimator},
        {"skillPanelTwo", "skill_block", &Race_UIManager::skillPanelTwo, &Race_UIManager::SkillFilledImageTwo,
         &Race_UIManager::skillAnimatorTwo},
        {"skillPanelThree", "skill_stamina", &Race_UIManager::skillPanelThree, &Race_UIManager::SkillFilledImageThree,
         &Race_UIManager::skillAnimatorThree},
    };
    for (int i = 0; i < 3; ++i) {
        const SkillSlot& slot = slots[i];
        const Vector2 at{values::kSkillX, values::kSkillTopY - i * values::kSkillStep};
        const Vector2 size{values::kSkillSize, values::kSkillSize};
        Image* face = Decor(hud, slot.name, at, size, kRight, palette::kAdOffer, "circle");
        Decor(&face->transform(), std::string(slot.name) + "Picture", {0, 0}, size * 0.7f, kCentre, Color::White(),
              slot.picture);
        // Added after the picture so that the dark disc is drawn over it and dims it.
        Image* fill = Decor(&face->transform(), std::string(slot.name) + "Fill", {0, 0}, size, kCentre,
                            Color(0.1f, 0.12f, 0.16f, 0.7f), "circle");
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Radial360;
        fill->fillOrigin = 2;
        // The disc is cut as a pie, so the amount is the share of the face that is dimmed: 1
        // covers it all, 0.25 a quarter.
        fill->fillAmount = 1;
        auto* animator = face->gameObject().AddComponent<Animator>();
        animator->controller = "ui";
        ui->*(slot.panel) = &face->gameObject();
        ui->*(slot.fill) = fill;
        ui->*(slot.animator) = animator;
        face->gameObject().SetActive(false);
    }
}

// Builds a hidden hint, picture above text, anchored to the bottom centre. In the 200 high box the
// picture spans -20 to 100 and the text -90 to -30, so they don't touch.
GameObject* BuildHint(Transform* parent, const std::string& name, Vector2 at, const std::string& picture,
                      const std::string& text, float font, RaceScreenParts& parts) {
    GameObject* hint = GameObject::CreateUI(name, parent);
    Place(hint, at, {600, 200}, kBottom);
    // The picture's transform is kept in call order, so the index in hintPictures follows the
    // order of the BuildHint calls in BuildRaceScreen.
    parts.hintPictures.push_back(
        &Decor(&hint->transform, name + "Picture", {0, 40}, {120, 120}, kCentre, Color::White(), picture)->transform());
    Label(&hint->transform, name + "Text", {0, -60}, {600, 60}, kCentre, text, font);
    hint->SetActive(false);
    return hint;
}

// Needs ui->waitPanel, so BuildWaitPanel has to run first. Without it the shade would show the
// whole time and the countdown card would not wait for this one. The panel is left active here,
// unlike the countdown panel.
void BuildJoiningPanel(Transform* canvas, Race_UIManager* ui) {
    Image* shade = nullptr;
    GameObject* panel = BackdropPanel(canvas, "joiningPanel", &shade);
    // The countdown opens as the joining card shrinks away: one shade under both, not two on top of each other.
    GameObject* countdown = ui->waitPanel;
    menuparts::ShowWhen(&shade->gameObject(), [countdown] { return !countdown || !countdown->activeSelf(); });
    Image* card = MakePanel(&panel->transform, "joiningCard", {0, 60}, values::kJoinCardSize);
    card->raycastTarget = false;
    auto* fade = card->gameObject().AddComponent<FadeAsItShrinks>();
    fade->shrinking = &panel->transform;
    // A label of size f drawn at scale s appears at size f * s, so the limit is reached at the
    // ratio of the two sizes: with a smallest size of 20 and a name size of 25, at scale 0.8.
    fade->readableScale = values::kSmallestLabel / values::kJoinNameFont;
    // The joining card, larger, lies where the countdown card shows: that card waits until this one has
    // faded, so the two are never seen on top of each other.
    if (Transform* waitCard = countdown ? countdown->transform.FindDeep("waitCard") : nullptr) {
        menuparts::ShowWhen(&waitCard->gameObject(), [fade] { return fade->Gone(); });
        // Hidden from the outset, so the card can't flash up before the condition has first been
        // checked.
        waitCard->gameObject().SetActive(false);
    }
    Label(&card->transform(), "joiningTitle", {0, 250}, {540, 70}, kCentre, "PLAYERS JOINING", 44, palette::kTextDark);
    // Each row adds one entry to flagImages, names and loadingImages, so index k means the same
    // row in all three lists.
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        const float y = values::kJoinRowTop - k * values::kJoinRowStep;
        Decor(&card->transform(), "joiningRow" + n, {0, y}, {540, 92}, kCentre, Color::Hex(0xEEF2F7), "", 18);
        ui->flagImages.push_back(Decor(&card->transform(), "flagImage" + n, {-200, y}, values::kFlagSize, kCentre,
                                       Color::White(), std::string(race::kWaitingFlag), 6));
        Text* name = Label(&card->transform(), "joiningName" + n, {20, y}, {300, 60}, kCentre, "Waiting...",
                           values::kJoinNameFont, palette::kTextDark, TextAnchor::MiddleLeft);
        name->outlineWidth = 0;
        ui->names.push_back(name);
        Image* spinner = Decor(&card->transform(), "loadingImage" + n, {210, y}, {60, 60}, kCentre,
                               palette::kAdOffer, "spinner");
        spinner->gameObject().AddComponent<Spin>();
        ui->loadingImages.push_back(&spinner->gameObject());
    }
    ui->joiningPanel = panel;
    // Each name is copied into a string of its own, in the order of OpponentFlags().
    for (std::string_view f : race::OpponentFlags()) ui->flags.push_back(Sprite{std::string(f)});
    ui->defaultImage = Sprite{std::string(race::kWaitingFlag)};
}

void BuildWaitPanel(Transform* canvas, Race_UIManager* ui) {
    GameObject* panel = BackdropPanel(canvas, "waitPanel");
    Image* card = MakePanel(&panel->transform, "waitCard", values::kCountdownCardAt, values::kCountdownCardSize);
    card->raycastTarget = false;
    Label(&card->transform(), "waitTitle", {0, 110}, {480, 64}, kCentre, "GET READY", 48, palette::kTextDark);
    Text* number = Label(&card->transform(), "countdownText", {0, -30}, {300, 180}, kCentre, "5", 160,
                         palette::kPrimary);
    // The "5" above is only a first text: the view overwrites it in each LateUpdate while the
    // panel is active.
    panel->AddComponent<CountdownView>()->label = number;
    panel->SetActive(false);
    ui->waitPanel = panel;
}

}  // namespace

// Builds the whole screen and hands its widgets to the manager. The returned parts hold only what
// the manager isn't given: the runner flags and the hint pictures.
RaceScreenParts BuildRaceScreen() {
    RaceScreenParts parts;
    GameObject* canvasObject = MakeCanvas("RaceCanvas", 5);
    Transform* canvas = &canvasObject->transform;
    auto* ui = canvasObject->AddComponent<Race_UIManager>();
    // Sits on the canvas and not on racePanel, which is switched off below: on an inactive object
    // OnEnable would not run, and StartRace could be missed.
    canvasObject->AddComponent<ProgressTint>()->screen = ui;

    // Starts fully transparent. Stretch then replaces the size given here, so the vignette reaches
    // the edges on every screen shape.
    Image* warning = Decor(canvas, "warningImg", {0, 0}, {720, 1280}, kCentre, palette::kWarning.WithAlpha(0), "vignette");
    Stretch(&warning->gameObject());
    ui->warningImg = warning;

    GameObject* hud = Group(canvas, "racePanel");
    BuildPlaceAndProgress(&hud->transform, ui, parts);
    BuildSkills(&hud->transform, ui);
    Button* back = MakeButton(&hud->transform, "backButton", values::kBackAt, values::kBackSize, "", ButtonStyle::Plain);
    Place(&back->gameObject(), values::kBackAt, values::kBackSize, kTopRight);
    Decor(&back->transform(), "backButtonPicture", {0, 0}, values::kBackSize * 0.6f, kCentre, palette::kTextDark, "home");
    Button* drink = MakeButton(&hud->transform, "energyDrink", values::kDrinkAt, values::kDrinkSize, "",
                               ButtonStyle::AdOffer);
    Place(&drink->gameObject(), values::kDrinkAt, values::kDrinkSize, kBottomLeft);
    Decor(&drink->transform(), "energyDrinkPicture", {14, 8}, values::kDrinkSize * 0.62f, kCentre, Color::White(),
          "energy_drink");
    menuparts::AddAdBadge(drink);
    ui->energyDrink = &drink->gameObject();
    drink->AddListener(ui, &Race_UIManager::UseEnergyDrink);
    back->AddListener(ui, &Race_UIManager::BackToMenu);
    hud->SetActive(false);
    ui->racePanel = hud;

    // A child of the canvas, not of racePanel, so it is shown and hidden separately from the rest
    // of the HUD.
    Slider* stamina = MakeSlider(canvas, "staminaSlider", values::kStaminaAt, values::kStaminaSize,
                                 palette::kStaminaGreen, false, 0, 100);
    Place(&stamina->gameObject(), values::kStaminaAt, values::kStaminaSize, kBottom);
    stamina->gameObject().GetComponent<Image>()->raycastTarget = false;
    // Half the bar's width reaches its left end; of the further 34, the icon's own half takes 28,
    // leaving a gap of 6.
    Decor(&stamina->transform(), "staminaIcon", {-values::kStaminaSize.x * 0.5f - 34, 0}, {56, 56}, kCentre,
          Color::White(), "bolt");
    stamina->gameObject().SetActive(false);
    ui->staminaSlider = stamina;
    ui->sliderFillImage = stamina->fillImage;

    // Both release hints share one position and both tutorials another, so two of a pair shown
    // together would overlap.
    ui->tapHoldRelease = BuildHint(canvas, "tapHoldRelease", values::kHintAt, "tutorial_hand_up", "RELEASE TO REST",
                                   values::kHintFont, parts);
    ui->tapTapRelease = BuildHint(canvas, "tapTapRelease", values::kHintAt, "tutorial_hand_up", "STOP TAPPING TO REST",
                                  values::kHintFont, parts);
    ui->tapHoldTutorial = BuildHint(canvas, "tapHoldTutorial", values::kTutorialAt, "tutorial_hand_hold", "HOLD TO SPRINT",
                                    values::kTutorialFont, parts);
    ui->tapTapTutorial = BuildHint(canvas, "tapTapTutorial", values::kTutorialAt, "tutorial_hand_tap",
                                   "TAP FAST TO SPRINT", values::kTutorialFont, parts);

    GameObject* podium = Group(canvas, "podiumPanel");
    ui->prizeText = Label(&podium->transform, "prizeText", {0, -300}, {400, 90}, kTopLeft, "0", 64, palette::kMoney);
    // This call decides where the prize stands, 300 above the centre; it replaces the anchor and
    // offset given to Label.
    Place(&ui->prizeText->gameObject(), {0, 300}, {400, 90}, kCentre);
    podium->SetActive(false);
    ui->podiumPanel = podium;

    // The order matters: the joining panel ties its shade and the countdown card to the wait panel
    // built here.
    BuildWaitPanel(canvas, ui);
    BuildJoiningPanel(canvas, ui);
    // Comes last, when all the children built here are on the canvas.
    SortUiLayers(canvas);
    return parts;
}

}  // namespace content::racecourse
