// The save store against a hostile disk and hostile files: failing saves, odd files in the save's place,
// impossible values, and the checkpoint that survives a power cut.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/FileDevices.h"
#include "core/SaveJson.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "support/Harness.h"

namespace fs = std::filesystem;
using platform::Files;
using testing_support::EventSpy;
using testing_support::FaultyDevice;
using testing_support::TempFolder;

namespace {

class SaveStoreFaults : public ::testing::Test {
protected:
    // The test programs' main has already put the process back to a new one's state.
    void SetUp() override {
        platform::Debug::SetQuiet(true);
        Files::SetPersistentDataPath(folder_.path());
    }
    void TearDown() override {
        platform::Engine::Instance().Reset();
        Files::SetReadLimit(Files::kDefaultReadLimit);
    }

    std::string Save() const { return folder_.File("Database.txt"); }
    std::string Checkpoint() const { return folder_.File("Database.txt.bak"); }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Text(const std::string& path) { return Files::ReadAllText(path).value_or("<none>"); }
    static int WarningsWith(const std::string& part) {
        int n = 0;
        for (const auto& w : platform::Debug::RecentWarnings()) n += w.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    static std::string Compact(const Data& data) {
        std::string text;
        WriteJson(data, text, false);
        return text;
    }
    static Data WithMoney(float money) {
        Data data;
        data.gameplayData.money = money;
        return data;
    }

    TempFolder folder_;
};

}  // namespace

// A failing save is told once with its reason, again only when the reason changes, and its end is told too;
// the old save stays in place meanwhile.
TEST_F(SaveStoreFaults, FailingSaveIsReportedOnceUntilItRecoversOrItsReasonChanges) {
    Database& db = Database::Instance();
    db.SaveData();
    const std::string before = Text(Save());
    FaultyDevice device;
    EventSpy events;

    const struct {
        int error;
        const char* reason;
    } kFaults[] = {{ENOSPC, "disk full"}, {EROFS, "folder read-only"}, {EACCES, "folder read-only"}, {ENOTDIR, "not a folder"}};
    int expectedReports = 0;
    std::string lastReason;
    for (const auto& fault : kFaults) {
        device.failWith = fault.error;
        for (int frame = 0; frame < 30; ++frame) {
            db.data.gameplayData.money = static_cast<float>(frame);
            db.SaveData();
        }
        expectedReports += lastReason != fault.reason;
        lastReason = fault.reason;
        EXPECT_EQ(db.SaveProblem(), fault.reason);
        EXPECT_EQ(events.Count("save-failed"), expectedReports) << fault.reason;
        EXPECT_EQ(events.CountContaining("save-failed", fault.reason), 1);
        EXPECT_EQ(WarningsWith("could not save " + Save() + ": " + fault.reason), 1) << fault.reason;
        EXPECT_EQ(Text(Save()), before);
    }
    EXPECT_EQ(events.Count("save-failed"), 3);
    EXPECT_EQ(events.Count("save-recovered"), 0);

    device.failWith = 0;
    for (int frame = 0; frame < 30; ++frame) db.SaveData();
    EXPECT_EQ(events.Count("save-recovered"), 1);
    EXPECT_EQ(WarningsWith("saving works again"), 1);
    EXPECT_EQ(db.SaveProblem(), "");
    EXPECT_EQ(Text(Save()), Compact(db.data));
    EXPECT_EQ(events.CountContaining("save-recovered", Save()), 1);
}

// The same with real folders: a data folder that is a file, and one that cannot be written.
TEST_F(SaveStoreFaults, DataFolderThatIsAFile) {
    Write(folder_.File("plain"), "a file, not a folder");
    Files::SetPersistentDataPath(folder_.File("plain"));
    EventSpy events;
    Database& db = Database::Instance();  // the first-run save fails already
    for (int frame = 0; frame < 10; ++frame) db.SaveData();
    EXPECT_EQ(db.SaveProblem(), "not a folder");
    EXPECT_EQ(events.Count("save-failed"), 1);
    EXPECT_EQ(Text(folder_.File("plain")), "a file, not a folder");
}

TEST_F(SaveStoreFaults, DataFolderThatIsReadOnly) {
    const std::string locked = folder_.File("locked");
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(locked.c_str(), W_OK) == 0;  // true as root, whatever the mode says
    if (writable) {
        fs::permissions(locked, fs::perms::owner_all);
        GTEST_SKIP() << "running as a user who may write into a read-only folder (root)";
    }
    Files::SetPersistentDataPath(locked);
    EventSpy events;
    Database& second = Database::Instance();
    for (int frame = 0; frame < 10; ++frame) second.SaveData();
    EXPECT_EQ(second.SaveProblem(), "folder read-only");
    EXPECT_EQ(events.Count("save-failed"), 1);
    fs::permissions(locked, fs::perms::owner_all);
    second.SaveData();
    EXPECT_EQ(events.Count("save-recovered"), 1);
    EXPECT_TRUE(fs::is_regular_file(locked + "/Database.txt"));
}

// What the game's own rules never write is put right on load; what they can write stays.
TEST_F(SaveStoreFaults, ImpossibleValuesAreRepairedOnLoad) {
    Write(Save(), R"({"gameplayData":{"money":-820,"raceCounter":2},
        "teamData":{"characters":[{"characterLevel":0,"speedLevel":-3,"staminaLevel":1,"incomeLevel":0,"raceGroup":9},
                                   {"characterLevel":7,"speedLevel":-2147483648,"raceGroup":-1},
                                   {"staminaLevel":0,"raceGroup":3}]},
        "offerData":{"championshipStateIndex":6}})");
    const Data& data = Database::Instance().data;
    EXPECT_EQ(data.gameplayData.money, 0.0f);
    EXPECT_EQ(data.gameplayData.raceCounter, 2);
    const auto& runners = data.teamData.characters;
    EXPECT_EQ(runners[0].characterLevel, 1);
    EXPECT_EQ(runners[0].speedLevel, 1);
    EXPECT_EQ(runners[0].staminaLevel, 1);
    EXPECT_EQ(runners[0].incomeLevel, 1);
    EXPECT_EQ(runners[1].characterLevel, 7);
    EXPECT_EQ(runners[1].speedLevel, 1);
    EXPECT_EQ(runners[2].staminaLevel, 1);
    EXPECT_EQ(runners[0].raceGroup, 4);
    EXPECT_EQ(runners[1].raceGroup, 0);
    EXPECT_EQ(runners[2].raceGroup, 3);
    EXPECT_EQ(data.offerData.championshipStateIndex, 6);
    EXPECT_EQ(WarningsWith("gameplayData.money is -820, below 0; set to 0"), 1);
    EXPECT_EQ(WarningsWith("teamData.characters[0].speedLevel is -3, below 1; set to 1"), 1);
    EXPECT_EQ(WarningsWith("teamData.characters[1].speedLevel is -2147483648"), 1);
    EXPECT_EQ(WarningsWith("below 1; set to 1"), 5);
    EXPECT_EQ(WarningsWith("teamData.characters[0].raceGroup is 9, outside 0 to 4; set to 4"), 1);
    EXPECT_EQ(WarningsWith("raceGroup"), 2);
    EXPECT_TRUE(Aside().empty());
}

