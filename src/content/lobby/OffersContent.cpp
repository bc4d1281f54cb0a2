// The offers of the training screen: two pop-up cards (infinite stamina, new treadmill) and two timed
// buttons on the left edge (auto-run, double income).
#include <string>

#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuParts.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/Widgets.h"
#include "core/Database.h"
#include "lobby/UIManager.h"

using namespace platform;

namespace content {

namespace {

using menuparts::AddAdBadge;
using menu::Bind;
using menuparts::HitWhenVisible;

constexpr Vector2 kCardSize{600, 800};
constexpr Vector2 kClaimSize{440, 128};
constexpr Vector2 kOfferButtonSize{116, 116};
constexpr float kOfferButtonX = 86;  // from the left edge; between the stat widgets and the upgrade cards

struct PopUpParts {
    GameObject* root = nullptr;
    Image* picture = nullptr;
    Text* line = nullptr;
    Button* claim = nullptr;
    Button* loseIt = nullptr;
};

// A centred card: title, picture, a line of text, the claim button with the ad badge and the small
// "No thanks" link that grows in after the lose-it delay. The card's own image fades in after its pop,
// which is why it starts clear. Hidden and at scale 0 until offered; while shown it takes every press
// outside its buttons, so nothing behind it is pressed by mistake.
PopUpParts MakePopUp(Transform* canvas, const std::string& name, const std::string& title, const std::string& line,
                     const std::string& picture, const std::string& claimName, const std::string& loseItName) {
    PopUpParts parts;
    Image* card = MakePanel(canvas, name, {0, 40}, kCardSize);
    card->color = Color(1, 1, 1, 0);
    parts.root = &card->gameObject();

    SetUiLayer(parts.root, UiLayer::PopUp);
    // The backdrop is also the catcher of every press outside the card.
    Image* blocker = AddBackdrop(&card->transform(), /*catchesPointer*/ true);
    blocker->gameObject().name = name + "Blocker";
    blocker->transform().rect.sizeDelta = {1440, 2560};  // well past the screen on every side

    MakeText(&card->transform(), name + "Title", {0, 330}, {540, 80}, title, 48, palette::kTextDark);
    Image* glow = MakeImage(&card->transform(), name + "Glow", {0, 90}, {380, 380}, palette::kMoney.WithAlpha(0.35f),
                            "circle", 190);
    glow->raycastTarget = false;
    parts.picture = MakeImage(&card->transform(), name + "Picture", {0, 90}, {300, 300}, Color::White(), picture);
    parts.picture->raycastTarget = false;
    parts.picture->preserveAspect = true;
    parts.line = MakeText(&card->transform(), name + "Line", {0, -130}, {520, 70}, line, 30, palette::kTextDark,
                          TextAnchor::MiddleCenter, false);

    parts.claim = MakeButton(&card->transform(), claimName, {0, -245}, kClaimSize, "CLAIM", ButtonStyle::AdOffer, 46);
    AddAdBadge(parts.claim);

    parts.loseIt = MakeButton(&card->transform(), loseItName, {0, -355}, {260, 60}, "No thanks", ButtonStyle::Link, 28);
    if (auto* label = parts.loseIt->gameObject().GetComponentInChildren<Text>()) {
        label->color = palette::kTextDark.WithAlpha(0.7f);
        label->outlineWidth = 0;
        label->bold = false;
    }
    parts.loseIt->transform().localScale = {0, 0, 1};
    parts.loseIt->gameObject().AddComponent<HitWhenVisible>();

    card->transform().localScale = {0, 0, 1};
    parts.root->SetActive(false);
    return parts;
}

// A round offer button on the left edge with its picture and the ad badge. The treadmill writes the
// offer's countdown into its own label (`countdownLabel`, when the screen has it); the label moves onto
// the button's lower edge, so it shows, scales and hides with the button.
Button* MakeOfferButton(Transform* canvas, const std::string& name, float y, const std::string& picture,
                        const std::string& countdownLabel) {
    Button* button = MakeButton(canvas, name, {kOfferButtonX, y}, kOfferButtonSize, "", ButtonStyle::AdOffer);
    button->transform().rect.anchorMin = button->transform().rect.anchorMax = {0, 0.5f};
    Image* icon = MakeImage(&button->transform(), name + "Icon", {0, 14}, {72, 72}, Color::White(), picture);
    icon->raycastTarget = false;
    Image* badge = MakeImage(&button->transform(), name + "AdBadge", {44, 44}, {40, 40}, Color::White(), "ad_play", 20);
    badge->raycastTarget = false;
    if (Transform* label = canvas->FindDeep(countdownLabel)) {
        label->SetParent(&button->transform());
        Place(&label->gameObject(), {0, -38}, {kOfferButtonSize.x - 8, 36});
    }
    button->transform().localScale = {0, 0, 1};
    button->gameObject().AddComponent<HitWhenVisible>()->minScale = 0.2f;
    button->gameObject().SetActive(false);
    return button;
}

std::string Seconds(float value) { return std::to_string(static_cast<int>(value + 0.5f)); }

}  // namespace

void BuildOffers(Transform* canvas, UIManager& ui) {
    const OfferData& offer = Database::Instance().GetOfferData();

    ui.autoRunButton = &MakeOfferButton(canvas, "autoRunButton", 198, "offer_auto_run", "autoRunTimerText")->gameObject();
    Bind(ui.autoRunButton->GetComponent<Button>(), ui, &UIManager::AutoRun);
    ui.doubleMoneyButton =
        &MakeOfferButton(canvas, "doubleMoneyButton", 18, "offer_double_income", "doubleIncTimerText")->gameObject();
    Bind(ui.doubleMoneyButton->GetComponent<Button>(), ui, &UIManager::DoubleIncome);

    PopUpParts stamina = MakePopUp(canvas, "staminaPopUp", "INFINITE STAMINA",
                                   "Run without tiring for " + Seconds(offer.infiniteStaminaTimer) + " seconds",
                                   "offer_infinite_stamina", "staminaFreezeButton", "loseItStaminaPopup");
    ui.staminaPopUp = stamina.root;
    ui.staminaFreezeButton = &stamina.claim->gameObject();
    ui.loseItStaminaPopup = &stamina.loseIt->gameObject();
    Bind(stamina.claim, ui, &UIManager::FreezeStamina);
    Bind(stamina.loseIt, ui, &UIManager::FreezeStaminaLoseIt);

    PopUpParts treadmill = MakePopUp(canvas, "popUpObject", "NEW TREADMILL", "Every run earns more",
                                     "treadmill_1", "treadmillClaimButton", "loseItTreadmillPopup");
    // The treadmill writes the new level's bonus into its own label; it goes under the picture.
    if (Transform* percent = canvas->FindDeep("treadmillPopUpText")) {
        treadmill.picture->transform().localPosition = {0, 110, 0};
        treadmill.picture->transform().rect.sizeDelta = {260, 260};
        treadmill.line->transform().localPosition = {0, -55, 0};
        percent->SetParent(&treadmill.root->transform);
        Place(&percent->gameObject(), {0, -118}, {320, 70});
        percent->gameObject().SetActive(true);
    }
    ui.popUpObject = treadmill.root;
    ui.popUpImage = treadmill.picture;
    treadmill.picture->gameObject().name = "popUpImage";
    ui.loseItTreadmillPopup = &treadmill.loseIt->gameObject();
    ui.treadmillPopUpsImages = {{"treadmill_0"}, {"treadmill_1"}, {"treadmill_2"}, {"treadmill_3"}};
    Bind(treadmill.claim, ui, &UIManager::TreadmillClaim);
    Bind(treadmill.loseIt, ui, &UIManager::TreadmillLoseIt);
}

}  // namespace content
