// The test harness: a fresh game per test, driven frame by frame with the driver's verbs.
//
//   GameHarness game;                      // engine reset, fresh data folder, seed 1, scenes registered
//   game.Boot();                           // splash -> "TrainingHC"
//   game.Hold(2.0f);
//   EXPECT_GT(game.data().gameplayData.money, 0);
//   game.Click("speedButton");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Records.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace testing_support {

// A fresh, empty folder under the system's temp folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

// Collects event-log records while it lives (an event spy).
class EventSpy {
public:
    EventSpy();
    ~EventSpy();
    std::vector<platform::LogRecord> Of(const std::string& kind) const;
    int Count(const std::string& kind) const { return static_cast<int>(Of(kind).size()); }
    // Records of `kind` whose fields or message contain `text`.
    int CountContaining(const std::string& kind, const std::string& text) const;
    void Clear() { records_.clear(); }
    const std::vector<platform::LogRecord>& all() const { return records_; }

private:
    std::vector<platform::LogRecord> records_;
    int sink_ = 0;
};

class GameHarness {
public:
    // Puts the process state back to a new process's (see ProcessState.h), points the data folder at a new
    // temp folder (unless options.dataDir names one), seeds the random source at boot.
    explicit GameHarness(driver::BootOptions options = {});
    ~GameHarness();

    // Boots from the splash scene (or options.firstScene) and, unless told otherwise, runs until "TrainingHC".
    void Boot(bool untilTraining = true);
    // Loads a scene at once (the boot must have run).
    void LoadScene(const std::string& name);
    std::string Scene() const;

    void Frames(int n) { session_.Frames(n); }
    void Advance(float seconds) { session_.Advance(seconds); }
    void Press() { session_.Press(); }
    void Release() { session_.Release(); }
    void Tap() { session_.Tap(); }
    void Hold(float seconds) { session_.Hold(seconds); }
    void PointerAt(float x, float y) { session_.PointerAt(x, y); }
    void Swipe(float dx) { session_.Swipe(dx); }
    // Clicks a widget; the test fails if it is missing, inactive, covered or not interactable.
    void Click(const std::string& widgetName);
    bool TryClick(const std::string& widgetName, std::string& error) { return session_.Click(widgetName, error); }
    // Runs one script line (same language as stride-sim); fails the test on an error or failed expectation.
    void Run(const std::string& scriptLine);

    platform::GameObject* Find(const std::string& name) const { return driver::GameSession::FindWidget(name); }
    template <class T>
    T* Widget(const std::string& name) const {
        platform::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A label's text ("<no label NAME>" when there is none), whether a widget shows, whether it takes presses.
    std::string TextOf(const std::string& name) const;
    bool IsActive(const std::string& name) const;
    bool IsInteractable(const std::string& name) const;
    Data& data() const;
    const std::string& dataDir() const { return folder_.path(); }
    EventSpy& events() { return spy_; }
    driver::GameSession& session() { return session_; }

private:
    TempFolder folder_;
    driver::BootOptions options_;
    driver::GameSession session_;
    EventSpy spy_;
};

}  // namespace testing_support
