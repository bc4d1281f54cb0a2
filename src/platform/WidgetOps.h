// Null-safe operations on widget and object references. A screen may lack a widget that another screen
// built from the same controller has (the skills scene has no upgrade cards, a results scene no lose
// button), so every operation accepts a missing reference and does nothing with it.
//   SetText(moneyText, NumberFormats::F0(money));  SetActive(energyDrink, false);
// They take engine types, so calls need no namespace.
#pragma once

#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

namespace platform {

inline void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
inline void SetActive(Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
inline void SetText(Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
inline void SetInteractable(Selectable* selectable, bool interactable) {
    if (selectable) selectable->interactable = interactable;
}
inline void SetFill(Image* image, float amount) {
    if (image) image->fillAmount = amount;
}
inline void SetSprite(Image* image, const Sprite& sprite) {
    if (image) image->sprite = sprite;
}
// The picture of a button is the Image on the button's own object.
inline Image* ImageOf(Component* component) { return component ? component->gameObject().GetComponent<Image>() : nullptr; }
inline Image* ImageOf(GameObject* object) { return object ? object->GetComponent<Image>() : nullptr; }
inline Animator* AnimatorOf(GameObject* object) { return object ? object->GetComponent<Animator>() : nullptr; }
inline void PlayState(Animator* animator, const std::string& state) {
    if (animator) animator->Play(state);
}
inline void PlayEffect(ParticleSystem* effect) {
    if (effect) effect->Play();
}

// A scene object's template: builds one copy under `parent` and returns it (a notice's copy removes
// itself when its animation ends). Set by the scene builder; an empty template builds nothing.
using ObjectTemplate = std::function<GameObject*(Transform* parent)>;
inline GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    return objectTemplate ? objectTemplate(parent ? &parent->transform : nullptr) : nullptr;
}

}  // namespace platform
