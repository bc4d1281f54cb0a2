/*
 * Implements the helpers that let a test run a whole game and look at it: a temp folder, a log spy
 * and the game harness. The harness settles the data folder and resets the process when it is
 * made, and Boot then starts the game with the stored options. Input and waiting go through the
 * driver session, while the queries read the live scene. Failures are reported to the running test
 * and not returned to the caller.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/ProcessState.h"

namespace testing_support {

TempFolder::TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "stride-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer with its
    // own terminator.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temp folder");
    path_ = buf.data();
}
TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}
std::string TempFolder::File(const std::string& name) const { return platform::Files::Join(path_, name); }

EventSpy::EventSpy() {
    sink_ = platform::Debug::AddSink([this](const platform::LogRecord& r) { records_.push_back(r); });
}
EventSpy::~EventSpy() { platform::Debug::RemoveSink(sink_); }
std::vector<platform::LogRecord> EventSpy::Of(const std::string& kind) const {
    std::vector<platform::LogRecord> out;
    for (const auto& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}
int EventSpy::CountContaining(const std::string& kind, const std::string& text) const {
    int n = 0;
    for (const auto& r : records_) {
        if (r.kind != kind) continue;
        bool hit = r.message.find(text) != std::string::npos;
        for (const auto& [k, v] : r.fields) hit = hit || v.find(text) != std::string::npos;
        // A record adds one at most, even when the text is in its message and in several fields.
        n += hit;
    }
    return n;
}

GameHarness::GameHarness(driver::BootOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = folder_.path();
    // The folder has to be settled before this call. The spy member has already added its sink by
    // now, so the reset must leave log sinks in place.
    ResetProcessState(options_.dataDir);  // a second game in one test starts like a new process
    // Must follow the reset, which turns headless mode off.
    platform::Application::SetHeadless(true);
    if (!options_.seed) options_.seed = 1;
    options_.headless = true;
}

GameHarness::~GameHarness() {
    // Runs before the members are destroyed, so the game's objects go while the data folder still
    // exists and the spy still listens.
    platform::Engine::Instance().Reset();
    EventManager::ClearAll();
}

void GameHarness::Boot(bool untilTraining) {
    driver::BootGame(options_);
    if (untilTraining && options_.firstScene.empty()) {
        bool reached = session_.WaitForScene("TrainingHC", 10);
        // A fatal assertion leaves only this function; the calling test carries on unless it
        // checks for the failure itself.
        ASSERT_TRUE(reached) << "the boot did not reach TrainingHC; scene is " << Scene();
    }
}

void GameHarness::LoadScene(const std::string& name) {
    platform::SceneManager::LoadSceneNow(name);
    ASSERT_EQ(Scene(), name);
}

std::string GameHarness::Scene() const { return platform::SceneManager::ActiveSceneName(); }

void GameHarness::Click(const std::string& widgetName) {
    std::string error;
    bool ok = session_.Click(widgetName, error);
    if (!ok) ADD_FAILURE() << "click " << widgetName << ": " << error;
}

void GameHarness::Run(const std::string& scriptLine) {
    std::ostringstream out;
    // Each line gets a new runner, so only the session carries state from one line to the next.
    driver::ScriptRunner runner(session_, out);
    auto r = runner.RunLine(scriptLine);
    if (r.kind != driver::ScriptRunner::LineResult::Kind::Ok) ADD_FAILURE() << scriptLine << ": " << r.message;
}

Data& GameHarness::data() const { return Database::Instance().data; }

std::string GameHarness::TextOf(const std::string& name) const {
    auto* t = Widget<platform::Text>(name);
    // The marker names the missing label, so a failed text comparison explains itself.
    return t ? t->text : "<no label " + name + ">";
}

bool GameHarness::IsActive(const std::string& name) const {
    platform::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
}

bool GameHarness::IsInteractable(const std::string& name) const {
    auto* s = Widget<platform::Selectable>(name);
    return s && s->IsInteractable();
}

}  // namespace testing_support
