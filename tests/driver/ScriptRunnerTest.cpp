// The driver's script language: exit statuses, messages, fields and widgets.
#include <gtest/gtest.h>

#include <sstream>

#include "content/Widgets.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"
#include "support/Harness.h"

using namespace platform;

namespace {
class Script : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        EventManager::ClearAll();
        Files::SetPersistentDataPath(folder.path());
        DatabaseSettings::editorMode = true;  // no start-up update, no remote tuning: just the records
        SceneManager::RegisterScene("Test", [this](SceneContext&) {
            GameObject* canvas = content::MakeCanvas("Canvas");
            button = content::MakeButton(&canvas->transform, "goButton", {0, 0}, {300, 100}, "GO");
            button->AddListener([this] { ++clicks; });
            content::MakeText(&canvas->transform, "moneyText", {0, 300}, {300, 60}, "Money Is Not Enough!");
        });
        SceneManager::LoadSceneNow("Test");
        Database::Instance();
    }
    void TearDown() override {
        DatabaseSettings::editorMode = false;
        Engine::Instance().Reset();
    }
    int Run(const std::string& text) {
        std::istringstream in(text);
        out.str("");
        driver::ScriptRunner runner(session, out);
        return runner.Run(in, "t.stride");
    }
    testing_support::TempFolder folder;
    driver::GameSession session{30};
    std::ostringstream out;
    Button* button = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(Script, AllExpectationsHoldingExitsZero) {
    EXPECT_EQ(Run("# a comment\n\nset GameplayData.money 12.5\nexpect GameplayData.money == 12.50005\n"
                  "expect TempData.leaderBoardOrder == 8012\nexpect TeamData.characters[1].isUnlocked == false\n"
                  "expect scene == Test\nexpect-ui moneyText text == \"Money Is Not Enough!\"  # trailing note\n"
                  "expect-ui goButton colour == #FFB020\n  # indented comment\n"),
              0)
        << out.str();
}

TEST_F(Script, FailedExpectationReportsTheLineAndGoesOnThenExitsOne) {
    EXPECT_EQ(Run("expect GameplayData.money == 3\nexpect GameplayData.money > -1\nexpect ValuesData.teamLevel != 1\n"), 1);
    EXPECT_NE(out.str().find("t.stride:1: expectation failed: GameplayData.money == 3, actual 0"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("t.stride:3:"), std::string::npos) << "later lines still run";
}

TEST_F(Script, ScriptErrorsStopWithStatusTwoAndSayWhy) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"dance", "unknown command 'dance'"},
        {"wait soon", "usage: wait SECONDS"},
        {"set GameplayData.nothing 1", "nothing"},
        {"set TempData.leaderBoardOrder 1.5", ""},
        {"expect GameplayData.isFirstPlay < true", "== or !="},
        {"click noSuchButton", "no widget named 'noSuchButton'"},
        {"expect-ui goButton size == 3", "unknown widget property"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string("wait 0.1\n") + c.line + "\nquit\n"), 2) << c.line;
        EXPECT_NE(out.str().find("t.stride:2: error:"), std::string::npos) << c.line << "\n" << out.str();
        EXPECT_NE(out.str().find(c.why), std::string::npos) << c.line << "\n" << out.str();
    }
}

TEST_F(Script, ClickPressesAndReleasesOnTheWidgetAndRespectsInteractable) {
    EXPECT_EQ(Run("click goButton\nexpect-ui goButton interactable == true\n"), 0) << out.str();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    EXPECT_EQ(Run("click goButton\n"), 2);
    EXPECT_NE(out.str().find("not interactable"), std::string::npos);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Script, WaitAdvancesWholeFramesOfGameTime) {
    long before = Time::frameCount();
    EXPECT_EQ(Run("wait 1\nframes 3\nhold 0.5\n"), 0);
    EXPECT_EQ(Time::frameCount() - before, 30 + 3 + 15 + 1);
}

TEST_F(Script, ServiceWordsAndSaveAndQuit) {
    ScriptCommands::Register("probe", "probe", [](const std::vector<std::string>& w) {
        return w.size() == 2 ? ScriptCommandResult::Ok("probed " + w[1]) : ScriptCommandResult::Error("probe WHAT");
    });
    EXPECT_EQ(Run("probe x\nset GameplayData.money 42\nquit\nexpect GameplayData.money == 0\n"), 0) << out.str();
    EXPECT_NE(out.str().find("probed x"), std::string::npos);
    auto text = Files::ReadAllText(Database::SavePath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"money\":42"), std::string::npos) << "quit saves";
    ScriptCommands::Clear();
}
