// The road between scenes: the opening, guarded changes with the transition panel, the interstitial between
// menu scenes, the race and results choices, and the placeholders' way back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/SceneRegistry.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "core/flow/GameManager.h"
#include "core/flow/LevelManager.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "services/ADHandler.h"
#include "services/ADManager.h"
#include "services/AudioManager.h"
#include "support/Harness.h"

namespace {

using testing_support::GameHarness;

// Boots a whole game in a GameHarness, raises the EventManager notifications that ask for a scene
// change, moves game time on, and reads back the scene's name, the transition panel and the event
// log. A test sets up its own harness, and where it loads a scene by name it runs at least a frame
// before raising anything, so that the scene has started. Panel() looks the animator up afresh at
// each call, since a scene change may replace it, and it also finds an inactive panel, which the
// splash check relies on. It returns null when there is no such object.
platform::Animator* Panel() {
    platform::GameObject* panel = platform::GameObject::FindIncludingInactive("TransitionPanel");
    return panel ? panel->GetComponent<platform::Animator>() : nullptr;
}

// Counts the ad records that carry both the given ad kind and the given action. Field values are
// held with their quotes, so the wanted text is wrapped in quotes before comparing. The two flags
// are gathered over all fields of one record, so the order of the fields does not matter.
int AdRecords(GameHarness& game, const std::string& ad, const std::string& action) {
    int n = 0;
    for (const auto& r : game.events().Of("ad")) {
        bool a = false, b = false;
        for (const auto& [k, v] : r.fields) {
            a = a || (k == "ad" && v == "\"" + ad + "\"");
            b = b || (k == "action" && v == "\"" + action + "\"");
        }
        // Adds 1 only when both flags are set; a record with the right ad but another action adds
        // 0.
        n += a && b;
    }
    return n;
}

TEST(SceneFlow, BootOpensTheTrainingSceneThreeSecondsAfterTheSplash) {
    GameHarness game;
    // With false the boot leaves the game on the splash, so the road from there to training can be
    // timed.
    game.Boot(false);
    EXPECT_EQ(game.Scene(), "Splash");
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->gameObject().activeSelf()) << "the splash plays no opening";
    ASSERT_TRUE(game.session().WaitForScene("TrainingHC", 10));
    // The wait above may take up to 10 s, so the delay itself is pinned here: not before 3.0 s,
    // and at most 0.2 s later to leave room for the frames in which the load happens.
    EXPECT_GE(platform::Time::time(), 3.0f);
    EXPECT_LE(platform::Time::time(), 3.2f);
    game.Frames(1);  // the scene's first frame opens the panel
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->gameObject().activeSelf());
    EXPECT_EQ(Panel()->triggerCount("OpenAnim"), 1);
    EXPECT_TRUE(ADHandler::Instance().isTrainingScene);
}

TEST(SceneFlow, FromARaceTheResultsOpenOneSecondLaterWithoutAnInterstitial) {
    GameHarness game;
    game.Boot();
    game.LoadScene("Race_HC");
    game.Frames(2);
    EXPECT_FALSE(ADHandler::Instance().isTrainingScene);
    // Drops what the boot and the race's start have logged, so the count of interstitial requests
    // at the end covers this change alone.
    game.events().Clear();
    EventManager::loadWinMenu.Raise();
    // Checked with no frame in between: the handler itself has to trigger the closing, not a later
    // update.
    EXPECT_EQ(Panel()->triggerCount("CloseAnim"), 1);
    // 0.9 s and then 0.2 s bracket the one-second delay: still the race at 0.9 s, the results by
    // 1.1 s.
    game.Advance(0.9f);
    EXPECT_EQ(game.Scene(), "Race_HC");
    game.Advance(0.2f);
    EXPECT_EQ(game.Scene(), "WinScene2");
    EXPECT_EQ(AdRecords(game, "interstitial", "request"), 0);
}

// The Race_HC rows sit on both sides of the limits: levels 1 and 5 give WinScene2, 6 and 10 the
// beach, 11 and 15 the seaside, and 16 is back at WinScene2. The forest and desert rows use level
// 6 to show that the race kind decides there, as Race_HC would give the beach.
TEST(SceneFlow, ResultsSceneFollowsTheRaceKindAndTheTeamLevel) {
    struct Case {
        const char* race;
        int teamLevel;
        const char* results;
    } cases[] = {
        {"Race_HC", 1, "WinScene2"},          {"Race_HC", 5, "WinScene2"},         {"Race_HC", 6, "WinScene_Beach"},
        {"Race_HC", 10, "WinScene_Beach"},    {"Race_HC", 11, "WinScene_seaside"}, {"Race_HC", 15, "WinScene_seaside"},
        {"Race_HC", 16, "WinScene2"},         {"Race_BeachRock", 0, "WinScene_seaside"},
        {"Race_HC Forest", 6, "WinScene2 Forest"}, {"Race_Desert", 6, "WinScene2_desert"},
    };
    GameHarness game;
    game.Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " level " + std::to_string(c.teamLevel));
        // Written before the race loads, so the level is in place whether the scene reads it at
        // its start or at the raise.
        game.data().valuesData.teamLevel = c.teamLevel;
        game.LoadScene(c.race);
        game.Frames(1);
        EventManager::loadWinMenu.Raise();
        game.Advance(1.2f);
        EXPECT_EQ(game.Scene(), c.results);
    }
}

