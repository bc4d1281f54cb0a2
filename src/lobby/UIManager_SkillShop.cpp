// The skill shop: three race skills per runner, bought once with money.
#include <cmath>
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/NumberFormats.h"
#include "lobby/UIManager.h"
#include "platform/Tween.h"
#include "platform/WidgetOps.h"
#include "services/ADManager.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {

// Sells three skills to the runner in use and keeps the shop's rows in step with what is owned and
// affordable. ViewOf maps a skill number to its flags and widgets, so the other methods treat the
// three rows alike. SelectSkill marks one row, LearnSkill reads that mark, takes the money and
// starts SkillUpgradeTime, which grants the skill and later clears the mark. Opening and closing
// the shop are mirror images guarded by isSkillShopOpen.
constexpr Color kSelectedTint{0.509804f, 1.0f, 0.427451f, 1.0f};
// How long the purchase notice stays up before SkillUpgradeTime hides it and resets the row.
constexpr float kNoticeSeconds = 4.9f;

// One skill's data and widgets. The stamina skill uses the golden-block-others widgets.
struct SkillView {
    // Points into the runner's own data and is null without a runner, so test it before reading.
    // The selected and bought pointers lead to panel members and need no such test.
    bool* owned;
    float price;
    bool* selected;
    bool* bought;
    GameObject* unlock;
    Text* costText;
    GameObject* moneyIcon;
    Button* selectButton;
    Sprite picture;
    const char* noticeText;
    const char* analyticsName;
    Text* upgradePanelLabel;
};

// Skill 1, 2 or 3 of the runner in use; nullptr owned flag when there is no such runner.
SkillView ViewOf(UIManager& ui, int skill, CharacterData* runner) {
    const float price = UIManager::SkillPrice(skill);
    SkillPanel& p = ui.skillPanel;
    Incrementals& inc = ui.incrementals;
    SkillData* s = runner ? &runner->skill : nullptr;
    switch (skill) {
        case 1:
            return {s ? &s->isSpeedSkillSelected : nullptr, price, &p.speedyDistanceSelected,
                    &p.speedyDistanceBought, p.speedyDistanceUnlock, p.speedyDistanceCostText, p.speedMoneyIcon,
                    p.skill1Toggle, p.sprintImage, "Super Speed", "Speed", inc.baseSpeedBoughtText};
        case 2:
            return {s ? &s->isBlockSkillSelected : nullptr, price, &p.blockOthersSelected,
                    &p.blockOthersBought, p.blockOthersUnlock, p.blockOthersCostText, p.blockmoneyIcon,
                    p.skill2Toggle, p.slowImage, "Block Others", "BlockOthers", inc.baseStaminaBoughtText};
        // Anything other than 1 or 2 lands on the stamina skill, here and in SkillPrice, so
        // callers must keep the number within 1 to 3.
        default:
            return {s ? &s->isStaminaSkillSelected : nullptr, price, &p.goldenBlockOthersSelected,
                    &p.goldenBlockOthersBought, p.goldenBlockOthersUnlock, p.goldenBlockOthersCostText,
                    p.staminaMoneyIcon, p.skill3Toggle, p.staminaImage, "Stamina Steroid", "Stamina",
                    inc.baseIncomeBoughtText};
    }
}

}  // namespace

float UIManager::SkillPrice(int skill) {
    const ValuesData& v = Database::Instance().GetValuesData();
    return skill == 1 ? v.firstSkillCost : skill == 2 ? v.secondSkillCost : v.thirdSkillCost;
}

namespace {

// A picked row keeps its colour when locked: the skill tutorial locks every row but LEARN once a skill is
// picked, and greyed the pick would no longer show which skill LEARN buys.
void Tint(Button* button, Color colour) {
    // White marks a row that is not picked, so tinting it white also restores the greying; any
    // other colour turns greying off.
    if (Image* image = ImageOf(button)) {
        image->color = colour;
        image->greyWhenDisabled = colour == Color::White();
    }
}

}  // namespace

