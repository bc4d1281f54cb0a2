// The 3D content of the treadmill layer, shared between its files: the gym, the four treadmill models with
// their wear looks and belts, and the runner models. Primitives are unit-sized and centred on their
// object; the humanoid rig stands on its origin.
#pragma once

#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"

namespace content::treadmill {

// One treadmill level as built: the model (with its animation controller), its three wear looks and its belt.
struct TreadmillModel {
    platform::GameObject* model = nullptr;
    platform::Animator* animator = nullptr;
    std::vector<platform::GameObject*> looks;  // new, worn, badly worn
    platform::MeshRenderer* belt = nullptr;
};

// A box-like primitive with its own material.
platform::MeshRenderer* MakePrimitive(platform::Transform* parent, const std::string& name, const std::string& mesh,
                                      platform::Vector3 position, platform::Vector3 scale, platform::Color color,
                                      platform::Vector3 euler = {});

void BuildGym();
// `belt` is the one material every belt shares, so the tap mechanic's "_Speed" drives the belt on show.
TreadmillModel BuildTreadmill(int level, std::shared_ptr<platform::Material> belt);
// Deck height of a treadmill level (the top level stands higher).
float DeckTop(int level);

}  // namespace content::treadmill
