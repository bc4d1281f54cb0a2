/*
 * Dresses a renderer as a humanoid runner, with one coloured material for each slot.
 */
#include "content/RunnerLooks.h"

#include <memory>

namespace content::runners {

void Dress(platform::MeshRenderer& renderer, const Outfit& outfit, const std::string& materialName) {
    renderer.mesh = platform::MeshRenderer::kHumanoid;
    renderer.look.headwear = outfit.headwearKind;
    renderer.look.build = outfit.build;
    // Dressing again must replace the five slots, not add five more.
    renderer.materials.clear();
    // In slot order: HumanoidLook::kShirt, kShorts, kSkin, kHeadwear, kShoes.
    for (Color c : {outfit.shirt, outfit.shorts, outfit.skin, outfit.headwear, outfit.shoes}) {
        // A material of its own for each slot, so recolouring one leaves the others alone.
        auto m = std::make_shared<platform::Material>(materialName);
        m->color = c;
        renderer.materials.push_back(std::move(m));
    }
}

}  // namespace content::runners
