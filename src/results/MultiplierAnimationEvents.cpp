/*
 * Passes the multiplier animation's callbacks on to the game: values go out through EventManager,
 * while labels and the get button are changed directly.
 */
#include "results/MultiplierAnimationEvents.h"

#include "core/EventManager.h"
#include "platform/Log.h"

void MultiplierAnimationEvents::MultiplierValueTracker(int value) { EventManager::multiplierValueChanged.Raise(value); }

void MultiplierAnimationEvents::ChangeColorWhite() {
    for (platform::Text* label : texts)
        if (label) label->color = platform::Color::White();
}

void MultiplierAnimationEvents::ChangeColor(int value) {
    ChangeColorWhite();
    // The labels are already white here, so a bad index or a null entry leaves none highlighted.
    if (value < 0 || value >= static_cast<int>(texts.size()) || !texts[static_cast<std::size_t>(value)]) {
        platform::Debug::LogWarning("MultiplierAnimationEvents: no label " + std::to_string(value));
        return;
    }
    texts[static_cast<std::size_t>(value)]->color = color;
}

void UIAnimationEvents::GetButtoActive() {
    if (getButton) getButton->interactable = true;
}
