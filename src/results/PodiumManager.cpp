/*
 * Runs the results scene from recording the race's outcome to the return to the main menu.
 * OnEnable fetches the shared records that later steps dereference; the routine begun in Start
 * adds experience, saves, and opens the leaderboard after UIDelay. A place above 3 then leads to
 * the lose button, any other to the multiplier bar, whose events update currentLevelMoney and
 * multiplier. A choice that pays moves the championship stage, adds the money, saves, and hands
 * over to MoneyRoutine, which raises backToMainMenu.
 */
#include "results/PodiumManager.h"

#include <cmath>
#include <cstdio>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "core/NumberFormats.h"
#include "platform/Log.h"
#include "platform/WidgetOps.h"
#include "results/MoneyUIAnim.h"
#include "results/ResultsProbes.h"
#include "services/RewardedButton.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {

constexpr float kLeaderboardToPanel = 1;  // seconds between the leaderboard and the panel or lose button

void Enable(Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// The balance as the podium first shows it: to the nearest whole number, an exact half to the even one.
std::string RoundedHalfEven(float value) {
    if (!std::isfinite(value)) return std::to_string(value);
    // So 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(static_cast<double>(value));  // the default mode rounds halves to even
    char buffer[64];
    // A value such as -0.4 rounds to negative zero, which equals 0 but would print as "-0"; the
    // test swaps in a plain zero. The largest float has 39 digits, so the buffer is long enough.
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0 ? 0.0 : rounded);
    return buffer;
}

// Returns null when the selected index is outside the list. The pointer refers into
// team.characters, so it must not be kept across a change to that vector's size.
CharacterData* RunnerInUse(TeamData& team) {
    const int i = team.selectedCharacterIndex;
    if (i < 0 || i >= static_cast<int>(team.characters.size())) return nullptr;
    return &team.characters[static_cast<std::size_t>(i)];
}

}  // namespace

// Before OnEnable has set data, the team record is read straight from the database, so the place
// can be asked for early. A result of 0 means no valid runner is selected.
int PodiumManager::Place() const {
    TeamData& team = data ? *data : Database::Instance().GetTeamData();
    const CharacterData* runner = RunnerInUse(team);
    return runner ? runner->lastRaceFinishOrder : 0;
}

// paidRace is tested before rwRace here, in RaceTypeName and in FindExp; keep that order the same
// in all three, or a race with both flags set would mix prize, name and experience of different
// types.
int PodiumManager::PrizeForPlace() const {
    const int place = Place();
    if (paidRace) return ExtensionMethods::GetPaidRacePrize(place);
    if (rwRace) return ExtensionMethods::GetRwRacePrize(place);
    return ExtensionMethods::GetRacePrize(place);
}

const char* PodiumManager::RaceTypeName() const {
    if (paidRace) return "Paid";
    if (rwRace) return "RW";
    return "Normal";
}

void PodiumManager::Awake() { results::RegisterResultsProbes(); }

// The record pointers must be filled before anything else here: Place, the prize and the bar's
// handler work through them, and so does PodiumRoutine later.
void PodiumManager::OnEnable() {
    Database& db = Database::Instance();
    offerData = &db.GetOfferData();
    raceRequirementData = &db.GetRaceRequirementData();
    valuesData = &db.GetValuesData();
    gameplayData = &db.GetGamePlayData();
    data = &db.GetTeamData();

    const int place = Place();
    // Decided on the stage as it stood when the scene opened, because ChampionshipStep changes the
    // index later and relies on this flag.
    if (offerData->championshipStateIndex == kChampionshipStages && place <= 3) isChampionshipFinished = true;

    // Sprites are indexed from 0, so place 5 uses orders[4]; the size test covers that last index.
    if (place >= 1 && place <= 5 && flagOrderImage && orders.size() >= 5)
        flagOrderImage->sprite = orders[static_cast<std::size_t>(place - 1)];
    if (place == 4 || place == 5) {
        TempData& temp = db.GetTempData();
        temp.levelEventAvaible = true;
        db.SetTempData(temp);
        db.SaveData();
        // A lost free race is reported here. FindExp leaves it out for that reason, otherwise the
        // same failure would be sent twice.
        if (IsFreeRace()) {
            VestrelManager::instance->RaceFailed("Normal", std::to_string(place));
            VestrelManager::instance->SendPlayerFailsLevel();
        }
    }

    SetText(CoinText, std::to_string(PrizeForPlace()));
    Subscribe(EventManager::multiplierValueChanged, &PodiumManager::MultiplierBarAnimation);

    // The model list is indexed by character and may be shorter than the roster; an index outside
    // it shows no model and leaves myCharacter unchanged.
    const int index = data->selectedCharacterIndex;
    if (index >= 0 && index < static_cast<int>(Characters.size())) {
        myCharacter = Characters[static_cast<std::size_t>(index)];
        SetActive(myCharacter, true);
    }
}

