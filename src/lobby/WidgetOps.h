// Small operations on the menu screens' widget references. A screen may lack a widget that another screen
// has (the skills scene has no upgrade cards), so every operation accepts a missing reference and does
// nothing with it.
#pragma once

#include <string>

#include "platform/SceneData.h"
#include "platform/UI.h"

namespace lobby {

inline void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
inline void SetActive(platform::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
inline void SetText(platform::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
inline void SetInteractable(platform::Selectable* selectable, bool interactable) {
    if (selectable) selectable->interactable = interactable;
}
inline void SetFill(platform::Image* image, float amount) {
    if (image) image->fillAmount = amount;
}
inline void SetSprite(platform::Image* image, const platform::Sprite& sprite) {
    if (image) image->sprite = sprite;
}
// The picture of a button is the Image on the button's own object.
inline platform::Image* ImageOf(platform::Component* component) {
    return component ? component->gameObject().GetComponent<platform::Image>() : nullptr;
}
inline platform::Image* ImageOf(platform::GameObject* object) {
    return object ? object->GetComponent<platform::Image>() : nullptr;
}
inline platform::Animator* AnimatorOf(platform::GameObject* object) {
    return object ? object->GetComponent<platform::Animator>() : nullptr;
}
inline void PlayState(platform::Animator* animator, const std::string& state) {
    if (animator) animator->Play(state);
}
inline void PlayEffect(platform::ParticleSystem* effect) {
    if (effect) effect->Play();
}

// Money and prices on screen: rounded to a whole number (halves away from zero), no separators.
std::string FormatF0(float value);
// A float as the game writes it by default: the shortest text that reads back as the same float
// ("1500", "4", "0.1").
std::string FormatFloat(float value);

}  // namespace lobby
