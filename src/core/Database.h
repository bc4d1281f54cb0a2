// The save store: the one owner of the game's persistent records, kept for the whole process and written to
// "Database.txt" in the persistent data folder.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/Records.h"
#include "core/SaveJson.h"
#include "platform/Files.h"
#include "platform/Object.h"

// Scene settings of the store, set by the apps from their command line before the first scene; the
// component copies them when it is created.
struct DatabaseSettings {
    static inline bool editorMode = false;  // work on the built-in initial data, skip the start-up update
    static inline bool abMode = false;      // the remote tuning skips all documents
};

class Database : public platform::Component {
public:
    static constexpr const char* kFileName = "Database.txt";
    // The last checkpoint: a copy of the save flushed to the device, read when the save itself is empty or
    // unreadable after a power cut.
    static constexpr const char* kCheckpointFileName = "Database.txt.bak";
    // Longest stretch of play whose saves a power cut may lose.
    static constexpr double kCheckpointInterval = 10;

    // The live store: the registered one, else one found among the loaded objects, else a new object
    // "Database" carrying one. Never null.
    static Database& Instance();
    // Where the save file lives: the persistent data folder, then "Database.txt".
    static std::string SavePath();
    static std::string CheckpointPath();
    // The state of a new game (the built-in initial data "Data"): the record defaults.
    static Data InitialData();

    Data data;
    bool EditorMode = false;
    bool ABMode = false;

    // Writes the whole tree, compact, over the save file. The file is replaced in one step (temporary file,
    // then rename), so a crash mid-save leaves the old or the new content, never a mix.
    void SaveData();
    // Writes the save and then its checkpoint copy, each flushed to the device with its folder. Runs at
    // pause, quit, each scene change and every kCheckpointInterval seconds of play with unflushed saves.
    void Checkpoint();

    // Why saving fails, in a player's words ("disk full", "folder read-only", "not a folder"); empty while
    // saves succeed.
    const std::string& SaveProblem() const { return saveProblem_; }

    // The start-up update, 0.2 s after creation: full treadmill stamina, a new analytics level, then the
    // remote tuning. Not saved here; the values reach the file with the next save.
    void CheckUpdate();

    // Getters return the live member; setters replace it when handed a different object. Neither saves.
    GameSettingsData& GetGameSettingsData() { return data.gameSettingsData; }
    void SetGameSettingsData(const GameSettingsData& value) { Replace(data.gameSettingsData, value); }
    GameplayData& GetGamePlayData() { return data.gameplayData; }
    void SetGamePlayData(const GameplayData& value) { Replace(data.gameplayData, value); }
    LevelData& GetLevelData() { return data.levelData; }
    void SetLevelData(const LevelData& value) { Replace(data.levelData, value); }
    TeamData& GetTeamData() { return data.teamData; }
    void SetTeamData(const TeamData& value) { Replace(data.teamData, value); }
    TrainData& GetTrainData() { return data.trainData; }
    void SetTrainData(const TrainData& value) { Replace(data.trainData, value); }
    RaceData& GetRaceData() { return data.raceData; }
    void SetRaceData(const RaceData& value) { Replace(data.raceData, value); }
    ValuesData& GetValuesData() { return data.valuesData; }
    void SetValuesData(const ValuesData& value) { Replace(data.valuesData, value); }
    RewardedData& GetRewardedData() { return data.rewardedData; }
    void SetRewardedData(const RewardedData& value) { Replace(data.rewardedData, value); }
    InterstitialData& GetInterstitialData() { return data.interstitialData; }
    void SetInterstitialData(const InterstitialData& value) { Replace(data.interstitialData, value); }
    RaceRequirementData& GetRaceRequirementData() { return data.raceRequirementData; }
    void SetRaceRequirementData(const RaceRequirementData& value) { Replace(data.raceRequirementData, value); }
    TutorialData& GetTutorialData() { return data.tutorialData; }
    void SetTutorialData(const TutorialData& value) { Replace(data.tutorialData, value); }
    OfferData& GetOfferData() { return data.offerData; }
    void SetOfferData(const OfferData& value) { Replace(data.offerData, value); }
    TempData& GetTempData() { return data.tempData; }
    void SetTempData(const TempData& value) { Replace(data.tempData, value); }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Update() override;

private:
    template <class R>
    static void Replace(R& member, const R& value) {
        if (&member != &value) member = value;
    }

    // The creation step; runs once, from Awake or from Instance() when it finds a store whose Awake has
    // not run yet (created while a scene was being built).
    void Initialise();
    Data LoadData();
    // Reads one save file; empty with `why` set when it cannot be used.
    std::optional<Data> ReadSaveFile(const std::string& path, std::string& why, bool& regular);
    Data StartNewGame();
    std::string SetFileAside(const std::string& path);
    void NoteSave(const platform::FileStatus& status, bool checkpoint);
    void WarnAboutNonFiniteFloats();
    const std::string& KeptSavePath();

    static inline platform::Ref<Database> instance;
    bool initialised_ = false;
    SaveWriter writer_;
    std::string savePath_;                 // SavePath() for savePathFolder_
    std::string savePathFolder_;
    std::set<std::string> warnedFields_;   // non-finite floats already reported
    std::string saveProblem_;              // reported once until it changes or a save succeeds
    std::string checkpointProblem_;
    bool unflushed_ = false;               // saved since the last checkpoint
    double lastCheckpoint_ = 0;            // unscaled time
    int scene_ = 0;                        // the scene the last checkpoint saw
};
