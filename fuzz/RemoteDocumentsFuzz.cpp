// Fuzz target: the nine remote tuning documents, as any text at all, through the whole reading pass.
// The input is split at the byte 0x1E into the documents in key order; a missing part is a missing document.
// Built and run by scripts/fuzz-remote (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/RecordFields.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "remote/RemoteManager.h"

namespace {

constexpr const char* kKeys[] = {"IncrementalSettings", "TrainingSettings", "RaceSettings",
                                 "SkillSettings",       "GameplaySettings", "CharacterSettings",
                                 "RewardedSettings",    "TreadmillSetting", "InterstitialSettings"};

class FuzzedRemoteConfig : public platform::RemoteConfigService {
public:
    std::map<std::string, std::string> documents;
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = documents.find(key);
        if (it == documents.end()) return std::nullopt;
        return it->second;
    }
};

struct World {
    std::shared_ptr<FuzzedRemoteConfig> remote = std::make_shared<FuzzedRemoteConfig>();
    RemoteManager* manager = nullptr;
    Data baseline;
};

World& Setup() {
    static World* world = [] {
        auto* w = new World;
        platform::Debug::SetQuiet(true);
        const char* dir = std::getenv("STRIDE_FUZZ_DATA");
        platform::Files::SetPersistentDataPath(dir ? dir : "/tmp/stride-fuzz-data");
        DatabaseSettings::editorMode = true;  // no start-up pass of its own; the target runs the pass
        Database::Instance();
        platform::RemoteConfig::SetService(w->remote);
        w->manager = platform::GameObject::Create("RemoteManager")->AddComponent<RemoteManager>();
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    World& world = Setup();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    world.remote->documents.clear();
    std::size_t start = 0;
    for (const char* key : kKeys) {
        if (start > input.size()) break;
        const std::size_t end = std::min(input.find('\x1e', start), input.size());
        world.remote->documents[key] = std::string(input.substr(start, end - start));
        start = end + 1;
    }
    Database& database = Database::Instance();
    database.data = world.baseline;
    if (size % 3 == 0) database.data.teamData.characters.push_back(TeamData::DefaultRunner(2));
    const std::size_t runners = database.data.teamData.characters.size();

    world.manager->ReadRemotes();
    platform::Engine::Instance().Step(0.6f);  // RemotesReady: save and announce

    // What the pass may never do: leave a value JSON cannot hold, or change the shape of the team.
    ForEachField(database.data, [](const std::string&, const FieldRef& field) {
        if (field.kind == FieldRef::Kind::Float && !std::isfinite(field.GetFloat())) std::abort();
    });
    if (database.data.teamData.characters.size() != runners) std::abort();
    return 0;
}