void PodiumManager::Start() { StartCoroutine(PodiumRoutine()); }

// Experience and counters are settled and saved before the first wait, so leaving while the podium
// is still playing does not lose them.
Routine PodiumManager::PodiumRoutine() {
    Database& db = Database::Instance();
    RewardedData& rewarded = db.GetRewardedData();
    rewarded.playerIncSpeedWatchRewarded = false;
    rewarded.playerIncStaminaWatchRewarded = false;
    rewarded.playerIncIncomeWatchRewarded = false;

    const float exp = FindExp();
    // LevelUp needs the new experience already added. With no valid runner the experience is
    // dropped, but the records are still saved.
    if (CharacterData* runner = RunnerInUse(*data)) {
        runner->characterExp += exp;
        LevelUp(*runner);
    }
    db.SetTeamData(*data);
    db.SetRewardedData(rewarded);
    db.SaveData();

    if (Place() > 3)
        for (GameObject* particles : winParticles) SetActive(particles, false);
    // This is the balance before the prize; MoneyRoutine writes the new one once the coins have
    // landed.
    SetText(moneyText, RoundedHalfEven(gameplayData->money));

    co_await WaitForSeconds(UIDelay);
    StartCoroutine(LeaderboardRoutine());
}

void PodiumManager::LevelUp(CharacterData& runner) {
    const float limit = valuesData->expLimit;
    // Written as a negated comparison so that a NaN limit is refused as well as zero and negative
    // ones.
    if (!(limit > 0)) {
        // A zero limit would level the runner up without end; keep the experience until the tuning is sane.
        Debug::LogWarning("PodiumManager: ValuesData.expLimit must be above 0");
        return;
    }
    if (runner.characterExp < limit) return;
    // One report is sent however many levels are gained at once, and only for the first three
    // characters; others level up without one.
    switch (data->selectedCharacterIndex) {
        case 0: VestrelManager::instance->FirstCharacterLevelUp(); break;
        case 1: VestrelManager::instance->SecondCharLevelUp(); break;
        case 2: VestrelManager::instance->ThirCharLevelUp(); break;
        default: break;
    }
    // The level must be raised before the experience is cut to the remainder. With a limit of 100
    // and 250 experience, the runner gains 2 levels and keeps 50.
    runner.characterLevel += static_cast<int>(runner.characterExp / limit);
    runner.characterExp = std::fmod(runner.characterExp, limit);
}

