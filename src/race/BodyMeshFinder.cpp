/*
 * Start picks the tint strength from the selected character and its stamina level, gives the
 * meshes their own material copies and records their colours. From then on Tint runs on a
 * repeating timer, reads the stamina bar of the current screen and writes base colour times tint.
 * bodyMat and baseColours_ are matched by index, so they must grow together.
 */
#include "race/BodyMeshFinder.h"

#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "race/Race_UIManager.h"
#include "training/TrainingTapMechanic.h"

namespace {
// The mesh's own copy of a material slot, as the engine hands out a renderer's materials.
std::shared_ptr<platform::Material> OwnCopy(platform::MeshRenderer& mesh, std::size_t slot) {
    auto copy = std::make_shared<platform::Material>(*mesh.materials[slot]);
    mesh.materials[slot] = copy;
    return copy;
}
}  // namespace

void BodyMeshFinder::OnEnable() { Subscribe(EventManager::StartRace, &BodyMeshFinder::StartRace); }

void BodyMeshFinder::Start() {
    const int i = Database::Instance().GetTeamData().selectedCharacterIndex;
    const int level = ExtensionMethods::CalculateStaminaLevel(i);
    // The integer division raises the divisor once every ten levels, which slows the reddening.
    // Character 2 at level 25 gets 600 * (2 + 1) = 1800.
    redDivise = static_cast<float>((i == 2 ? 600 : 200) * (level / 10 + 1));
    multiRedDivise = i == 2 ? 420.0f : 100.0f;
    if (!isTrainingScane) race_UIManager = EventManager::getRaceUIManager.Ask();

    for (platform::MeshRenderer* mesh : bodyMeshs) {
        if (!mesh || !mesh->enabled() || mesh->materials.empty() || !mesh->materials[0]) continue;
        bodyMat.push_back(OwnCopy(*mesh, 0));
        if (i == 2 && mesh->materials.size() > 4 && mesh->materials[4]) bodyMat.push_back(OwnCopy(*mesh, 4));
        // Character 2's meshes share the first copy in slot 0; back() could be the slot 4 copy
        // pushed just above.
        mesh->materials[0] = i == 2 ? bodyMat.front() : bodyMat.back();
    }
    for (const auto& m : bodyMat) baseColours_.push_back(m->color);
    InvokeRepeating(&BodyMeshFinder::Tint, 0, intervalTime);
}

void BodyMeshFinder::StartRace() { isRaceStart = true; }

platform::Color BodyMeshFinder::TintFor(float value, float maximum) const {
    const float divisor = value < 0.2f * maximum ? multiRedDivise : redDivise;
    // With a bar of 200 at 150 and a divisor of 200, s is 50 / 200 = 0.25 and the tint is (1,
    // 0.75, 0.75). A divisor still at zero means no tint.
    const float s = divisor > 0 ? std::clamp((maximum - value) / divisor, 0.0f, 50.0f) : 0.0f;
    return {1, 1 - s, 1 - s, 1};
}

void BodyMeshFinder::Tint() {
    if (!isTrainingScane && !isRaceStart) return;
    platform::Slider* bar = nullptr;
    if (isTrainingScane) {
        if (trainingTapMechanic) bar = trainingTapMechanic->staminaSlider;
    } else if (race_UIManager) {
        bar = race_UIManager->staminaSlider;
    }
    if (!bar) return;
    const platform::Color tint = TintFor(bar->value(), bar->maxValue);
    for (std::size_t k = 0; k < bodyMat.size(); ++k) {
        // Starting from the recorded colour stops the tint from compounding with each tick.
        const platform::Color base = baseColours_[k];
        bodyMat[k]->color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a};
    }
}
