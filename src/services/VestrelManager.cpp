/*
 * Reports gameplay moments to the analytics SDK. The methods end in a null check on
 * `Analytics::Service()`, so without a service a report is dropped without being queued or
 * retried. Plain button and progress events go through `Custom`, events with details build an
 * `AnalyticsParameters` on the stack and go through `Send`, and level and money reports call their
 * own SDK methods. `Instance` finds or makes the component, and the only state kept here is the
 * handle to it.
 */
#include "services/VestrelManager.h"

#include "core/Database.h"
#include "platform/sdk/Analytics.h"

using platform::Analytics;
using platform::AnalyticsParameters;

namespace {
// Cached handle behind `Instance`; it can come back empty, so it is tested on each use.
platform::Ref<VestrelManager> registeredRef;

// `parameters` may be null for an event without details. Otherwise it points to a local of the
// caller and is valid only during this call.
void Send(const std::string& name, int level, const AnalyticsParameters* parameters) {
    if (auto* sdk = Analytics::Service()) sdk->CustomEvent(name, level, parameters);
}
}  // namespace

// Tries the cheapest source first: the cached handle, then a scene search, then a new object. The
// last two refresh the handle, so later calls stop at the first test. The result is a reference,
// so callers need no null check.
VestrelManager& VestrelManager::Instance() {
    if (VestrelManager* live = registeredRef.Get()) return *live;
    if (auto* found = platform::FindObjectOfType<VestrelManager>()) {
        registeredRef = found->Handle<VestrelManager>();
        return *found;
    }
    auto* object = platform::GameObject::Create("VestrelManager");
    auto* created = object->AddComponent<VestrelManager>();
    registeredRef = created->Handle<VestrelManager>();
    return *created;
}

// Registers a component placed in the scene before anyone asks for it, which spares `Instance` the
// search. If several exist, the last one to wake is the one returned.
void VestrelManager::Awake() {
    registeredRef = Handle<VestrelManager>();
}

// The counter starts one below the reported level: `raceCounter` 0 is sent as level 1, and 4 as
// level 5. Read on each call, so an event sent after the counter moves carries the new level.
int VestrelManager::Level() { return Database::Instance().GetGamePlayData().raceCounter + 1; }

void VestrelManager::Custom(const char* eventName) { Send(eventName, Level(), nullptr); }

void VestrelManager::SendPlayerStartsPlayLevel() {
    if (auto* sdk = Analytics::Service()) sdk->LevelStarted(Level());
}
void VestrelManager::SendPlayerCompletesLevel() {
    if (auto* sdk = Analytics::Service()) sdk->LevelCompleted(Level());
}
void VestrelManager::SendPlayerFailsLevel() {
    if (auto* sdk = Analytics::Service()) sdk->LevelFailed(Level());
}

void VestrelManager::RaceStarted(const std::string& raceType) {
    const int level = Level();
    AnalyticsParameters parameters;
    parameters.SetString("RaceType", raceType);
    Send("race_started", level, &parameters);
}
void VestrelManager::RaceFinished(const std::string& raceType, const std::string& raceOrder) {
    const int level = Level();
    AnalyticsParameters parameters;
    parameters.SetString("RaceType", raceType).SetString("RaceOrder", raceOrder);
    Send("race_finished", level, &parameters);
}
void VestrelManager::RaceFailed(const std::string& raceType, const std::string& raceOrder) {
    const int level = Level();
    AnalyticsParameters parameters;
    parameters.SetString("RaceType", raceType).SetString("RaceOrder", raceOrder);
    Send("race_failed", level, &parameters);
}
void VestrelManager::SkillBought(const std::string& str) {
    const int level = Level();
    AnalyticsParameters parameters;
    parameters.SetString("SkillName", str);
    Send("skill_bought", level, &parameters);
}