// Call this once per race: besides returning the experience it advances counters, sends reports
// and plays sounds, so a second call would count the race twice.
float PodiumManager::FindExp() {
    Database& db = Database::Instance();
    RaceRequirementData& req = *raceRequirementData;
    const int place = Place();
    if (place <= 3) {
        if (paidRace) req.teamRankRaceLevel += 1;
        else if (rwRace) req.rewardedRaceLevel += 1;
    }

    // Stands when the place is outside 1 to 5; such a result also sends no report and plays no
    // sound.
    float exp = 10;
    if (place >= 1 && place <= 5) {
        const float free[5] = {valuesData->expOne, valuesData->expTwo, valuesData->expThree, valuesData->expFour,
                               valuesData->expFive};
        const float paid[5] = {req.expOnePaid, req.expTwoPaid, req.expThreePaid, req.expFourPaid, req.expFivePaid};
        const float rewarded[5] = {req.expOneRw, req.expTwoRw, req.expThreeRw, req.expFourRw, req.expFiveRw};
        // All three tables are laid out by place, so place 2 reads entry 1. The range test above
        // keeps the index within the five entries.
        const float* table = paidRace ? paid : rwRace ? rewarded : free;
        exp = table[place - 1];

        const std::string order = std::to_string(place);
        if (place <= 3) {
            VestrelManager::instance->RaceFinished(RaceTypeName(), order);
            if (IsFreeRace()) {
                VestrelManager::instance->SendPlayerCompletesLevel();
                db.GetTempData().levelEventAvaible = true;
                gameplayData->raceCounter += 1;
                db.SetGamePlayData(*gameplayData);
                db.SaveData();
            }
            EventManager::playSound.Raise("Applause");
            EventManager::playSound.Raise("Track_Crowd_Loop");
        } else {
            // Only paid and rewarded races report a failure here; OnEnable has already done so for
            // the free one.
            if (!IsFreeRace()) VestrelManager::instance->RaceFailed(RaceTypeName(), order);
            EventManager::playSound.Raise("Stinger_Win");
        }
    }
    db.SetRaceRequirementData(req);
    db.SaveData();
    return exp;
}

// Ends in one of two ways: a place above 3 shows the lose button and stops, any other opens the
// multiplier panel and schedules the get button's animation.
Routine PodiumManager::LeaderboardRoutine() {
    SetActive(leaderBoard, true);
    const int place = Place();
    EventManager::playLeaderBoard.Raise(place < 4);
    co_await WaitForSeconds(kLeaderboardToPanel);

    // The trigger belongs to the image's parent, so that is the object to activate. It stays null
    // if the image or its parent is missing, and startFlag then does nothing.
    GameObject* flag = flagOrderImage && flagOrderImage->transform().parent()
                           ? &flagOrderImage->transform().parent()->gameObject()
                           : nullptr;
    auto startFlag = [flag] {
        if (!flag) return;
        flag->SetActive(true);
        if (auto* animator = flag->GetComponent<Animator>()) animator->SetTrigger("AnimStart");
    };
    if (place > 3) {
        startFlag();
        // The lose button takes the plain prize, which the paid and rewarded races pay for every place;
        // no bar reports it here, so it is the place's prize.
        currentLevelMoney = PrizeForPlace();
        SetActive(loseButton, true);
        SetActive(needMore, true);
        co_return;
    }
    SetActive(multiplierValues.multiplierPanel, true);
    startFlag();
    StartCoroutine(GetRoutine());
}

// Holds the plain-prize button's animation back for getButtonActiveTine seconds after the panel
// opens.
Routine PodiumManager::GetRoutine() {
    co_await WaitForSeconds(getButtonActiveTine);
    Enable(multiplierValues.getMoneyAnimator, true);
}

// Runs for each value the bar reports. The prize is worked out again every time, so
// currentLevelMoney is ready for either button after the first report; the last value received is
// the one a claim multiplies by.
void PodiumManager::MultiplierBarAnimation(int value) {
    currentLevelMoney = PrizeForPlace();
    EventManager::invokeHaptic.Raise(vibrationTypes::MediumImpact);
    multiplier = value;
    SetText(multiplierValues.claimMoneyText, "+" + std::to_string(Claimed(value)));
    SetText(multiplierValues.claimValueText, "CLAIM X" + std::to_string(multiplier));
    SetText(multiplierValues.getMoneyText, "Get " + std::to_string(currentLevelMoney));
}

// Runs once per results scene, from the handler that pays: a claim whose video is skipped or fails pays
// nothing and so moves nothing. The stage after the fifth is the first of the next championship; only a
// free final placed in the first three counts a finished championship, and only when claimed.
void PodiumManager::ChampionshipStep(bool claimed) {
    Database& db = Database::Instance();
    // Both conditions count. A paid or rewarded race at stage 5 goes to the plain step below,
    // where 5 becomes 6 and wraps to 1 without adding to the finished count.
    if (isChampionshipFinished && IsFreeRace()) {
        offerData->championshipStateIndex = 1;
        if (claimed) offerData->chamoionshipFinishedCount += 1;
        db.SetOfferData(*offerData);
        db.SaveData();
        return;
    }
    offerData->championshipStateIndex += 1;
    if (offerData->championshipStateIndex > kChampionshipStages) offerData->championshipStateIndex = 1;
}

