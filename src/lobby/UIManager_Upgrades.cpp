// The upgrade panel: speed and stamina of the runner in use and income of the team, paid with money or,
// once per race and stat, with a rewarded video; the boost countdown display; the counting money label.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "core/NumberFormats.h"
#include "core/TextMemo.h"
#include "lobby/UIManager.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/WidgetOps.h"
#include "services/RewardedButton.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {

constexpr float kShownValueBase = 10;  // shown stat value at level 1
constexpr const char* kUpgradeSource = "incremental_bought";

// The panel restarts the same few tweens on every payment: each identifier is made once, and depends on
// nothing but the address and the text, so a new object at an old address rightly gets the same one.
std::string TweenId(const void* target, const char* what) {
    // The key keeps the suffix as a pointer, not a copy, so pass string literals. A temporary
    // buffer would leave a dangling pointer in this static memo.
    static TextMemo<std::pair<const void*, const char*>, 16> ids;
    return ids.Get({target, what}, [](const auto& key) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(key.first)) + key.second;
    });
}

// The widgets and state of one upgrade button.
struct StatView {
    // ViewOf fills these fields by position, so a field added or moved here must move in all three
    // of its initialisers too. Several fields share a type, and the compiler would not notice a
    // swap.
    Button* button;
    Text* levelText;
    Text* costText;
    GameObject* unlock;
    GameObject* moneyIcon;
    GameObject* costObject;
    // Apart from moneyIcon above: the panel refresh switches this one between price and video,
    // while SetBoostDisplay switches moneyIcon.
    GameObject* moneyIconObject;
    GameObject* rewardedObject;
    GameObject* shine;
    GameObject* infinity;
    GameObject* timerImage;
    Text* timer;
    // Points at the UIManager's own flag, so writing through it changes the manager. False while a
    // boost runs on this stat; the refresh then leaves the card's price and video widgets alone.
    bool* checkable;
};

using Analytics = void (VestrelManager::*)();
// One stat's analytics calls, kept as member pointers so Upgrade and RewardedUpgradeFinished can
// share one body for all three stats.
struct StatReports {
    Analytics press, adPress, adSuccess;
};

}  // namespace

// --- Prices and views ---

float UIManager::Price(UpgradeStat stat, int runnerIndex) const {
    const ValuesData& values = Database::Instance().GetValuesData();
    switch (stat) {
        case UpgradeStat::Speed:
            // Linear in the level, with level 1 at the base price. With a base of 100 and a factor
            // of 50, level 4 costs 100 + 50 * 3 = 250.
            return values.baseSpeedCost +
                   values.baseSpeedCostFactor * static_cast<float>(ExtensionMethods::CalculateSpeedLevel(runnerIndex) - 1);
        case UpgradeStat::Stamina:
            return values.baseStaminaCost +
                   values.baseStaminaCostFactor *
                       static_cast<float>(ExtensionMethods::CalculateStaminaLevel(runnerIndex) - 1);
        case UpgradeStat::Income: {
            // Income belongs to the team and is stored on runner 0, so runnerIndex plays no part
            // here. Without that runner the level counts as 1, which gives the base price.
            CharacterData* first = RunnerAt(0);
            int level = first ? first->incomeLevel : 1;
            return values.baseIncomeCost + values.baseIncomeCostFactor * static_cast<float>(level - 1);
        }
    }
    return 0;
}

float UIManager::SpeedPrice(int index) const { return Price(UpgradeStat::Speed, index); }
float UIManager::StaminaPrice(int index) const { return Price(UpgradeStat::Stamina, index); }
float UIManager::IncomePrice() const { return Price(UpgradeStat::Income, 0); }

