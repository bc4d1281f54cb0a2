/*
 * Copies remote tuning values into the database's records whenever readRemoteData is raised.
 * Unless ABMode is on, ReadRemotes runs seven loaders; a loader takes a copy of a record,
 * overwrites what the documents supply and puts the copy back with one Set call. The loaders share
 * documents_, which Fetch fills on demand, so a document needed by several of them is fetched and
 * parsed once per pass. Half a second later, in ABMode too, RemotesReady saves the database and
 * raises remoteDataReaded.
 */
#include "remote/RemoteManager.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "remote/RemoteDocument.h"
#include "remote/RemoteKeys.h"

namespace {

using namespace RemoteKeys;

// "InterstitialSettings" is mapped onto this by member name; members it lacks stay 0 / false.
struct RemoteInterstitialData {
    float InterstitialStartCountdown{};
    float InterstitialInterval{};
    bool InterstitialActivity{};
    float DismissDelay{};
};

// The member of a character's stats: its ordinal word + "Character"; past the third, "Character" alone.
const char* CharacterMember(std::size_t index) {
    switch (index) {
        case 0: return "FirstCharacter";
        case 1: return "SecondCharacter";
        case 2: return "ThirdCharacter";
        // Indexes 3, 4 and above share this one member, so those characters read the same base
        // levels.
        default: return "Character";
    }
}

// The targets are matched by position, first place to fifth. Each prize is read on its own: if
// "Third" is missing, that one keeps its value and the other four are still updated.
void ReadPrizes(const RemoteDocument& doc, const char* array, float& first, float& second, float& third, float& fourth,
                float& fifth) {
    doc.ReadFloat(array, "First", first);
    doc.ReadFloat(array, "Second", second);
    doc.ReadFloat(array, "Third", third);
    doc.ReadFloat(array, "Fourth", fourth);
    doc.ReadFloat(array, "Fifth", fifth);
}

}  // namespace

void RemoteManager::Awake() { Instance = Handle<RemoteManager>(); }

void RemoteManager::OnEnable() { Subscribe(EventManager::readRemoteData, &RemoteManager::ReadRemotes); }

// Loaders hold several of these references while fetching more documents, so documents_ must be a
// container that doesn't move its elements on insertion. The references end when ReadRemotes
// clears it.
const RemoteDocument& RemoteManager::Fetch(const char* key) {
    auto it = documents_.find(key);
    if (it == documents_.end())
        it = documents_.emplace(key, RemoteDocument::Fetch(key, [this](const std::string& w) { Report(w); })).first;
    return it->second;
}

void RemoteManager::Report(const std::string& warning) {
    // The insert succeeds for a text not yet seen in this pass, so a fault met by several loaders,
    // or once per character, is logged a single time.
    if (reported_.insert(warning).second) platform::Debug::LogWarning(warning);
}

void RemoteManager::ReadRemotes() {
    // Clearing both at the start makes a repeated pass fetch fresh texts and log its faults again.
    reported_.clear();
    documents_.clear();
    // In ABMode the records keep what they hold, but the completion step below still runs, so
    // listeners waiting for it aren't left hanging.
    if (!Database::Instance().ABMode) {
        LoadRemoteValuesData();
        LoadRemoteInterstitialData();
        LoadRemoteGameplayData();
        LoadRemoteRaceRequirementData();
        LoadRemoteOfferData();
        LoadTempData();
        LoadRemoteTeamData();
    }
    // The parsed documents aren't needed once the values are in the records.
    documents_.clear();
    Invoke(&RemoteManager::RemotesReady, 0.5f);
}

void RemoteManager::RemotesReady() {
    // Saving comes before the event, so listeners run after the save call.
    Database::Instance().SaveData();
    EventManager::remoteDataReaded.Raise();
}