// Stops the bar and the text pulse together, so that no further animation step changes the offer
// after a choice.
void PodiumManager::StopBar() {
    Enable(multiplierValues.multiplierAnimator, false);
    Enable(textColorAnimator, false);
}

void PodiumManager::ClickFeedback() {
    EventManager::playSound.Raise("UI_Click_General");
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
}

// The work is split by the video's outcome: accepting it only stops the bar and reports the press,
// while the championship step, the payment and the save wait for it to finish. The callbacks hold
// a bare this, so the component has to outlive the request.
void PodiumManager::GetButtonClicked() {
    RewardedButton::Press(this, buttonClicked,
                          {.accepted =
                               [this] {
                                   StopBar();
                                   VestrelManager::instance->RwClaimPressed();
                                   ClickFeedback();
                               },
                           .finished =
                               [this] {
                                   VestrelManager::instance->RwClaimSuccess();
                                   ClickFeedback();
                                   ChampionshipStep(true);
                                   // Must come before the save and before MoneyRoutine, which
                                   // reads the balance from gameplayData.
                                   PayOut(Claimed(multiplier));
                                   SetInteractable(claimButton, false);
                                   Database& db = Database::Instance();
                                   db.SetGamePlayData(*gameplayData);
                                   db.SaveData();
                                   StartCoroutine(MoneyRoutine());
                               },
                           // The bar moves on; the text pulse stays off.
                           .declined = [this] { Enable(multiplierValues.multiplierAnimator, true); }});
}

void PodiumManager::LoseItButtonClicked() {
    // Both flags are set further down before paying, so a second press, or one after another
    // choice, returns here and cannot pay twice.
    if (getMoney || buttonClicked) return;
    buttonClicked = true;
    ChampionshipStep(false);
    VestrelManager::instance->ClaimUnderGetClicked();
    getMoney = true;
    StopBar();
    ClickFeedback();
    PayOut(currentLevelMoney);
    Database& db = Database::Instance();
    db.SetGamePlayData(*gameplayData);
    db.SaveData();
    StartCoroutine(MoneyRoutine());
}

// A late game's prize reaches the top of an int; multiplied it must not wrap into a debt.
std::int64_t PodiumManager::Claimed(int times) const { return static_cast<std::int64_t>(times) * currentLevelMoney; }

// The old balance is rounded up before the prize is added: 10.5 plus 120 is stored as 131.
void PodiumManager::PayOut(std::int64_t amount) {
    const float balance = gameplayData->money;
    const float newBalance = balance + static_cast<float>(amount);
    VestrelManager::ReportMoneyMovement(balance, newBalance, "race_completed");
    gameplayData->money = std::ceil(balance) + static_cast<float>(amount);
}

// Expects the prize to be paid and saved already, as it only presents it. Enabling moneyUIAnim
// launches the coins; the waits of 0.5, nine times 0.1 and 0.7 seconds then put the new balance
// and the return to the menu about 2.1 seconds later.
Routine PodiumManager::MoneyRoutine() {
    EventManager::playSound.Raise("Booster_Stamina");
    Enable(moneyUIAnim, true);
    co_await WaitForSeconds(0.5f);
    for (int i = 0; i < 9; ++i) {
        EventManager::playSound.Raise("Collect_Money");
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(0.7f);
    SetText(moneyText, NumberFormats::Float(gameplayData->money));
    EventManager::backToMainMenu.Raise();
}

// Leaves without paying or moving the championship stage. Setting buttonClicked also shuts out the
// plain prize from then on.
void PodiumManager::NextButtonClick() {
    if (buttonClicked) return;
    buttonClicked = true;
    ClickFeedback();
    EventManager::backToMainMenu.Raise();
}

// Neither reads nor sets buttonClicked, so it works after a choice too; it raises nothing while
// the event has no subscribers.
void PodiumManager::ClickedOnGoLobby() {
    if (EventManager::backToMainMenu.Count() > 0) EventManager::backToMainMenu.Raise();
}
