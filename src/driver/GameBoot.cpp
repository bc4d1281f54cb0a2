/*
 * Brings the game up from a set of options: data folder, clock, seed and settings first, then the
 * services, the script words and the scenes, and last the load of the first scene. The settings
 * are process-wide statics, so they must be in place before that load. BootGame can run again in
 * one process and then replaces the memory folder, the ad key and the tokens. DumpSave later reads
 * the memory folder that BootGame made.
 */
#include "driver/GameBoot.h"

#include <algorithm>
#include <memory>
#include <string>

#include "backends/headless/HeadlessAudioDevice.h"
#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "core/LaunchOptions.h"
#include "driver/ClockWords.h"
#include "driver/EventLog.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "remote/RemoteKeys.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"

namespace driver {

bool OpenAppLog(const BootOptions& options, WarningLogFile& log, std::string& error) {
    platform::Debug::SetQuiet(!options.verbose);
    platform::Debug::SetVerbose(options.verbose);
    // A memory folder keeps no log file; --verbose and the event log still show the warnings.
    if (options.dataDir == platform::Files::kMemoryFolderName) return true;
    // BootGame sets the same path again, so it does not depend on this call.
    if (!options.dataDir.empty()) platform::Files::SetPersistentDataPath(options.dataDir);
    return log.Open(platform::Files::PersistentDataPath(), error);
}

// Returns a reference, so BootGame can replace the folder through it. The pointer owns the folder:
// BootGame deletes the old one before it stores a new one.
platform::MemoryFolder*& MemoryData() {
    static platform::MemoryFolder* folder = nullptr;
    return folder;
}

bool DumpSave(const std::string& path, std::string& error) {
    using platform::Files;
    platform::MemoryFolder* folder = MemoryData();
    if (!folder) {
        error = "--dump-save needs --data-dir " + std::string(Files::kMemoryFolderName);
        return false;
    }
    const std::string* text = folder->Text(Files::Join(folder->root(), Database::kFileName));
    if (!text) {
        error = "the game has not saved yet";
        return false;
    }
    // Goes through the real device by name, since the installed device is the memory folder while
    // there is one to dump.
    const platform::FileStatus status{Files::RealDevice().Write(path, *text, /*flush*/ false)};
    if (!status) error = "cannot write " + path + ": " + status.Reason();
    return status.ok();
}

void BootGame(const BootOptions& options) {
    using namespace platform;
    if (options.clock) {
        std::string error;
        // A time that cannot be read does not stop the boot; it leaves a warning and the game
        // starts anyway.
        if (!Clock::Fix(*options.clock, &error)) Debug::LogWarning("Clock: " + error + "; the system clock runs");
    }
    if (options.dataDir == Files::kMemoryFolderName) {
        // A second boot in one process starts from an empty folder too.
        delete MemoryData();
        MemoryData() = new MemoryFolder(Files::kMemoryFolderName);
        // Must follow the replacement: after an earlier memory boot the installed device is the
        // folder that was just deleted.
        Files::SetDevice(MemoryData());
    }
    if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
    Files::PersistentDataPath();  // creates the folder
    if (options.seed) Random::InitState(*options.seed);
    DatabaseSettings::editorMode = options.editorMode;
    DatabaseSettings::abMode = options.abMode;
    LaunchOptions::developerKeys = options.developerKeys;
    static bool hooked = false;
    // Boot may run many times but the hook is added once; otherwise every boot would add another
    // copy of it.
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { EventManager::ClearAll(); });
    }

    // The game's settings: what was asked for, else the game's own, every boot afresh.
    ADManagerSettings::appKey = options.adAppKey.value_or(ADManagerSettings::kDefaultAppKey);
    // The defaults go in first, so tokens of an earlier boot do not survive and a list of the
    // wrong length leaves a full set. With three tokens given, the defaults stay and a warning is
    // logged; with none, they stay silently.
    std::copy(AdjustSettings::kDefaultTokens.begin(), AdjustSettings::kDefaultTokens.end(), AdjustSettings::tokens.begin());
    if (options.attributionTokens.size() == AdjustSettings::tokens.size()) {
        std::copy(options.attributionTokens.begin(), options.attributionTokens.end(), AdjustSettings::tokens.begin());
    } else if (!options.attributionTokens.empty()) {
        Debug::LogWarning("Attribution: " + std::to_string(options.attributionTokens.size()) +
                          " tokens given, not 5; using the game's own");
    }
    // Works on a copy, as the options are const. The ad key, tokens and document keys set below
    // replace whatever the caller put there.
    local::ServiceOptions services = options.services;
    services.adAppKey = ADManagerSettings::appKey;
    services.attributionTokens.assign(AdjustSettings::tokens.begin(), AdjustSettings::tokens.end());
    services.documentKeys.assign(RemoteKeys::kAll.begin(), RemoteKeys::kAll.end());

    if (options.headless) Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    local::InstallLocalServices(services);
    RegisterClockWords();
    content::RegisterGameScenes();
    // Comes last, because the scene is loaded within this call and needs the services and the
    // registered scenes.
    SceneManager::LoadSceneNow(options.firstScene.empty() ? content::kSplashScene : options.firstScene);
}

}  // namespace driver
