// The state a test can leave behind in the process, and the reset that every test starts from.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/LaunchOptions.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/RemoteConfig.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"
#include "support/Harness.h"
#include "support/ProcessState.h"

using namespace platform;

namespace {

// Recognised by its type alone: the "audio device" piece looks for it with dynamic_cast. Playback
// is faked, with voice 1 for each Play and every voice reported as playing.
struct LoudDevice : AudioDevice {
    int Play(const std::string&, float, float, bool) override { return 1; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return true; }
    void SetVoiceVolume(int, float) override {}
    void SetListenerVolume(float) override {}
    void SetPaused(bool) override {}
};
// Counts nothing despite its name; it only has to be a device that is not null.
struct CountingHaptics : HapticsDevice {
    void Play(HapticPreset) override {}
};
// A disk that refuses everything.
struct DeadDisk : FileDevice {
    FileKind Kind(const std::string&) override { return FileKind{}; }
    // Like the other int operations here, reports failure by returning an errno value, EIO, and
    // leaves the output string untouched.
    int Read(const std::string&, std::size_t, std::string&) override { return EIO; }
    int Write(const std::string&, std::string_view, bool) override { return EIO; }
    int Append(const std::string&, std::string_view) override { return EIO; }
    int Rename(const std::string&, const std::string&) override { return EIO; }
    int Remove(const std::string&) override { return EIO; }
    int FlushFolder(const std::string&) override { return EIO; }
    int CreateDirectories(const std::string&) override { return EIO; }
} deadDisk;
// Gives the bus something to hold, so that the slot's listener count is no longer 0.
struct Listener {
    void On() {}
};

// One piece of process-wide state: how a test dirties it and whether it reads as in a new process.
struct Piece {
    // Put into the trace of each round, so a failure tells which piece it belongs to.
    const char* name;
    std::function<void()> dirty;
    // Has to return false after dirty and true after the reset. It may itself change state: the
    // random check draws a number, so a second call would compare a different draw.
    std::function<bool()> fresh;
};

// Seeds with 1 and returns the first draw, the value a reset generator is expected to give again.
float FirstRandom() {
    Random::InitState(1);
    return Random::Value();
}

}  // namespace

// Takes the pieces one at a time: change it, prove the change shows, reset everything, then check
// that it reads as new. A new piece of process-wide state needs an entry in this table to be
// covered.
TEST(ProcessState, ResetPutsBackEveryPieceATestCanChange) {
    // Static, so the lambdas can use it without a capture and the pointer given to the bus stays
    // valid after they return.
    static Listener listener;
    // Taken before the loop and copied into the "random source" check. That check draws once from
    // seed 99, which must differ, and once after the reset, which must match.
    const float firstOfSeedOne = FirstRandom();
    // An hour ahead, so a clock still fixed there fails the check while the real time stays below
    // it for as long as the test runs.
    const auto later = ADManager::WallClock::now() + std::chrono::hours(1);
    const std::vector<Piece> pieces = {
        {"objects", [] { GameObject::Create("left over"); }, [] { return !GameObject::Find("left over"); }},
        {"tweens",
         [] {
             // Static because the tween keeps calling its getter and setter after this lambda has
             // returned.
             static float v = 0;
             Tween::To([] { return v; }, [](float x) { v = x; }, 1.0f, 10.0f);
         },
         [] { return Tween::ActiveCount() == 0; }},
        {"time scale", [] { Time::SetTimeScale(0); }, [] { return Time::timeScale() == 1; }},
        {"headless flag", [] { Application::SetHeadless(true); }, [] { return !Application::isHeadless(); }},
        {"bus", [] { EventManager::backToMainMenu.Add(&listener, &Listener::On); },
         [] { return EventManager::backToMainMenu.Count() == 0; }},
        {"listener volume", [] { AudioListener::SetVolume(0); }, [] { return AudioListener::volume() == 1; }},
        {"audio pause", [] { AudioListener::SetPause(true); }, [] { return !AudioListener::pause(); }},
        {"audio device", [] { Audio::SetDevice(std::make_shared<LoudDevice>()); },
         [] { return !dynamic_cast<LoudDevice*>(Audio::Device()); }},
        {"sound clips", [] { AudioClips::Register({"Collect_Money", {0.0f}, 44100}); },
         [] { return AudioClips::Find("Collect_Money") == nullptr; }},
        {"haptics device", [] { Haptics::SetDevice(std::make_shared<CountingHaptics>()); },
         [] { return Haptics::Device() == nullptr; }},
        {"random source", [] { Random::InitState(99); },
         [firstOfSeedOne] { return Random::Value() == firstOfSeedOne; }},
        {"file device", [] { Files::SetDevice(&deadDisk); }, [] { return &Files::Device() != &deadDisk; }},
        {"read limit", [] { Files::SetReadLimit(10); }, [] { return Files::ReadLimit() == Files::kDefaultReadLimit; }},
        {"recent warnings", [] { Debug::LogWarning("left over"); }, [] { return Debug::RecentWarnings().empty(); }},
        {"save store settings", [] { DatabaseSettings::editorMode = DatabaseSettings::abMode = true; },
         [] { return !DatabaseSettings::editorMode && !DatabaseSettings::abMode; }},
        {"developer keys", [] { LaunchOptions::developerKeys = true; }, [] { return !LaunchOptions::developerKeys; }},
        {"ad key", [] { ADManagerSettings::appKey = "000000000"; },
         [] { return ADManagerSettings::appKey == ADManagerSettings::kDefaultAppKey; }},
        {"attribution tokens", [] { AdjustSettings::tokens[0] = "zzzzzz"; },
         [] { return AdjustSettings::tokens[0] == AdjustSettings::kDefaultTokens[0]; }},
        {"last advertisement", [] { ADManager::lastTime = ADManager::WallClock::now(); },
         [] { return ADManager::lastTime == ADManager::WallClock::time_point::min(); }},
        {"wall clock", [later] { Clock::Fix(later); }, [later] { return !Clock::IsFixed() && Clock::Wall() < later; }},
    };
    testing_support::TempFolder folder;
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        piece.dirty();
        // Stops the test here, since a change that never took effect would make the check after
        // the reset pass without proving anything.
        ASSERT_FALSE(piece.fresh()) << "the change must be visible before the reset";
        // Done in every round, so each piece starts from a reset state and one change cannot hide
        // another.
        testing_support::ResetProcessState(folder.path());
        // Does not stop the loop, so one run reports every piece the reset misses.
        EXPECT_TRUE(piece.fresh());
    }
    // The reset also sets the data folder, to the path it was given.
    EXPECT_EQ(Files::PersistentDataPath(), folder.path());
}

// The first harness is destroyed at the end of its block, before the second is built. The second
// is never booted, so the old values must be gone by the time its constructor returns.
TEST(ProcessState, SecondGameInOneTestStartsLikeANewProcess) {
    {
        testing_support::GameHarness first;
        first.Boot();
        // Changed after Boot, so that nothing done while booting can overwrite the leftovers.
        ADManager::lastTime = ADManager::WallClock::now();
        AudioListener::SetVolume(0);
    }
    testing_support::GameHarness second;
    EXPECT_EQ(ADManager::lastTime, ADManager::WallClock::time_point::min());
    EXPECT_EQ(AudioListener::volume(), 1);
}