namespace {

// Gathers one stat's widgets so the code below can treat the three cards alike. Callers cast
// UpgradeStat to this number, so Speed must stay 0 and Stamina 1, and anything else is taken as
// income. ReportsOf and AdFlagOf rely on the same numbering.
StatView ViewOf(UIManager& ui, int stat) {
    Incrementals& inc = ui.incrementals;
    IncRewardedVariables& rw = ui.incomeRewardedVariables;
    switch (stat) {
        case 0:
            return {inc.speedButton, inc.baseSpeedLevelText, inc.baseSpeedCostText, inc.speedButtonUnlock,
                    inc.speedMoneyIcon, rw.speedCostObject, rw.speedMoneyIconObject, rw.speedRewardedObject,
                    ui.speedShine, ui.speedInfinity, ui.speedTimerImage, ui.speedTimer,
                    &ui.isSpeedIncrementalCheckable};
        case 1:
            return {inc.staminaButton, inc.baseStaminaLevelText, inc.baseStaminaCostText, inc.staminaButtonUnlock,
                    inc.staminaMoneyIcon, rw.staminaCostObject, rw.staminaMoneyIconObject, rw.staminaRewardedObject,
                    ui.staminaShine, ui.staminaInfinity, ui.staminaTimerImage, ui.staminaTimer,
                    &ui.isStaminaIncrementalCheckable};
        default:
            return {inc.incomeButton, inc.baseIncomeLevelText, inc.baseIncomeCostText, inc.incomeButtonUnlock,
                    inc.incomeMoneyIcon, rw.incomeCostObject, rw.incomeMoneyIconObject, rw.incomeRewardedObject,
                    ui.incomeShine, ui.incomeInfinity, ui.incomeTimerImage, ui.incomeTimer,
                    &ui.isIncomeIncrementalCheckable};
    }
}

StatReports ReportsOf(int stat) {
    switch (stat) {
        case 0: return {&VestrelManager::SpeedIncClicked, &VestrelManager::RwSpeedIncClicked, &VestrelManager::RwSpeedSuccess};
        case 1:
            return {&VestrelManager::StaminaIncClicked, &VestrelManager::RwStaminaIncClicked,
                    &VestrelManager::RwStaminaSuccess};
        default:
            return {&VestrelManager::IncomeIncClicked, &VestrelManager::RwIncomeClicked, &VestrelManager::RwIncomeSuccess};
    }
}

// Shown stat value of a level: 10, then one step per level.
const std::string& ShownValue(int level) {
    // With a step of 0.5, level 3 shows 10 + 0.5 * 2 = 11.
    float step = Database::Instance().GetTempData().incrementalIncreaseValue;
    return UIManager::FloatText(kShownValueBase + step * static_cast<float>(level - 1));
}

// The cards' widgets as one refresh leaves them, shown or hidden once at its end. The refresh first resets
// every card and then decides again, so most widgets would be hidden and shown again within it: nothing on
// a card hears its activation, and nothing in between reads it, so only the outcome is set.
class CardActivations {
public:
    // The last call for an object wins but keeps its first place in the list. A null object is
    // dropped here, which lets Apply use the stored pointers unchecked.
    void Set(GameObject* object, bool active) {
        if (!object) return;
        for (std::size_t i = 0; i < count_; ++i) {
            if (items_[i].object == object) {
                items_[i].active = active;
                return;
            }
        }
        // Five widgets on three cards make 15 entries, so the list holds them with one to spare.
        // Once it is full, an object not in it is set directly on each call, so its last call
        // still wins.
        if (count_ == items_.size()) {
            object->SetActive(active);  // more widgets than cards have: set at once, as before
            return;
        }
        items_[count_++] = {object, active};
    }
    // Resolves to the component's object, so a button and its own GameObject share one entry.
    void Set(Component* component, bool active) {
        if (component) Set(&component->gameObject(), active);
    }
    // In the order the refresh first touched them.
    void Apply() {
        // Nothing recorded reaches the screen without this call, as there is no destructor to do
        // it; each branch of the refresh must end with it. Resetting the count leaves the list
        // ready for reuse.
        for (std::size_t i = 0; i < count_; ++i) items_[i].object->SetActive(items_[i].active);
        count_ = 0;
    }

private:
    struct Item {
        GameObject* object;
        bool active;
    };
    std::array<Item, 16> items_{};  // five widgets a card, three cards
    std::size_t count_ = 0;
};

float StatFill(int level) {
    float limit = Database::Instance().GetTempData().teamStatLimit;
    if (!(limit > 0)) return 1;  // a tuning of 0 would divide by zero: show the bar full
    // A level of 30 with a limit of 50 fills 0.6 of the bar; levels past the limit stay at 1.
    return Clamp01(static_cast<float>(level) / limit);
}

}  // namespace

// --- Buying ---

