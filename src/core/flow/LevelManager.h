// Owns every scene change: the screens raise a bus event, this plays the transition panel's close
// animation, waits 1 s, shows an interstitial when leaving a non-race scene for a non-race scene, and loads
// the target. At most one guarded change per scene. One per scene; fields are set by the scene.
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace scenes {
inline constexpr const char* kTraining = "TrainingHC";
inline constexpr const char* kLobby = "LobbyHyper";
inline constexpr const char* kSkills = "SkillMenuHC";
inline constexpr const char* kRaceFirst = "Race_HC";
inline constexpr const char* kRaceSecond = "Race_BeachRock";
inline constexpr const char* kRaceLater = "Race_HC_seaside";
inline constexpr const char* kPaidRace = "Race_HC Forest";
inline constexpr const char* kRewardedRace = "Race_Desert";
inline constexpr const char* kPaidResults = "WinScene2 Forest";
inline constexpr const char* kRewardedResults = "WinScene2_desert";
inline constexpr const char* kResultsLow = "WinScene2";
inline constexpr const char* kResultsMid = "WinScene_Beach";
inline constexpr const char* kResultsHigh = "WinScene_seaside";
inline constexpr const char* kLevelPrefix = "Level ";
}  // namespace scenes

class LevelManager : public platform::Component {
public:
    int levelCount = 0;
    platform::GameObject* panel = nullptr;  // transition panel; its Animator has "OpenAnim" and "CloseAnim"
    bool isLoadingScene = false;
    bool isRaceScene = false;
    bool isPaidRace = false;
    bool isRwRace = false;
    bool once = false;

    static constexpr int kFrameRate = 30;
    static constexpr float kCloseDelay = 1;  // seconds between the close animation and the load

    // The free-race scene for a number of finished championships, the results scene for a team level.
    static const char* FreeRaceScene(int championshipsFinished);
    static const char* ResultsScene(int teamLevel);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void LoadOpeningLevel();
    void LoadNextLevel();
    void LoadSameLevel();
    void LoadMainMenu();
    void LoadTrainingMenu();
    void LoadSkillMenu();
    void LoadRaceMenu();
    void LoadPaidRace();
    void LoadRewardedRace();
    void LoadWinMenu();
    // Guarded change; returns false when one was already started from this scene.
    bool Guard();
    void ChangeScene(std::string scene, bool freeRace);
    platform::Routine ChangeRoutine(std::string scene, bool freeRace);
    void LoadAfterAd();
    std::string target_;
};