void UIManager::UpdateSkillPanelView() {
    if (!lobbyPanel.isLobbyScene) return;
    Database& db = Database::Instance();
    // Without a runner the rows appear unowned and for sale, but LearnSkill refuses the purchase
    // because the owned flag is null.
    CharacterData* runner = RunnerAt(db.GetTeamData().selectedCharacterIndex);
    const float money = db.GetGamePlayData().money;
    for (int skill = 1; skill <= 3; ++skill) {
        SkillView v = ViewOf(*this, skill, runner);
        const bool owned = v.owned && *v.owned;
        *v.bought = owned;
        if (owned) {
            SetActive(v.unlock, false);
            SetActive(v.moneyIcon, false);
            SetText(v.costText, "Bought");
            SetActive(v.costText, false);
            SetActive(v.upgradePanelLabel, true);
            SetInteractable(v.selectButton, false);
        } else {
            SetActive(v.unlock, true);
            SetActive(v.moneyIcon, true);
            SetText(v.costText, FloatText(v.price));
            SetActive(v.costText, true);
            SetActive(v.upgradePanelLabel, false);
            // A row can be picked only if its price is covered, with an exact balance being
            // enough. This is a display state, so LearnSkill tests the money again.
            SetInteractable(v.selectButton, v.price <= money);
        }
    }
}

void UIManager::OpenSkillsShop() {
    // A second press while open would repeat the events and restart the animations.
    if (isSkillShopOpen) return;
    VestrelManager::instance->SkillsButtonClicked();
    ClickFeedback();
    EventManager::swipeLock.Raise(true);
    // The rows are brought up to date before the shop slides in, so old prices or ownership do not
    // show.
    UpdateSkillPanelView();
    SetActive(trainingButton, false);
    ScaleTo(incrementals.statPanel, 0.0f, 0.25f, true);
    ScaleTo(incrementals.levelProgress, 0.0f, 0.25f, true);
    PlayState(arrowLeftAnimator, "LeftOut");
    PlayState(arrowRightAnimator, "RightOut");
    PlayState(raceButAnimator, "RaceButOut");
    PlayState(skillButAnimator, "SkillsOut");
    PlayState(lobbyButAnimator, "RaceButOut");
    PlayState(incrementalsAnimator, "IncrementalsOut");
    PlayState(skillShopAnimator, "SkillShopIn");
    ADManager& ads = ADManager::Instance();
    // The flag and the call go together, and CloseSkillsShop reverses both; changing one side
    // alone would leave the banner state out of step with the shop.
    ads.bannerDisabled = true;
    ads.BannerAds(false);
    EventManager::skillPanelOpened.Raise();
    isSkillShopOpen = true;
    EventManager::skillButtonClicked.Raise();
}

// Undoes OpenSkillsShop step by step, so anything hidden, locked or animated out there needs its
// counterpart here. The stats are refreshed first, as a skill may have been bought meanwhile.
void UIManager::CloseSkillsShop() {
    if (!isSkillShopOpen) return;
    CheckIncrementals();
    ClickFeedback();
    EventManager::swipeLock.Raise(false);
    SetActive(trainingButton, true);
    ShakeIn(incrementals.statPanel);
    ShakeIn(incrementals.levelProgress);
    PlayState(arrowLeftAnimator, "LeftIn");
    PlayState(arrowRightAnimator, "RightIn");
    PlayState(raceButAnimator, "RaceButIn");
    PlayState(skillButAnimator, "SkillsIn");
    PlayState(lobbyButAnimator, "RaceButIn");
    PlayState(incrementalsAnimator, "IncrementalsIn");
    PlayState(skillShopAnimator, "SkillShopOut");
    ADManager& ads = ADManager::Instance();
    ads.bannerDisabled = false;
    ads.BannerAds(true);
    EventManager::skillPanelClosed.Raise();
    isSkillShopOpen = false;
    // Comes last because it shows or hides the main buttons again according to their unlock flags.
    CheckProgress();
}

void UIManager::SelectSkill(int skill) {
    if (!lobbyPanel.isLobbyScene) return;
    ClickFeedback();
    skillIndex = skill;
    // A number outside 1 to 3 is stored and announced but leaves the rows and the earlier pick
    // untouched.
    if (skill >= 1 && skill <= 3) {
        CharacterData* runner = RunnerAt(Database::Instance().GetTeamData().selectedCharacterIndex);
        // All three rows are rewritten, not just the picked one, which keeps at most one selected
        // flag set; LearnSkill relies on that.
        for (int other = 1; other <= 3; ++other) {
            SkillView v = ViewOf(*this, other, runner);
            *v.selected = other == skill;
            Tint(v.selectButton, other == skill ? kSelectedTint : Color::White());
        }
        // LEARN is enabled by a pick and disabled again when the purchase notice ends.
        SetInteractable(skillPanel.learnButton, true);
        if (skillPanel.learnText) skillPanel.learnText->color = Color::White();
        UpdateSkillPanelView();
    }
    EventManager::firstSkillClicked.Raise();
}