TEST_F(SaveStoreFaults, OneNumberBeyondAnyFloatCostsOnlyItsField) {
    Data saved = WithMoney(55);
    saved.gameplayData.raceCounter = 9;
    std::string text = Compact(saved);
    text.replace(text.find("\"baseMoneyAmount\":300"), 21, "\"baseMoneyAmount\":1e999");
    Write(Save(), text);
    const Data& data = Database::Instance().data;
    EXPECT_EQ(data.gameplayData.money, 55.0f);
    EXPECT_EQ(data.gameplayData.raceCounter, 9);
    EXPECT_EQ(data.gameplayData.baseMoneyAmount, 300.0f);
    EXPECT_EQ(WarningsWith("Database.txt: gameplayData.baseMoneyAmount: found the number 1e999"), 1);
    EXPECT_TRUE(Aside().empty());
}

// Files that must not be read whole, or at all: the game starts; a regular file is kept aside, anything
// else is left where it is and only replaced by the next save's rename.
TEST_F(SaveStoreFaults, SaveThatIsNoRegularFileOrTooLargeStartsANewGame) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool keptAside;
        const char* why;
    } kCases[] = {
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, false, "is not a regular file"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false, "is not a regular file"},
        {"large", [](const std::string& p) { Write(p, Compact(WithMoney(7)) + std::string(20000, ' ')); }, true,
         "is larger than 20000 bytes"},
    };
    Files::SetReadLimit(20000);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Instance().Reset();
        platform::Debug::ClearRecentWarnings();
        for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
        c.make(Save());
        const Data& data = Database::Instance().data;
        EXPECT_EQ(data.gameplayData.money, 0.0f);
        EXPECT_EQ(WarningsWith(std::string("the save file ") + c.why), 1);
        EXPECT_EQ(Aside().size(), c.keptAside ? 1u : 0u);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Save())));
    }
}

