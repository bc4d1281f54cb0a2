// The team's runners are drawn from data the scenes author, the same on every screen, and nothing of it
// depends on an object's name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/RunnerLooks.h"
#include "platform/SceneData.h"
#include "support/Harness.h"

using namespace platform;

namespace {

// Everything the renderer reads to draw one humanoid.
struct Drawn {
    std::string mesh;
    HumanoidLook look;
    std::vector<Color> colours;
    ClipChoice clip;
    bool operator==(const Drawn&) const = default;
};

Drawn DrawnOf(const MeshRenderer& r) {
    Drawn d{r.mesh, r.look, {}, {}};
    for (const auto& m : r.materials) d.colours.push_back(m ? m->color : Color::Clear());
    if (auto* a = r.GetComponent<Animator>()) d.clip = a->CurrentClip();
    return d;
}

// The team runners of the loaded scene, by runner index (their materials carry "runner<index>").
std::map<int, MeshRenderer*> TeamRunners() {
    std::map<int, MeshRenderer*> out;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>(true)) {
        if (r->mesh != MeshRenderer::kHumanoid || !r->material()) continue;
        const std::string& n = r->material()->name;
        if (n.size() == 7 && n.rfind("runner", 0) == 0) out[n[6] - '0'] = r;
    }
    return out;
}

TEST(RunnerLooks, EveryScreenDressesEachRunnerInItsOutfitAndRenamingChangesNothing) {
    testing_support::GameHarness game;
    game.Boot();
    for (const char* scene : {"TrainingHC", "LobbyHyper", "SkillMenuHC"}) {
        SCOPED_TRACE(scene);
        game.LoadScene(scene);
        game.Frames(3);
        std::map<int, MeshRenderer*> runners = TeamRunners();
        ASSERT_EQ(runners.size(), 3u);
        for (auto& [index, renderer] : runners) {
            SCOPED_TRACE(index);
            const content::runners::Outfit& outfit = content::runners::kTeam[index];
            EXPECT_EQ(renderer->look.headwear, outfit.headwearKind);
            ASSERT_EQ(renderer->materials.size(), static_cast<std::size_t>(HumanoidLook::kSlotCount));
            // The lobby darkens the shirt of a runner not yet bought; the other slots are the outfit's.
            EXPECT_EQ(renderer->materials[HumanoidLook::kSkin]->color, outfit.skin);
            EXPECT_EQ(renderer->materials[HumanoidLook::kHeadwear]->color, outfit.headwear);
            EXPECT_EQ(renderer->materials[HumanoidLook::kShoes]->color, outfit.shoes);

            const Drawn before = DrawnOf(*renderer);
            for (GameObject* o = &renderer->gameObject(); o; o = o->transform.parent() ? &o->transform.parent()->gameObject() : nullptr)
                o->name = "renamed" + std::to_string(index * 2 + 1);
            game.Frames(1);
            EXPECT_EQ(DrawnOf(*renderer), before);
        }
    }
}

TEST(RunnerLooks, TheLobbyRunnerInUseHopsAndTheOthersStand) {
    testing_support::GameHarness game;
    game.Boot();
    game.LoadScene("LobbyHyper");
    game.Frames(3);
    std::map<int, MeshRenderer*> runners = TeamRunners();
    ASSERT_EQ(runners.size(), 3u);
    for (auto& [index, renderer] : runners) {
        ClipChoice clip = renderer->GetComponent<Animator>()->CurrentClip();
        EXPECT_EQ(clip.clip, "idle");
        EXPECT_EQ(clip.mix, index == 0 ? "cheer" : "") << index;
    }
}

}  // namespace
