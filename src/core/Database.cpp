#include "core/Database.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>

#include "core/EventManager.h"
#include "core/JsonFloat.h"
#include "core/RecordFields.h"
#include "core/SaveJson.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"

using platform::Debug;
using platform::Files;

namespace {

std::string FormatFloat(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

void Warn(std::string_view text) { Debug::LogWarning(std::string(Database::kFileName) + ": " + std::string(text)); }

// For the event log: every save that reached the file, so a script can see when and how often the game saves.
void ReportSaved(std::size_t bytes, bool checkpoint) {
    if (!Debug::HasSinks()) return;  // the treadmill saves on every frame
    Debug::Emit({"save", {}, {{"bytes", std::to_string(bytes)}, {"checkpoint", checkpoint ? "true" : "false"}}});
}

bool IsPermutationOfRunners(const std::vector<std::int32_t>& order, std::size_t runnerCount) {
    if (order.size() < 3) return false;
    for (std::int32_t index : order) {
        if (index < 0 || static_cast<std::size_t>(index) >= runnerCount) return false;
    }
    return true;
}

// Every screen indexes three runners and the roster order without checking; a hand-edited or truncated file
// must not turn that into a crash.
void RepairTeam(TeamData& team) {
    if (team.characters.size() < 3) {
        Warn("teamData.characters holds " + std::to_string(team.characters.size()) +
             " runners; the missing ones start from their defaults");
        while (team.characters.size() < 3) {
            team.characters.push_back(TeamData::DefaultRunner(static_cast<int>(team.characters.size())));
        }
    }
    const auto runners = static_cast<std::int32_t>(team.characters.size());
    for (auto [name, index] : {std::pair{"selectedCharacterIndex", &team.selectedCharacterIndex},
                               std::pair{"tempSelectedCharacterIndex", &team.tempSelectedCharacterIndex}}) {
        if (*index >= 0 && *index < runners) continue;
        Warn("teamData." + std::string(name) + " is " + std::to_string(*index) + ", not a runner; set to 0");
        *index = 0;
    }
    for (auto [name, order] : {std::pair{"characterOrder", &team.characterOrder},
                               std::pair{"tempCharacterOrder", &team.tempCharacterOrder}}) {
        if (IsPermutationOfRunners(*order, team.characters.size())) continue;
        Warn("teamData." + std::string(name) + " does not list the runners; reset to the default order");
        order->clear();
        for (std::int32_t i = 0; i < runners; ++i) order->push_back(i);
    }
}

// Values the game's own rules never write and that break play: a purchase with negative money, a level
// formula below its first level.
void RepairImpossibleValues(Data& data) {
    float& money = data.gameplayData.money;
    if (money < 0) {
        Warn("gameplayData.money is " + FormatFloat(money) + ", below 0; set to 0");
        money = 0;
    }
    for (std::size_t i = 0; i < data.teamData.characters.size(); ++i) {
        CharacterData& runner = data.teamData.characters[i];
        for (auto [name, level] : {std::pair{"characterLevel", &runner.characterLevel},
                                   std::pair{"speedLevel", &runner.speedLevel},
                                   std::pair{"staminaLevel", &runner.staminaLevel},
                                   std::pair{"incomeLevel", &runner.incomeLevel}}) {
            if (*level >= 1) continue;
            Warn("teamData.characters[" + std::to_string(i) + "]." + name + " is " + std::to_string(*level) +
                 ", below 1; set to 1");
            *level = 1;
        }
        // The race rules keep a runner's group within 0 (best) to 4 (worst); outside it no place is planned.
        if (runner.raceGroup < 0 || runner.raceGroup > 4) {
            const int kept = std::clamp(runner.raceGroup, 0, 4);
            Warn("teamData.characters[" + std::to_string(i) + "].raceGroup is " + std::to_string(runner.raceGroup) +
                 ", outside 0 to 4; set to " + std::to_string(kept));
            runner.raceGroup = kept;
        }
    }
}

}  // namespace

Database& Database::Instance() {
    if (Database* live = instance.Get()) return *live;
    if (Database* found = platform::FindObjectOfType<Database>()) {
        found->Initialise();
        return *found;
    }
    platform::GameObject* object = platform::GameObject::Create("Database");
    Database* created = object->AddComponent<Database>();
    // While a scene is being built Awake waits for the builder; the store is needed now.
    created->Initialise();
    return *created;
}

std::string Database::SavePath() { return Files::Join(Files::PersistentDataPath(), kFileName); }
std::string Database::CheckpointPath() { return Files::Join(Files::PersistentDataPath(), kCheckpointFileName); }

Data Database::InitialData() { return Data{}; }

// Built again only when the data folder changes: the treadmill saves on every frame.
const std::string& Database::KeptSavePath() {
    const std::string& folder = Files::PersistentDataPath();
    if (savePath_.empty() || folder != savePathFolder_) {
        savePathFolder_ = folder;
        savePath_ = SavePath();
    }
    return savePath_;
}

void Database::Awake() {
    Database* live = instance.Get();
    if (live && live != this) {
        // A copy placed in a later scene: the first store stays in force.
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    Initialise();
}

void Database::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    EditorMode = DatabaseSettings::editorMode;
    ABMode = DatabaseSettings::abMode;
    instance = Handle<Database>();
    data = LoadData();
    scene_ = platform::SceneManager::ActiveSceneId();
    lastCheckpoint_ = platform::Time::unscaledTimeAsDouble();
    platform::GameObject::DontDestroyOnLoad(&gameObject());
    if (!EditorMode) Invoke(&Database::CheckUpdate, 0.2f);
}

Data Database::LoadData() {
    if (EditorMode) return InitialData();
    const std::string path = SavePath();
    const std::string checkpoint = CheckpointPath();
    if (!Files::Exists(path)) {
        // Deleting the save resets the game; an old checkpoint must not bring it back later.
        if (Files::Exists(checkpoint) && Files::Remove(checkpoint))
            Warn("no save file; removed the old checkpoint " + checkpoint + " and started a new game");
        return StartNewGame();
    }

    std::string why;
    bool regular = true;
    if (std::optional<Data> loaded = ReadSaveFile(path, why, regular)) return std::move(*loaded);

    // A file that is not regular (a FIFO, a device) is not moved: the next save's rename replaces the entry.
    std::string kept = regular ? SetFileAside(path) : std::string();
    const std::string fate = !regular ? "left it alone" : kept.empty() ? "could not move it aside" : "kept it as " + kept;

    if (Files::Exists(checkpoint)) {
        std::string checkpointWhy;
        bool checkpointRegular = true;
        if (std::optional<Data> restored = ReadSaveFile(checkpoint, checkpointWhy, checkpointRegular)) {
            Warn("the save file " + why + "; " + fate + " and went back to the last checkpoint " + checkpoint);
            std::string text;
            WriteJson(*restored, text, /*pretty*/ false);
            // Flushed at once: a main file missing after a second power cut would read as a first run.
            NoteSave(Files::WriteFileAtomically(path, text, /*durable*/ true), true);
            return std::move(*restored);
        }
        Warn("the checkpoint " + checkpoint + " " + checkpointWhy + " as well");
    }
    Warn("the save file " + why + "; " + fate + " and started a new game");
    return StartNewGame();
}

std::optional<Data> Database::ReadSaveFile(const std::string& path, std::string& why, bool& regular) {
    platform::FileStatus status;
    std::optional<std::string> text = Files::ReadText(path, status);
    regular = status.error != EINVAL;
    if (!text) {
        if (status.error == EINVAL) why = "is not a regular file";
        else if (status.error == EFBIG) why = "is larger than " + std::to_string(Files::ReadLimit()) + " bytes";
        else why = "could not be read (" + status.Reason() + ")";
        return std::nullopt;
    }
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        why = "is empty";
        return std::nullopt;
    }
    Data loaded;
    std::vector<std::string> warnings;
    std::string error;
    if (!ReadJson(*text, loaded, warnings, &error)) {
        why = "is not JSON: " + error;
        return std::nullopt;
    }
    for (const std::string& warning : warnings) Warn(warning);
    RepairTeam(loaded.teamData);
    RepairImpossibleValues(loaded);
    return loaded;
}

