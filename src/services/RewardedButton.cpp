#include "services/RewardedButton.h"

#include <utility>

#include "services/ADManager.h"

bool RewardedButton::Press(platform::Component* owner, bool& pending, Steps steps) {
    if (steps.pressed) steps.pressed();
    ADManager& ads = ADManager::Instance();
    if (!ads.CanShowReward() || pending) return false;
    pending = true;
    if (steps.accepted) steps.accepted();
    // Skipped and failed end alike. `pending` is the owner's member and the callbacks end with the owner,
    // so the reference never outlives it.
    auto declined = [&pending, declined = std::move(steps.declined)] {
        pending = false;
        if (declined) declined();
    };
    ads.ShowRewardAds(owner, std::move(steps.finished), declined, declined);
    return true;
}
