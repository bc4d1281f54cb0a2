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

namespace {
// The hint's measures, in design units whatever the scale of its button.
constexpr float kPillHeight = 44, kHintFont = 24, kHand = 46, kBob = 6, kGap = 6, kMargin = 12, kScreen = 720;
constexpr float kStripHalf = kPillHeight * 0.5f + 4;
}  // namespace

void HintPlacement::OnEnable() { Place(); }

void HintPlacement::LateUpdate() { Place(); }

void HintPlacement::Place() {
    Transform* target = transform().parent();
    if (!target || !pill || !hand) return;
    // Undo the button's scale: a card popping in, or drawn smaller, would shrink the label under the type
    // scale. Nearly at nothing the button is not there to point at.
    const Vector3 s = target->lossyScale();
    if (s.x < 0.3f || s.y < 0.3f) {
        transform().localScale = {0, 0, 0};
        return;
    }
    transform().localScale = {1 / s.x, 1 / s.y, 1};
    // The canvas draws everything below it scaled by `c` (a safe area narrower than the screen); the target's
    // rectangle is in screen units with that scale in, the hint's own measures without it.
    const Canvas* canvas = target->gameObject().GetComponentInParent<Canvas>();
    const float c = canvas ? canvas->ContentScale() : 1.0f;
    const Rect screen = canvas ? canvas->LayoutRect() : Rect{0, 0, kScreen, 1280};
    const Rect r = WorldRect(*target);
    const float dir = above ? 1.0f : -1.0f;
    transform().localPosition = {0, dir * (r.height * 0.5f + kStripHalf * c) / (s.y * c), 0};
    // The hand points at the button itself, a little right of its centre; the label beside it on the side
    // with more room, kept inside the safe area.
    const float centreX = r.Center().x;
    const float handX = centreX + std::min(90.0f * c, r.width * 0.25f);
    const float width = pill->transform().rect.sizeDelta.x * c;
    const float beside = (kHand * 0.5f + kGap) * c + width * 0.5f;
    const float left = screen.x + kMargin * c + width * 0.5f, right = screen.x + screen.width - kMargin * c - width * 0.5f;
    const float roomRight = screen.x + screen.width - handX, roomLeft = handX - screen.x;
    const float pillX = std::clamp(roomRight > roomLeft ? handX + beside : handX - beside, left, right);
    pill->transform().localPosition.x = (pillX - centreX) / c;
    hand->transform().localPosition.x = (handX - centreX) / c;
}

GameObject* MakeHint(Transform* target, const std::string& name, const std::string& label, bool above) {
    if (!target) return nullptr;
    // The label and the hand stand side by side in a strip along the button's edge, as high as the label:
    // stacked, they would reach over the prices and titles that lie above a button.
    GameObject* hint = GameObject::CreateUI(name, target);
    Place(hint, {0, 0}, {kScreen, kPillHeight});
    const float width = std::clamp(static_cast<float>(label.size()) * 14.0f + 44.0f, 150.0f, 320.0f);
    Image* pill = MakeImage(&hint->transform, name + "Label", {0, 0}, {width, kPillHeight},
                            Color(0.12f, 0.14f, 0.19f, 0.88f), "button", kPillHeight * 0.5f);
    pill->raycastTarget = false;
    MakeText(&pill->transform(), name + "Text", {0, 0}, {width - 16, kPillHeight - 6}, label, kHintFont);
    // At rest its tip is just off the button's edge; it bobs onto it.
    const float dir = above ? 1.0f : -1.0f;
    const float handY = dir * (kHand * 0.5f + 2 - kStripHalf);
    Image* hand = MakeImage(&hint->transform, name + "Hand", {0, handY}, {kHand, kHand}, Color::White(),
                            above ? "tutorial_hand_down" : "tutorial_hand_up");
    hand->raycastTarget = false;
    Tween::LocalMoveY(hand->transform(), handY - dir * kBob, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    auto* placement = hint->AddComponent<HintPlacement>();
    placement->above = above;
    placement->pill = pill;
    placement->hand = hand;
    placement->Place();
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