Data Database::StartNewGame() {
    Data initial = InitialData();
    std::string text;
    WriteJson(initial, text, /*pretty*/ true);
    const platform::FileStatus status = Files::WriteFileAtomically(SavePath(), text);
    NoteSave(status, false);
    // The first scene change flushes it like any save.
    if (status) unflushed_ = true;
    return initial;
}

std::string Database::SetFileAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + platform::Clock::TimestampForFileName();
    std::string aside = base;
    for (int n = 2; Files::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return Files::Rename(path, aside) ? aside : std::string();
}

void Database::CheckUpdate() {
    data.tempData.levelEventAvaible = true;
    data.valuesData.trainingStamina = 100;
    EventManager::readRemoteData.Raise();
}

void Database::SaveData() {
    if (writer_.Write(data) > 0) WarnAboutNonFiniteFloats();
    const platform::FileStatus status = Files::WriteFileAtomically(KeptSavePath(), writer_.Text());
    NoteSave(status, false);
    if (status) unflushed_ = true;
    if (status) ReportSaved(writer_.Text().size(), false);
}

void Database::Checkpoint() {
    lastCheckpoint_ = platform::Time::unscaledTimeAsDouble();
    if (writer_.Write(data) > 0) WarnAboutNonFiniteFloats();
    const platform::FileStatus status = Files::WriteFileAtomically(KeptSavePath(), writer_.Text(), /*durable*/ true);
    NoteSave(status, true);
    if (!status) return;
    ReportSaved(writer_.Text().size(), true);
    unflushed_ = false;
    // The copy comes second: while it is being written, the save itself is already on the device.
    const platform::FileStatus copy = Files::WriteFileAtomically(CheckpointPath(), writer_.Text(), /*durable*/ true);
    const std::string problem = copy ? std::string() : copy.Reason();
    if (problem != checkpointProblem_ && !problem.empty())
        Warn("could not write the checkpoint " + CheckpointPath() + ": " + problem);
    checkpointProblem_ = problem;
}