// For these one-line events the literal is what reaches the SDK: renaming a method changes nothing
// in the reports, while editing the string starts a different event. Names and strings do not
// always match, so check the literal; `ClaimUnderGetClicked`, for example, sends "get_button".
void VestrelManager::TrainStarted() { Custom("train_started"); }
void VestrelManager::TrainFinished() { Custom("train_finished"); }
void VestrelManager::SkillLearned() { Custom("skill_learned"); }
void VestrelManager::SpeedIncClicked() { Custom("speed_inc_button"); }
void VestrelManager::StaminaIncClicked() { Custom("stamina_inc_button"); }
void VestrelManager::IncomeIncClicked() { Custom("income_inc_button"); }
void VestrelManager::RwSpeedIncClicked() { Custom("rw_speed_inc_pressed"); }
void VestrelManager::RwSpeedSuccess() { Custom("rw_speed_inc_success"); }
void VestrelManager::RwStaminaIncClicked() { Custom("rw_stamina_inc_pressed"); }
void VestrelManager::RwStaminaSuccess() { Custom("rw_stamina_inc_success"); }
void VestrelManager::RwIncomeClicked() { Custom("rw_income_inc_pressed"); }
void VestrelManager::RwIncomeSuccess() { Custom("rw_income_inc_success"); }
void VestrelManager::TrainingButtonClicked() { Custom("training_button"); }
void VestrelManager::LobbyButtonClicked() { Custom("lobby_button"); }
void VestrelManager::SkillsButtonClicked() { Custom("skills_button"); }
void VestrelManager::RaceButtonClicked() { Custom("race_button"); }
void VestrelManager::FreeRaceButtonClicked() { Custom("free_race_button"); }
void VestrelManager::PaidRaceButtonClicked() { Custom("paid_race_button"); }
// Distinct from `RaceRWClicked`, which sends "rw_rewarded_race_button_pressed"; the two strings
// must not be merged.
void VestrelManager::RewardedRaceButtonClicked() { Custom("rw_race_button"); }
void VestrelManager::SecondCharUnlocked() { Custom("second_char_unlocked"); }
void VestrelManager::ThirdCharUnlocked() { Custom("third_char_unlocked"); }
void VestrelManager::RwClaimPressed() { Custom("rw_claim_pressed"); }
void VestrelManager::RwClaimSuccess() { Custom("rw_claim_success"); }
void VestrelManager::ClaimUnderGetClicked() { Custom("get_button"); }
void VestrelManager::FirstCharacterLevelUp() { Custom("first_char_level"); }
void VestrelManager::SecondCharLevelUp() { Custom("second_char_level"); }
void VestrelManager::ThirCharLevelUp() { Custom("third_char_level"); }
void VestrelManager::AutoRunRWButtonClicked() { Custom("rw_autorun_button_pressed"); }
void VestrelManager::AutoRunRWSuccess() { Custom("rw_autorun_button_success"); }
void VestrelManager::DoubleIncomeRWButtonClicked() { Custom("rw_doubleincome_button_pressed"); }
void VestrelManager::DoubleIncomeRWSuccess() { Custom("rw_doubleincome_button_success"); }
void VestrelManager::InfiniteStaminaRWButtonClicked() { Custom("rw_infinitestamina_claim_pressed"); }
void VestrelManager::InfiniteStaminaRWSuccess() { Custom("rw_infinitestamina_claim_success"); }
void VestrelManager::InfiniteStaminaNoThanks() { Custom("infinitestamina_nothanks_pressed"); }
void VestrelManager::NewTreadmillRWClicked() { Custom("rw_newtreadmill_claim_pressed"); }
void VestrelManager::NewTreadmillRWSuccess() { Custom("rw_newtreadmill_claim_success"); }
void VestrelManager::NewTreadmillNotThanks() { Custom("newtreadmill_nothanks_pressed"); }
void VestrelManager::RaceRWClicked() { Custom("rw_rewarded_race_button_pressed"); }
void VestrelManager::RaceRWClickedSuccess() { Custom("rw_rewarded_race_button_success"); }

void VestrelManager::EconomyTransaction(const std::string& type, int currentLevel, std::int64_t amount,
                                        std::int64_t finalAmount, const std::string& source) {
    if (auto* sdk = Analytics::Service()) sdk->EconomyTransaction(type, currentLevel, amount, finalAmount, source);
}

void VestrelManager::ReportMoneyMovement(float before, float after, const std::string& source) {
    GameplayData& gameplay = Database::Instance().GetGamePlayData();
    // The test is on `after` alone and is exact. With 150 stored, a move from 100 to 150 is
    // skipped whatever `before` was. A move from 150.2 to 150.9 passes and is sent as 150 and 150,
    // because the fraction is cut only afterwards.
    if (after == gameplay.lastFinalAmountMoney) return;
    gameplay.lastFinalAmountMoney = after;
    // A static method has no `this`, so the call goes through `instance`, which may create the
    // component. The level is the bare `raceCounter`, one less than `Level()` gives at the same
    // moment.
    instance->EconomyTransaction("Money", gameplay.raceCounter, static_cast<std::int64_t>(before),
                                 static_cast<std::int64_t>(after), source);
}
