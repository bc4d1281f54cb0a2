// The race-types panel: a dimmed screen with a card holding the team level, the balance, the second
// championship track and the three race cards (free, paid, rewarded). Everything starts at scale 0; the
// controller's opening sequence grows it in.
#include <string>

#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/lobby/SpriteLook.h"
#include "lobby/UIManager.h"

namespace content::menu {

using namespace platform;

namespace {

// Designed at full size; the opening sequence shows the cards at 0.7.
constexpr Vector2 kRaceCardSize{900, 330};
constexpr Color kLockShade{0.30f, 0.33f, 0.38f, 0.82f};

struct RaceCard {
    GameObject* card;
    Button* open;
    Text* title;
    Text* require;
    Text* reward;
    Text* exp;
    GameObject* unlock;
    Text* cost;
};

RaceCard MakeRaceCard(Transform* parent, const std::string& type, const std::string& buttonName,
                      const std::string& prefix, const std::string& title, float y, Color tint, ButtonStyle openStyle,
                      const std::string& openLabel) {
    RaceCard c{};
    Image* card = MakePanel(parent, type + "RaceButton", {0, y}, kRaceCardSize, Color(1, 1, 1, 0.97f), 36);
    card->lipColor = tint;
    card->lipHeight = 10;
    card->raycastTarget = false;
    card->transform().localScale = {0, 0, 0};
    c.card = &card->gameObject();
    Transform* t = &card->transform();
    Decor(t, type + "RaceStripe", {-438, 0}, {24, kRaceCardSize.y - 40}, tint, "track", 12);
    c.title = MakeText(t, type + "RaceTitleText", {-150, 112}, {520, 64}, title, 54, palette::kTextDark,
                       TextAnchor::MiddleLeft);
    Coin(t, type + "RaceRewardCoin", {-370, 14}, 60);
    c.reward = MakeText(t, prefix + "RewardText", {-200, 14}, {260, 70}, "0", 60, palette::kTextDark,
                        TextAnchor::MiddleLeft);
    Decor(t, type + "RaceExpBadge", {-370, -90}, {74, 50}, palette::kAdOffer, "track", 25);
    MakeText(t, type + "RaceExpCaption", {-370, -90}, {70, 44}, "XP", 30);
    c.exp = MakeText(t, prefix + "ExpRewardText", {-230, -90}, {200, 60}, "0", 48, palette::kTextDark,
                     TextAnchor::MiddleLeft);

    c.open = MakeButton(t, buttonName, {230, -30}, {340, 170}, openLabel, openStyle, 58);

    // The lock covers the card and names the team level it needs.
    Image* lock = Decor(t, type + "Unlock", {0, 0}, kRaceCardSize, kLockShade, "panel", 36);
    Decor(&lock->transform(), type + "UnlockIcon", {0, 40}, {84, 84}, Color::White(), "lock");
    c.unlock = &lock->gameObject();
    c.unlock->SetActive(false);
    return c;
}

}  // namespace

void BuildRaceTypesPanel(Transform* canvas, UIManager& ui) {
    RaceRequierments& r = ui.raceRequierments;
    // The panel's root keeps the full-screen rectangle (and what it catches); the shade under it is the
    // kit's backdrop, and an opaque sheet carries the header, so no HUD widget shows under the panel's own.
    Image* shade = MakeImage(canvas, "racePanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0));
    Stretch(&shade->gameObject());
    SetUiLayer(&shade->gameObject(), UiLayer::Panel);
    AddBackdrop(&shade->transform());
    Decor(&shade->transform(), "racePanelSheet", {0, 58}, {704, 1144}, Color::Hex(0xF4F6FA), "panel", 32);
    shade->transform().localScale = {0, 0, 0};
    // At scale 0 after closing the panel stays active; it must not catch the pointer then.
    shade->gameObject().AddComponent<menuparts::HitWhenVisible>();
    r.racePanel = &shade->gameObject();
    ui.uiPanels.racePanel = r.racePanel;
    Transform* panel = &shade->transform();

    Text* heading = MakeText(panel, "racePanelTitle", {0, 478}, {600, 70}, "CHOOSE A RACE", 54, palette::kTextDark);
    heading->outlineWidth = 0;

    // Team level and balance, each in a group that grows in last.
    GameObject* rankGroup = Group(panel, "teamRankTextGroup", {-200, 560}, {220, 70});
    rankGroup->transform.localScale = {0, 0, 0};
    Decor(&rankGroup->transform, "teamRankTextBG", {0, 0}, {220, 70}, Color(0, 0, 0, 0.45f), "track", 35);
    r.teamRankText = MakeText(&rankGroup->transform, "teamRankText", {0, 0}, {200, 60}, "LVL 1", 36);
    GameObject* moneyGroup = Group(panel, "raceMoneyGroup", {120, 560}, {240, 70});
    moneyGroup->transform.localScale = {0, 0, 0};
    Decor(&moneyGroup->transform, "raceMoneyBG", {0, 0}, {240, 70}, Color(0, 0, 0, 0.45f), "track", 35);
    Coin(&moneyGroup->transform, "raceMoneyCoin", {-84, 0}, 46);
    r.moneyText = MakeText(&moneyGroup->transform, "raceRequierments.moneyText", {22, 0}, {170, 60}, "0", 38);

    Button* close = MakeButton(panel, "closeButton", {300, 560}, {84, 84}, "X", ButtonStyle::Locked, 40);
    close->transform().localScale = {0, 0, 0};
    r.closeButton = &close->gameObject();
    Bind(close, ui, &UIManager::CloseRaceTypesPanel);

    // The championship stages of the race being chosen.
    GameObject* track = Group(panel, "raceArPanel", {0, 388}, {640, 90});
    ui.raceArPanel.panel = track;
    ui.raceArPanel.grayCircle = {sprites::kStageGray};
    ui.raceArPanel.greenCircle = {sprites::kStageGreen};
    ui.raceArPanel.purpleCircle = {sprites::kStagePurple};
    Slider* slider = MakeSlider(&track->transform, "raceArPanel.barSlider", {0, 0}, {540, 14}, palette::kAdOffer, false,
                                1, 5);
    slider->SetValueWithoutNotify(1);
    ui.raceArPanel.barSlider = slider;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        Image* stage = Decor(&track->transform, "raceArPanel.outline" + n, {(i - 2) * 130.0f, 0}, {60, 60},
                             palette::kLocked, sprites::kStageGray, 30);
        auto* look = stage->gameObject().AddComponent<SpriteLook>();
        look->looks[sprites::kStageGray] = {palette::kLocked, palette::kLockedLip};
        look->looks[sprites::kStageGreen] = {palette::kSecondary, palette::kSecondaryLip};
        look->looks[sprites::kStagePurple] = {palette::kAdOffer, palette::kAdOfferLip};
        MakeText(&stage->transform(), "raceArPanel.stageLabel" + n, {0, 0}, {56, 40}, i == 4 ? "F" : std::to_string(i + 1),
                 28);
        ui.raceArPanel.outlines.push_back(stage);
    }

    RaceCard free = MakeRaceCard(panel, "free", "openFreeButton", "freeRace", "FREE RACE", 200, palette::kSecondary,
                                 ButtonStyle::Primary, "RACE");
    RaceCard paid = MakeRaceCard(panel, "paid", "openPaidButton", "paidRace", "PRO RACE", -60, palette::kPrimary,
                                 ButtonStyle::Primary, "");
    RaceCard rewarded = MakeRaceCard(panel, "rewarded", "openRwButton", "rewardedRace", "BONUS RACE", -320,
                                     palette::kAdOffer, ButtonStyle::AdOffer, "");
    r.freeRaceButton = free.card;
    r.paidRaceButton = paid.card;
    r.rewardedRaceButton = rewarded.card;
    r.openFreeButton = free.open;
    r.openPaidButton = paid.open;
    r.openRwButton = rewarded.open;
    r.freeRaceTitleText = free.title;
    r.paidRaceTitleText = paid.title;
    r.rewardedRaceTitleText = rewarded.title;
    r.freeRaceRewardText = free.reward;
    r.paidRaceRewardText = paid.reward;
    r.rewardedRaceRewardText = rewarded.reward;
    r.freeRaceExpRewardText = free.exp;
    r.paidRaceExpRewardText = paid.exp;
    r.rewardedRaceExpRewardText = rewarded.exp;
    r.freeUnlock = free.unlock;
    r.paidUnlock = paid.unlock;
    r.rewardedUnlock = rewarded.unlock;

    // Requirement labels sit on the locks, along the card's foot below the price and the XP row, clear of
    // both; the free race never has one.
    const Vector2 requireAt{0, -138}, requireSize{820, 40};
    r.freeRaceRequireText = MakeText(&free.unlock->transform, "freeRaceRequireText", requireAt, requireSize, "", 36);
    r.paidRaceRequireText = MakeText(&paid.unlock->transform, "paidRaceRequireText", requireAt, requireSize, "", 36);
    r.rwRaceRequireText = MakeText(&rewarded.unlock->transform, "rwRaceRequireText", requireAt, requireSize, "", 36);

    // Price on the paid button (coin and number), "FREE" with the play badge on the rewarded one.
    Coin(&paid.open->transform(), "paidRaceCostCoin", {-90, 3}, 56);
    r.paidRaceCostText = MakeText(&paid.open->transform(), "paidRaceCostText", {34, 3}, {200, 80}, "0", 58);
    // Open by team level but not pressable: the money is short.
    menuparts::MarkUnaffordable(r.paidRaceCostText, [lock = paid.unlock, open = paid.open] {
        return !lock->activeSelf() && !open->interactable;
    });
    Decor(&rewarded.open->transform(), "rewardedRacePlay", {-100, 3}, {56, 56}, Color::White(), "play", 28);
    r.rewardedRaceCostText =
        MakeText(&rewarded.open->transform(), "rewardedRaceCostText", {30, 3}, {210, 80}, "FREE", 58);

    Bind(free.open, ui, &UIManager::OpenFreeRace);
    Bind(paid.open, ui, &UIManager::OpenPaidRace);
    Bind(rewarded.open, ui, &UIManager::OpenRewardedRace);

    shade->gameObject().SetActive(false);
}

}  // namespace content::menu
