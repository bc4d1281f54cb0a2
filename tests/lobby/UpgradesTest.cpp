// The upgrade panel: linear prices and shown values, paid and rewarded upgrades, the once-per-race
// advertisement upgrade, the boost display, and the counting money label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuScreen.h"
#include "core/NumberFormats.h"
#include "platform/Input.h"
#include "platform/Time.h"

using namespace platform;
using menu_screen::kTraining;
using menu_screen::MenuScreen;

namespace {

// The tests open the training screen with a chosen balance, press the upgrade cards or call
// UIManager directly, and compare money, runner levels, labels, sprites and reports. An upgrade is
// either paid from the balance or, when that is short, granted for a watched advertisement, and
// one card has to show which of the two applies. A test that changes the balance or a flag after
// opening calls CheckIncrementals itself, since that is what decides the cards again.
class Upgrades : public MenuScreen {
protected:
    // A runner selected or unlocked before this call stays so, but the balance is always
    // overwritten.
    void OpenTraining(float money) {
        Settled();
        gameplay().money = money;
        // Reports compare the balance with this value, so both start equal and the first purchase
        // counts as a change.
        gameplay().lastFinalAmountMoney = money;
        Open(kTraining);
    }
};

TEST_F(Upgrades, SpeedPriceGrowsLinearlyAndTheLabelsFollow) {
    OpenTraining(1000);
    EXPECT_EQ(TextOf("baseSpeedCostText"), "100");
    EXPECT_EQ(TextOf("baseSpeedLevelText"), "10");
    game.Click("speedButton");
    // The labels are read one frame after the press.
    game.Frames(1);
    EXPECT_FLOAT_EQ(gameplay().money, 900);
    EXPECT_EQ(runner(0).speedLevel, 2);
    // One level adds 50 to the price and 2 to the shown value: 100 becomes 150 and 10 becomes 12.
    EXPECT_EQ(TextOf("baseSpeedCostText"), "150");
    EXPECT_EQ(TextOf("baseSpeedLevelText"), "12");
    EXPECT_EQ(TextOf("moneyText"), "900");
    EXPECT_EQ(EconomyReports("incremental_bought"), 1);
}

TEST_F(Upgrades, PricesUseTheRunnersBuiltInLevels) {
    // Runner 1 has baseSpeedLevel 12: with speedLevel 1 its next level costs 100 + 50 x 12.
    runner(1).isUnlocked = true;
    data().teamData.selectedCharacterIndex = 1;
    OpenTraining(5000);
    EXPECT_EQ(runner(1).baseSpeedLevel, 12);
    EXPECT_FLOAT_EQ(ui->SpeedPrice(1), 700);
    EXPECT_EQ(TextOf("baseSpeedCostText"), "700");
    game.Click("speedButton");
    // 5000 less the 700 on the label.
    EXPECT_FLOAT_EQ(gameplay().money, 4300);
}

TEST_F(Upgrades, IncomeBelongsToTheWholeTeam) {
    runner(1).isUnlocked = true;
    data().teamData.selectedCharacterIndex = 1;
    OpenTraining(1000);
    // Read before the press, because afterwards the price is that of the next level.
    const float price = ui->IncomePrice();
    game.Click("incomeButton");
    // The level is kept on runner 0 even though runner 1 is selected and pays no part of its own
    // level.
    EXPECT_EQ(runner(0).incomeLevel, 2);
    EXPECT_EQ(runner(1).incomeLevel, 1);
    EXPECT_FLOAT_EQ(gameplay().money, 1000 - price);
    data().teamData.selectedCharacterIndex = 0;
    EXPECT_FLOAT_EQ(ui->IncomePrice(), 150);
}

TEST_F(Upgrades, StaminaUpgradeTellsTheTreadmillAndIncomeRecomputesIncome) {
    OpenTraining(1000);
    // The watches are set before the first press and keep counting, so a count that is still 1
    // after the second press means nothing was added.
    auto& stamina = Watch(EventManager::staminaUpdated);
    auto& trained = Watch(EventManager::charTrained);
    auto& income = Watch(EventManager::incomeCalculator);
    game.Click("staminaButton");
    EXPECT_EQ(runner(0).staminaLevel, 2);
    EXPECT_EQ(stamina.count, 1);
    EXPECT_EQ(trained.count, 1);
    game.Click("incomeButton");
    EXPECT_EQ(income.count, 1);
    EXPECT_EQ(trained.count, 1);  // income trains nobody
}

TEST_F(Upgrades, APurchaseLandingOnTheLastReportedBalanceIsNotReported) {
    OpenTraining(300);
    // Money earned since the last report brings the balance back to it after paying 100.
    gameplay().lastFinalAmountMoney = 200;
    // 300 - 100 = 200, the same as lastFinalAmountMoney, so the purchase goes through but there is
    // no change to report.
    game.Click("speedButton");
    EXPECT_FLOAT_EQ(gameplay().money, 200);
    EXPECT_EQ(EconomyReports("incremental_bought"), 0);
}

TEST_F(Upgrades, HalfACoinShortIsShort) {
    // Half a coin below the price of 100. Rounding the balance before comparing would let this
    // purchase through.
    OpenTraining(99.5f);
    data().rewardedData.playerIncSpeedWatchRewarded = true;  // no advertisement offer either
    // The flag was changed after the screen had opened, so the card has to be decided again.
    ui->CheckIncrementals();
    EXPECT_TRUE(Active("speedButtonUnlock"));
    game.Click("speedButton");
    EXPECT_FLOAT_EQ(gameplay().money, 99.5f);
    EXPECT_EQ(runner(0).speedLevel, 1);
}

TEST_F(Upgrades, AButtonThatCannotBePaidOffersTheAdvertisementUpgradeOncePerRace) {
    OpenTraining(50);
    // The offer look: badge with the grant instead of the price.
    EXPECT_TRUE(Active("speedRewardedObject"));
    EXPECT_FALSE(Active("speedCostObject"));
    EXPECT_EQ(SpriteOf("speedButton"), "card_upgrade_ad");
    const int grant = ui->speedRandomAdvantage;
    // The grant counts levels and the badge shows the gain in the shown value, 2 for each level. A
    // grant of 4 reads "+8" and takes speedLevel from 1 to 5.
    EXPECT_EQ(TextOf("speedRwAdvantageText"), "+" + std::to_string(2 * grant));

    game.Click("speedButton");
    game.Run("ad finish");
    game.Frames(2);
    EXPECT_EQ(runner(0).speedLevel, 1 + grant);
    EXPECT_FLOAT_EQ(gameplay().money, 50);
    EXPECT_TRUE(data().rewardedData.playerIncSpeedWatchRewarded);
    EXPECT_TRUE(data().offerData.incrementalRwUsed);
    EXPECT_FALSE(ui->buttonClicked);
    EXPECT_EQ(EconomyReports("incremental_bought"), 0);

    // Taken: the button shows its price with the lock, and a press asks for no advertisement.
    EXPECT_FALSE(Active("speedRewardedObject"));
    EXPECT_TRUE(Active("speedCostObject"));
    EXPECT_TRUE(Active("speedButtonUnlock"));
    EXPECT_EQ(SpriteOf("speedButton"), "card_upgrade");
    // Counted after the first advertisement, so an equal number later proves that the second press
    // asked for none.
    const int ads = game.events().Count("ad");
    game.Click("speedButton");
    game.Frames(2);
    EXPECT_EQ(game.events().Count("ad"), ads);
    EXPECT_EQ(runner(0).speedLevel, 1 + grant);

    // The results screen clears the flag: the offer is back.
    data().rewardedData.playerIncSpeedWatchRewarded = false;
    ui->CheckIncrementals();
    EXPECT_TRUE(Active("speedRewardedObject"));
}

TEST_F(Upgrades, ARefreshShowsTheCardAsTheBalanceAndTheAdvertisementDecideWhateverItShowedBefore) {
    // The refresh resets a card and decides it again; only its outcome is set, so every change between two
    // looks must land: affordable, short with the advertisement on offer, short with it taken.
    struct Look {
        const char* name;
        float money;
        bool adTaken;
        bool cost, rewarded, lock;
        const char* sprite;
    } looks[] = {
        {"affordable", 500, false, true, false, false, "card_upgrade"},
        {"short, offer", 50, false, false, true, false, "card_upgrade_ad"},
        {"short, taken", 50, true, true, false, true, "card_upgrade"},
    };
    OpenTraining(500);
    // Three looks give nine pairs, among them each look followed by itself, so a repeated refresh
    // is covered too.
    for (const Look& from : looks) {
        for (const Look& to : looks) {
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            // Only the second look is checked. The first is there to leave its objects and sprite
            // behind for the second to replace.
            for (const Look* look : {&from, &to}) {
                gameplay().money = look->money;
                data().rewardedData.playerIncSpeedWatchRewarded = look->adTaken;
                ui->CheckIncrementals();
            }
            EXPECT_EQ(Active("speedCostObject"), to.cost);
            EXPECT_EQ(Active("speedMoneyIconObject"), to.cost);
            EXPECT_EQ(Active("speedRewardedObject"), to.rewarded);
            EXPECT_EQ(Active("speedButtonUnlock"), to.lock);
            EXPECT_TRUE(Active("speedButton"));
            EXPECT_EQ(SpriteOf("speedButton"), to.sprite);
        }
    }
}

TEST_F(Upgrades, ShownDecimalsStayRightPastTheTextsKeptForThem) {
    // More values than the panels keep texts for, asked twice: a kept text must never answer another value.
    std::vector<float> values;
    // 40 values from 10 to 29.5 in steps of 0.5, and the two zeros make 42.
    for (int i = 0; i < 40; ++i) values.push_back(10.0f + 0.5f * static_cast<float>(i));
    // The two zeros compare equal as floats, so a lookup by value alone could give one the text
    // kept for the other.
    values.push_back(-0.0f);
    values.push_back(0.0f);
    for (int round = 0; round < 2; ++round) {
        for (float v : values) EXPECT_EQ(UIManager::FloatText(v), NumberFormats::Float(v)) << v;
        // The second round asks in the opposite order, so the values meet a different set of kept
        // texts and the zeros swap places.
        std::reverse(values.begin(), values.end());
    }
    EXPECT_EQ(UIManager::FloatText(12.5f), "12.5");
}

TEST_F(Upgrades, SkippedOrFailedAdvertisementGrantsNothingAndAllowsAnotherTry) {
    for (const char* answer : {"ad skip", "ad fail"}) {
        SCOPED_TRACE(answer);
        OpenTraining(50);
        game.Click("staminaButton");
        // Stays up from the press until the advertisement is answered. Both answers have to clear
        // it, or the card could not be tried again.
        EXPECT_TRUE(ui->buttonClicked);
        game.Run(answer);
        game.Frames(2);
        EXPECT_FALSE(ui->buttonClicked);
        EXPECT_EQ(runner(0).staminaLevel, 1);
        // Still false, so the one offer of this race is not used up.
        EXPECT_FALSE(data().rewardedData.playerIncStaminaWatchRewarded);
        EXPECT_TRUE(Active("staminaRewardedObject"));
    }
}

TEST_F(Upgrades, WithoutAReadyAdvertisementThePressIsOnlyReported) {
    OpenTraining(50);
    // Has to come before the press, which finds no advertisement to show and so leaves nothing
    // pending.
    game.Run("ad unavailable rewarded");
    game.Click("incomeButton");
    game.Frames(2);
    EXPECT_FALSE(ui->buttonClicked);
    EXPECT_EQ(runner(0).incomeLevel, 1);
    EXPECT_EQ(game.events().CountContaining("analytics", "rw_income"), 1);
}

TEST_F(Upgrades, OnAFirstPlayAShortBalanceMakesNoAdvertisementOffer) {
    OpenTraining(50);
    gameplay().isFirstPlay = true;
    // isFirstPlay was set after opening, so this refresh is what applies it: the card keeps its
    // price although 50 is too little.
    ui->CheckIncrementals();
    EXPECT_FALSE(Active("speedRewardedObject"));
    EXPECT_TRUE(Active("speedCostObject"));
    gameplay().isFirstPlay = false;
}

TEST_F(Upgrades, ALockedRunnerInUseCannotBeUpgraded) {
    // Only a damaged save selects a runner the player does not own.
    data().teamData.selectedCharacterIndex = 2;
    OpenTraining(100000);
    // The methods are called directly because the speed button is hidden and cannot be pressed.
    // With 100000 the price cannot be the reason for the refusal.
    ui->SpeedUpgrade();
    ui->IncomeUpgrade();
    EXPECT_EQ(runner(2).speedLevel, 1);
    // Runner 0 is checked because the team's income level is kept there.
    EXPECT_EQ(runner(0).incomeLevel, 1);
    EXPECT_FALSE(Active("speedButton"));
    EXPECT_TRUE(Active("speedButtonUnlock"));
    EXPECT_FLOAT_EQ(gameplay().money, 100000);
}

TEST_F(Upgrades, AutoRunLocksTheSpeedButtonAndCountsDown) {
    OpenTraining(1000);
    ui->DisableSpeedIncremental();
    EXPECT_FALSE(Interactable("speedButton"));
    EXPECT_TRUE(Active("speedTimer"));
    EXPECT_TRUE(Active("speedInfinity"));
    EXPECT_TRUE(Active("autoRunParent"));
    EXPECT_FALSE(Active("baseSpeedCostText"));
    EXPECT_EQ(SpriteOf("speedButton"), "card_upgrade_boost");
    game.Frames(1);
    EXPECT_EQ(TextOf("speedTimer"), "25");
    game.Advance(10);
    EXPECT_EQ(TextOf("speedTimer"), "15");
    auto* fill = game.Widget<Image>("autoRunFillable");
    ASSERT_NE(fill, nullptr);
    // After 10 of 25 seconds 15 are left, so the bar stands at 0.6. The tolerance takes up the
    // extra frame that ran before.
    EXPECT_NEAR(fill->fillAmount, 15.0f / 25.0f, 0.01f);

    // A refresh leaves the running boost alone; the press does nothing.
    ui->CheckIncrementals();
    EXPECT_FALSE(Interactable("speedButton"));
    std::string error;
    // TryClick returns false for a button that cannot be pressed, which is the result wanted here.
    EXPECT_FALSE(game.TryClick("speedButton", error));
    EXPECT_EQ(runner(0).speedLevel, 1);

    EventManager::autoRunEnd.Raise();
    EXPECT_TRUE(Interactable("speedButton"));
    EXPECT_FALSE(Active("speedTimer"));
    EXPECT_FALSE(Active("autoRunParent"));
    EXPECT_TRUE(Active("baseSpeedCostText"));
    EXPECT_FALSE(Active("speedButtonUnlock"));  // 1000 pays for it
    EXPECT_EQ(SpriteOf("speedButton"), "card_upgrade");
}

TEST_F(Upgrades, DoubleIncomeEndsOnTheTreadmillsEvent) {
    // Too little for the income upgrade, so the advertisement offer is what the card goes back to
    // when the boost ends.
    OpenTraining(10);
    ui->DisableIncomeIncremental();
    EXPECT_FALSE(ui->isIncomeIncrementalCheckable);
    EXPECT_FALSE(Active("incomeRewardedObject"));
    EventManager::doubleMoneyEnd.Raise();
    EXPECT_TRUE(ui->isIncomeIncrementalCheckable);
    EXPECT_TRUE(Active("incomeRewardedObject"));  // re-evaluated against the short balance
}

TEST_F(Upgrades, TheCountingLabelStepsTwentyPerFrameThenShowsTheTarget) {
    // The label shows 1000; learning a 1500 skill from 2430 targets 930.
    Settled();
    gameplay().money = 2430;
    Open(menu_screen::kSkills);
    // Sets where the count begins, close to the target, so that a few frames are enough to see it
    // end.
    ui->tempCoinAmount = 1000;
    game.Click("skill1Toggle");
    game.Click("learnButton");
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        game.Frames(1);
        shown.push_back(TextOf("moneyText"));
    }
    // Steps of 20 from 1000 do not meet 930: the fourth lands on 920, below it, and the next frame
    // shows the exact target, which then stays.
    EXPECT_EQ(shown, (std::vector<std::string>{"980", "960", "940", "920", "930", "930"}));
}

TEST_F(Upgrades, TheGrantsAreDrawnFromTheThreeOffersOncePerScreen) {
    OpenTraining(0);
    for (int grant : {ui->speedRandomAdvantage, ui->staminaRandomAdvantage, ui->incomeRandomAdvantage})
        EXPECT_TRUE(grant == 2 || grant == 4 || grant == 6) << grant;
    const int speed = ui->speedRandomAdvantage;
    // Three seconds of frames must not draw a new grant, or the badge would change while the
    // player looks at it.
    game.Advance(3);
    EXPECT_EQ(ui->speedRandomAdvantage, speed);
}

}  // namespace
