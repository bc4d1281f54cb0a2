#include "results/MoneyUIAnim.h"

#include "platform/Random.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

// Where a coin's local position must end for it to be drawn centred on `target`. A UI element's position is
// its offset from its own anchor, so the coins (anchored at the foot) and the counter (anchored at the top)
// do not share a frame: go through the drawn rectangles, in canvas units, instead.
Vector3 LocalEndOnTarget(const Transform& coin, const Transform& target) {
    const Rect drawn = WorldRect(coin);
    const float laidOut = coin.rect.sizeDelta.x * coin.localScale.x;
    // Canvas units per local unit: the canvas may shrink its content to fit a narrow safe area.
    const float scale = laidOut > 0 && drawn.width > 0 ? drawn.width / laidOut : 1;
    const Vector2 d = (WorldRect(target).Center() - drawn.Center()) * (1 / scale);
    return coin.localPosition + Vector3{d.x, d.y, 0};
}

}  // namespace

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
        const bool ui = coin->transform.isRect && target->isRect;
        TweenHandle flight = ui ? Tween::LocalMove(coin->transform, LocalEndOnTarget(coin->transform, *target), kFlightSeconds)
                                : Tween::Move(coin->transform, target->position(), kFlightSeconds);
        flight.SetEase(Ease::OutQuart)
            .SetDelay(static_cast<float>(i) * kLaunchGap)
            .OnComplete([coin] { coin->SetActive(false); });
        co_await NextFrame();
    }
}