// A save the power cut emptied or tore falls back to the last checkpoint before the initial data; a save
// deleted on purpose is a new game and takes the checkpoint with it.
TEST_F(SaveStoreFaults, LoadFallsBackToTheCheckpoint) {
    const std::string good = Compact(WithMoney(40));
    const struct {
        const char* name;
        std::optional<std::string> main, checkpoint;
        float money;
        bool checkpointAfter;
        int aside;
        const char* why;  // what the warning says of the save file
    } kCases[] = {
        {"empty", "", good, 40, true, 1, "is empty"},
        {"blank", "  \n", good, 40, true, 1, "is empty"},
        {"torn", good.substr(0, 200), good, 40, true, 1, "is not JSON: syntax error while parsing object separator - unexpected end of input; expected ':' at line 1, column 201"},
        {"garbage", "{\"gameplayData\":\n  {\"money\": tru}}", good, 40, true, 1,
         "is not JSON: syntax error while parsing value - invalid literal; last read: '\"money\": tru}' at line 2, column 16"},
        {"too large", Compact(WithMoney(3)) + std::string(20000, ' '), good, 40, true, 1, "is larger than 20000 bytes"},
        {"both bad", "", good.substr(0, 10), 0, true, 1, "is empty"},
        {"deleted", std::nullopt, good, 0, false, 0, nullptr},
        {"no checkpoint", "", std::nullopt, 0, false, 1, "is empty"},
    };
    Files::SetReadLimit(20000);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Instance().Reset();
        platform::Debug::ClearRecentWarnings();
        for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
        if (c.main) Write(Save(), *c.main);
        if (c.checkpoint) Write(Checkpoint(), *c.checkpoint);
        const Data& data = Database::Instance().data;
        EXPECT_EQ(data.gameplayData.money, c.money) << testing::PrintToString(platform::Debug::RecentWarnings());
        EXPECT_EQ(fs::exists(Checkpoint()), c.checkpointAfter);
        EXPECT_EQ(static_cast<int>(Aside().size()), c.aside);
        if (c.why) {
            EXPECT_EQ(WarningsWith(std::string("the save file ") + c.why), 1)
                << testing::PrintToString(platform::Debug::RecentWarnings());
        }
        if (c.money == 40) {
            EXPECT_EQ(WarningsWith("went back to the last checkpoint " + Checkpoint()), 1);
            EXPECT_TRUE(Text(Save()) == good);  // restored at once, so a second cut cannot leave no save at all
        }
    }
}

