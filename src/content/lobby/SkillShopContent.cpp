// The skill shop: a card with the three skills (Super Speed, Block Others, Stamina Steroid), each with
// its picture, price and lock; the learn button; the back button; the learned notice.
#include <string>

#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/lobby/StateMotion.h"
#include "core/Database.h"
#include "lobby/UIManager.h"
#include "platform/SceneData.h"

namespace content::menu {

using namespace platform;

namespace {

// The card is 760 high: the title, the three rows, the back and learn buttons. A tutorial hint stands in the
// room left above the first row and above the learn button, clear of the title and of the rows' prices.
constexpr float kTitleY = 336;  // its box is 64 high
constexpr float kRowHeight = 134;
constexpr float kRowGap = 10;
constexpr float kHintRoom = 63;
constexpr float kFirstRowY = kTitleY - 32 - kHintRoom - kRowHeight * 0.5f;
constexpr float kButtonsY = -300;  // 110 high: kHintRoom again between their tops and the last row

struct SkillRow {
    Button* select;
    GameObject* unlock;
    Text* cost;
    GameObject* moneyIcon;
};

SkillRow MakeSkillRow(Transform* panel, int skill, const std::string& unlockName, const std::string& costName,
                      const std::string& moneyIconName, const std::string& picture, const std::string& title,
                      const std::string& blurb, float y, float width) {
    SkillRow row{};
    const std::string n = std::to_string(skill);
    row.select = MakeButton(panel, "skill" + n + "Toggle", {0, y}, {width, kRowHeight}, "", ButtonStyle::Plain);
    Transform* t = &row.select->transform();
    const float left = -width * 0.5f;
    Image* backing = Decor(t, "skill" + n + "PictureBG", {left + 70, 0}, {100, 100}, palette::kAdOffer, "button", 24);
    backing->lipColor = palette::kAdOfferLip;
    backing->lipHeight = 4;
    Decor(&backing->transform(), "skill" + n + "Picture", {0, 2}, {76, 76}, Color::White(), picture);
    // The name and its line take the width between the picture and the price, so neither shrinks below
    // the type scale's smallest size.
    MakeText(t, "skill" + n + "Title", {left + 292, 24}, {316, 48}, title, 34, palette::kTextDark, TextAnchor::MiddleLeft);
    MakeText(t, "skill" + n + "Blurb", {left + 292, -24}, {316, 36}, blurb, 22, Color::Hex(0x5A6472),
             TextAnchor::MiddleLeft, false);
    row.moneyIcon = &Coin(t, moneyIconName, {width * 0.5f - 150, 0}, 44)->gameObject();
    row.cost = MakeText(t, costName, {width * 0.5f - 66, 0}, {120, 50}, "0", 34, palette::kTextDark);
    Image* lock = Decor(t, unlockName, {width * 0.5f - 26, 44}, {34, 34}, palette::kLockedLip, "lock");
    row.unlock = &lock->gameObject();
    // Red only while the money is short: a tutorial also makes the rows unpressable, and a red price
    // there would tell a player who can pay that they cannot. Once bought, the price gives way to a tick.
    menuparts::MarkUnaffordable(row.cost, [skill] {
        return UIManager::SkillPrice(skill) > Database::Instance().GetGamePlayData().money;
    });
    Image* tick = Decor(t, "skill" + n + "BoughtTick", {width * 0.5f - 110, 0}, {64, 64}, palette::kSecondary, "tick");
    menuparts::ShowWhen(&tick->gameObject(), [cost = row.cost] { return !cost->gameObject().activeSelf(); });
    return row;
}

}  // namespace

void BuildSkillShop(Transform* canvas, UIManager& ui, bool overlay) {
    SkillPanel& p = ui.skillPanel;
    p.sprintImage = {"super_speed"};
    p.slowImage = {"block_others"};
    p.staminaImage = {"stamina_steroid"};

    // The holder stays active so that its controller hears "SkillShopIn" while the card is hidden.
    const Vector2 size{680, 760};
    const Vector2 position = overlay ? Vector2{0, 470} : Vector2{0, 540};
    GameObject* holder = Group(canvas, "skillShop", position, size, {0.5f, 0});
    auto* animator = holder->AddComponent<Animator>();
    animator->controller = "ui";
    ui.skillShopAnimator = animator;

    Image* card = MakePanel(&holder->transform, "skillPanel", {0, 0}, size, palette::kPanel, 30);
    ui.uiPanels.skillPanel = &card->gameObject();
    if (overlay) {
        SetUiLayer(holder, UiLayer::Panel);
        AddBackdrop(&card->transform());
    }
    auto* motion = holder->AddComponent<StateMotion>();
    motion->animator = animator;
    motion->target = &card->gameObject();
    motion->motions["SkillShopIn"] = {StateMotion::Kind::Enter, {}, 0.35f};
    motion->motions["SkillShopOut"] = {StateMotion::Kind::Exit, {}, 0.25f};
    Transform* panel = &card->transform();

    MakeText(panel, "skillPanelTitle", {0, kTitleY}, {500, 64}, "SKILLS", 52, palette::kTextDark);
    constexpr float kStep = kRowHeight + kRowGap;
    const float width = size.x - 48;
    SkillRow speed = MakeSkillRow(panel, 1, "speedyDistanceUnlock", "speedyDistanceCostText", "skillPanel.speedMoneyIcon",
                                  p.sprintImage.name, "Super Speed", "A burst of pace", kFirstRowY, width);
    SkillRow block = MakeSkillRow(panel, 2, "blockOthersUnlock", "blockOthersCostText", "blockmoneyIcon",
                                  p.slowImage.name, "Block Others", "Slows the runners near you", kFirstRowY - kStep,
                                  width);
    SkillRow stamina = MakeSkillRow(panel, 3, "goldenBlockOthersUnlock", "goldenBlockOthersCostText",
                                    "skillPanel.staminaMoneyIcon", p.staminaImage.name, "Stamina Steroid",
                                    "Refills your stamina", kFirstRowY - 2 * kStep, width);
    p.skill1Toggle = speed.select;
    p.skill2Toggle = block.select;
    p.skill3Toggle = stamina.select;
    p.speedyDistanceUnlock = speed.unlock;
    p.blockOthersUnlock = block.unlock;
    p.goldenBlockOthersUnlock = stamina.unlock;
    p.speedyDistanceCostText = speed.cost;
    p.blockOthersCostText = block.cost;
    p.goldenBlockOthersCostText = stamina.cost;
    p.speedMoneyIcon = speed.moneyIcon;
    p.blockmoneyIcon = block.moneyIcon;
    p.staminaMoneyIcon = stamina.moneyIcon;
    for (int skill = 1; skill <= 3; ++skill) {
        Button* select = skill == 1 ? speed.select : skill == 2 ? block.select : stamina.select;
        select->AddListener(&ui, [target = &ui, skill] { target->SelectSkill(skill); });
    }

    // The plain entry that no skill is: its colour is reset with the learned skill's.
    Button* none = MakeButton(panel, "defaultToggle", {0, -200}, {10, 10}, "", ButtonStyle::Plain);
    none->gameObject().SetActive(false);
    p.defaultToggle = none;

    Button* learn = MakeButton(panel, "learnButton", {110, kButtonsY}, {380, 110}, "", ButtonStyle::Primary);
    learn->interactable = false;
    p.learnButton = learn;
    p.learnText = MakeText(&learn->transform(), "learnText", {0, 3}, {360, 90}, "LEARN", 50, Color(1, 1, 1, 0.6f));
    Bind(learn, ui, &UIManager::LearnSkill);

    // Back: to the upgrades over the training screen, to the training scene from the skills screen. It shakes
    // when a skill cannot be paid.
    Button* back = MakeButton(panel, overlay ? "trainingPanel.trainingButton" : "trainingButton", {-200, kButtonsY},
                              {200, 110}, "BACK", ButtonStyle::Secondary, 40);
    auto* backAnimator = back->gameObject().AddComponent<Animator>();
    backAnimator->controller = "ui";
    auto* backMotion = back->gameObject().AddComponent<StateMotion>();
    backMotion->animator = backAnimator;
    backMotion->motions["MoneyNotEnough"] = {StateMotion::Kind::Shake, {}, 0.4f};
    ui.trainingPanel.trainingButton = &back->gameObject();
    if (overlay) {
        Bind(back, ui, &UIManager::CloseSkillsShop);
    } else {
        ui.trainingButton = &back->gameObject();
        Bind(back, ui, &UIManager::MainMenuButton);
    }

    // The learned notice: the skill's picture and name, shown for a few seconds.
    Image* notice = MakePanel(canvas, "skillUpgradePanel", {0, 700}, {520, 300}, Color(1, 1, 1, 0.98f), 30);
    Place(&notice->gameObject(), {0, 700}, {520, 300}, {0.5f, 0});
    SetUiLayer(&notice->gameObject(), UiLayer::Message);
    notice->lipColor = palette::kAdOffer;
    notice->lipHeight = 8;
    MakeText(&notice->transform(), "skillUpgradeCaption", {0, 104}, {460, 50}, "NEW SKILL!", 40, palette::kAdOffer);
    Image* picture = Decor(&notice->transform(), "skillImage", {0, 10}, {110, 110}, Color::White(), p.sprintImage.name);
    p.skillImage = picture;
    ui.upgradeText = MakeText(&notice->transform(), "upgradeText", {0, -100}, {460, 56}, "", 42, palette::kTextDark);
    auto* noticeAnimator = notice->gameObject().AddComponent<Animator>();
    noticeAnimator->controller = "ui";
    noticeAnimator->AddTransition("SkillUpgraded", "SkillUpgraded");
    auto* noticeMotion = notice->gameObject().AddComponent<StateMotion>();
    noticeMotion->animator = noticeAnimator;
    noticeMotion->motions["SkillUpgraded"] = {StateMotion::Kind::Enter, {}, 0.35f};
    notice->gameObject().SetActive(false);
    p.skillUpgradePanel = &notice->gameObject();

    if (overlay) {
        card->transform().localScale = {0, 0, 0};
        card->gameObject().SetActive(false);
    }
}

}  // namespace content::menu
