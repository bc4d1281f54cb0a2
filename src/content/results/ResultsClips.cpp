/*
 * Drives the moving parts of the results screen, mostly from an animator's state time instead of a
 * clock of their own, so they keep in step with it. The work is done in LateUpdate. The multiplier
 * bar also reports each new label and its multiplier to the events object, while the place flag
 * follows the sprite its image currently shows.
 */
#include "content/results/ResultsClips.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "results/MultiplierAnimationEvents.h"

namespace content::results {

using namespace platform;

// Runs to the last label and back without repeating the ends. Five labels give a period of 8: 0 1
// 2 3 4 3 2 1, where step 6 becomes 8 - 6 = 2. The small addition stops a time right on a step
// from rounding down to the previous label.
int MultiplierBarClip::LabelAt(float seconds, float stepSeconds, int labels) {
    if (labels <= 1 || stepSeconds <= 0) return 0;
    const int period = 2 * (labels - 1);
    const int k = static_cast<int>(std::floor(seconds / stepSeconds + 1e-4f)) % period;
    return k < labels ? k : period - k;
}

void MultiplierBarClip::OnEnable() {
    // The panel has just opened: the label under the pointer counts from this moment.
    if (animator && animator->isActiveAndEnabled()) Report(LabelAt(animator->stateTime(), step, static_cast<int>(multipliers.size())));
}

void MultiplierBarClip::LateUpdate() {
    if (!animator || multipliers.empty()) return;
    const float t = animator->stateTime();
    const int n = static_cast<int>(multipliers.size());
    if (pointer && labelX.size() == multipliers.size()) {
        // The pointer hops onto each label early in its step and rests there, so it points at the
        // multiplier on offer.
        const int now = LabelAt(t, step, n);
        const int before = LabelAt(std::max(0.0f, t - step), step, n);
        // The hop takes the first 35% of a step: with a step of 1 s it ends at 0.35 s, and the
        // clamp holds the pointer still for the rest.
        const float f = Clamp01(std::fmod(t, step) / (step * 0.35f));
        const float x = labelX[static_cast<std::size_t>(before)] +
                        (labelX[static_cast<std::size_t>(now)] - labelX[static_cast<std::size_t>(before)]) *
                            Evaluate(Ease::OutCubic, f);
        pointer->localPosition.x = x;
    }
    if (!animator->isActiveAndEnabled()) return;
    const int label = LabelAt(t, step, n);
    // Reports only on a change, not every frame.
    if (label != last_) Report(label);
}

void MultiplierBarClip::Report(int label) {
    last_ = label;
    if (!events) return;
    events->ChangeColor(label);
    events->MultiplierValueTracker(multipliers[static_cast<std::size_t>(label)]);
}

void GrowInClip::LateUpdate() {
    if (!animator) return;
    float scale = 0;
    // Any other state leaves the scale at 0, which keeps the object invisible. OutBack swells
    // slightly past 1 before settling.
    if (animator->currentState() == kShown) scale = 1;
    else if (animator->currentState() == kGrowing && animator->enabled())
        scale = Evaluate(Ease::OutBack, Clamp01(animator->stateTime() / seconds));
    transform().localScale = {scale, scale, 1};
}

void PulseClip::LateUpdate() {
    if (!animator || !animator->enabled()) return;
    const float s = 1 + amplitude * std::sin(animator->stateTime() * hz * 6.2831853f);
    for (Transform* t : targets)
        if (t) t->localScale = {s, s, 1};
}

void PlaceFlagView::LateUpdate() {
    if (!image) return;
    for (const Look& look : looks) {
        // The first matching look wins; with no match, the colour and text stay as they were.
        if (look.sprite != image->sprite.name) continue;
        image->color = look.ribbon;
        if (label) label->text = look.text;
        return;
    }
}

// The sway is added to this fixed angle; adding it to the current one would make it drift.
void TrumpetSway::Awake() { rest_ = transform().localEulerAngles; }

void TrumpetSway::LateUpdate() {
    if (!animator || !animator->enabled()) return;
    const float a = degrees * std::sin(animator->stateTime() * hz * 6.2831853f);
    transform().localEulerAngles = {rest_.x, rest_.y, rest_.z + a};
}

}  // namespace content::results