void UIManager::LearnSkill() {
    EventManager::skillLearnClicked.Raise();
    int skill = 0;
    if (skillPanel.speedyDistanceSelected) skill = 1;
    else if (skillPanel.blockOthersSelected) skill = 2;
    else if (skillPanel.goldenBlockOthersSelected) skill = 3;
    if (skill == 0) return;
    ClickFeedback();

    Database& db = Database::Instance();
    GameplayData& gameplay = db.GetGamePlayData();
    CharacterData* runner = RunnerAt(db.GetTeamData().selectedCharacterIndex);
    SkillView v = ViewOf(*this, skill, runner);
    // Stops the purchase before any money moves when there is no runner or the skill is already
    // owned.
    if (!v.owned || *v.owned) return;

    // A refusal only gives warnings: the money label turns red and back over 0.6 s, while balance
    // and selection stay as they were.
    if (v.price > gameplay.money) {
        if (Text* label = trainingPanel.totalMoneyText) {
            Tween::Sequence()
                .Append(Tween::Color(*label, Color(1, 0, 0, 1), 0.3f))
                .Append(Tween::Color(*label, Color::White(), 0.3f));
        }
        SetText(trainingPanel.notEnoughText, "Money Is Not Enough!");
        Instantiate(moneyWarn, lobbyPanel.lobbyParent);
        PlayState(AnimatorOf(trainingPanel.totalMoneyBG), "NotEnough");
        PlayState(AnimatorOf(trainingPanel.trainingButton), "MoneyNotEnough");
        return;
    }

    // The fraction of a price is dropped: at 250.5 the charge is 250, and a balance of 1000.7
    // falls to 750.7. The same whole cost is used for the counter, the report and the charge.
    const auto cost = static_cast<int>(v.price);
    // The end figure is worked out from the balance before payment, so this must stand above the
    // subtraction; afterwards the cost would be taken off twice.
    StartCoroutine(MoneyDecrease(static_cast<int>(gameplay.money) - cost));
    VestrelManager::ReportMoneyMovement(gameplay.money, gameplay.money - static_cast<float>(cost), "skill_learned");
    gameplay.money -= static_cast<float>(cost);
    db.SetGamePlayData(gameplay);
    db.SaveData();

    if (skillPanel.skillImage) skillPanel.skillImage->sprite = v.picture;
    SetActive(skillPanel.skillUpgradePanel, true);
    if (Animator* notice = AnimatorOf(skillPanel.skillUpgradePanel)) notice->SetTrigger("SkillUpgraded");
    EventManager::playSound.Raise("UI_Buy");
    // The skill paid for is the one granted, whatever was selected last.
    StartCoroutine(SkillUpgradeTime(skill));
    VestrelManager::instance->SkillBought(v.analyticsName);
}

// A coroutine in two parts: it grants and saves the skill first, then waits out the notice and
// resets the shop. The id is a copy, so a new selection during the wait does not change it.
Routine UIManager::SkillUpgradeTime(int id) {
    Database& db = Database::Instance();
    // ViewOf would treat a bad id as the stamina skill, so without this test that skill would be
    // granted.
    if (id < 1 || id > 3) {
        db.SaveData();
        co_return;
    }
    {
        // Runner and view live in a block that ends before the wait, so no pointer into the team
        // data is carried across it.
        CharacterData* runner = RunnerAt(db.GetTeamData().selectedCharacterIndex);
        SkillView v = ViewOf(*this, id, runner);
        if (v.owned) *v.owned = true;
        db.SetTeamData(db.GetTeamData());
        // Saved at once: the money is already paid, so the skill must not wait for the notice to end.
        db.SaveData();
        SetText(upgradeText, v.noticeText);
        UpdateSkillPanelView();
    }
    co_await WaitForSeconds(kNoticeSeconds);
    SetActive(skillPanel.skillUpgradePanel, false);
    SetInteractable(skillPanel.learnButton, false);
    // The view is built afresh because the selected runner can have changed during the wait; only
    // its panel flag and button are used from here on.
    SkillView v = ViewOf(*this, id, RunnerAt(Database::Instance().GetTeamData().selectedCharacterIndex));
    *v.selected = false;
    Tint(v.selectButton, Color::White());
    Tint(skillPanel.defaultToggle, Color::White());
    Database::Instance().SaveData();
}
