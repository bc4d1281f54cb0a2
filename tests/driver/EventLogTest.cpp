// The event log: bus raises and saves as records, and what the log file holds.
#include <gtest/gtest.h>

#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/EventLog.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "support/Harness.h"

using namespace platform;

namespace {
// Gives each test an engine and an event bus that were cleared just before it, with a spy whose
// "bus" records the tests read back as text.
class BusLog : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        EventManager::ClearAll();
    }
    // Only the engine is reset here; listeners left on the bus are cleared by the next SetUp.
    void TearDown() override { Engine::Instance().Reset(); }
    // The "bus" records as "event [args]" lines.
    std::vector<std::string> BusLines() const {
        std::vector<std::string> lines;
        for (const LogRecord& r : spy.Of("bus")) {
            std::string line;
            // The space goes in front of every field but the first, so the fields event and args
            // join as event="treadmillShowed" args=["3"]. Values are appended as the record holds
            // them, already quoted, which is why the expected lines contain quotes.
            for (const auto& [name, value] : r.fields) line += (line.empty() ? "" : " ") + name + "=" + value;
            lines.push_back(line);
        }
        return lines;
    }
    testing_support::EventSpy spy;
};
}  // namespace

TEST_F(BusLog, EveryRaiseAndAskIsARecordWithItsNameAndArgumentsAsText) {
    GameObject* target = GameObject::Create("playerCamTarget");
    {
        // Recording lasts as long as this object, so the inner block decides which raises are
        // seen.
        driver::BusRecorder recorder;
        EventManager::loadNextScene.Raise();
        EventManager::treadmillShowed.Raise(3);
        // A color is one argument with its four parts joined by commas, and the float after it is
        // a second one.
        EventManager::colorDO.Raise(Color(1, 0.5f, 0, 1), 0.25f);
        EventManager::setPlayerName.Raise(2, Sprite{"flag_de"}, "Ana \"Fast\"");
        EventManager::setCameraTargetTransform.Raise(&target->transform);
        EventManager::setCameraTargetTransform.Raise(nullptr);
        EventManager::invokeHaptic.Raise(vibrationTypes::Success);
        EventManager::getFlagSprite.Ask(4);
    }
    EventManager::loadNextScene.Raise();  // the recorder is gone: nothing more is recorded
    // Whole vectors are compared, so a missing, extra or reordered record fails too, including one
    // from the raise after the block.
    EXPECT_EQ(BusLines(), (std::vector<std::string>{
                              R"(event="loadNextScene" args=[])",
                              R"(event="treadmillShowed" args=["3"])",
                              R"(event="colorDO" args=["1,0.5,0,1","0.25"])",
                              R"(event="setPlayerName" args=["2","flag_de","Ana \"Fast\""])",
                              R"(event="setCameraTargetTransform" args=["playerCamTarget"])",
                              R"(event="setCameraTargetTransform" args=["null"])",
                              R"(event="invokeHaptic" args=["Success"])",
                              R"(event="getFlagSprite" args=["4"])",
                          }));
}

TEST_F(BusLog, SlotsOutsideTheGameBusAndUnknownTypesStayReadable) {
    Event<double> local;
    driver::BusRecorder recorder;
    local.Raise(1.0);
    EXPECT_EQ(spy.Count("bus"), 0) << "only the game's named slots are recorded";
    double d = 2;
    // A type without a text form of its own gives its type name, so the value 2 does not show up.
    EXPECT_EQ(driver::BusArgText({&typeid(double), &d}), "double");
}

TEST(EventLogFileTest, HoldsBusRaisesAndSavesAsJsonLines) {
    Engine::Instance().Reset();
    EventManager::ClearAll();
    testing_support::TempFolder folder;
    Files::SetPersistentDataPath(folder.path());
    DatabaseSettings::editorMode = true;
    std::string path = folder.File("events.jsonl");
    {
        driver::EventLogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(path, error)) << error;
        EventManager::treadmillShowed.Raise(2);
        Database::Instance().SaveData();
    }
    EventManager::treadmillShowed.Raise(5);  // after the log closed
    // Read only after the block has ended and destroyed the log, so the text is that of a closed
    // file.
    auto text = Files::ReadAllText(path);
    ASSERT_TRUE(text);
    auto saved = Files::ReadAllText(Database::SavePath());
    ASSERT_TRUE(saved);
    // No frame has run since the reset, hence t and frame are 0. The byte count is taken from the
    // save file itself, so a change in the save's size does not break the test.
    EXPECT_EQ(*text, "{\"t\":0,\"frame\":0,\"kind\":\"bus\",\"event\":\"treadmillShowed\",\"args\":[\"2\"]}\n"
                     "{\"t\":0,\"frame\":0,\"kind\":\"save\",\"bytes\":" +
                         std::to_string(saved->size()) + ",\"checkpoint\":false}\n");
    DatabaseSettings::editorMode = false;
    Engine::Instance().Reset();
}

TEST(EventLogFileTest, AFileThatMissesLinesIsReportedAtClose) {
    driver::EventLogFile log;
    std::string error;
    // On Linux this device opens normally and fails writes with "no space left", so Open succeeds
    // and the loss has to come out later, at Close.
    ASSERT_TRUE(log.Open("/dev/full", error)) << error;
    for (int i = 0; i < 100; ++i) platform::Debug::Emit({"note", "a line the disk has no room for", {}});
    EXPECT_FALSE(log.Close(error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}
