/*
 * Takes a race from setup to settlement through bus events and a repeating tick. Closing the
 * joining panel runs StartEvent, which updates the race group first because the planned place is
 * drawn from it, then hands out the roles and starts the countdown. UpdateInvoke ticks from Start
 * on but publishes no standings until StartDelay sets isStartRace. WinGame then keeps or takes
 * back the race group change, and EndRace sinks the opponents out of the podium scene.
 */
#include "race/RaceManager.h"

#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceProbes.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {
// Returns a reference into the database, so a caller's change is what the next SaveData stores. An
// index outside the team, a negative one included, makes at() throw.
CharacterData& SelectedRunner(Database& db) {
    TeamData& team = db.GetTeamData();
    return team.characters.at(static_cast<std::size_t>(team.selectedCharacterIndex));
}
}  // namespace

void RaceManager::Awake() { race::RegisterRaceProbes(); }

void RaceManager::OnEnable() {
    Subscribe(EventManager::joiningPanelClose, &RaceManager::StartEvent);
    Subscribe(EventManager::winGameRace, &RaceManager::WinGame);
    Subscribe(EventManager::ReadyPodium, &RaceManager::EndRace);
}

void RaceManager::Start() {
    Database& db = Database::Instance();
    db.GetGamePlayData().totalRaceCounter += 1;
    // Saved as the scene starts, so a race that is left early still counts.
    db.SaveData();
    if (db.GetOfferData().championshipStateIndex == kChampionshipFinal && championshipEnv)
        championshipEnv->SetActive(true);
    InvokeRepeating(&RaceManager::UpdateInvoke, 0, intervalTime);
}

void RaceManager::CheckTraining() {
    Database& db = Database::Instance();
    CharacterData& runner = SelectedRunner(db);
    // Taken before any change below, so that WinGame can restore it after a loss.
    tempRaceGruup = runner.raceGroup;
    if (runner.isTrained) {
        if (runner.raceGroup != 0) {
            // Each repeated training lowers the group by one, with 0 as the floor: group 3 with 2
            // trainings becomes 1, group 1 with 2 becomes 0.
            if (runner.raceGroup < runner.repeatTrains) runner.raceGroup = 0;
            else runner.raceGroup -= runner.repeatTrains;
        }
    } else if (runner.raceGroup != 4) {
        // An untrained runner moves up one group per race and stays at 4 once there.
        runner.raceGroup += 1;
    }
    // The training is used up by this race; without a new one the next race raises the group.
    runner.isTrained = false;
    runner.repeatTrains = 0;
    // Comes after the training rules so that it overrides them: the group is 0 and the planned
    // place is first.
    if (db.GetOfferData().incrementalRwUsed) runner.raceGroup = 0;
    db.SaveData();
}

void RaceManager::DecidePlannedPlace() {
    Database& db = Database::Instance();
    // The upper bound of Range is exclusive: group 1 gives place 1 or 2, group 4 gives 4 or 5. A
    // group outside 0 to 4 leaves playerEndPos as it was.
    switch (SelectedRunner(db).raceGroup) {
        case 0: playerEndPos = 1; break;
        case 1: playerEndPos = Random::Range(1, 3); break;
        case 2: playerEndPos = Random::Range(2, 4); break;
        case 3: playerEndPos = Random::Range(3, 5); break;
        case 4: playerEndPos = Random::Range(4, 6); break;
        default: break;
    }
    // Up to a raceCounter of 3 the planned place is first, whatever the group says.
    if (db.GetGamePlayData().raceCounter <= 3) playerEndPos = 1;
}