void UIManager::SpeedUpgrade() { Upgrade(UpgradeStat::Speed); }
void UIManager::StaminaUpgrade() { Upgrade(UpgradeStat::Stamina); }
void UIManager::IncomeUpgrade() { Upgrade(UpgradeStat::Income); }

// One press tries money first and falls back on a rewarded video. The paid path changes and saves
// the level here; the video path leaves that to RewardedUpgradeFinished. With too little money and
// the video already used, neither branch runs and the press ends in a plain redraw.
void UIManager::Upgrade(UpgradeStat stat) {
    const int s = static_cast<int>(stat);
    const StatReports reports = ReportsOf(s);
    VestrelManager& analytics = *VestrelManager::instance;
    (analytics.*reports.press)();
    Database& db = Database::Instance();
    TeamData& team = db.GetTeamData();
    GameplayData& gameplay = db.GetGamePlayData();
    RewardedData& rewarded = db.GetRewardedData();
    TutorialData& tutorial = db.GetTutorialData();
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);

    // The upgrade goes to the runner in use, not to the one being shown on the panel, which may
    // differ.
    const int i = team.selectedCharacterIndex;
    CharacterData* runner = RunnerAt(i);
    if (!runner || !runner->isUnlocked) return;
    // An income upgrade raises runner 0's level, yet the runner in use must still be unlocked for
    // the press to count.
    CharacterData* incomeHolder = stat == UpgradeStat::Income ? RunnerAt(0) : runner;
    if (!incomeHolder) return;

    // Taken before the level rises, so the player pays the price the card was showing.
    const float price = Price(stat, i);
    if (gameplay.money >= price) {
        // Reported before the subtraction because it needs both balances: 300 with a price of 120
        // reports 300 and 180. Money equal to the price is enough and leaves 0.
        VestrelManager::ReportMoneyMovement(gameplay.money, gameplay.money - price, kUpgradeSource);
        gameplay.money -= price;
        switch (stat) {
            case UpgradeStat::Speed: runner->speedLevel += 1; break;
            case UpgradeStat::Stamina: runner->staminaLevel += 1; break;
            case UpgradeStat::Income: incomeHolder->incomeLevel += 1; break;
        }
        // Paid speed upgrades alone move the tutorial on, and they stop doing so once its third
        // step has been shown. The CheckIncrementals call at the end then displays the new step.
        if (stat == UpgradeStat::Speed && !tutorial.trainingTutorialSecond) tutorial.tutorialCounter += 1;
        if (stat != UpgradeStat::Income) EventManager::charTrained.Raise();
        UpgradeFeedback(ViewOf(*this, s).button);
        PlayEffect(trainUpFX);
        EventManager::playSound.Raise("UI_Upgrade");
        db.SetGamePlayData(gameplay);
        db.SetTeamData(team);
        db.SaveData();
        // Raised after the new level is stored, so a listener that reads the database finds the
        // raised income.
        if (stat == UpgradeStat::Income) EventManager::incomeCalculator.Raise();
    } else if (!AdFlagOf(rewarded, s)) {
        // A refused press leaves the panel as it is: no stamina event, no redraw.
        const bool asked = RewardedButton::Press(
            this, buttonClicked,
            {.pressed = [&analytics, &reports] { (analytics.*reports.adPress)(); },
             .accepted = [] { EventManager::invokeHaptic.Raise(vibrationTypes::Selection); },
             .finished = [this, stat, i] { RewardedUpgradeFinished(stat, i); }});
        if (!asked) return;
    }
    if (stat == UpgradeStat::Stamina) EventManager::staminaUpdated.Raise();
    CheckIncrementals();
}

// Returns a reference, so the same lookup serves reading the flag in the refresh and setting it
// once the reward is given.
bool& UIManager::AdFlagOf(RewardedData& rewarded, int stat) {
    switch (stat) {
        case 0: return rewarded.playerIncSpeedWatchRewarded;
        case 1: return rewarded.playerIncStaminaWatchRewarded;
        default: return rewarded.playerIncIncomeWatchRewarded;
    }
}

