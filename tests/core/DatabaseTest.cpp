/*
 * Checks the store behind the save file: first run, loading over defaults, repair of damaged data,
 * the delayed start-up update, saving on pause and quit, and survival of a kill in mid-save. The
 * fixture gives each test its own folder and a spy on the event the start-up update raises. The
 * first Instance() call loads the file, so a test writes its save before that call. Resetting the
 * engine drops the store, and the next Instance() then acts as a new launch over the same folder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/SaveJson.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using platform::Files;

namespace {

// Counts how often the start-up update announces itself; the tests read it to tell once from twice
// or not at all.
struct RemoteDataSpy {
    int raised = 0;
    void OnReadRemoteData() { ++raised; }
};

class DatabaseTest : public ::testing::Test {
protected:
    // The test programs' main has already put the process back to a new one's state.
    void SetUp() override {
        // Quiet mode still records warnings, which Warned and the tests read back.
        platform::Debug::SetQuiet(true);
        // Has to be a writable array, because mkdtemp replaces the X characters in place with the
        // name it made.
        char pattern[] = "/tmp/stride-database-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        Files::SetPersistentDataPath(folder_);
        EventManager::readRemoteData.Add(&spy_, &RemoteDataSpy::OnReadRemoteData);
    }
    void TearDown() override {
        // The event holds the address of a fixture member, so the spy must be taken off before the
        // fixture is destroyed.
        EventManager::readRemoteData.RemoveMember(&spy_, &RemoteDataSpy::OnReadRemoteData);
        platform::Engine::Instance().Reset();
        // A static setting would otherwise carry over into the next test in the same process.
        DatabaseSettings::editorMode = false;
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string SavePath() const { return Files::Join(folder_, "Database.txt"); }
    std::string FileText() const { return Files::ReadAllText(SavePath()).value_or("<no file>"); }
    // A failed ASSERT in a helper leaves the helper and not the test that called it.
    void WriteSave(const std::string& text) const { ASSERT_TRUE(Files::WriteAllText(SavePath(), text)); }
    static void Advance(float seconds) {
        // Runs whole frames of 0.05 seconds: 0.1 takes two. Float rounding can add a frame to
        // longer spans, so the tests choose times well clear of the 0.2 second mark.
        for (float t = 0; t < seconds; t += 0.05f) platform::Engine::Instance().Step(0.05f);
    }
    static bool Warned(const std::string& part) {
        for (const auto& w : platform::Debug::RecentWarnings()) {
            if (w.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            // With a start position of 0, rfind matches at the beginning of the name and nowhere
            // else, so the save itself is not listed.
            if (name.rfind("Database.txt.corrupt-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    // The file read over fresh defaults, as the next launch would see it.
    Data ReadBack() const {
        Data data;
        std::vector<std::string> warnings;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(ReadJson(FileText(), data, warnings));
        return data;
    }

    std::string folder_;
    RemoteDataSpy spy_;
};

// The initial data with the runners' creation stamps of `like`, which differ between two constructions.
Data InitialDataStampedLike(const Data& like) {
    Data initial = Database::InitialData();
    for (std::size_t i = 0; i < initial.teamData.characters.size(); ++i) {
        initial.teamData.characters[i].lastStaminaUpgradeTime = like.teamData.characters[i].lastStaminaUpgradeTime;
    }
    return initial;
}

}  // namespace

TEST_F(DatabaseTest, FirstRunWritesTheIndentedInitialDataAndTheNextSaveIsCompact) {
    Database& db = Database::Instance();
    EXPECT_EQ(db.data, InitialDataStampedLike(db.data));
    // The expected text comes from the same writer, so what is tested is which form is chosen and
    // that the file matches memory, not the layout itself.
    std::string pretty;
    WriteJson(db.data, pretty, true);
    EXPECT_EQ(FileText(), pretty);
    EXPECT_EQ(ReadBack(), db.data);

    db.data.gameplayData.money = 250;
    db.SaveData();
    std::string compact;
    WriteJson(db.data, compact, false);
    EXPECT_EQ(FileText(), compact);
    EXPECT_EQ(FileText().find('\n'), std::string::npos);
    EXPECT_TRUE(platform::Debug::RecentWarnings().empty());
}

TEST_F(DatabaseTest, InstanceIsOneSurvivingObjectNamedDatabase) {
    Database& first = Database::Instance();
    EXPECT_EQ(&Database::Instance(), &first);
    EXPECT_EQ(first.gameObject().name, "Database");
    EXPECT_TRUE(first.gameObject().survivesSceneChanges());
    // The second Instance() call must not have created another object.
    EXPECT_EQ(platform::FindObjectsOfType<Database>().size(), 1u);
}

// A scene's builder that asks for the store right after placing one: the placed store's creation step has
// not run yet (creation waits for the builder), and it must be the one handed out, loaded.
TEST_F(DatabaseTest, InstanceTakesAStorePlacedInTheSceneBeingBuilt) {
    WriteSave(R"({"gameplayData":{"money":42}})");
    Database* placed = nullptr;
    Database* handedOut = nullptr;
    platform::SceneManager::RegisterScene("Splash", [&](platform::SceneContext&) {
        placed = platform::GameObject::Create("Database")->AddComponent<Database>();
        handedOut = &Database::Instance();
    });
    platform::SceneManager::LoadSceneNow("Splash");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(handedOut, placed);
    // Instance() had to load the placed store itself; without that the money would still be the
    // default 0.
    EXPECT_EQ(placed->data.gameplayData.money, 42.0f);
    Advance(0.5f);
    EXPECT_EQ(&Database::Instance(), placed);
    EXPECT_EQ(platform::FindObjectsOfType<Database>().size(), 1u);
    // One raise after half a second shows that the late creation step did not start the store a
    // second time.
    EXPECT_EQ(spy_.raised, 1);
}

// Merging goes field by field, inside array elements too. Runner 0 gets level 4 and keeps the
// default stamina of 130, and the empty third entry keeps its unlock level of 15. Unknown fields
// and records are passed over without a warning.
TEST_F(DatabaseTest, SavedFileIsReadOverTheDefaults) {
    WriteSave(R"({"gameplayData":{"money":42.5,"raceCounter":3,"someFutureField":[1,2]},
                  "teamData":{"characters":[{"characterLevel":4},{"isUnlocked":true},{}]},
                  "recordFromAnotherVersion":{"x":1}})");
    Database& db = Database::Instance();
    EXPECT_EQ(db.data.gameplayData.money, 42.5f);
    EXPECT_EQ(db.data.gameplayData.raceCounter, 3);
    EXPECT_EQ(db.data.gameplayData.baseMoneyAmount, 300.0f);  // absent: default
    EXPECT_EQ(db.data.teamData.characters[0].characterLevel, 4);
    EXPECT_EQ(db.data.teamData.characters[0].currentStaminaValue, 130.0f);
    EXPECT_TRUE(db.data.teamData.characters[1].isUnlocked);
    EXPECT_EQ(db.data.teamData.characters[2].unlockLevel, 15);
    EXPECT_EQ(db.data.tempData.leaderBoardOrder, 8012);
    EXPECT_TRUE(platform::Debug::RecentWarnings().empty());
    EXPECT_TRUE(AsideFiles().empty());
}

// The damage stays with the one field: raceCounter beside it is still read as 7, and the file is
// not set aside. A fraction such as 12.5 counts as the wrong type for a whole number.
TEST_F(DatabaseTest, WrongTypedValueFallsBackToItsDefaultWithAWarning) {
    WriteSave(R"({"gameplayData":{"money":"a lot","raceCounter":7},"tempData":{"leaderBoardOrder":12.5}})");
    Database& db = Database::Instance();
    EXPECT_EQ(db.data.gameplayData.money, 0.0f);
    EXPECT_EQ(db.data.gameplayData.raceCounter, 7);
    EXPECT_EQ(db.data.tempData.leaderBoardOrder, 8012);
    EXPECT_TRUE(Warned("Database.txt: gameplayData.money: expected a number, found the text \"a lot\""));
    EXPECT_TRUE(Warned("tempData.leaderBoardOrder"));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(DatabaseTest, UnreadableFileIsSetAsideAndTheGameStartsFromTheInitialData) {
    // In turn: an empty file, one cut off in the middle, valid JSON that is not an object, plain
    // garbage, and a whole object followed by a stray brace.
    const std::string kCorrupt[] = {"", "{\"gameplayData\":{\"money\":5", "[1, 2, 3]", "garbage \x01\x02", "{}}"};
    for (const std::string& text : kCorrupt) {
        SCOPED_TRACE(text);
        // Each round needs a new launch, no old warnings and no earlier copies. Otherwise the
        // store would not load again, and the checks below could pass or fail on what the round
        // before left behind.
        platform::Engine::Instance().Reset();
        platform::Debug::ClearRecentWarnings();
        for (const auto& name : AsideFiles()) fs::remove(Files::Join(folder_, name));
        WriteSave(text);

        Database& db = Database::Instance();
        EXPECT_EQ(db.data, InitialDataStampedLike(db.data));
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The copy must hold the player's bytes unchanged, so nothing is lost when the initial
        // data takes the old file's place.
        EXPECT_EQ(Files::ReadAllText(Files::Join(folder_, aside[0])).value_or("?"), text);
        EXPECT_TRUE(Warned("kept it as " + Files::Join(folder_, aside[0])));
        std::string pretty;
        WriteJson(db.data, pretty, true);
        EXPECT_EQ(FileText(), pretty);  // written out as on a first run
    }
}

// Both launches follow each other at once, so a name built from the time alone could repeat and
// the second copy would replace the first.
TEST_F(DatabaseTest, TwoCorruptFilesInOneSecondAreBothKept) {
    WriteSave("first broken");
    Database::Instance();
    platform::Engine::Instance().Reset();
    WriteSave("second broken");
    Database::Instance();
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& name : aside) contents.push_back(Files::ReadAllText(Files::Join(folder_, name)).value_or(""));
    // A directory is listed in no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

// The one saved runner keeps level 9 and the list is filled up to three from the defaults. Indexes
// 5 and -1 both become 0. An order that names runner 7 is replaced as a whole by 0, 1, 2, and not
// patched entry by entry.
TEST_F(DatabaseTest, TruncatedTeamIsRepairedSoNoScreenIndexesPastIt) {
    WriteSave(R"({"teamData":{"selectedCharacterIndex":5,"tempSelectedCharacterIndex":-1,"characterOrder":[0,7],
                  "characters":[{"characterLevel":9}]}})");
    Database& db = Database::Instance();
    const TeamData& team = db.data.teamData;
    ASSERT_EQ(team.characters.size(), 3u);
    EXPECT_EQ(team.characters[0].characterLevel, 9);
    EXPECT_EQ(team.characters[2].baseStamina, 150.0f);
    EXPECT_EQ(team.selectedCharacterIndex, 0);
    EXPECT_EQ(team.tempSelectedCharacterIndex, 0);
    EXPECT_EQ(team.characterOrder, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(team.tempCharacterOrder, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(Warned("teamData.characters holds 1 runners"));
    EXPECT_TRUE(Warned("teamData.selectedCharacterIndex is 5"));
    EXPECT_TRUE(Warned("teamData.characterOrder does not list the runners"));
}

// The saved 12 and false must outlast the first 0.1 seconds and be 100 and true by about 0.3.
TEST_F(DatabaseTest, StartUpUpdateRunsOnceAfterAFifthOfASecondWithoutSaving) {
    WriteSave(R"({"valuesData":{"trainingStamina":12},"tempData":{"levelEventAvaible":false}})");
    Database& db = Database::Instance();
    Advance(0.1f);
    EXPECT_EQ(db.data.valuesData.trainingStamina, 12.0f);
    EXPECT_FALSE(db.data.tempData.levelEventAvaible);
    EXPECT_EQ(spy_.raised, 0);

    Advance(0.2f);
    EXPECT_EQ(db.data.valuesData.trainingStamina, 100.0f);
    EXPECT_TRUE(db.data.tempData.levelEventAvaible);
    EXPECT_EQ(spy_.raised, 1);
    // The update changes memory alone; the file keeps 12 until something else saves.
    EXPECT_EQ(ReadBack().valuesData.trainingStamina, 12.0f);

    // Two more seconds show that the update does not repeat.
    Advance(2);
    EXPECT_EQ(spy_.raised, 1);
}

TEST_F(DatabaseTest, EditorModeWorksOnTheInitialDataAndSkipsTheStartUpUpdate) {
    // Both settings have to be in place before the first Instance() call, which creates the store
    // that takes them over.
    DatabaseSettings::editorMode = true;
    DatabaseSettings::abMode = true;
    const std::string saved = R"({"gameplayData":{"money":42},"valuesData":{"trainingStamina":12}})";
    WriteSave(saved);
    Database& db = Database::Instance();
    EXPECT_TRUE(db.EditorMode);
    EXPECT_TRUE(db.ABMode);
    EXPECT_EQ(db.data.gameplayData.money, 0.0f);
    Advance(1);
    EXPECT_EQ(spy_.raised, 0);
    // Loading in editor mode leaves the file untouched, but an explicit save does write, and it
    // replaces the saved 42 with the initial 0.
    EXPECT_EQ(FileText(), saved);
    db.SaveData();
    EXPECT_EQ(ReadBack().gameplayData.money, 0.0f);
}

TEST_F(DatabaseTest, PausingSavesResumingDoesNotAndQuittingSaves) {
    Database& db = Database::Instance();
    // The first launch has just written a file. With that gone, a file can appear only through a
    // new save.
    fs::remove(SavePath());
    platform::Engine::Instance().ApplicationPause(false);
    EXPECT_FALSE(Files::Exists(SavePath()));

    db.data.gameplayData.money = 99;
    platform::Engine::Instance().ApplicationPause(true);
    EXPECT_EQ(ReadBack().gameplayData.money, 99.0f);
    EXPECT_EQ(FileText().find('\n'), std::string::npos);

    db.data.gameplayData.money = 101;
    platform::Engine::Instance().ApplicationQuit();
    EXPECT_EQ(ReadBack().gameplayData.money, 101.0f);
}

TEST_F(DatabaseTest, ASecondStoreDestroysItsOwnObjectAndTheFirstStaysInForce) {
    Database& first = Database::Instance();
    first.data.gameplayData.money = 5;
    // The file now differs from memory, so a second store that loaded and took over would show up
    // as 1000 in place of 5.
    WriteSave(R"({"gameplayData":{"money":1000}})");

    platform::GameObject* copy = platform::GameObject::Create("Database");
    copy->AddComponent<Database>();
    // The handle turns false once the object is destroyed; the raw pointer must not be used after
    // the next frames.
    auto handle = copy->Handle();
    Advance(0.5f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(&Database::Instance(), &first);
    EXPECT_EQ(first.data.gameplayData.money, 5.0f);
    EXPECT_EQ(platform::FindObjectsOfType<Database>().size(), 1u);
    EXPECT_EQ(spy_.raised, 1);  // only the first store's start-up update

    // Pausing saves once, from the store in force.
    platform::Engine::Instance().ApplicationPause(true);
    EXPECT_EQ(ReadBack().gameplayData.money, 5.0f);
}

TEST_F(DatabaseTest, GettersHandOutTheLiveRecordsAndSettersReplaceThem) {
    Database& db = Database::Instance();
    GameplayData& gameplay = db.GetGamePlayData();
    gameplay.money = 7;
    // The argument is the live record itself, so the setter has to cope with being handed its own
    // target.
    db.SetGamePlayData(gameplay);
    EXPECT_EQ(&db.GetGamePlayData(), &db.data.gameplayData);
    EXPECT_EQ(db.data.gameplayData.money, 7.0f);

    TeamData other;
    other.selectedCharacterIndex = 2;
    db.SetTeamData(other);
    EXPECT_EQ(db.GetTeamData().selectedCharacterIndex, 2);
    EXPECT_EQ(&db.GetTeamData(), &db.data.teamData);

    // Comparing addresses, not values, proves that each getter returns the record inside data; a
    // copy would hold equal values, and changes made to it would never be saved.
    EXPECT_EQ(&db.GetGameSettingsData(), &db.data.gameSettingsData);
    EXPECT_EQ(&db.GetLevelData(), &db.data.levelData);
    EXPECT_EQ(&db.GetTrainData(), &db.data.trainData);
    EXPECT_EQ(&db.GetRaceData(), &db.data.raceData);
    EXPECT_EQ(&db.GetValuesData(), &db.data.valuesData);
    EXPECT_EQ(&db.GetRewardedData(), &db.data.rewardedData);
    EXPECT_EQ(&db.GetInterstitialData(), &db.data.interstitialData);
    EXPECT_EQ(&db.GetRaceRequirementData(), &db.data.raceRequirementData);
    EXPECT_EQ(&db.GetTutorialData(), &db.data.tutorialData);
    EXPECT_EQ(&db.GetOfferData(), &db.data.offerData);
    EXPECT_EQ(&db.GetTempData(), &db.data.tempData);
}

// JSON has no way to write nan, so the field becomes null. On the next launch null counts as a
// wrong type, which brings back the default with a warning and leaves the rest of the file in use.
TEST_F(DatabaseTest, NonFiniteValueIsSavedAsNullWithOneWarningAndReadBackAsItsDefault) {
    Database& db = Database::Instance();
    db.data.gameplayData.money = std::numeric_limits<float>::quiet_NaN();
    db.SaveData();
    db.SaveData();
    int warnings = 0;
    // The comparison yields 0 or 1, so the sum counts matching warnings. Two saves must give one,
    // or a value that stays broken would fill the log on each save.
    for (const auto& w : platform::Debug::RecentWarnings()) warnings += w.find("GameplayData.money is nan") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    platform::Engine::Instance().Reset();
    Database& next = Database::Instance();
    EXPECT_EQ(next.data.gameplayData.money, 0.0f);
    EXPECT_TRUE(Warned("gameplayData.money: expected a number, found null"));
    EXPECT_TRUE(AsideFiles().empty());
}

// A process killed at any moment of a save leaves the old file or the new one, never a broken one.
TEST_F(DatabaseTest, KilledWhileSavingNeverLeavesABrokenFile) {
    // This first call writes a whole file, so there is something valid to find even when a child
    // dies before its first save.
    Database& db = Database::Instance();
    // A fixed seed repeats the same delays from run to run; where in a save the kill lands still
    // depends on the scheduler.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(200, 15000);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        // A failed fork gives -1, and kill with -1 would signal every process this user may
        // signal, so the test has to stop here.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Sizes vary, so a torn write could not pass for a whole file.
            for (int i = 0;; ++i) {
                db.data.gameplayData.raceCounter = i;
                // The padding jumps up and down between saves: 0, 7919, 15838, then 3757
                // characters. A short file written over part of a longer one would leave a tail
                // that does not parse.
                db.data.teamData.characters[0].stats.speed.statName.assign(static_cast<std::size_t>((i * 7919) % 20000), 'x');
                db.SaveData();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, since a signal sent is not yet a process ended,
        // and a write still under way would spoil the read below. It also clears the dead child
        // from the process table.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const std::string text = FileText();
        Data data;
        std::vector<std::string> warnings;
        // Parsing must succeed without repairs: a warning would mean that a field was lost even
        // though the text is valid JSON.
        ASSERT_TRUE(ReadJson(text, data, warnings)) << "round " << round << ", " << text.size() << " bytes";
        EXPECT_TRUE(warnings.empty()) << "round " << round;
        EXPECT_EQ(data.teamData.characters.size(), 3u);
    }
}