void RemoteManager::LoadRemoteValuesData() {
    const RemoteDocument& incremental = Fetch(kIncremental);
    const RemoteDocument& training = Fetch(kTraining);
    const RemoteDocument& race = Fetch(kRace);
    const RemoteDocument& skill = Fetch(kSkill);
    const RemoteDocument& gameplay = Fetch(kGameplay);
    const RemoteDocument& character = Fetch(kCharacter);
    Database& database = Database::Instance();
    // Working on a copy keeps members that no document supplies, as well as those whose read
    // fails, and the database gets the finished record in one step.
    ValuesData values = database.GetValuesData();

    incremental.ReadFloat("EffectIncrementFactors", "Speed", values.speedFactor);
    incremental.ReadFloat("EffectIncrementFactors", "Stamina", values.staminaFactor);
    incremental.ReadFloat("EffectIncrementFactors", "Income", values.incomeFactor);
    incremental.ReadFloat("BaseCosts", "Speed", values.baseSpeedCost);
    incremental.ReadFloat("BaseCosts", "Stamina", values.baseStaminaCost);
    incremental.ReadFloat("BaseCosts", "Income", values.baseIncomeCost);
    incremental.ReadFloat("CostIncrementFactors", "Speed", values.baseSpeedCostFactor);
    incremental.ReadFloat("CostIncrementFactors", "Stamina", values.baseStaminaCostFactor);
    incremental.ReadFloat("CostIncrementFactors", "Income", values.baseIncomeCostFactor);

    training.ReadFloat("EarningInterval", values.trainingTimer);
    // The document calls this a duration, but the value lands in the training stamina increase
    // factor.
    training.ReadFloat("StaminaIncreaseDuration", values.trainStaminaIncreaseFactor);
    training.ReadFloat("StaminaDecreaseFactor", values.trainStaminaDecreaseFactor);

    race.ReadFloat("StaminaIncreaseFactor", values.raceStaminaIncreaseFactor);
    race.ReadFloat("StaminaDecreaseFactor", values.raceStaminaDecreaseFactor);
    ReadPrizes(race, "RaceExperiencePrizes", values.expOne, values.expTwo, values.expThree, values.expFour,
               values.expFive);

    // "EffectValues" is split between two records: Speed goes here, while LoadTempData takes
    // BlockOthers and Stamina.
    skill.ReadFloat("EffectValues", "Speed", values.raceSprintSpeedFactor);
    skill.ReadFloat("SkillCosts", "First", values.firstSkillCost);
    skill.ReadFloat("SkillCosts", "Second", values.secondSkillCost);
    skill.ReadFloat("SkillCosts", "Third", values.thirdSkillCost);

    gameplay.ReadFloat("RequiredExperienceForLevelUpgrade", values.expLimit);

    // Costs are read for the second and third character; the first has none here.
    character.ReadFloat("Costs", "SecondCharacter", values.secondCharCost);
    character.ReadFloat("Costs", "ThirdCharacter", values.thirdCharCost);

    database.SetValuesData(values);
}

void RemoteManager::LoadRemoteInterstitialData() {
    const RemoteDocument& doc = Fetch(kInterstitial);
    // This early return is essential: in an unusable document Has is false for each member, and
    // take would then go on to treat all four as missing instead of leaving the record alone.
    if (!doc.usable()) return;
    Database& database = Database::Instance();
    InterstitialData data = database.GetInterstitialData();
    RemoteInterstitialData remote;
    // A member that is absent maps to 0 / false; one of the wrong kind keeps the record's current value.
    auto take = [&](const char* member, auto& remoteField, auto& recordField) {
        if (!doc.Has(member)) {
            // Booleans skip the range test, which is defined for floats. For a float the untouched
            // field is still 0, so Acceptable judges 0 itself; if it refuses, it has reported the
            // reason and the record keeps its value.
            if constexpr (!std::is_same_v<std::decay_t<decltype(remoteField)>, bool>) {
                // An interval of 0 would fire on every frame: the missing member is refused like a written 0.
                if (!doc.Acceptable("\"" + std::string(member) + "\"", remoteField)) return;
            }
            platform::Debug::LogWarning("Remote settings \"" + doc.key() + "\" \"" + member +
                                        "\": missing; set to 0 / false");
            recordField = remoteField;
            return;
        }
        bool ok;
        if constexpr (std::is_same_v<std::decay_t<decltype(remoteField)>, bool>) {
            ok = doc.ReadBool(member, remoteField);
        } else {
            ok = doc.ReadFloat(member, remoteField);
        }
        // After a failed read the remote field is still 0 or false, so copying it without this
        // check would wipe the current value.
        if (ok) recordField = remoteField;
    };
    take("InterstitialStartCountdown", remote.InterstitialStartCountdown, data.interstitialStartCountdown);
    take("InterstitialInterval", remote.InterstitialInterval, data.interstitialInterval);
    take("InterstitialActivity", remote.InterstitialActivity, data.interstitialActivity);
    take("DismissDelay", remote.DismissDelay, data.dismissDelay);
    database.SetInterstitialData(data);
}

void RemoteManager::LoadRemoteGameplayData() {
    const RemoteDocument& gameplay = Fetch(kGameplay);
    Database& database = Database::Instance();
    GameplayData data = database.GetGamePlayData();
    gameplay.ReadInt("RateUsRaceCount", data.rateUsRaceCount);
    gameplay.ReadInt("FixedRaceCount", data.fixedRaceCount);
    database.SetGamePlayData(data);
}