// One report per fault, not one per frame: the game saves on every frame the treadmill wears.
void Database::NoteSave(const platform::FileStatus& status, bool checkpoint) {
    const std::string problem = status ? std::string() : status.Reason();
    if (problem == saveProblem_) return;
    const std::string path = SavePath();
    if (problem.empty()) {
        Warn("saving works again (" + path + ")");
        Debug::Emit({"save-recovered", "saving works again", {{"path", Debug::Quote(path)}}});
    } else {
        Warn("could not save " + path + ": " + problem + "; play goes on and the next saves try again");
        Debug::Emit({"save-failed", "could not save: " + problem,
                     {{"path", Debug::Quote(path)}, {"reason", Debug::Quote(problem)},
                      {"checkpoint", checkpoint ? "true" : "false"}}});
    }
    saveProblem_ = problem;
}

void Database::Update() {
    if (instance.Get() != this || EditorMode) return;
    const int scene = platform::SceneManager::ActiveSceneId();
    const bool sceneChanged = scene != scene_;
    scene_ = scene;
    if (!unflushed_) return;
    if (sceneChanged || platform::Time::unscaledTimeAsDouble() - lastCheckpoint_ >= kCheckpointInterval) Checkpoint();
}

void Database::WarnAboutNonFiniteFloats() {
    ForEachField(data, [&](const std::string& path, const FieldRef& field) {
        if (field.kind != FieldRef::Kind::Float || std::isfinite(field.GetFloat())) return;
        if (!warnedFields_.insert(path).second) return;
        Warn(path + " is " + FormatField(field) + ", which JSON cannot hold; saved as null, read back as its default");
    });
}

void Database::OnApplicationPause(bool paused) {
    if (paused && instance.Get() == this) Checkpoint();
}

void Database::OnApplicationQuit() {
    if (instance.Get() == this) Checkpoint();
}
