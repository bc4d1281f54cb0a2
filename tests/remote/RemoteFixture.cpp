/*
 * Sets up and clears the global state around each tuning test and drives a launch by hand. SetUp
 * loads the shipped JSON documents into the fake service, so a test can edit them before it calls
 * Launch. Launch then opens the store, creates the manager and steps frames, while the log sink
 * collects the warnings that WarningsWith searches.
 */
#include "RemoteFixture.h"

#include "platform/Time.h"

namespace remote_test {

void Counter::On() {
    ++count;
    at = platform::Time::timeAsDouble();
}

void RemotePass::SetUp() {
    platform::Engine::Instance().Reset();
    EventManager::ClearAll();
    platform::Files::SetPersistentDataPath(folder_.path());
    DatabaseSettings::editorMode = false;
    DatabaseSettings::abMode = false;
    for (const char* key : kKeys) {
        auto text = platform::Files::ReadAllText(std::string(STRIDE_ASSET_DIR) + "/remote-config/" + key + ".json");
        ASSERT_TRUE(text) << "the shipped document " << key << " is missing";
        remote_->documents[key] = *text;
    }
    platform::RemoteConfig::SetService(remote_);
    sink_ = platform::Debug::AddSink([this](const platform::LogRecord& r) {
        if (r.kind == "warning") warnings_.push_back(r.message);
    });
}

void RemotePass::TearDown() {
    platform::Debug::RemoveSink(sink_);
    platform::RemoteConfig::SetService(nullptr);
    platform::Engine::Instance().Reset();
    EventManager::ClearAll();
    DatabaseSettings::abMode = false;
}

void RemotePass::Launch(float seconds) {
    Database::Instance();
    platform::GameObject::Create("RemoteManager")->AddComponent<RemoteManager>();
    // Added before the first frame is stepped, so an event raised during those frames is counted.
    EventManager::remoteDataReaded.Add(&ready_, &Counter::On);
    Frames(seconds);
}

void RemotePass::Frames(float seconds) {
    // Steps at 30 frames a second, rounded to the nearest count: 0.25 s gives 7.5, plus 0.5, so 8
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) platform::Engine::Instance().Step(1.0f / 30);
}

int RemotePass::WarningsWith(const std::vector<std::string>& texts) const {
    int n = 0;
    for (const std::string& w : warnings_) {
        bool all = true;
        for (const std::string& t : texts) all = all && w.find(t) != std::string::npos;
        n += all;
    }
    return n;
}

std::string RemotePass::SavedText() const {
    return platform::Files::ReadAllText(Database::SavePath()).value_or("");
}

}  // namespace remote_test