void RemoteManager::LoadRemoteRaceRequirementData() {
    const RemoteDocument& race = Fetch(kRace);
    const RemoteDocument& incremental = Fetch(kIncremental);
    const RemoteDocument& training = Fetch(kTraining);
    Database& database = Database::Instance();
    RaceRequirementData data = database.GetRaceRequirementData();
    // The paid race's unlock level is stored under the teamRank name, whereas its prizes below go
    // to the fields ending in Paid.
    race.ReadInt("PaidRaceUnlockLevel", data.teamRankRaceRequireLevel);
    race.ReadInt("RwRaceUnlockLevel", data.rewardedRaceRequireLevel);
    ReadPrizes(race, "PaidRaceExperiencePrizes", data.expOnePaid, data.expTwoPaid, data.expThreePaid, data.expFourPaid,
               data.expFivePaid);
    ReadPrizes(race, "RwRaceExperiencePrizes", data.expOneRw, data.expTwoRw, data.expThreeRw, data.expFourRw,
               data.expFiveRw);
    // Race_UIManager::JoiningPanel takes its whole schedule from this value: the reveal waits and
    // the moment the panel closes.
    race.ReadFloat("JoiningDuration", data.joiningTime);
    incremental.ReadFloat("EffectIncrementFactors", "TrainingIncome", data.trainingIncomeFactor);
    // The document's name speaks of income, but the target field is a time.
    training.ReadFloat("IdleEarningIncome", data.adIdleMoneyTime);
    database.SetRaceRequirementData(data);
}

void RemoteManager::LoadRemoteOfferData() {
    const RemoteDocument& incremental = Fetch(kIncremental);
    const RemoteDocument& race = Fetch(kRace);
    const RemoteDocument& training = Fetch(kTraining);
    const RemoteDocument& rewarded = Fetch(kRewarded);
    const RemoteDocument& treadmill = Fetch(kTreadmill);
    const RemoteDocument& gameplay = Fetch(kGameplay);
    Database& database = Database::Instance();
    OfferData data = database.GetOfferData();

    // "0", "1" and "2" are member names inside the array's first object, not array positions: the
    // expected shape is [{"0": 3, "1": 5, "2": 7}]. They count from 0 while the fields count from
    // 1.
    incremental.ReadInt("RandomExtraLevelOffers", "0", data.randomFreeIncOffer1);
    incremental.ReadInt("RandomExtraLevelOffers", "1", data.randomFreeIncOffer2);
    incremental.ReadInt("RandomExtraLevelOffers", "2", data.randomFreeIncOffer3);

    race.ReadInt("MechanicType", data.raceMechanicType);
    race.ReadFloat("PaidRacePrizeMultiplier", data.paidRaceMultiplier);
    race.ReadFloat("RwRacePrizeMultiplier", data.rwRaceMultiplier);
    race.ReadFloat("PaidRaceCostMultiplier", data.paidRaceCostFactor);

    training.ReadInt("MechanicType", data.trainingMechanicType);

    rewarded.ReadFloat("StaminaOffer", "StartCountdown", data.infiniteStaminaStartCountdown);
    rewarded.ReadFloat("StaminaOffer", "Interval", data.infiniteStaminaDelay);
    rewarded.ReadFloat("StaminaOffer", "Duration", data.infiniteStaminaTimer);
    rewarded.ReadFloat("AutoRunOffer", "StartCountdown", data.autoRunStartCountdown);
    rewarded.ReadFloat("AutoRunOffer", "Interval", data.autoRunDelay);
    // "ButtonDuration" fills the OfferTimer field and "Duration" the plain Timer field. The double
    // income offer follows the same pairing, and swapping the two would still compile.
    rewarded.ReadFloat("AutoRunOffer", "ButtonDuration", data.autoRunOfferTimer);
    rewarded.ReadFloat("AutoRunOffer", "Duration", data.autoRunTimer);
    rewarded.ReadFloat("DoubleIncomeOffer", "StartCountdown", data.doubleIncomeStartCountdown);
    rewarded.ReadFloat("DoubleIncomeOffer", "Interval", data.doubleIncomeDelay);
    rewarded.ReadFloat("DoubleIncomeOffer", "ButtonDuration", data.doubleIncomeOfferTimer);
    rewarded.ReadFloat("DoubleIncomeOffer", "Duration", data.doubleIncomeTimer);
    rewarded.ReadFloat("LoseItTimer", data.loseItTimer);

    // Four base values but three abrasion limits are read, again by digit names that are one lower
    // than the field numbers.
    treadmill.ReadFloat("BaseStaminaValues", "0", data.treadmillBaseStamina1);
    treadmill.ReadFloat("BaseStaminaValues", "1", data.treadmillBaseStamina2);
    treadmill.ReadFloat("BaseStaminaValues", "2", data.treadmillBaseStamina3);
    treadmill.ReadFloat("BaseStaminaValues", "3", data.treadmillBaseStamina4);
    treadmill.ReadFloat("AbrasionValuePerSecond", data.treadmillDecreaseFactor);
    treadmill.ReadFloat("AbrasionLimits", "0", data.treadmillAbrasionLevel1);
    treadmill.ReadFloat("AbrasionLimits", "1", data.treadmillAbrasionLevel2);
    treadmill.ReadFloat("AbrasionLimits", "2", data.treadmillAbrasionLevel3);
    // Here the digits are shifted by two: "0" belongs to the second treadmill, and the first has
    // no extra income entry.
    treadmill.ReadFloat("ExtraIncomeValue", "0", data.secondTreadmillAddPercentValue);
    treadmill.ReadFloat("ExtraIncomeValue", "1", data.thirdTreadmillAddPercentValue);
    treadmill.ReadFloat("ExtraIncomeValue", "2", data.fourthTreadmillAddPercentValue);
    treadmill.ReadFloat("IdleAbrasionValuePerSecond", data.treadmillSecondDecreaseFactor);

    // The member name must be spelled as the document spells it; changing it on this side alone
    // would make the read report it missing and keep the old value.
    gameplay.ReadFloat("ChampionshipCompletionPrizaMultiplier", data.championshipFinishMoneyFactor);
    gameplay.ReadInt("HardTutorial", data.hardTutorialType);

    database.SetOfferData(data);
}