// Checkpoints come at pause, quit, scene changes and after ten seconds of play with saves, each flushed;
// the per-frame saves in between are never flushed.
TEST_F(SaveStoreFaults, CheckpointsComeAtPauseQuitSceneChangeAndEveryTenSeconds) {
    platform::SceneManager::RegisterScene("A", [](platform::SceneContext&) {});
    platform::SceneManager::RegisterScene("B", [](platform::SceneContext&) {});
    platform::SceneManager::LoadSceneNow("A");
    Database& db = Database::Instance();
    FaultyDevice device;
    int saves = 0;
    auto play = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 30) {
            db.data.gameplayData.raceCounter += 1;
            db.SaveData();
            ++saves;
            platform::Engine::Instance().Step(1.0f / 30);
        }
    };
    auto checkpointCounter = [&] {
        Data read;
        std::vector<std::string> warnings;
        EXPECT_TRUE(ReadJson(Text(Checkpoint()), read, warnings));
        return read.gameplayData.raceCounter;
    };

    play(9.5f);
    EXPECT_EQ(device.flushedWrites, 0);
    EXPECT_FALSE(fs::exists(Checkpoint()));
    play(1.0f);  // passes ten seconds
    EXPECT_EQ(device.flushedWrites, 2);  // the save and its copy
    EXPECT_EQ(device.folderFlushes, 2);
    play(9.0f);
    EXPECT_EQ(device.flushedWrites, 2);

    const int beforeSceneChange = db.data.gameplayData.raceCounter;
    platform::SceneManager::LoadScene("B");
    play(0.1f);
    EXPECT_EQ(device.flushedWrites, 4);
    EXPECT_GE(checkpointCounter(), beforeSceneChange);

    // The saves after that checkpoint are flushed ten seconds later, even with no save since; then nothing is
    // left to flush.
    platform::Engine::Instance().Step(10);
    EXPECT_EQ(device.flushedWrites, 6);
    EXPECT_EQ(checkpointCounter(), db.data.gameplayData.raceCounter);
    platform::Engine::Instance().Step(20);
    EXPECT_EQ(device.flushedWrites, 6);

    db.data.gameplayData.raceCounter = 500;
    platform::Engine::Instance().ApplicationPause(true);
    EXPECT_EQ(device.flushedWrites, 8);
    EXPECT_EQ(checkpointCounter(), 500);
    EXPECT_EQ(Text(Save()), Text(Checkpoint()));
    platform::Engine::Instance().ApplicationPause(false);
    EXPECT_EQ(device.flushedWrites, 8);

    db.data.gameplayData.raceCounter = 501;
    platform::Engine::Instance().ApplicationQuit();
    EXPECT_EQ(device.flushedWrites, 10);
    EXPECT_EQ(checkpointCounter(), 501);
    EXPECT_EQ(device.writes - device.flushedWrites, saves);
}

// The player hears of it once per failing stretch, in words, without the hint covering the game for good.
TEST(SaveProblemHint, ShownOnceWhileSavingFailsAndAgainAfterARecovery) {
    testing_support::GameHarness game;
    game.Boot();
    FaultyDevice device;
    auto hint = [&] { return game.Find("SaveProblemHint"); };
    ASSERT_NE(hint(), nullptr);
    EXPECT_FALSE(hint()->activeInHierarchy());

    device.failWith = ENOSPC;
    game.Hold(1);  // the treadmill saves on every frame
    ASSERT_TRUE(hint()->activeInHierarchy());
    EXPECT_EQ(game.Widget<platform::Text>("SaveProblemHintText")->text, "Progress can't be saved: disk full");
    game.Hold(8);
    EXPECT_FALSE(hint()->activeInHierarchy()) << "told once, not for as long as it lasts";
    game.LoadScene("LobbyHyper");
    game.Advance(1);
    EXPECT_FALSE(hint()->activeInHierarchy());

    device.failWith = 0;
    game.LoadScene("TrainingHC");
    game.Hold(1);
    device.failWith = EROFS;
    game.Hold(1);
    ASSERT_TRUE(hint()->activeInHierarchy());
    EXPECT_EQ(game.Widget<platform::Text>("SaveProblemHintText")->text, "Progress can't be saved: folder read-only");
}
