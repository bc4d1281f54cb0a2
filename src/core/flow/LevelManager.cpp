/*
 * Serves the bus events that ask for another scene. Opening, next and same level load at once; the
 * menu, race and results requests first pass Guard, then go through ChangeScene to ChangeRoutine,
 * which waits and either loads directly or goes by way of an ad. The scene names for free races
 * and results are worked out from the player's progress.
 */
#include "core/flow/LevelManager.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"

namespace {
// Gives null when the scene has no panel, so callers test the result and a scene without a
// transition still changes.
platform::Animator* PanelAnimator(platform::GameObject* panel) {
    return panel ? panel->GetComponent<platform::Animator>() : nullptr;
}
}  // namespace

// No finished championship gives the first track, one gives the second, and two or more give the
// third.
const char* LevelManager::FreeRaceScene(int championshipsFinished) {
    if (championshipsFinished <= 0) return scenes::kRaceFirst;
    if (championshipsFinished == 1) return scenes::kRaceSecond;
    return scenes::kRaceLater;
}

const char* LevelManager::ResultsScene(int teamLevel) {
    // The remainder of a negative level is negative in C++; a level is never negative, but a hand-edited save
    // must still land on a results scene.
    int r = teamLevel % 15;
    // Brings the remainder into 0 to 14: level -1 gives -1, then 14, the high scene. Levels 15 and
    // 30 give 0 and also fall through to the high scene, while 16 gives 1 and starts again at the
    // low one.
    if (r < 0) r += 15;
    if (r >= 1 && r <= 5) return scenes::kResultsLow;
    if (r >= 6 && r <= 10) return scenes::kResultsMid;
    return scenes::kResultsHigh;
}

void LevelManager::Awake() { platform::Application::SetTargetFrameRate(kFrameRate); }

void LevelManager::OnEnable() {
    Subscribe(EventManager::loadOpeningScene, &LevelManager::LoadOpeningLevel);
    Subscribe(EventManager::loadNextScene, &LevelManager::LoadNextLevel);
    Subscribe(EventManager::loadSameScene, &LevelManager::LoadSameLevel);
    Subscribe(EventManager::backToMainMenu, &LevelManager::LoadMainMenu);
    Subscribe(EventManager::loadTrainMenu, &LevelManager::LoadTrainingMenu);
    Subscribe(EventManager::loadSkillMenu, &LevelManager::LoadSkillMenu);
    Subscribe(EventManager::loadRaceMenu, &LevelManager::LoadRaceMenu);
    Subscribe(EventManager::loadPaidRace, &LevelManager::LoadPaidRace);
    Subscribe(EventManager::loadRewardedRace, &LevelManager::LoadRewardedRace);
    Subscribe(EventManager::loadWinMenu, &LevelManager::LoadWinMenu);
}

void LevelManager::Start() {
    if (isLoadingScene || !panel) return;
    panel->SetActive(true);
    if (auto* animator = PanelAnimator(panel)) animator->SetTrigger("OpenAnim");
}

void LevelManager::LoadOpeningLevel() { platform::SceneManager::LoadScene(scenes::kTraining); }

void LevelManager::LoadNextLevel() {
    Database& database = Database::Instance();
    LevelData& level = database.GetLevelData();
    level.levelValue += 1;
    level.levelTextValue += 1;
    // Only levelValue wraps, since it picks the scene; levelTextValue keeps counting. With
    // levelCount 5, finishing level 5 makes levelValue 6 and then 1. The save comes before the
    // load, so the new numbers are stored first.
    if (level.levelValue > levelCount) level.levelValue = 1;
    database.SaveData();
    platform::SceneManager::LoadScene(scenes::kLevelPrefix + std::to_string(level.levelValue));
}

void LevelManager::LoadSameLevel() {
    platform::SceneManager::LoadScene(scenes::kLevelPrefix +
                                      std::to_string(Database::Instance().GetLevelData().levelValue));
}

void LevelManager::LoadMainMenu() {
    if (Guard()) ChangeScene(scenes::kTraining, false);
}
void LevelManager::LoadTrainingMenu() {
    if (Guard()) ChangeScene(scenes::kLobby, false);
}
void LevelManager::LoadSkillMenu() {
    if (Guard()) ChangeScene(scenes::kSkills, false);
}

void LevelManager::LoadRaceMenu() {
    // Guard comes first so that a repeated request neither saves nor sends the level event a
    // second time.
    if (!Guard()) return;
    Database& database = Database::Instance();
    const int championships = database.GetOfferData().chamoionshipFinishedCount;
    database.SetGamePlayData(database.GetGamePlayData());
    database.SaveData();
    AdjustManager::instance->SendAdjustLevelEvent(database.GetGamePlayData().raceCounter);
    ChangeScene(FreeRaceScene(championships), true);
}

void LevelManager::LoadPaidRace() {
    if (!Guard()) return;
    AdjustManager::instance->SendAdjustLevelEvent(Database::Instance().GetGamePlayData().raceCounter);
    ChangeScene(scenes::kPaidRace, true);
}

void LevelManager::LoadRewardedRace() {
    if (!Guard()) return;
    AdjustManager::instance->SendAdjustLevelEvent(Database::Instance().GetGamePlayData().raceCounter);
    ChangeScene(scenes::kRewardedRace, true);
}

void LevelManager::LoadWinMenu() {
    if (!Guard()) return;
    // The paid flag is tested first and wins if both are set; the team level matters only for a
    // free race.
    if (isPaidRace) {
        ChangeScene(scenes::kPaidResults, false);
    } else if (isRwRace) {
        ChangeScene(scenes::kRewardedResults, false);
    } else {
        ChangeScene(ResultsScene(Database::Instance().GetValuesData().teamLevel), false);
    }
}

// Passes the first caller and refuses the rest. Nothing in this class clears once, so a request
// that passes uses up the component's single guarded change.
bool LevelManager::Guard() {
    if (once) return false;
    once = true;
    return true;
}

// The freeRace argument means that the target is a race of any kind: the paid and rewarded races
// pass true as well.
void LevelManager::ChangeScene(std::string scene, bool freeRace) {
    if (auto* animator = PanelAnimator(panel)) animator->SetTrigger("CloseAnim");
    StartCoroutine(ChangeRoutine(std::move(scene), freeRace));
}

// The name is taken by value because the routine outlives the call that started it and needs its
// own copy across the wait.
platform::Routine LevelManager::ChangeRoutine(std::string scene, bool freeRace) {
    co_await platform::WaitForSeconds(kCloseDelay);
    // One true flag is enough to skip the ad. Going from a lobby to the skill menu has all three
    // false and shows it; going from the same lobby to a race does not.
    if (isLoadingScene || isRaceScene || freeRace) {
        platform::SceneManager::LoadScene(scene);
        co_return;
    }
    // Kept in a member because the callback may run after this routine has ended and its parameter
    // is gone.
    target_ = std::move(scene);
    ADManager::Instance().ShowInterstitial(this, [this] { LoadAfterAd(); });
}

void LevelManager::LoadAfterAd() { platform::SceneManager::LoadScene(target_); }
