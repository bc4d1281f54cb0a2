// Roster arrows, the runner unlock display and the runner purchase.
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/NumberFormats.h"
#include "lobby/UIManager.h"
#include "platform/Log.h"
#include "platform/WidgetOps.h"
#include "services/VestrelManager.h"

using namespace platform;

// Handles browsing the roster and buying the second and third runners. The swipes only raise
// events and then refresh the stat display through CheckIncrementals, which comes last so that it
// follows the change of runner. CheckUnlockSystem and UnlockCharacter both work on the runner
// being shown, not the selected one, and take prices from the same two values, so the label and
// the charge agree.
void UIManager::LeftCharacterSwipe() {
    EventManager::staminaReset.Raise();
    EventManager::playSound.Raise("UI_Change_Character");
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    EventManager::leftCharacterSwipe.Raise();
    CheckIncrementals();
}

void UIManager::RightCharacterSwipe() {
    EventManager::staminaReset.Raise();
    EventManager::leftCharChangeClicked.Raise();
    EventManager::playSound.Raise("UI_Change_Character");
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    EventManager::rightCharacterSwipe.Raise();
    CheckIncrementals();
}

void UIManager::CheckUnlockSystem() {
    const int shown = GetTempSelectedCharIndex();
    const ValuesData& values = Database::Instance().GetValuesData();
    float price = 0;
    if (shown == 1) {
        price = values.secondCharCost;
    } else if (shown == 2) {
        price = values.thirdCharCost;
    }
    // Runner 0 is never for sale: its label keeps what it showed before.
    if (incrementals.unlockCostText && (shown == 1 || shown == 2))
        incrementals.unlockCostText->text = NumberFormats::Float(price);
    // A price equal to the balance counts as affordable and hides the image. Runner 0 keeps price
    // 0, so it shows no lock while the balance is not negative.
    if (incrementals.unlockLockedImage)
        incrementals.unlockLockedImage->SetActive(price > Database::Instance().GetGamePlayData().money);
}

void UIManager::UnlockCharacter() {
    const int shown = GetTempSelectedCharIndex();
    Database& db = Database::Instance();
    const ValuesData& values = db.GetValuesData();
    // Index 0 at price 0 is the fallback for any other shown runner; the ownership test below then
    // ends the call as long as runner 0 is unlocked.
    int index = 0;
    float price = 0;
    if (shown == 1) {
        EventManager::leftCharOpen.Raise();
        index = 1;
        price = values.secondCharCost;
    } else if (shown == 2) {
        index = 2;
        price = values.thirdCharCost;
    }

    GameplayData& gameplay = db.GetGamePlayData();
    TeamData& team = db.GetTeamData();
    // The index can only be 0, 1 or 2 here, so the upper bound is the one to test.
    if (index >= static_cast<int>(team.characters.size())) {
        Debug::LogWarning("UIManager: runner " + std::to_string(index) + " is missing from the team; nothing bought");
        return;
    }
    // An owned runner is never sold again (the button is hidden for it, but a press can still arrive).
    if (team.characters[index].isUnlocked) return;
    if (price > gameplay.money) return;

    const float balance = gameplay.money - price;
    // Needs both balances, so it runs before the money is changed; 500 with a price of 500 is
    // reported as 500 to 0.
    VestrelManager::ReportMoneyMovement(gameplay.money, balance, "character_unlocked");
    gameplay.money = balance;
    team.characters[index].isUnlocked = true;
    if (index == 2) VestrelManager::instance->ThirdCharUnlocked();
    if (index == 1) VestrelManager::instance->SecondCharUnlocked();

    db.SetGamePlayData(gameplay);
    db.SetTeamData(team);
    // One save covers both the payment and the unlock, so neither is stored without the other.
    db.SaveData();
    CheckIncrementals();
    EventManager::playSound.Raise("UI_Unlock_Character");
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    EventManager::listRefresh.Raise();
}
