// The race scenes' surroundings: each scene name gets its own place, the track's lanes and finish sit where
// the race runs, and building the scenery leaves the game's seeded random draws alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/race/RacePresentation.h"
#include "content/race/RaceSceneryValues.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneData.h"

namespace {

using namespace platform;
using content::racescenery::Look;

// The order matters: the first test pairs these names by index with its list of expected looks.
constexpr const char* kRaceScenes[] = {"Race_HC", "Race_BeachRock", "Race_HC_seaside", "Race_HC Forest", "Race_Desert"};

// The engine is one shared instance, so it is reset on both sides of each test to keep objects and
// scenes from leaking between tests.
class RaceScenery : public ::testing::Test {
protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }
    // Builds only the scenery layer under the scene's name.
    static void Build(const std::string& scene) {
        // The registered builder does nothing but lay the scenery, with default flags, so what the
        // tests find afterwards comes from BuildRaceScenery and not from runners or screens.
        SceneManager::RegisterScene(scene, [](SceneContext& context) {
            content::BuildRaceScenery(context, content::SceneFlags{});
        });
        SceneManager::LoadSceneNow(scene);
    }
    // Destroyed objects can still be in the engine's list, so they are skipped, and only living
    // ones with exactly this name count.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : Engine::Instance().objects())
            if (!o->destroyed() && o->name == name) ++n;
        return n;
    }
};

TEST_F(RaceScenery, EachRaceSceneIsItsOwnPlace) {
    const Look expected[] = {Look::CityStadium, Look::BeachRock, Look::Seaside, Look::Forest, Look::Desert};
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(content::racescenery::LookOf(kRaceScenes[i]), expected[i]) << kRaceScenes[i];
        // Collecting the names in a set shows that LookName gives each look a name of its own,
        // since a repeated name would leave fewer than five.
        names.insert(content::racescenery::LookName(expected[i]));
    }
    EXPECT_EQ(names.size(), 5u);

    // Built, they differ in sky and in what stands beside the track.
    std::set<std::string> skies, propSets;
    for (const char* scene : kRaceScenes) {
        // Without the reset, the lookups by type and by name could return objects of the scene
        // built in the round before.
        Engine::Instance().Reset();
        Build(scene);
        auto* env = FindObjectOfType<Environment>();
        ASSERT_NE(env, nullptr) << scene;
        // The key uses the red and green of the upper sky only, so scenes must differ in at least
        // one of those two to count as different.
        skies.insert(std::to_string(env->skyTop.r) + "," + std::to_string(env->skyTop.g));
        // A multiset keeps repeats, so its size is the number of props and count(m) says how many
        // of them use one mesh.
        std::multiset<std::string> meshes;
        for (auto* r : GameObject::Find("props")->GetComponentsInChildren<MeshRenderer>()) meshes.insert(r->mesh);
        EXPECT_GT(meshes.size(), 40u) << scene << ": a strip of props on both sides";
        // The key lists how many props use each basic mesh, for example "12,0,30,8,0,0,". Two
        // scenes with the same mix would give the same key and leave fewer than five entries in
        // propSets.
        std::string key;
        for (const char* m : {"box", "sphere", "cone", "cylinder", "capsule", "plane"})
            key += std::to_string(meshes.count(m)) + ",";
        propSets.insert(key);
    }
    EXPECT_EQ(skies.size(), 5u);
    EXPECT_EQ(propSets.size(), 5u);
}

TEST_F(RaceScenery, FiveLanesWithLinesBetweenThemAndTheFinishAtItsLine) {
    Build("Race_HC");
    for (int i = 0; i < 5; ++i) {
        GameObject* lane = GameObject::Find("lane" + std::to_string(i));
        ASSERT_NE(lane, nullptr);
        EXPECT_FLOAT_EQ(lane->transform.position().x, content::racescenery::values::kLaneX[i]);
        // The scale is taken as the lane's length, so half of it on either side of the centre
        // gives the ends. A lane centred at 150 with scale 400, for example, would run from -50 to
        // 350 and meet both bounds, 0 and 323.
        EXPECT_LE(lane->transform.position().z - lane->transform.localScale.z / 2, 0) << "under the start";
        EXPECT_GE(lane->transform.position().z + lane->transform.localScale.z / 2, 303 + 20) << "past the finish";
    }
    // Five lanes have six edges, numbered 0 to 5. The sum of 2 stands for one line at each outer
    // edge.
    EXPECT_EQ(CountNamed("laneLine0") + CountNamed("laneLine5"), 2);
    // The tape's lane bounds x = 2 and 3 lie on lines, between lanes.
    EXPECT_FLOAT_EQ(GameObject::Find("laneLine2")->transform.position().x, 2);
    EXPECT_FLOAT_EQ(GameObject::Find("laneLine3")->transform.position().x, 3);
    EXPECT_FLOAT_EQ(GameObject::Find("finishLine")->transform.position().z, 303);
    EXPECT_EQ(CountNamed("finishPost"), 2);
}

TEST_F(RaceScenery, BuildingDrawsNothingFromTheSeededRandomSource) {
    // The same seed is used twice: first to note the number that comes straight after seeding,
    // then to build and draw again. A single draw during the build would shift the sequence and
    // change the second number.
    Random::InitState(42);
    const std::uint32_t untouched = Random::NextUInt();
    Random::InitState(42);
    Build("Race_Desert");
    EXPECT_EQ(Random::NextUInt(), untouched);
}

}  // namespace
