#include "driver/GameBoot.h"

#include "backends/headless/HeadlessAudioDevice.h"
#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "core/LaunchOptions.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"

namespace driver {

void BootGame(const BootOptions& options) {
    using namespace platform;
    if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
    Files::PersistentDataPath();  // creates the folder
    if (options.seed) Random::InitState(*options.seed);
    DatabaseSettings::editorMode = options.editorMode;
    DatabaseSettings::abMode = options.abMode;
    LaunchOptions::developerKeys = options.developerKeys;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { EventManager::ClearAll(); });
    }
    ADManagerSettings::appKey = options.services.adAppKey;
    AdjustSettings::tokens = options.services.attributionTokens;
    if (options.headless) Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    local::InstallLocalServices(options.services);
    content::RegisterGameScenes();
    SceneManager::LoadSceneNow(options.firstScene.empty() ? content::kSplashScene : options.firstScene);
}

}  // namespace driver
