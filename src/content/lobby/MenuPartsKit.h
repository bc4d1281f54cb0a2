// Small pieces shared by the roster, offer, tutorial and settings builders.
#pragma once

#include <functional>
#include <string>

#include "content/Widgets.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace content::menuparts {

// The small "play" badge of a rewarded button, at its left end.
platform::Image* AddAdBadge(platform::Button* button);

// A pointing hand with a short label beside it, shown by a tutorial step; created hidden, never catches the
// pointer. `above` places both in a strip 48 units high along the target's top edge (else its bottom edge):
// the layout keeps that strip clear.
platform::GameObject* MakeHint(platform::Transform* target, const std::string& name, const std::string& label,
                               bool above = true);

// Keeps a hint beside its button while the button moves or scales (a panel sliding or popping in), at the
// design size; MakeHint adds it.
class HintPlacement : public platform::Component {
public:
    bool above = true;
    platform::Image* pill = nullptr;
    platform::Image* hand = nullptr;
    void Place();

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

// Keeps a widget from catching the pointer while it is scaled (nearly) to nothing: a widget at scale 0
// still covers its centre for hit testing, and a pop-up's delayed "No thanks" must not be pressable before
// it has grown in.
class HitWhenVisible : public platform::Component {
public:
    float minScale = 0.5f;  // below this x scale the widget neither blocks nor takes the pointer

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    platform::CanvasGroup* group_ = nullptr;
};

// Why a button is locked, visible before the press: the price turns the palette's red while it cannot be
// paid, and back to its own colour when it can. Look only: the button's reactions are its own.
class RedWhenUnaffordable : public platform::Component {
public:
    platform::Text* price = nullptr;
    std::function<bool()> unaffordable;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Color normal_;
};
// Adds the look to `price`.
void MarkUnaffordable(platform::Text* price, std::function<bool()> unaffordable);

// Shows `target` exactly while `when` holds (a bought tick, a "why" marker); checked every frame.
class ShownWhen : public platform::Component {
public:
    platform::GameObject* target = nullptr;
    std::function<bool()> when;

protected:
    void LateUpdate() override;
};
void ShowWhen(platform::GameObject* target, std::function<bool()> when);

}  // namespace content::menuparts
