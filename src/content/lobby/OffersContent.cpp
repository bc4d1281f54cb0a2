// The offers of the training screen: two pop-up cards (infinite stamina, new treadmill) and two timed
// buttons on the left edge (auto-run, double income).
#include <string>

#include "content/lobby/MenuParts.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/Widgets.h"
#include "core/Database.h"
#include "lobby/UIManager.h"

using namespace platform;

namespace content {

namespace {

using menuparts::AddAdBadge;
using menuparts::Bind;
using menuparts::HitWhenVisible;

constexpr Vector2 kCardSize{600, 800};
constexpr Vector2 kClaimSize{440, 128};
constexpr Vector2 kOfferButtonSize{150, 150};
constexpr float kOfferButtonX = 96;  // from the left edge

struct PopUpParts {
    GameObject* root = nullptr;
    Image* picture = nullptr;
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

    GameObject* blocker = GameObject::CreateUI(name + "Blocker", &card->transform());
    Stretch(blocker);
    blocker->transform.rect.sizeDelta = {1440, 2560};  // well past the screen on every side
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);

    MakeText(&card->transform(), name + "Title", {0, 330}, {540, 80}, title, 48, palette::kTextDark);
    Image* glow = MakeImage(&card->transform(), name + "Glow", {0, 90}, {380, 380}, palette::kMoney.WithAlpha(0.35f),
                            "circle", 190);
    glow->raycastTarget = false;
    parts.picture = MakeImage(&card->transform(), name + "Picture", {0, 90}, {300, 300}, Color::White(), picture);
    parts.picture->raycastTarget = false;
    parts.picture->preserveAspect = true;
    MakeText(&card->transform(), name + "Line", {0, -130}, {520, 70}, line, 30, palette::kTextDark,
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

// A round offer button on the left edge, with its picture, its name, the ad badge and the countdown label
// the treadmill writes while the offer stands.
Button* MakeOfferButton(Transform* canvas, const std::string& name, float y, const std::string& picture,
                        const std::string& label) {
    Button* button = MakeButton(canvas, name, {kOfferButtonX, y}, kOfferButtonSize, "", ButtonStyle::AdOffer);
    button->transform().rect.anchorMin = button->transform().rect.anchorMax = {0, 0.5f};
    Image* icon = MakeImage(&button->transform(), name + "Icon", {0, 22}, {84, 84}, Color::White(), picture);
    icon->raycastTarget = false;
    MakeText(&button->transform(), name + "Label", {0, -42}, {140, 34}, label, 24);
    Image* badge = MakeImage(&button->transform(), name + "AdBadge", {56, 56}, {44, 44}, Color::White(), "ad_play", 22);
    badge->raycastTarget = false;
    MakeText(&button->transform(), name + "CountdownText", {0, -100}, {140, 40}, "15", 30);
    button->transform().localScale = {0, 0, 1};
    button->gameObject().AddComponent<HitWhenVisible>()->minScale = 0.2f;
    button->gameObject().SetActive(false);
    return button;
}

std::string Seconds(float value) { return std::to_string(static_cast<int>(value + 0.5f)); }

}  // namespace

void BuildOffers(Transform* canvas, UIManager& ui) {
    const OfferData& offer = Database::Instance().GetOfferData();

    ui.autoRunButton = &MakeOfferButton(canvas, "autoRunButton", 230, "offer_auto_run", "AUTO RUN")->gameObject();
    Bind(ui.autoRunButton->GetComponent<Button>(), ui, &UIManager::AutoRun);
    ui.doubleMoneyButton =
        &MakeOfferButton(canvas, "doubleMoneyButton", 40, "offer_double_income", "2X INCOME")->gameObject();
    Bind(ui.doubleMoneyButton->GetComponent<Button>(), ui, &UIManager::DoubleIncome);

    PopUpParts stamina = MakePopUp(canvas, "staminaPopUp", "INFINITE STAMINA",
                                   "Run without tiring for " + Seconds(offer.infiniteStaminaTimer) + " seconds",
                                   "offer_infinite_stamina", "staminaFreezeButton", "loseItStaminaPopup");
    ui.staminaPopUp = stamina.root;
    ui.staminaFreezeButton = &stamina.claim->gameObject();
    ui.loseItStaminaPopup = &stamina.loseIt->gameObject();
    Bind(stamina.claim, ui, &UIManager::FreezeStamina);
    Bind(stamina.loseIt, ui, &UIManager::FreezeStaminaLoseIt);

    PopUpParts treadmill = MakePopUp(canvas, "popUpObject", "NEW TREADMILL", "A better treadmill, for good",
                                     "treadmill_1", "treadmillClaimButton", "loseItTreadmillPopup");
    ui.popUpObject = treadmill.root;
    ui.popUpImage = treadmill.picture;
    treadmill.picture->gameObject().name = "popUpImage";
    ui.loseItTreadmillPopup = &treadmill.loseIt->gameObject();
    ui.treadmillPopUpsImages = {{"treadmill_0"}, {"treadmill_1"}, {"treadmill_2"}, {"treadmill_3"}};
    Bind(treadmill.claim, ui, &UIManager::TreadmillClaim);
    Bind(treadmill.loseIt, ui, &UIManager::TreadmillLoseIt);
}

}  // namespace content
