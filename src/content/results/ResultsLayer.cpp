// The results scenes and the race scenes' podium step.
#include "content/SceneRegistry.h"
#include "content/lobby/MenuLayout.h"
#include "content/results/ResultsContent.h"
#include "core/Database.h"
#include "results/PodiumManager.h"
#include "results/RacePodiumManager.h"

namespace content {

using namespace platform;

void BuildResults(SceneContext& ctx, const SceneFlags&) {
    const results::values::ResultsScene& scene = results::SceneNamed(ctx.name);
    const TeamData& team = Database::Instance().GetTeamData();
    const int selected = team.selectedCharacterIndex;
    const int place = selected >= 0 && selected < static_cast<int>(team.characters.size())
                          ? team.characters[static_cast<std::size_t>(selected)].lastRaceFinishOrder
                          : 0;

    results::BuildScenery(scene.scenery);
    results::BuiltPodium built = results::BuildPodium(place);

    auto* podium = GameObject::Create("PodiumManager")->AddComponent<PodiumManager>();
    podium->paidRace = scene.paidRace;
    podium->rwRace = scene.rwRace;
    podium->UIDelay = results::values::kUIDelay;
    podium->Characters = built.characters;
    podium->winParticles = built.winParticles;
    results::BuildScreen(menu::MainCanvas(), *podium);
}

void BuildRacePodium(SceneContext&, const SceneFlags&) {
    GameObject* volume = GameObject::Create("PostProcessVolume");
    auto* dof = volume->AddComponent<DepthOfField>();
    // The race runs sharp; at the finish a soft pull draws the eye to the runners (the window blurs the
    // whole frame by the settings' strength, so the targets stay gentle).
    dof->focusDistance = 10;
    dof->aperture = 22;
    dof->focalLength = 50;
    auto* pull = GameObject::Create("RacePodiumManager")->AddComponent<RacePodiumManager>();
    pull->m_Volume = volume;
    pull->focusFinish = 6;
    pull->apertureFinish = 4;
    pull->lenghtFinish = 60;
    pull->finishDuration = 1.2f;
}

}  // namespace content
