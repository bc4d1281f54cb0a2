#include "content/lobby/MenuPartsKit.h"

#include <algorithm>

#include "platform/Tween.h"

using namespace platform;

namespace content::menuparts {

Image* AddAdBadge(Button* button) {
    if (!button) return nullptr;
    const Rect rect = WorldRect(button->transform());
    const float side = std::min(rect.height * 0.55f, 56.0f);
    Image* badge = MakeImage(&button->transform(), button->name() + "AdBadge", {0, 0}, {side, side},
                             Color::White(), "ad_play", side * 0.5f);
    // Anchored to the left end, a little inside.
    badge->transform().rect.anchorMin = badge->transform().rect.anchorMax = {0, 0.5f};
    badge->transform().localPosition = {side * 0.5f + 14, 3, 0};
    badge->raycastTarget = false;
    return badge;
}

GameObject* MakeHint(Transform* target, const std::string& name, const std::string& label, bool above) {
    if (!target) return nullptr;
    constexpr float kWidth = 320;
    constexpr float kMargin = 12;  // from the screen's edges
    GameObject* hint = GameObject::CreateUI(name, target);
    const float offset = target->rect.sizeDelta.y * 0.5f + 70;
    // Kept on screen when the target sits near an edge.
    const Rect targetRect = WorldRect(*target);
    const float centreX = targetRect.Center().x;
    const float shownX = std::clamp(centreX, kWidth * 0.5f + kMargin, 720 - kWidth * 0.5f - kMargin);
    // The hand points at the target itself, a little right of its centre, even when the label is pushed in
    // from the edge: a narrow button at the side would otherwise be shown its neighbour.
    const float handX = centreX - shownX + std::min(90.0f, targetRect.width * 0.25f);
    Place(hint, {shownX - centreX, above ? offset : -offset}, {kWidth, 120});
    // The label pill, then the hand that bobs towards the button.
    Image* pill = MakeImage(&hint->transform, name + "Label", {0, above ? 28.0f : -28.0f}, {300, 56},
                            Color(0.12f, 0.14f, 0.19f, 0.88f), "button", 28);
    pill->raycastTarget = false;
    MakeText(&pill->transform(), name + "Text", {0, 0}, {284, 48}, label, 26);
    Image* hand = MakeImage(&hint->transform, name + "Hand", {handX, above ? -34.0f : 34.0f}, {72, 72}, Color::White(),
                            above ? "tutorial_hand_down" : "tutorial_hand_up");
    hand->raycastTarget = false;
    Tween::LocalMoveY(hand->transform(), above ? -50.0f : 50.0f, 0.45f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    hint->SetActive(false);
    return hint;
}

void HitWhenVisible::Awake() {
    group_ = gameObject().GetComponent<CanvasGroup>();
    if (!group_) group_ = gameObject().AddComponent<CanvasGroup>();
    Apply();
}

void HitWhenVisible::LateUpdate() { Apply(); }

void HitWhenVisible::Apply() {
    const bool grown = transform().localScale.x >= minScale;
    group_->blocksRaycasts = grown;
    group_->interactable = grown;
}

void RedWhenUnaffordable::Start() { normal_ = price ? price->color : Color::White(); }

void RedWhenUnaffordable::LateUpdate() {
    if (!price || !unaffordable) return;
    price->color = unaffordable() ? palette::kWarning : normal_;
}

void MarkUnaffordable(Text* price, std::function<bool()> unaffordable) {
    auto* look = price->gameObject().AddComponent<RedWhenUnaffordable>();
    look->price = price;
    look->unaffordable = std::move(unaffordable);
}

void ShownWhen::LateUpdate() {
    if (!target || !when) return;
    bool shown = when();
    if (target->activeSelf() != shown) target->SetActive(shown);
}

void ShowWhen(GameObject* target, std::function<bool()> when) {
    // The watcher lives on the target's parent: an inactive object runs no updates of its own.
    GameObject* host = target->transform.parent() ? &target->transform.parent()->gameObject() : target;
    auto* c = host->AddComponent<ShownWhen>();
    c->target = target;
    c->when = std::move(when);
}

}  // namespace content::menuparts
