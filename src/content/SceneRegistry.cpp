/*
 * Holds the table that gives each scene its flags and its ordered layers, and turns each row into
 * a builder registered with the engine. The table is built on first use and not changed
 * afterwards, so FindScene and the registered builders can keep plain pointers into it. Running a
 * builder calls the row's layers in turn with the same context and flags.
 */
#include "content/SceneRegistry.h"

#include "content/race/RacePresentation.h"

namespace content {

const std::vector<SceneEntry>& GameScenes() {
    static const std::vector<SceneEntry> scenes = [] {
        // The values are positional, in the order of SceneFlags' fields: type, training, loading,
        // race, paid, rw. The second bool, true here, therefore marks the loading scene.
        SceneFlags splash{sceneTypes::SplashScreen, false, true, false, false, false};
        SceneFlags training{sceneTypes::Training, true, false, false, false, false};
        SceneFlags menu{sceneTypes::Lobby, false, false, false, false, false};
        SceneFlags race{sceneTypes::Race, false, false, true, false, false};
        SceneFlags paidRace = race;
        paidRace.isPaidRace = true;
        SceneFlags rwRace = race;
        rwRace.isRwRace = true;
        // Results scenes come after a race; they are not race scenes themselves.
        SceneFlags results{sceneTypes::Race, false, false, false, false, false};
        std::vector<SceneEntry> s;
        // BuildSceneBase has to come first: it creates the object named "Canvas" that BuildSplash
        // looks up.
        s.push_back({kSplashScene, splash, {BuildSceneBase, BuildSplash}});
        s.push_back({"TrainingHC", training, {BuildSceneBase, BuildTrainingTreadmill, BuildTrainingMenu}});
        s.push_back({"LobbyHyper", menu, {BuildSceneBase, BuildLobbyMenu}});
        s.push_back({"SkillMenuHC", menu, {BuildSceneBase, BuildSkillMenu}});
        for (const char* n : {"Race_HC", "Race_BeachRock", "Race_HC_seaside"})
            s.push_back({n, race, {BuildSceneBase, BuildRaceScenery, BuildRaceCourse, BuildRacePresentation, BuildRacePodium}});
        s.push_back({"Race_HC Forest", paidRace, {BuildSceneBase, BuildRaceScenery, BuildRaceCourse, BuildRacePresentation, BuildRacePodium}});
        s.push_back({"Race_Desert", rwRace, {BuildSceneBase, BuildRaceScenery, BuildRaceCourse, BuildRacePresentation, BuildRacePodium}});
        for (const char* n : {"WinScene2 Forest", "WinScene2_desert", "WinScene2", "WinScene_Beach", "WinScene_seaside"})
            s.push_back({n, results, {BuildSceneBase, BuildResults}});
        return s;
    }();
    return scenes;
}

// Exact, case-sensitive match; null when no scene has that name.
const SceneEntry* FindScene(const std::string& name) {
    for (const auto& e : GameScenes())
        if (e.name == name) return &e;
    return nullptr;
}

void RegisterGameScenes() {
    for (const auto& entry : GameScenes()) {
        // Points at the table's own element, which outlives this loop, so the lambda can copy the
        // pointer and use it later.
        const SceneEntry* e = &entry;
        platform::SceneManager::RegisterScene(e->name, [e](platform::SceneContext& ctx) {
            for (SceneLayer layer : e->layers) layer(ctx, e->flags);
        });
    }
}

}  // namespace content
