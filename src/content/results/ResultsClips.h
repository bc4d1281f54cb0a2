// The results scenes' animation clips, as the scene's animation controllers would hold them: each follows
// its Animator (it plays only while that controller is enabled) and calls the hooks its clip carries.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

class MultiplierAnimationEvents;

namespace content::results {

// The multiplier bar: the pointer sweeps back and forth over the labels, one label per step; at each label
// it colours that label and reports its multiplier. The label under the pointer when the panel opens is
// reported at once, so a claim is never for nothing.
class MultiplierBarClip : public platform::Component {
public:
    platform::Animator* animator = nullptr;           // the bar's controller (multiplierAnimator)
    MultiplierAnimationEvents* events = nullptr;
    std::vector<int> multipliers;                     // one per label
    std::vector<float> labelX;                        // the pointer's x over each label
    platform::Transform* pointer = nullptr;
    float step = 0.25f;                               // seconds per label

    // Label under the pointer at a time into the clip (0, 1, ... n-1, n-2, ... 1, 0, 1, ...).
    static int LabelAt(float seconds, float step, int labels);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Report(int label);
    int last_ = -1;
};

// The get button: grows in while its controller plays "Appear" (the controller's state end calls the hook
// that makes the button usable).
class GrowInClip : public platform::Component {
public:
    platform::Animator* animator = nullptr;
    float seconds = 0.5f;
    static constexpr const char* kGrowing = "Appear";
    static constexpr const char* kShown = "Shown";

protected:
    void LateUpdate() override;
};

// A gentle pulse of a label while its controller is enabled (the claim texts).
class PulseClip : public platform::Component {
public:
    platform::Animator* animator = nullptr;
    std::vector<platform::Transform*> targets;
    float amplitude = 0.06f;
    float hz = 1.6f;

protected:
    void LateUpdate() override;
};

// The place flag draws the place its sprite stands for: a ribbon colour and a short text.
class PlaceFlagView : public platform::Component {
public:
    struct Look {
        std::string sprite;
        platform::Color ribbon;
        std::string text;
    };
    platform::Image* image = nullptr;
    platform::Text* label = nullptr;
    std::vector<Look> looks;

protected:
    void LateUpdate() override;
};

// Trumpets sway while their controller runs (enabled by the podium's trumpet controller).
class TrumpetSway : public platform::Component {
public:
    platform::Animator* animator = nullptr;
    float degrees = 12;
    float hz = 1.2f;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    platform::Vector3 rest_;
};

}  // namespace content::results