// Grants the reward after the video: the level rises by the amount SetRandomFreeInc drew, no money
// is taken, and the stat's video is marked as used.
void UIManager::RewardedUpgradeFinished(UpgradeStat stat, int runnerIndex) {
    const int s = static_cast<int>(stat);
    VestrelManager& analytics = *VestrelManager::instance;
    (analytics.*ReportsOf(s).adSuccess)();
    Database& db = Database::Instance();
    CharacterData* runner = RunnerAt(stat == UpgradeStat::Income ? 0 : runnerIndex);
    if (!runner) {
        // Both exits clear the flag that was handed to RewardedButton::Press.
        buttonClicked = false;
        return;
    }
    switch (stat) {
        // Adds the drawn number of levels rather than one: a draw of 3 takes level 4 to 7.
        case UpgradeStat::Speed: runner->speedLevel += speedRandomAdvantage; break;
        case UpgradeStat::Stamina: runner->staminaLevel += staminaRandomAdvantage; break;
        case UpgradeStat::Income: runner->incomeLevel += incomeRandomAdvantage; break;
    }
    if (stat != UpgradeStat::Income) EventManager::charTrained.Raise();
    UpgradeFeedback(ViewOf(*this, s).button);
    PlayEffect(trainUpFX);
    EventManager::playSound.Raise("UI_Upgrade");
    db.SetGamePlayData(db.GetGamePlayData());
    db.SetTeamData(db.GetTeamData());
    RewardedData& rewarded = db.GetRewardedData();
    // Set before the redraw below, so a card the player cannot afford goes back to its price
    // instead of offering the video again.
    AdFlagOf(rewarded, s) = true;
    db.SetRewardedData(rewarded);
    db.SaveData();
    if (stat == UpgradeStat::Income) EventManager::incomeCalculator.Raise();
    // The stamina level changed here too: the treadmill recomputes its maximum before the panel redraws.
    if (stat == UpgradeStat::Stamina) EventManager::staminaUpdated.Raise();
    CheckIncrementals();
    buttonClicked = false;
    OfferData& offer = db.GetOfferData();
    // Changed after the first save, so it needs the second one to be kept.
    offer.incrementalRwUsed = true;
    db.SetOfferData(offer);
    db.SaveData();
}

// Draws the levels each stat's video will grant and writes them on the cards. The three draws are
// separate, so the stats can differ, and the drawn values stay in the members until
// RewardedUpgradeFinished uses them. Unlike Upgrade, this reads offerData and tempData directly,
// so both must be set before the call.
void UIManager::SetRandomFreeInc() {
    const OfferData& offer = *offerData;
    auto draw = [&offer] {
        switch (Random::Range(1, 4)) {
            case 1: return offer.randomFreeIncOffer1;
            case 2: return offer.randomFreeIncOffer2;
            default: return offer.randomFreeIncOffer3;
        }
    };
    speedRandomAdvantage = draw();
    staminaRandomAdvantage = draw();
    incomeRandomAdvantage = draw();
    float step = tempData->incrementalIncreaseValue;
    // Converts levels to the units the card shows: with a step of 0.5, a grant of 3 reads "+1.5",
    // exactly what ShownValue will gain.
    auto label = [step](int grant) { return "+" + NumberFormats::Float(step * static_cast<float>(grant)); };
    SetText(incomeRewardedVariables.speedRwAdvantageText, label(speedRandomAdvantage));
    SetText(incomeRewardedVariables.staminaRwAdvantageText, label(staminaRandomAdvantage));
    SetText(incomeRewardedVariables.incomeRwAdvantageText, label(incomeRandomAdvantage));
}

// --- Feedback and panel motion ---

