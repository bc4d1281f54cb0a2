// The engine put back to a first launch in `folder`, headless and quiet, before a benchmark boots the game:
// every benchmark then measures the same game, not the one the benchmark before it left.
#pragma once

#include <filesystem>
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace bench {

inline void FreshStart(const std::string& folder) {
    using namespace platform;
    Debug::SetQuiet(true);
    Engine::Instance().Reset();
    EventManager::ClearAll();
    Application::SetHeadless(true);
    std::filesystem::remove(Files::Join(folder, Database::kFileName));
}

}  // namespace bench