// No finished championship leads to Race_HC, one to Race_BeachRock, and 2 and 5 both to
// Race_HC_seaside. The token is the text expected in the attribution record; null means that no
// such record may appear, as at race counters 3 and 15.
TEST(SceneFlow, FreeRaceSceneFollowsTheChampionshipsAndSendsTheMilestone) {
    struct Case {
        int championships;
        int raceCounter;
        const char* race;
        const char* token;
    } cases[] = {{0, 10, "Race_HC", "w9plc4"}, {1, 3, "Race_BeachRock", nullptr}, {2, 20, "Race_HC_seaside", "r6dqo8"},
                 {5, 15, "Race_HC_seaside", nullptr}};
    GameHarness game;
    game.Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        game.LoadScene("WinScene2");
        game.Frames(1);
        // Both records change after the results scene has had its first frame, so the handler has
        // to read them when the request comes, not keep values from its start.
        game.data().offerData.chamoionshipFinishedCount = c.championships;
        game.data().gameplayData.raceCounter = c.raceCounter;
        game.events().Clear();
        EventManager::loadRaceMenu.Raise();
        game.Advance(1.1f);
        EXPECT_EQ(game.Scene(), c.race);
        EXPECT_EQ(game.events().CountContaining("analytics", "attribution"), c.token ? 1 : 0);
        // Keeps a null token out of the text search.
        if (c.token) {
            EXPECT_EQ(game.events().CountContaining("analytics", c.token), 1);
        }
        EXPECT_EQ(AdRecords(game, "interstitial", "request"), 0);
    }
    // The records still hold the last row, 5 championships, which would give the seaside. The paid
    // and rewarded races must ignore that and open their own fixed scenes.
    game.LoadScene("WinScene2");
    game.Frames(1);
    EventManager::loadPaidRace.Raise();
    game.Advance(1.1f);
    EXPECT_EQ(game.Scene(), "Race_HC Forest");
    game.LoadScene("WinScene2");
    game.Frames(1);
    EventManager::loadRewardedRace.Raise();
    game.Advance(1.1f);
    EXPECT_EQ(game.Scene(), "Race_Desert");
}

TEST(SceneFlow, TwoRequestsInOneSceneStartOnlyTheFirst) {
    GameHarness game;
    game.Boot();
    game.LoadScene("WinScene_Beach");
    game.Frames(1);
    EventManager::loadRaceMenu.Raise();
    EventManager::backToMainMenu.Raise();
    EventManager::loadSkillMenu.Raise();
    // Three requests in the same frame close the panel once. A later request that got through
    // would show as a second trigger or as another scene after the delay.
    EXPECT_EQ(Panel()->triggerCount("CloseAnim"), 1);
    game.Advance(1.2f);
    EXPECT_EQ(game.Scene(), "Race_HC");
}

TEST(SceneFlow, ThePlaceholderLeadsBackToTheTrainingScene) {
    GameHarness game;
    game.Boot();
    // Every shipped scene has its content now; a scene still to come is built like this.
    platform::SceneManager::RegisterScene("ComingSoon", [](platform::SceneContext& ctx) {
        content::SceneFlags flags{sceneTypes::Lobby, false, false, false, false, false};
        content::BuildSceneBase(ctx, flags);
        content::BuildPlaceholder(ctx, flags);
    });
    game.LoadScene("ComingSoon");
    game.Advance(0.5f);  // the panel has opened
    EXPECT_NE(game.Find("sceneNameText"), nullptr);
    int back = 0;
    // Holds a pointer to the test's counter, so the raises can be read from outside the object.
    struct Spy {
        int* n;
        void On() { ++*n; }
    } spy{&back};
    EventManager::backToMainMenu.Add(&spy, &Spy::On);
    game.Click("backButton");
    EXPECT_EQ(back, 1);
    EXPECT_GE(game.events().CountContaining("sound", "UI_Click_General"), 1);
    // The limit of 3 s covers the one-second change but not a 5 s test ad, so an interstitial on
    // this way back would fail the test.
    ASSERT_TRUE(game.session().WaitForScene("TrainingHC", 3));
    EventManager::backToMainMenu.RemoveMember(&spy, &Spy::On);
}

