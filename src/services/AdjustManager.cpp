/*
 * Sends one attribution event when a milestone level is reported and ignores other levels.
 * Instance finds or creates the component and registers it, as Awake also does.
 */
#include "services/AdjustManager.h"

#include "platform/sdk/Analytics.h"

namespace {
platform::Ref<AdjustManager> registered;
}

AdjustManager& AdjustManager::Instance() {
    if (AdjustManager* live = registered.Get()) return *live;
    if (auto* found = platform::FindObjectOfType<AdjustManager>()) {
        registered = found->Handle<AdjustManager>();
        return *found;
    }
    auto* created = platform::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
    registered = created->Handle<AdjustManager>();
    return *created;
}

void AdjustManager::Awake() { registered = Handle<AdjustManager>(); }

void AdjustManager::SendAdjustLevelEvent(int level) {
    // Levels 10 to 50 map to token indexes 0 to 4, so 30 gives 2; 0, 15 and 60 stop here.
    if (level < 10 || level > 50 || level % 10 != 0) return;
    platform::AttributionEvent event{AdjustSettings::tokens[static_cast<std::size_t>(level / 10 - 1)]};
    if (auto* sdk = platform::Analytics::Attribution()) sdk->TrackEvent(event);
}
