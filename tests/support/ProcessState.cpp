/*
 * Resets one by one the singletons and static settings that outlive a test. Engine objects and bus
 * subscriptions go first, then devices and services are uninstalled, and last the settings return
 * to their defaults. New process-wide state has to be added here, or it leaks from one test into
 * the next.
 */
#include "support/ProcessState.h"

#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/LaunchOptions.h"
#include "driver/GameBoot.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/UI.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/RemoteConfig.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"

namespace testing_support {

namespace {
constexpr std::uint64_t kSeed = 1;  // tests that do not seed still see one sequence
}

void ResetProcessState(const std::string& dataFolder) {
    using namespace platform;
    Engine::Instance().Reset();
    // Follows the engine reset, so a subscription made while objects are being torn down is wiped
    // as well.
    EventManager::ClearAll();
    Application::SetHeadless(false);

    Audio::SetDevice(nullptr);  // the silent device
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
    AudioClips::Clear();

    RemoteConfig::SetService(nullptr);
    AdNetwork::SetManager(nullptr);
    Analytics::SetService(nullptr);
    Analytics::SetAttribution(nullptr);
    Haptics::SetDevice(nullptr);

    Random::InitState(kSeed);
    Debug::ClearRecentWarnings();
    Files::SetPersistentDataPath(dataFolder);
    Files::SetDevice(nullptr);  // the real file system
    Files::SetReadLimit(Files::kDefaultReadLimit);
    Canvas::SetSafeArea({});  // a phone's notch is the platform's, not a test's leftover

    // What a boot with the default options would set.
    const driver::BootOptions boot;
    // Read from a default BootOptions and not repeated as literals, so a changed default carries
    // over to the tests.
    DatabaseSettings::editorMode = boot.editorMode;
    DatabaseSettings::abMode = boot.abMode;
    LaunchOptions::developerKeys = boot.developerKeys;
    ADManagerSettings::appKey = ADManagerSettings::kDefaultAppKey;
    // Copies element by element into the existing token array, which must be at least as long as
    // the defaults.
    std::copy(AdjustSettings::kDefaultTokens.begin(), AdjustSettings::kDefaultTokens.end(), AdjustSettings::tokens.begin());

    Clock::Release();
    // The earliest possible time stands for no advertisement shown yet.
    ADManager::lastTime = ADManager::WallClock::time_point::min();
}

}  // namespace testing_support