TEST(SceneFlow, MenuChangesShowAnInterstitialAndLoadWhenItCloses) {
    GameHarness game;
    game.Boot();
    // The interstitial countdown is on the wall clock: move it past the start countdown.
    platform::Clock::Fix(platform::Clock::Wall());
    platform::Clock::Advance(120);
    game.LoadScene("WinScene2");
    game.Frames(1);
    EventManager::backToMainMenu.Raise();
    // Just past the one-second change: the ad opens at the point where the scene would otherwise
    // load, and the old scene stays beneath it.
    game.Advance(1.1f);
    EXPECT_EQ(AdRecords(game, "interstitial", "show"), 1);
    EXPECT_EQ(game.Scene(), "WinScene2");
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(platform::AudioListener::pause());
    ASSERT_TRUE(platform::AdNetwork::Manager()->ScreenState().fullScreenShowing);
    // The time scale is 0 here, so the ad has to run on unscaled time. After 3.0 s it is still
    // open; the next 2.2 s carry it past its 5 s, and only its closing loads the scene and lifts
    // both pauses.
    game.Advance(3.0f);
    EXPECT_EQ(game.Scene(), "WinScene2");
    game.Advance(2.2f);  // the test ad lasts 5 s
    EXPECT_EQ(game.Scene(), "TrainingHC");
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(platform::AudioListener::pause());
}

TEST(SceneFlow, NumberedLevelsWrapAfterTheLastWhileTheShownNumberCounts) {
    GameHarness game;
    game.Boot();
    for (int i = 1; i <= 3; ++i) {
        platform::SceneManager::RegisterScene("Level " + std::to_string(i), [](platform::SceneContext&) {
            platform::GameObject* flow = platform::GameObject::Create("SceneFlow");
            flow->AddComponent<GameManager>();
            // The count is set while the scene is being built, so the manager has it before its
            // first frame.
            flow->AddComponent<LevelManager>()->levelCount = 3;
        });
    }
    // Both numbers start at 3, the last of 3 levels, so one win tells them apart: the level to
    // load wraps to 1 while the number shown goes on to 4.
    game.data().levelData.levelValue = 3;
    game.data().levelData.levelTextValue = 3;
    game.LoadScene("Level 3");
    game.Frames(1);
    EventManager::winGame.Raise();
    game.Frames(1);
    EXPECT_EQ(game.Scene(), "Level 1");
    EXPECT_EQ(game.data().levelData.levelValue, 1);
    EXPECT_EQ(game.data().levelData.levelTextValue, 4);
}

TEST(SceneFlow, EverySceneHasItsSoundsAndTheirClips) {
    GameHarness game;
    game.Boot();
    // The names come from the scene registry, so a newly registered scene is checked without a
    // change here.
    for (const std::string& name : platform::SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        game.LoadScene(name);
        auto* audio = platform::FindObjectOfType<AudioManager>();
        // Ends the whole test when a scene has no AudioManager, because the lines below
        // dereference it.
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->sounds.empty());
        for (const Sound& s : audio->sounds) EXPECT_NE(platform::AudioClips::Find(s.clip), nullptr) << s.name;
        const bool race = name.rfind("Race_", 0) == 0;
        if (race) {
            bool hasCrowd = false;
            // Name and loop flag must belong to the same sound; a crowd sound that plays once does
            // not count.
            for (const Sound& s : audio->sounds) hasCrowd = hasCrowd || (s.name == "Track_Crowd_Loop" && s.loop);
            EXPECT_TRUE(hasCrowd);
        }
    }
}

TEST(RemoteTuning, AGivenFolderReachesTheSaveFileAndStaysForTheNextLaunch) {
    testing_support::TempFolder designer, data;
    platform::Files::WriteAllText(designer.File("TrainingSettings.json"),
                                  R"({"EarningInterval": 2.5, "StaminaIncreaseDuration": 7, "StaminaDecreaseFactor": 2,
                                      "IdleEarningIncome": 4, "MechanicType": 1})");
    {
        // The block ends the first game before the second one starts, so the two launches share
        // nothing but the data folder.
        driver::BootOptions options;
        options.dataDir = data.path();
        options.services.remoteConfigDir = designer.path();
        GameHarness game(options);
        game.Boot();
        // Reads the file on disk rather than the running game's records, which proves that the
        // tuned values were saved.
        const auto saved = nlohmann::json::parse(*platform::Files::ReadAllText(Database::SavePath()));
        EXPECT_FLOAT_EQ(saved["valuesData"]["trainingTimer"].get<float>(), 2.5f);
        EXPECT_EQ(saved["offerData"]["trainingMechanicType"].get<int>(), 1);
    }
    {
        platform::Files::WriteAllText(data.File("Database.txt"), "{}");  // a fresh save: the values come from the cache
        driver::BootOptions options;
        options.dataDir = data.path();
        // No designer folder is given this time and the save is empty, so 2.5 can only come from
        // what the first launch left in the data folder.
        GameHarness game(options);
        game.Boot();
        EXPECT_FLOAT_EQ(game.data().valuesData.trainingTimer, 2.5f);
    }
}

}  // namespace
