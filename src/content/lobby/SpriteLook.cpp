#include "content/lobby/SpriteLook.h"

namespace content {

void SpriteLook::LateUpdate() {
    auto* image = gameObject().GetComponent<platform::Image>();
    if (!image) return;
    auto it = looks.find(image->sprite.name);
    if (it == looks.end()) return;
    image->color = it->second.face;
    image->lipColor = it->second.lip;
    image->greyWhenDisabled = it->second.greyWhenDisabled;
}

}  // namespace content
