/*
 * Repaints the image beside it every LateUpdate from the look stored under its current sprite
 * name, searching the map again only when that name, the number of looks or the image itself has
 * changed.
 */
#include "content/lobby/SpriteLook.h"

namespace content {

void SpriteLook::LateUpdate() {
    platform::Image* image = image_.Get();
    // The usual frame: the same image showing the same picture as last time.
    if (!image || !lookedUpOnce_ || looks.size() != lookCount_ || image->sprite.name != lookedUp_) {
        image = LookUp();
        if (!image) return;
    }
    // A picture without a look leaves the image in the colours it last had.
    if (!look_) return;
    image->color = look_->face;
    image->lipColor = look_->lip;
    image->greyWhenDisabled = look_->greyWhenDisabled;
}

platform::Image* SpriteLook::LookUp() {
    platform::Image* image = image_.Get();
    if (!image) {
        image = gameObject().GetComponent<platform::Image>();
        if (!image) return nullptr;
        image_ = image->Handle<platform::Image>();
    }
    if (!lookedUpOnce_ || image->sprite.name != lookedUp_ || looks.size() != lookCount_) {
        lookedUpOnce_ = true;
        lookedUp_ = image->sprite.name;
        lookCount_ = looks.size();
        auto it = looks.find(lookedUp_);
        // Map entries stay put while others are added, so this pointer holds between lookups.
        look_ = it == looks.end() ? nullptr : &it->second;
    }
    return image;
}

}  // namespace content