void RemoteManager::LoadTempData() {
    const RemoteDocument& incremental = Fetch(kIncremental);
    const RemoteDocument& gameplay = Fetch(kGameplay);
    const RemoteDocument& rewarded = Fetch(kRewarded);
    const RemoteDocument& skill = Fetch(kSkill);
    Database& database = Database::Instance();
    TempData data = database.GetTempData();

    incremental.ReadFloat("IncrementalBaseValue", data.incrementalBaseValue);
    incremental.ReadFloat("IncrementalIncreaseValue", data.incrementalIncreaseValue);
    gameplay.ReadFloat("RaceButtonActivateDuration", data.raceButtonActivateDuration);
    gameplay.ReadInt("SkillButtonActivateRaceCount", data.skillButtonActivateRaceCount);
    gameplay.ReadInt("LobbyButtonActivateRaceCount", data.lobbyButtonActivateRaceCount);
    // The record holds a float but the document's value must be whole, hence the local and the
    // cast. The local starts at 0, so without the check a failed read would set the limit to 0.
    std::int32_t teamStatLimit = 0;
    if (gameplay.ReadInt("TeamStatLimit", teamStatLimit)) data.teamStatLimit = static_cast<float>(teamStatLimit);
    rewarded.ReadFloat("DelayBetweenTwoOffer", data.popupDelayTimer);
    skill.ReadFloat("EffectValues", "BlockOthers", data.blockOthersSkillEffect);
    skill.ReadFloat("EffectValues", "Stamina", data.staminaSkillEffect);

    database.SetTempData(data);
}

void RemoteManager::LoadRemoteTeamData() {
    const RemoteDocument& skill = Fetch(kSkill);
    const RemoteDocument& character = Fetch(kCharacter);
    Database& database = Database::Instance();
    TeamData team = database.GetTeamData();
    // The six skill timings don't depend on i, so all characters receive the same ones; the base
    // levels differ through the member name. An empty team reads nothing.
    for (std::size_t i = 0; i < team.characters.size(); ++i) {
        CharacterData& runner = team.characters[i];
        // "Duration" goes to the StartDelay fields and "CoolDown" to the ActivityInterval fields.
        // The race screen uses them the same way, as the time a skill stays on and the wait before
        // it.
        skill.ReadFloat("Duration", "Speed", runner.skill.skillStartDelay);
        skill.ReadFloat("Duration", "BlockOthers", runner.skill.skillBlockStartDelay);
        skill.ReadFloat("Duration", "Stamina", runner.skill.skillStaminaStartDelay);
        skill.ReadFloat("CoolDown", "Speed", runner.skill.skillActivityInterval);
        skill.ReadFloat("CoolDown", "BlockOthers", runner.skill.skillBlockActivityInterval);
        skill.ReadFloat("CoolDown", "Stamina", runner.skill.skillStaminaActivityInterval);
        const char* member = CharacterMember(i);
        character.ReadInt("SpeedStats", member, runner.baseSpeedLevel);
        character.ReadInt("StaminaStats", member, runner.baseStaminaLevel);
    }
    // The record goes back whole, so the selected character index and whatever else the loop
    // didn't touch are kept.
    database.SetTeamData(team);
}
