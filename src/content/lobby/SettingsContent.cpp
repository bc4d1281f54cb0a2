// The settings gear at the top left and its fold-out card with the sound and vibration switches.
#include "content/lobby/MenuParts.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/Widgets.h"
#include "core/Database.h"
#include "lobby/SettingsPanel.h"
#include "lobby/UIManager.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"

using namespace platform;

namespace content {

namespace {

constexpr Vector2 kGearPosition{74, -74};  // from the top-left corner
constexpr float kGearSize = 96;
constexpr float kSwitchSize = 96;
constexpr float kFoldSeconds = 0.2f;

// The card follows its animator: "Opened" grows it in, "Closed" folds it away. Folded, it neither shows
// nor takes the pointer.
class SettingsFoldOut : public Component {
public:
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;

protected:
    void Start() override { Apply(false, true); }
    void LateUpdate() override {
        if (!animator) {
            if (open_) Apply(false, false);
            return;
        }
        // The state's name is compared only after an entry into a state, not on every frame.
        if (entries_.Entered(*animator)) opened_ = animator->currentState() == "Opened";
        if (opened_ != open_) Apply(opened_, false);
    }

private:
    void Apply(bool open, bool atOnce) {
        open_ = open;
        if (group) {
            group->alpha = open ? 1.0f : 0.0f;
            group->interactable = open;
            group->blocksRaycasts = open;
        }
        Tween::Kill(&transform());
        const float scale = open ? 1.0f : 0.0f;
        if (atOnce) {
            transform().localScale = {scale, scale, 1};
            return;
        }
        Tween::Scale(transform(), scale, kFoldSeconds).SetEase(open ? Ease::OutBack : Ease::InQuad);
    }
    bool open_ = false;
    bool opened_ = false;  // the animator's state is "Opened"
    StateEntryWatch entries_;
};

Button* MakeSwitch(Transform* parent, const std::string& buttonName, const std::string& imageName, Vector2 position,
                   Image** icon) {
    Button* button = MakeButton(parent, buttonName, position, {kSwitchSize, kSwitchSize}, "", ButtonStyle::Plain);
    *icon = MakeImage(&button->transform(), imageName, {0, 3}, {kSwitchSize - 28, kSwitchSize - 28}, Color::White());
    (*icon)->raycastTarget = false;
    return button;
}

}  // namespace

SettingsPanel* BuildSettings(Transform* canvas, UIManager& ui) {
    // The whole group: hidden while the race-types panel is open.
    GameObject* group = GameObject::CreateUI("settingsPanel", canvas);
    Stretch(group);
    SetUiLayer(group, UiLayer::Panel);
    ui.uiPanels.settingsPanel = group;

    Button* gear = MakeButton(&group->transform, "settingsButton", kGearPosition, {kGearSize, kGearSize}, "",
                              ButtonStyle::Plain);
    gear->transform().rect.anchorMin = gear->transform().rect.anchorMax = {0, 1};
    Image* gearIcon = MakeImage(&gear->transform(), "settingsButtonIcon", {0, 3}, {64, 64}, palette::kTextDark, "gear");
    gearIcon->raycastTarget = false;

    // The card folds out below the gear, its top pinned under it.
    Image* card = MakePanel(&group->transform, "settingsCard", {kGearPosition.x, kGearPosition.y - 190},
                            {kSwitchSize + 28, 2 * kSwitchSize + 52});
    card->transform().rect.anchorMin = card->transform().rect.anchorMax = {0, 1};
    card->transform().rect.pivot = {0.5f, 1.0f};
    card->transform().localPosition = {kGearPosition.x, kGearPosition.y - kGearSize * 0.5f - 12, 0};

    auto* panel = group->AddComponent<SettingsPanel>();
    panel->hpOn = {"haptic_on"};
    panel->hpOff = {"haptic_off"};
    panel->soundOn = {"sound_on"};
    panel->soundOff = {"sound_off"};

    Button* sound = MakeSwitch(&card->transform(), "soundButton", "soundImage", {0, kSwitchSize * 0.5f + 8},
                               &panel->soundImage);
    Button* haptic = MakeSwitch(&card->transform(), "hapticButton", "hapticImage", {0, -kSwitchSize * 0.5f - 8},
                                &panel->hapticImage);
    // The saved state shows from the very first drawn frame (the panel itself sets it again at its start).
    const GameSettingsData& settings = Database::Instance().GetGameSettingsData();
    panel->soundImage->sprite = settings.noSound ? panel->soundOff : panel->soundOn;
    panel->hapticImage->sprite = settings.noHaptic ? panel->hpOff : panel->hpOn;

    // Open, the card lies over the shade every panel has; the gear that folds it away stays above the shade.
    AddBackdrop(&card->transform());
    gear->transform().SetAsLastSibling();

    auto* animator = card->gameObject().AddComponent<Animator>();
    animator->controller = "panel";
    animator->AddTransition("Open", "Opened");
    animator->AddTransition("Close", "Closed");
    panel->animator = animator;

    auto* fold = card->gameObject().AddComponent<SettingsFoldOut>();
    fold->animator = animator;
    fold->group = card->gameObject().AddComponent<CanvasGroup>();
    card->transform().localScale = {0, 0, 1};
    fold->group->alpha = 0;
    fold->group->interactable = false;
    fold->group->blocksRaycasts = false;

    gear->AddListener(panel, &SettingsPanel::SettingsButton);
    sound->AddListener(panel, &SettingsPanel::SoundButtonClicked);
    haptic->AddListener(panel, &SettingsPanel::HapticButtonClicked);
    return panel;
}

}  // namespace content
