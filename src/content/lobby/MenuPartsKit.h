// Small pieces shared by the roster, offer, tutorial and settings builders.
#pragma once

#include <string>

#include "content/Widgets.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace content::menuparts {

// The small "play" badge of a rewarded button, at its left end.
platform::Image* AddAdBadge(platform::Button* button);

// A pointing hand with a short label, shown by a tutorial step; created hidden, never catches the pointer.
// `above` places it over the target (else below).
platform::GameObject* MakeHint(platform::Transform* target, const std::string& name, const std::string& label,
                               bool above = true);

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

}  // namespace content::menuparts
