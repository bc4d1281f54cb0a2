// The skill shop: which skills can be selected, learning with the money count-down and the notice, the
// shortage feedback, owned skills per runner, and opening and closing over the training screen.
#include <gtest/gtest.h>

#include "MenuScreen.h"
#include "core/Records.h"
#include "platform/Files.h"
#include "platform/SceneData.h"
#include "services/ADManager.h"

using namespace platform;
using menu_screen::kSkills;
using menu_screen::kTraining;
using menu_screen::MenuScreen;

namespace {

// Plays the shop from selecting a skill to owning it. Selecting marks one skill in the panel;
// learning compares its price with the balance, takes the money, sets the runner's owned flag,
// saves and shows a timed notice, whose end clears the selection. The prices are 1500, 3000 and
// 5000, and the balances in the tests are chosen around them. Tests press the buttons where the
// player could, and call the UI's operations directly where a button would be locked, to show that
// the operations keep the rules themselves.
class SkillShop : public MenuScreen {
protected:
    // Tests set owned skills and the runner in use before calling this, so Settled() has to leave
    // those alone. The money comes after it and before Open(), because the rows are locked or
    // freed by the balance the screen finds.
    void OpenSkills(float money) {
        Settled();
        gameplay().money = money;
        gameplay().lastFinalAmountMoney = money;
        Open(kSkills);
    }
    // This is a reference into the live data, so a test can write through it as well as read.
    SkillData& skills(int runnerIndex) { return runner(runnerIndex).skill; }
};

TEST_F(SkillShop, OnlySkillsThePlayerCanPayCanBeSelected) {
    // 2000 lies between the first price and the second, so exactly one row is free.
    OpenSkills(2000);
    EXPECT_TRUE(Interactable("skill1Toggle"));
    EXPECT_FALSE(Interactable("skill2Toggle"));
    EXPECT_FALSE(Interactable("skill3Toggle"));
    EXPECT_EQ(TextOf("speedyDistanceCostText"), "1500");
    EXPECT_EQ(TextOf("blockOthersCostText"), "3000");
    EXPECT_EQ(TextOf("goldenBlockOthersCostText"), "5000");
    EXPECT_TRUE(Active("speedyDistanceUnlock"));
    // Money alone does not free the learn button; a skill has to be selected first.
    EXPECT_FALSE(Interactable("learnButton"));
}

TEST_F(SkillShop, LearningPaysTheWholePriceAndShowsTheNotice) {
    // The fraction shows how the label rounds: 1600.7 - 1500 leaves 100.7, shown as 100, where
    // rounding to the nearest would give 101.
    OpenSkills(1600.7f);
    auto& learned = Watch(EventManager::skillLearnClicked);
    game.Click("skill1Toggle");
    EXPECT_TRUE(ui->skillPanel.speedyDistanceSelected);
    EXPECT_TRUE(Interactable("learnButton"));
    auto* tint = game.Widget<Image>("skill1Toggle");
    // The picked tint is 130/255 in red and 109/255 in blue, hence the tolerance instead of an
    // exact match.
    EXPECT_NEAR(tint->color.r, 0.509804f, 1e-5);
    EXPECT_NEAR(tint->color.b, 0.427451f, 1e-5);

    game.Click("learnButton");
    EXPECT_EQ(learned.count, 1);
    EXPECT_NEAR(gameplay().money, 100.7f, 1e-3);
    EXPECT_TRUE(skills(0).isSpeedSkillSelected);
    EXPECT_EQ(EconomyReports("skill_learned"), 1);
    EXPECT_EQ(AnalyticsNamed("skill_bought"), 1);
    game.Frames(3);
    EXPECT_EQ(ui->tempCoinAmount, 100);  // the count targets the whole balance
    EXPECT_EQ(TextOf("moneyText"), "100");
    EXPECT_TRUE(Active("skillUpgradePanel"));
    EXPECT_EQ(TextOf("upgradeText"), "Super Speed");
    EXPECT_EQ(game.Find("skillUpgradePanel")->GetComponent<Animator>()->triggerCount("SkillUpgraded"), 1);

    // Owned: no lock, no price, not selectable; the save already says so.
    EXPECT_FALSE(Active("speedyDistanceUnlock"));
    EXPECT_FALSE(Active("speedyDistanceCostText"));
    EXPECT_EQ(TextOf("speedyDistanceCostText"), "Bought");
    EXPECT_FALSE(Interactable("skill1Toggle"));
    // The save is checked while the notice is still up, so quitting during it cannot lose a paid
    // skill.
    EXPECT_NE(Files::ReadAllText(Database::SavePath()).value_or("").find("\"isSpeedSkillSelected\":true"),
              std::string::npos);

    // The notice ends after 4.9 s and the selection with it.
    game.Advance(4.7f);
    // Some 4.7 s have passed since the purchase plus the few frames above, just short of the end;
    // the next step takes it beyond 5.0 s.
    EXPECT_TRUE(Active("skillUpgradePanel"));
    game.Advance(0.3f);
    EXPECT_FALSE(Active("skillUpgradePanel"));
    EXPECT_FALSE(Interactable("learnButton"));
    EXPECT_FALSE(ui->skillPanel.speedyDistanceSelected);
    EXPECT_EQ(game.Widget<Image>("skill1Toggle")->color, Color::White());
}

TEST_F(SkillShop, EachRunnerOwnsItsOwnSkillsAtTheSamePrices) {
    // Runner 0 owns the skill already, which must neither lock the row for runner 1 nor mark it as
    // bought.
    skills(0).isSpeedSkillSelected = true;
    runner(1).isUnlocked = true;
    data().teamData.selectedCharacterIndex = 1;
    OpenSkills(1500);
    EXPECT_TRUE(Interactable("skill1Toggle"));
    game.Click("skill1Toggle");
    game.Click("learnButton");
    EXPECT_TRUE(skills(1).isSpeedSkillSelected);
    EXPECT_FALSE(skills(1).isBlockSkillSelected);
    // The balance equalled the price, so the comparison has to accept an exact match and leave
    // zero.
    EXPECT_FLOAT_EQ(gameplay().money, 0);
}

TEST_F(SkillShop, ABalanceThatDroppedSinceSelectingShowsTheShortage) {
    OpenSkills(1500);
    game.Click("skill1Toggle");
    // The row was selected while 1500 was enough. One coin less now makes learning fail, so the
    // price has to be compared again at the press.
    gameplay().money = 1499;
    game.Click("learnButton");
    EXPECT_FALSE(skills(0).isSpeedSkillSelected);
    EXPECT_FLOAT_EQ(gameplay().money, 1499);
    EXPECT_EQ(TextOf("notEnoughText"), "Money Is Not Enough!");
    EXPECT_EQ(game.Find("totalMoneyBG")->GetComponent<Animator>()->currentState(), "NotEnough");
    EXPECT_EQ(game.Find("trainingButton")->GetComponent<Animator>()->currentState(), "MoneyNotEnough");
    EXPECT_NE(game.Find("moneyWarn"), nullptr);
    // The label is caught in the middle of its flash; 1.35 s after the press the flash is over and
    // the colour must be white again.
    game.Advance(0.15f);
    auto* label = game.Widget<Text>("moneyText");
    EXPECT_GT(label->color.r, 0.99f);
    EXPECT_LT(label->color.g, 0.9f);  // flashing red
    game.Advance(1.2f);
    EXPECT_EQ(label->color, Color::White());
    EXPECT_EQ(game.Find("moneyWarn"), nullptr);  // the notice removed itself
}

TEST_F(SkillShop, LearningWithNothingSelectedOrAnOwnedSkillDoesNothing) {
    skills(0).isSpeedSkillSelected = true;
    // The balance covers all three prices, so a refusal below can only come from the missing
    // selection or the owned skill.
    OpenSkills(10000);
    auto& learned = Watch(EventManager::skillLearnClicked);
    ui->LearnSkill();
    EXPECT_EQ(learned.count, 1);  // the tutorial still hears the press
    ui->SelectSkill(1);           // a button would not allow it; the operation must still refuse to sell
    ui->LearnSkill();
    EXPECT_FLOAT_EQ(gameplay().money, 10000);
    EXPECT_EQ(EconomyReports("skill_learned"), 0);
}

TEST_F(SkillShop, SelectingMovesTheTintAndAnUnknownSkillOnlyReports) {
    OpenSkills(10000);
    auto& selected = Watch(EventManager::firstSkillClicked);
    game.Click("skill2Toggle");
    game.Click("skill3Toggle");
    EXPECT_FALSE(ui->skillPanel.blockOthersSelected);
    EXPECT_TRUE(ui->skillPanel.goldenBlockOthersSelected);
    EXPECT_EQ(game.Widget<Image>("skill2Toggle")->color, Color::White());
    ui->SelectSkill(7);
    // The two clicks and the unknown number make three: the event is raised even for a number that
    // selects nothing, and the earlier selection stays.
    EXPECT_EQ(selected.count, 3);
    EXPECT_TRUE(ui->skillPanel.goldenBlockOthersSelected);
    // Learning pays for the selected skill and grants that same skill.
    ui->LearnSkill();
    // The third row, named goldenBlockOthers in the panel, is stored as isStaminaSkillSelected;
    // its price of 5000 takes half of the 10000.
    EXPECT_TRUE(skills(0).isStaminaSkillSelected);
    EXPECT_FLOAT_EQ(gameplay().money, 5000);
}

// The skill lesson locks every row once a skill is picked: the picked row is still drawn in its picked colour,
// not the locked grey, so the player sees which skill LEARN buys; learning puts it back with the others.
TEST_F(SkillShop, APickedRowKeepsItsColourWhileTheRowsAreLocked) {
    OpenSkills(10000);
    game.Click("skill1Toggle");
    for (const char* row : {"skill1Toggle", "skill2Toggle", "skill3Toggle"})
        game.Widget<Button>(row)->interactable = false;  // as the lesson's lock
    // The grey flag is what keeps the picked colour visible: with it on, a locked image would be
    // drawn grey whatever its colour says.
    EXPECT_FALSE(game.Widget<Image>("skill1Toggle")->greyWhenDisabled);
    EXPECT_NE(game.Widget<Image>("skill1Toggle")->color, Color::White());
    EXPECT_TRUE(game.Widget<Image>("skill2Toggle")->greyWhenDisabled);
    EXPECT_TRUE(game.Widget<Image>("skill3Toggle")->greyWhenDisabled);
    ui->LearnSkill();
    // Six seconds are more than the notice's 4.9.
    game.Advance(6);  // past the learned notice, which clears the pick
    EXPECT_EQ(game.Widget<Image>("skill1Toggle")->color, Color::White());
    EXPECT_TRUE(game.Widget<Image>("skill1Toggle")->greyWhenDisabled);
}

TEST_F(SkillShop, OpensOverTheTrainingScreenOnceAndClosesBack) {
    Settled();
    data().tempData.skillButtonActivity = true;
    // Two races are the least that unlock the skill button.
    gameplay().totalRaceCounter = 2;
    gameplay().money = 2000;
    Open(kTraining);
    auto& opened = Watch(EventManager::skillPanelOpened);
    auto& closed = Watch(EventManager::skillPanelClosed);
    auto& clicked = Watch(EventManager::skillButtonClicked);
    game.Advance(1);
    game.Click("skillButtonObj");
    // The shop is already open, so this second request must raise neither event again.
    ui->OpenSkillsShop();
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(clicked.count, 1);
    EXPECT_TRUE(ui->isSkillShopOpen);
    // The animators change state with the press, while the panels are checked for their swap only
    // after the half second below.
    EXPECT_EQ(ui->incrementalsAnimator->currentState(), "IncrementalsOut");
    EXPECT_EQ(ui->skillShopAnimator->currentState(), "SkillShopIn");
    EXPECT_EQ(ui->raceButAnimator->currentState(), "RaceButOut");
    EXPECT_TRUE(ADManager::Instance().bannerDisabled);
    game.Advance(0.5f);
    EXPECT_TRUE(Active("skillPanel"));
    EXPECT_FALSE(Active("statPanel"));
    EXPECT_FALSE(Active("trainingButton"));
    EXPECT_TRUE(Interactable("skill1Toggle"));

    // The path is needed because the plain name finds the other trainingButton, the one just
    // checked to be hidden.
    game.Click("trainingPanel.trainingButton");
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(ui->isSkillShopOpen);
    EXPECT_FALSE(ADManager::Instance().bannerDisabled);
    EXPECT_EQ(ui->skillShopAnimator->currentState(), "SkillShopOut");
    EXPECT_EQ(ui->incrementalsAnimator->currentState(), "IncrementalsIn");
    game.Advance(0.6f);
    EXPECT_FALSE(Active("skillPanel"));
    EXPECT_TRUE(Active("statPanel"));
    EXPECT_TRUE(Active("trainingButton"));
    // Closing again (an offer asks for it) changes nothing.
    EventManager::closeSkillShop.Raise();
    EXPECT_EQ(closed.count, 1);
}

TEST_F(SkillShop, TheUpgradeCardsNameTheOwnedSkills) {
    // The names do not match: the block skill is the one shown on the stamina card, so the flag
    // and the label must be paired as here.
    skills(0).isBlockSkillSelected = true;
    Settled();
    Open(kTraining);
    EXPECT_TRUE(Active("baseStaminaBoughtText"));
    EXPECT_FALSE(Active("baseSpeedBoughtText"));
    EXPECT_FALSE(Active("baseIncomeBoughtText"));
}

TEST_F(SkillShop, TheSkillsScreenShowsTheRunnerInUse) {
    runner(2).isUnlocked = true;
    data().teamData.selectedCharacterIndex = 2;
    // A balance of zero shows that the choice of the runner picture does not depend on money.
    OpenSkills(0);
    EXPECT_FALSE(Active("skillRunner0"));
    EXPECT_FALSE(Active("skillRunner1"));
    EXPECT_TRUE(Active("skillRunner2"));
}

}  // namespace
