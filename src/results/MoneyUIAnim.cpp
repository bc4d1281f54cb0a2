#include "results/MoneyUIAnim.h"

#include "platform/Random.h"
#include "platform/Tween.h"

using namespace platform;

void MoneyUIAnim::OnEnable() {
    if (started_) return;
    started_ = true;
    StartCoroutine(Fly());
}

Routine MoneyUIAnim::Fly() {
    for (Image* coin : moneys) {
        const float a = static_cast<float>(Random::Range(-250, 250));
        const float b = static_cast<float>(Random::Range(-250, 250));
        coin->gameObject().SetActive(true);
        Tween::LocalMove(coin->transform(), {a, b, 0}, kBurstSeconds).SetRelative().SetEase(Ease::OutQuart);
    }
    co_await WaitForSeconds(kBurstToFlight);
    for (std::size_t i = 0; i < moneys.size(); ++i) {
        GameObject* coin = &moneys[i]->gameObject();
        // The tween ends with its coin, so the coin is there when it completes.
        Tween::Move(coin->transform, target->position(), kFlightSeconds)
            .SetEase(Ease::OutQuart)
            .SetDelay(static_cast<float>(i) * kLaunchGap)
            .OnComplete([coin] { coin->SetActive(false); });
        co_await NextFrame();
    }
}