void RaceManager::StartEvent() {
    bodyList = {0, 1, 2, 3, 4};
    CheckTraining();
    DecidePlannedPlace();
    if (characters.empty()) return;

    myPlayer = characters[static_cast<std::size_t>(Random::Range(0, static_cast<int>(characters.size())))];
    playerRaceCharacterMovement = myPlayer;
    myPlayer->gameObject().name = "MY PLAYER";
    myPlayer->gameObject().tag = "Player";
    EventManager::initCharacter.Raise(myPlayer, true, playerEndPos, EventManager::getMySlider.Ask(0), -1);
    EventManager::playerRaceCharacterMovement.Raise(myPlayer);
    EventManager::setCameraTargetTransform.Raise(&myPlayer->transform());
    // The player's body leaves the list before the opponents draw, so none of them gets the same
    // one. With bodyID 2, the bodies 0, 1, 3 and 4 remain.
    std::erase(bodyList, myPlayer->bodyID);

    // k numbers the opponents from 0 for flags and names; s runs one ahead because slider 0 went
    // to the player.
    int k = 0;
    int s = 1;
    for (RaceCharacterMovement* runner : characters) {
        if (runner == myPlayer) continue;
        // Needs a body left in the list; the five bodies cover five runners. The one drawn is
        // erased below, so no two opponents share a body.
        const int j = Random::Range(0, static_cast<int>(bodyList.size()));
        EventManager::initCharacter.Raise(runner, false, playerEndPos, EventManager::getMySlider.Ask(s),
                                          bodyList[static_cast<std::size_t>(j)]);
        EventManager::setPlayerName.Raise(runner->indexChar, EventManager::getFlagSprite.Ask(k),
                                          EventManager::getAIString.Ask(k));
        bodyList.erase(bodyList.begin() + j);
        ++k;
        ++s;
    }
    StartCoroutine(StartDelay());
}

Routine RaceManager::StartDelay() {
    co_await WaitForSeconds(3);
    EventManager::NowOneSecond.Raise();
    co_await WaitForSeconds(2);
    // The race starts five seconds after StartEvent. The flag is set before StartRace goes out, so
    // its handlers already find the race started.
    isStartRace = true;
    EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
    EventManager::StartRace.Raise();
    VestrelManager::Instance().RaceStarted(AnalyticsRaceType(raceTypes));
}

const char* RaceManager::AnalyticsRaceType(RaceTypes type) {
    switch (type) {
        case RaceTypes::paid: return "Paid";
        case RaceTypes::rw: return "RW";
        default: return "Normal";
    }
}

void RaceManager::UpdateInvoke() {
    // The first runner past setupDis, player or opponent, triggers the final stretch; the flag set
    // in SetupLastPos keeps later ticks from triggering it again.
    if (!isSetupLastPos) {
        for (RaceCharacterMovement* runner : characters) {
            if (runner->transform().localPosition.z > setupDis) {
                SetupLastPos();
                break;
            }
        }
    }
    if (!isStartRace) return;
    // Sorts the member itself, furthest runner first, so index 0 is place 1. From here on a
    // runner's index is no longer its slot, and a lookup by slot has to compare indexChar.
    std::sort(characters.begin(), characters.end(), [](RaceCharacterMovement* a, RaceCharacterMovement* b) {
        return a->transform().position().z > b->transform().position().z;
    });
    for (std::size_t i = 0; i < characters.size(); ++i)
        EventManager::setCurrentPos.Raise(characters[i], static_cast<int>(i) + 1);
    if (myPlayer) EventManager::setLocation.Raise(myPlayer->currentPos);
}

void RaceManager::SetupLastPos() {
    isSetupLastPos = true;
    for (int i = 0; i < static_cast<int>(characters.size()); ++i) EventManager::setupEndSpeed.Raise(i);
}

void RaceManager::WinGame(bool win) {
    Database& db = Database::Instance();
    OfferData& offers = db.GetOfferData();
    // Only a win uses up the flag; after a loss the next race is run in group 0 again.
    if (offers.incrementalRwUsed && win) offers.incrementalRwUsed = false;
    // A loss undoes what CheckTraining did to the group: an untrained runner raised from 2 to 3
    // goes back to 2.
    if (!win) SelectedRunner(db).raceGroup = tempRaceGruup;
    db.SaveData();
}

void RaceManager::EndRace() {
    for (RaceCharacterMovement* runner : characters) {
        if (runner == myPlayer) continue;
        Tween::MoveY(runner->transform(), -20, 3).SetLink(this);
    }
}