void UIManager::UpgradeFeedback(Button* button) {
    if (!button) return;
    Transform& t = button->transform();
    // Scale and rotation have separate identifiers because they run side by side. Killing the old
    // pair first keeps quick presses from stacking shakes on one button.
    const std::string scaleId = TweenId(&t, ".upgradeScale");
    const std::string rotationId = TweenId(&t, ".upgradeRotation");
    Tween::Kill(scaleId);
    Tween::Kill(rotationId);
    ShakeParams scaleShake;
    scaleShake.duration = 0.7f;
    scaleShake.strength = 0.1f;
    scaleShake.vibrato = 10;
    scaleShake.randomness = 90;
    scaleShake.fadeOut = true;
    // The closing tween brings the button back to scale 1, also when an earlier shake was killed
    // halfway. The rotation sequence below does the same with a zero rotation.
    Tween::Sequence()
        .Append(Tween::ShakeScale(t, scaleShake).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetId(scaleId);
    // A flat widget turns about the screen's axis only.
    ShakeParams rotationShake;
    rotationShake.duration = 0.5f;
    rotationShake.strengthVector = {0, 0, 20};
    rotationShake.vibrato = 20;
    rotationShake.randomness = 90;
    rotationShake.fadeOut = true;
    Tween::Sequence()
        .Append(Tween::ShakeRotation(t, rotationShake))
        .Append(Tween::Rotate(t, Vector3{}, 0.2f))
        .SetId(rotationId);
}

// The panel version of the button shake, at half its strength. Its identifier differs from
// ScaleTo's, so both can run on one object, as ShakeIn does.
void UIManager::RotationShake(GameObject* panel) {
    if (!panel) return;
    Transform& t = panel->transform;
    const std::string id = TweenId(&t, ".panelRotation");
    Tween::Kill(id);
    ShakeParams shake;
    shake.duration = 0.5f;
    shake.strengthVector = {0, 0, 10};
    shake.vibrato = 20;
    shake.randomness = 90;
    shake.fadeOut = true;
    Tween::Sequence()
        .Append(Tween::ShakeRotation(t, shake).SetEase(Ease::Linear))
        .Append(Tween::Rotate(t, Vector3{}, 0.25f).SetEase(Ease::Linear))
        .SetId(id);
}

void UIManager::ScaleTo(GameObject* object, float scale, float duration, bool hideAtEnd) {
    if (!object) return;
    Transform& t = object->transform;
    const std::string id = TweenId(&t, ".scale");
    Tween::Kill(id);  // the newest request decides (a pending hide must not win over a later show)
    auto tween = Tween::Scale(t, scale, duration).SetId(id);
    if (hideAtEnd) {
        tween.OnComplete([object] { object->SetActive(false); });  // the tween ends with the object
    }
}

void UIManager::ShakeIn(GameObject* panel) {
    if (!panel) return;
    // Shown before the tweens start, since an earlier ScaleTo may have hidden it; the ScaleTo
    // below also cancels a hide still under way.
    panel->SetActive(true);
    ScaleTo(panel, 1.0f, 0.25f, false);
    RotationShake(panel);
}

// Swaps the progress display and the unlock button according to the runner being shown. For a
// locked one the progress shrinks to nothing and is then switched off, so the other branch must
// switch it on again before scaling it up.
void UIManager::SetUnlockByShownRunner(bool shownUnlocked) {
    if (shownUnlocked) {
        SetActive(unlockButton, false);
        SetActive(incrementals.levelProgress, true);
        ScaleTo(incrementals.levelProgress, 1.0f, 0.25f, false);
    } else {
        SetActive(unlockButton, true);
        ScaleTo(incrementals.levelProgress, 0.0f, 0.25f, true);
    }
    RotationShake(incrementals.levelProgress);
}

// --- Refreshing the panel ---

void UIManager::CheckIncrementals() {
    // Outside the lobby nothing is refreshed, not even the money label or the tutorial.
    if (!lobbyPanel.isLobbyScene) return;
    CheckUnlockSystem();
    TeamLevelUpdate();

    Database& db = Database::Instance();
    const TeamData& team = db.GetTeamData();
    const GameplayData& gameplay = db.GetGamePlayData();
    RewardedData& rewarded = db.GetRewardedData();
    // Two runners matter here: the one in use sets the speed and stamina levels and prices on the
    // cards, while the one shown sets the stat bars and the unlock button.
    const int inUse = team.selectedCharacterIndex;
    const int shown = GetTempSelectedCharIndex();
    CharacterData* runner = RunnerAt(inUse);
    CharacterData* shownRunner = RunnerAt(shown);
    CharacterData* first = RunnerAt(0);
    CardActivations cards;

    // Puts each card back in its price form before the decisions below. A boosted card is skipped,
    // as SetBoostDisplay has arranged it and restores it when the boost ends.
    for (int s = 0; s < 3; ++s) {
        StatView v = ViewOf(*this, s);
        if (!*v.checkable) continue;
        cards.Set(v.costObject, true);
        cards.Set(v.moneyIconObject, true);
        cards.Set(v.rewardedObject, false);
        cards.Set(v.unlock, true);
    }

    SetText(incrementals.baseSpeedLevelText, ShownValue(ExtensionMethods::CalculateSpeedLevel(inUse)));
    SetText(incrementals.baseStaminaLevelText, ShownValue(ExtensionMethods::CalculateStaminaLevel(inUse)));
    SetText(incrementals.baseIncomeLevelText, ShownValue(first ? first->incomeLevel : 1));
    SetFill(incrementals.speedStatImage, StatFill(ExtensionMethods::CalculateSpeedLevel(shown)));
    SetFill(incrementals.staminaStatImage, StatFill(ExtensionMethods::CalculateStaminaLevel(shown)));
    const float prices[3] = {Price(UpgradeStat::Speed, inUse), Price(UpgradeStat::Stamina, inUse),
                             Price(UpgradeStat::Income, inUse)};
    SetText(incrementals.baseSpeedCostText, NumberFormats::F0(prices[0]));
    SetText(incrementals.baseStaminaCostText, NumberFormats::F0(prices[1]));
    SetText(incrementals.baseIncomeCostText, NumberFormats::F0(prices[2]));

    const bool shownUnlocked = shownRunner && shownRunner->isUnlocked;
    if (runner && runner->isUnlocked) {
        ShakeIn(incrementals.statPanel);
        // SetUnlockByShownRunner below starts the progress bar's scale and shake anew, which would kill the
        // ones a ShakeIn started here before their first step: the bar is only shown here.
        SetActive(incrementals.levelProgress, true);
        // These flags can show a button but not hide it: a false flag leaves the button as it was.
        if (tempData->raceButtonActivity) SetActive(raceButton, true);
        if (tempData->skillButtonActivity) SetActive(skillButton, true);
        SetUnlockByShownRunner(shownUnlocked);
        SetActive(trainingButton, true);
        for (int s = 0; s < 3; ++s) {
            StatView v = ViewOf(*this, s);
            cards.Set(v.button, true);
            cards.Set(v.unlock, false);
        }
        for (int s = 0; s < 3; ++s) {
            StatView v = ViewOf(*this, s);
            if (!*v.checkable) continue;
            const bool adTaken = AdFlagOf(rewarded, s);
            // With 80 money and a price of 100, the card offers the video if it is unused and this
            // is not the first play, or keeps its price with the unlock object shown if the video
            // is used. On a first play with the video unused neither case applies, and the card
            // keeps the price form from the reset.
            if (gameplay.money < prices[s]) {
                if (!gameplay.isFirstPlay && !adTaken) {
                    cards.Set(v.costObject, false);
                    cards.Set(v.moneyIconObject, false);
                    cards.Set(v.rewardedObject, true);
                    SetSprite(ImageOf(v.button), rwIncImage);
                } else if (adTaken) {
                    cards.Set(v.costObject, true);
                    cards.Set(v.moneyIconObject, true);
                    cards.Set(v.rewardedObject, false);
                    SetSprite(ImageOf(v.button), normalIncImage);
                    cards.Set(v.unlock, true);
                }
            } else {
                cards.Set(v.unlock, false);
                SetSprite(ImageOf(v.button), normalIncImage);
            }
        }
        cards.Apply();
    } else {
        // Only a damaged save selects a runner the player does not own.
        ScaleTo(incrementals.levelProgress, 0.0f, 0.25f, true);
        RotationShake(incrementals.statPanel);
        RotationShake(incrementals.levelProgress);
        SetActive(raceButton, false);
        SetActive(skillButton, false);
        SetUnlockByShownRunner(shownUnlocked);
        SetActive(trainingButton, false);
        for (int s = 0; s < 3; ++s) {
            StatView v = ViewOf(*this, s);
            cards.Set(v.button, false);
            cards.Set(v.unlock, true);
        }
        cards.Apply();
    }
    SetText(lobbyPanel.moneyText, NumberFormats::F0(gameplay.money));
    // Comes last because it may hide the whole card area or leave a single button pressable, which
    // has to hold for the panel as just drawn.
    TutorialController();
}

// --- Boost display ---

void UIManager::SetBoostDisplay(UpgradeStat stat, bool running) {
    StatView v = ViewOf(*this, static_cast<int>(stat));
    *v.checkable = !running;
    if (Image* picture = ImageOf(v.button)) picture->sprite = running ? offerIncImage : normalIncImage;
    // OpenInteractables respects this lock by reading the same flag.
    SetInteractable(v.button, !running);
    SetActive(v.unlock, !running);
    SetActive(v.infinity, running);
    SetActive(v.shine, running);
    SetActive(v.levelText, !running);
    SetActive(v.costText, !running);
    SetActive(v.moneyIcon, !running);
    SetActive(v.timer, running);
    SetActive(v.timerImage, running);
    SetActive(v.rewardedObject, !running);
    if (stat == UpgradeStat::Speed) SetActive(autoRunParent, running);
}

void UIManager::DisableSpeedIncremental() {
    // The starting value is kept beside the running one because BoostCountdowns needs it to work
    // out how full the bar is.
    autoRunTimer = baseAutoRunTimer = offerData->autoRunTimer;
    SetBoostDisplay(UpgradeStat::Speed, true);
}

// The display switch must come first: it sets the flag that the refresh checks, and it shows
// price, video and unlock widgets together, which the refresh then sorts out. The stamina and
// income versions depend on the same order.
void UIManager::EnableSpeedIncremental() {
    SetBoostDisplay(UpgradeStat::Speed, false);
    CheckIncrementals();
}

void UIManager::DisableStaminaIncremental() {
    infiniteStaminaTimer = offerData->infiniteStaminaTimer;
    SetBoostDisplay(UpgradeStat::Stamina, true);
}

void UIManager::EnableStaminaIncremental() {
    SetBoostDisplay(UpgradeStat::Stamina, false);
    CheckIncrementals();
}

void UIManager::DisableIncomeIncremental() {
    doubleMoneyTimer = offerData->doubleIncomeTimer;
    SetBoostDisplay(UpgradeStat::Income, true);
}

void UIManager::EnableIncomeIncremental() {
    SetBoostDisplay(UpgradeStat::Income, false);
    CheckIncrementals();
}

// Advances the clocks and labels of the running boosts by one frame. Reaching zero has no effect
// here; a boost's display ends through the matching Enable method.
void UIManager::BoostCountdowns() {
    const float dt = Time::deltaTime();
    if (!isSpeedIncrementalCheckable) {
        SetText(speedTimer, NumberFormats::F0(autoRunTimer));
        autoRunTimer -= dt;
        // With 7.5 of 10 seconds left the bar stands at 0.75. The check covers a starting time of
        // 0, which would divide by zero.
        SetFill(autoRunFillable, baseAutoRunTimer != 0 ? autoRunTimer / baseAutoRunTimer : 0);
    }
    if (!isStaminaIncrementalCheckable) {
        SetText(staminaTimer, NumberFormats::F0(infiniteStaminaTimer));
        infiniteStaminaTimer -= dt;
    }
    if (!isIncomeIncrementalCheckable) {
        SetText(incomeTimer, NumberFormats::F0(doubleMoneyTimer));
        doubleMoneyTimer -= dt;
    }
}

// --- Money shown elsewhere ---

void UIManager::MoneyUpgrade() {
    // Set here as well because CheckIncrementals returns before its own money label outside the
    // lobby.
    SetText(lobbyPanel.moneyText, NumberFormats::F0(Database::Instance().GetGamePlayData().money));
    CheckIncrementals();
    UpdateSkillPanelView();
    RaceRequirementUpdate();
}

void UIManager::RefreshStamina() { CheckIncrementals(); }

const std::string& UIManager::FloatText(float value) {
    // Keyed by the float's bits because NaN never equals itself and would not be found again as a
    // float key.
    static TextMemo<std::uint32_t, 16> texts;
    return texts.Get(std::bit_cast<std::uint32_t>(value), [value](std::uint32_t) { return NumberFormats::Float(value); });
}

Routine UIManager::MoneyDecrease(int targetAmount) {
    // 20 per frame down to the target; the last step may undershoot, then the label shows the target.
    while (true) {
        co_await WaitForSeconds(0.001f);
        // From 100 to 50 the label shows 80, 60, 40 and then 50. A target at or above the current
        // amount is shown on the first pass, without counting.
        if (targetAmount < tempCoinAmount) {
            tempCoinAmount -= 20;
            SetText(trainingPanel.totalMoneyText, std::to_string(tempCoinAmount));
            continue;
        }
        tempCoinAmount = targetAmount;
        SetText(trainingPanel.totalMoneyText, std::to_string(tempCoinAmount));
        co_return;
    }
}
