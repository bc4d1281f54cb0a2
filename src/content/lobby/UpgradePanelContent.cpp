// The upgrade panel of the training screen: three cards (speed, stamina, income) side by side above the
// race button. Each card: title, icon, shown value, price (coin and number) or the advertisement badge
// with the grant, a lock overlay, and the boost look (infinity sign, shine, countdown with a clock).
#include <string>

#include "content/lobby/MenuLayout.h"
#include "core/Database.h"
#include "content/lobby/SpriteLook.h"
#include "content/lobby/StateMotion.h"
#include "lobby/UIManager.h"
#include "platform/SceneData.h"

namespace content::menu {

using namespace platform;

namespace {

constexpr Vector2 kCardSize{212, 188};
constexpr float kCardSpacing = 228;
constexpr Color kPriceBG{0.10f, 0.30f, 0.17f, 0.55f};
constexpr Color kBoostFace = palette::kPrimary;
constexpr Color kBoostLip = palette::kPrimaryLip;

// Shows the "AD USED" badge on a card's lock while that stat's rewarded upgrade has been taken, so the
// player sees why the card offers no video any more.
class AdUsedMarker : public Component {
public:
    int stat = 0;  // 0 speed, 1 stamina, 2 income
    GameObject* badge = nullptr;

protected:
    void LateUpdate() override {
        if (!badge) return;
        const bool taken = UIManager::AdFlagOf(Database::Instance().GetRewardedData(), stat);
        if (badge->activeSelf() != taken) badge->SetActive(taken);
    }
};

struct CardWidgets {
    Button* button;
    Text* levelText;
    Text* costText;
    Text* boughtText;
    GameObject* unlock;
    GameObject* moneyIcon;
    GameObject* costObject;
    GameObject* moneyIconObject;
    GameObject* rewardedObject;
    Text* rwAdvantageText;
    GameObject* shine;
    GameObject* infinity;
    GameObject* timerImage;
    Text* timer;
};

// `stat` names the widgets: "speed", "stamina", "income"; `Stat` is the same with a capital.
CardWidgets MakeCard(Transform* parent, const std::string& stat, const std::string& Stat, const std::string& title,
                     const std::string& boughtLabel, float x) {
    CardWidgets c{};
    c.button = MakeButton(parent, stat + "Button", {x, 0}, kCardSize, "", ButtonStyle::Secondary);
    Image* face = c.button->gameObject().GetComponent<Image>();
    face->sprite = {sprites::kUpgradeNormal};
    auto* look = c.button->gameObject().AddComponent<SpriteLook>();
    look->looks[sprites::kUpgradeNormal] = {palette::kSecondary, palette::kSecondaryLip};
    look->looks[sprites::kUpgradeRewarded] = {palette::kAdOffer, palette::kAdOfferLip};
    look->looks[sprites::kUpgradeBoost] = {kBoostFace, kBoostLip, /*greyWhenDisabled*/ false};
    Transform* card = &c.button->transform();

    MakeText(card, stat + "Title", {0, 66}, {196, 36}, title, 28);
    Decor(card, stat + "Icon", {-56, 20}, {58, 58}, Color::White(), "icon_" + stat, 12);
    c.levelText = MakeText(card, "base" + Stat + "LevelText", {34, 20}, {110, 56}, "10", 46);
    c.boughtText = MakeText(card, "base" + Stat + "BoughtText", {0, -13}, {204, 28}, boughtLabel, 22, palette::kMoney);
    c.boughtText->gameObject().SetActive(false);

    // Price: coin and number in a darker pill.
    Image* cost = Decor(card, stat + "CostObject", {0, -58}, {190, 58}, kPriceBG, "track", 29);
    c.costObject = &cost->gameObject();
    c.moneyIconObject = Group(&cost->transform(), stat + "MoneyIconObject", {-58, 0}, {44, 44});
    c.moneyIcon = &Coin(&c.moneyIconObject->transform, stat + "MoneyIcon", {0, 0}, 40)->gameObject();
    c.costText = MakeText(&cost->transform(), "base" + Stat + "CostText", {22, 0}, {130, 50}, "100", 36);

    // Advertisement offer: a play badge and the levels it grants.
    Image* rewarded = Decor(card, stat + "RewardedObject", {0, -58}, {190, 58}, palette::kAdOfferLip, "track", 29);
    Decor(&rewarded->transform(), stat + "RewardedPlay", {-60, 0}, {40, 40}, Color::White(), "play", 20);
    c.rwAdvantageText = MakeText(&rewarded->transform(), stat + "RwAdvantageText", {20, 0}, {130, 50}, "+4", 36);
    c.rewardedObject = &rewarded->gameObject();
    c.rewardedObject->SetActive(false);

    // Boost running: infinity sign over the value, a shine, and the seconds left with a clock.
    Image* shine = Decor(card, stat + "Shine", {0, 0}, {kCardSize.x - 12, kCardSize.y - 12}, Color(1, 1, 1, 0.22f),
                         "shine", 22);
    c.shine = &shine->gameObject();
    c.shine->SetActive(false);
    c.infinity = &Decor(card, stat + "Infinity", {34, 20}, {96, 56}, Color::White(), "infinity")->gameObject();
    c.infinity->SetActive(false);
    c.timerImage = &Decor(card, stat + "TimerImage", {-56, -58}, {42, 42}, Color::White(), "clock", 21)->gameObject();
    c.timerImage->SetActive(false);
    c.timer = MakeText(card, stat + "Timer", {22, -58}, {120, 50}, "25", 38);
    c.timer->gameObject().SetActive(false);

    // Lock overlay: not affordable (or the runner is not owned). It lies over the card rather than in it,
    // so it still shows when the card itself is hidden; it lets presses through to the card.
    Image* unlock = Decor(parent, stat + "ButtonUnlock", {x, 0}, kCardSize, Color(0.42f, 0.45f, 0.50f, 0.55f),
                          "button", 28);
    // In the corner, clear of the title.
    Decor(&unlock->transform(), stat + "ButtonUnlockIcon", {88, 80}, {34, 34}, Color::White(), "lock");
    Image* adUsed = Decor(&unlock->transform(), stat + "AdUsedBadge", {0, -18}, {150, 32}, palette::kTextDark, "track", 18);
    Decor(&adUsed->transform(), stat + "AdUsedClock", {-52, 0}, {26, 26}, Color::White(), "clock", 13);
    MakeText(&adUsed->transform(), stat + "AdUsedText", {14, 0}, {104, 30}, "AD USED", 22);
    adUsed->gameObject().SetActive(false);
    auto* marker = unlock->gameObject().AddComponent<AdUsedMarker>();
    marker->stat = stat == "speed" ? 0 : stat == "stamina" ? 1 : 2;
    marker->badge = &adUsed->gameObject();
    c.unlock = &unlock->gameObject();
    return c;
}

}  // namespace

void BuildUpgradePanel(Transform* canvas, UIManager& ui) {
    // The group that slides away while the skill shop is open; the upgrade tutorial shows and hides it.
    GameObject* group =
        Group(canvas, "incrementals", {0, hud::kUpgradeTrayY}, {700, hud::kUpgradeTrayHeight}, {0.5f, 0});
    auto* animator = group->AddComponent<Animator>();
    animator->controller = "ui";
    auto* motion = group->AddComponent<StateMotion>();
    motion->animator = animator;
    motion->motions["IncrementalsOut"] = {StateMotion::Kind::SlideAway, {0, -520, 0}, 0.3f};
    motion->motions["IncrementalsIn"] = {StateMotion::Kind::SlideHome, {}, 0.3f};
    ui.incrementalsAnimator = animator;
    ui.incrementalsParent = group;

    // The tray behind the cards.
    Image* tray =
        MakePanel(&group->transform, "trainingButton", {0, 0}, {704, hud::kUpgradeTrayHeight}, Color(1, 1, 1, 0.45f), 30);
    tray->raycastTarget = false;
    ui.trainingButton = &tray->gameObject();

    CardWidgets speed = MakeCard(&group->transform, "speed", "Speed", "SPEED", "Super Speed", -kCardSpacing);
    CardWidgets stamina = MakeCard(&group->transform, "stamina", "Stamina", "STAMINA", "Block Others", 0);
    CardWidgets income = MakeCard(&group->transform, "income", "Income", "INCOME", "Stamina Steroid", kCardSpacing);

    Incrementals& inc = ui.incrementals;
    IncRewardedVariables& rw = ui.incomeRewardedVariables;
    inc.speedButton = speed.button;
    inc.staminaButton = stamina.button;
    inc.incomeButton = income.button;
    inc.baseSpeedLevelText = speed.levelText;
    inc.baseStaminaLevelText = stamina.levelText;
    inc.baseIncomeLevelText = income.levelText;
    inc.baseSpeedCostText = speed.costText;
    inc.baseStaminaCostText = stamina.costText;
    inc.baseIncomeCostText = income.costText;
    inc.baseSpeedBoughtText = speed.boughtText;
    inc.baseStaminaBoughtText = stamina.boughtText;
    inc.baseIncomeBoughtText = income.boughtText;
    inc.speedButtonUnlock = speed.unlock;
    inc.staminaButtonUnlock = stamina.unlock;
    inc.incomeButtonUnlock = income.unlock;
    inc.speedMoneyIcon = speed.moneyIcon;
    inc.staminaMoneyIcon = stamina.moneyIcon;
    inc.incomeMoneyIcon = income.moneyIcon;
    rw.speedCostObject = speed.costObject;
    rw.staminaCostObject = stamina.costObject;
    rw.incomeCostObject = income.costObject;
    rw.speedMoneyIconObject = speed.moneyIconObject;
    rw.staminaMoneyIconObject = stamina.moneyIconObject;
    rw.incomeMoneyIconObject = income.moneyIconObject;
    rw.speedRewardedObject = speed.rewardedObject;
    rw.staminaRewardedObject = stamina.rewardedObject;
    rw.incomeRewardedObject = income.rewardedObject;
    rw.speedRwAdvantageText = speed.rwAdvantageText;
    rw.staminaRwAdvantageText = stamina.rwAdvantageText;
    rw.incomeRwAdvantageText = income.rwAdvantageText;
    ui.speedShine = speed.shine;
    ui.staminaShine = stamina.shine;
    ui.incomeShine = income.shine;
    ui.speedInfinity = speed.infinity;
    ui.staminaInfinity = stamina.infinity;
    ui.incomeInfinity = income.infinity;
    ui.speedTimerImage = speed.timerImage;
    ui.staminaTimerImage = stamina.timerImage;
    ui.incomeTimerImage = income.timerImage;
    ui.speedTimer = speed.timer;
    ui.staminaTimer = stamina.timer;
    ui.incomeTimer = income.timer;
    ui.normalIncImage = {sprites::kUpgradeNormal};
    ui.rwIncImage = {sprites::kUpgradeRewarded};
    ui.offerIncImage = {sprites::kUpgradeBoost};

    // Auto-run: a bar along the speed card's foot that empties as the boost runs out.
    GameObject* autoRun = Group(&speed.button->transform(), "autoRunParent", {0, -89}, {188, 16});
    Decor(&autoRun->transform, "autoRunTrack", {0, 0}, {188, 16}, palette::kTrack, "track", 8);
    Image* fill = Decor(&autoRun->transform, "autoRunFillable", {0, 0}, {182, 10}, palette::kMoney, "track", 5);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    autoRun->SetActive(false);
    ui.autoRunParent = autoRun;
    ui.autoRunFillable = fill;

    Bind(speed.button, ui, &UIManager::SpeedUpgrade);
    Bind(stamina.button, ui, &UIManager::StaminaUpgrade);
    Bind(income.button, ui, &UIManager::IncomeUpgrade);

    // Sparks over the runner on every upgrade.
    GameObject* fx = GameObject::Create("trainUpFX");
    fx->transform.localPosition = {0, 1.4f, 0};
    auto* sparks = fx->AddComponent<ParticleSystem>();
    sparks->loop = false;
    sparks->burstCount = 40;
    sparks->emissionRate = 0;
    sparks->startLifetime = 0.8f;
    sparks->startSpeed = 2.5f;
    sparks->startSize = 0.12f;
    sparks->startColor = palette::kMoney;
    sparks->endColor = Color(1, 1, 1, 0);
    sparks->shape = "sphere";
    sparks->sprite = "star";
    sparks->gravity = -2;
    ui.trainUpFX = sparks;
}

}  // namespace content::menu
