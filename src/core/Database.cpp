#include "core/Database.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/EventManager.h"
#include "core/RecordFields.h"
#include "core/SaveJson.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

using platform::Debug;
using platform::Files;

namespace {

void Warn(std::string_view text) { Debug::LogWarning(std::string(Database::kFileName) + ": " + std::string(text)); }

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

Data Database::InitialData() { return Data{}; }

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
    platform::GameObject::DontDestroyOnLoad(&gameObject());
    if (!EditorMode) Invoke(&Database::CheckUpdate, 0.2f);
}

Data Database::LoadData() {
    if (EditorMode) return InitialData();
    const std::string path = SavePath();
    if (!Files::Exists(path)) return StartNewGame();

    std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) {
        SetFileAside(path, "could not be read");
        return StartNewGame();
    }
    Data loaded;
    std::vector<std::string> warnings;
    if (!ReadJson(*text, loaded, warnings)) {
        SetFileAside(path, "is not a JSON object");
        return StartNewGame();
    }
    for (const std::string& warning : warnings) Warn(warning);
    RepairTeam(loaded.teamData);
    return loaded;
}

Data Database::StartNewGame() {
    Data initial = InitialData();
    std::string text;
    WriteJson(initial, text, /*pretty*/ true);
    Files::WriteFileAtomically(SavePath(), text);
    return initial;
}

void Database::SetFileAside(const std::string& path, std::string_view why) {
    const std::string base = path + ".corrupt-" + platform::Clock::TimestampForFileName();
    std::string aside = base;
    for (int n = 2; Files::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (Files::Rename(path, aside)) {
        Warn("the save file " + std::string(why) + "; kept it as " + aside + " and started a new game");
    } else {
        Warn("the save file " + std::string(why) + " and could not be moved to " + aside +
             "; started a new game, which overwrites it");
    }
}

void Database::CheckUpdate() {
    data.tempData.levelEventAvaible = true;
    data.valuesData.trainingStamina = 100;
    EventManager::readRemoteData.Raise();
}

void Database::SaveData() {
    if (WriteJson(data, saveBuffer_, /*pretty*/ false) > 0) WarnAboutNonFiniteFloats();
    Files::WriteFileAtomically(SavePath(), saveBuffer_);
}

void Database::WarnAboutNonFiniteFloats() {
    ForEachField(data, [&](const std::string& path, const FieldRef& field) {
        if (field.kind != FieldRef::Kind::Float || std::isfinite(field.GetFloat())) return;
        if (!warnedFields_.insert(path).second) return;
        Warn(path + " is " + FormatField(field) + ", which JSON cannot hold; saved as null, read back as its default");
    });
}

void Database::OnApplicationPause(bool paused) {
    if (paused && instance.Get() == this) SaveData();
}

void Database::OnApplicationQuit() {
    if (instance.Get() == this) SaveData();
}
