// expect-log: counts of event-log records since the boot, the same whether the runner showed it the whole
// script first (it then counts as records arrive and keeps none) or fed it line by line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/ScriptRunner.h"
#include "local/ScriptWords.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScriptCommands.h"

using namespace platform;

namespace {

// A footstep sound with a pitch of its own, as the game logs them: every record differs from the others.
void Footstep(int i) {
    Debug::Emit({"sound", "", {{"name", "\"Player_Footstep_Treadmill_1\""}, {"pitch", std::to_string(i)}}});
}

class ExpectLog : public ::testing::Test {
protected:
    void SetUp() override {
        local::RegisterScriptWords(nullptr, nullptr);
        // emit N: N footsteps, then a warning and a save. A stand-in for frames of play.
        ScriptCommands::Register("emit", "emit N", [](const std::vector<std::string>& w) {
            const int n = std::stoi(w.at(1));
            for (int i = 0; i < n; ++i) Footstep(next++);
            Debug::Emit({"warning", "Interstitial Time Not OK", {}});
            Debug::Emit({"save", "", {{"bytes", "120"}}});
            return ScriptCommandResult::Ok();
        });
        // Before the script: what the boot logs.
        Debug::Emit({"scene", "", {{"name", "\"TrainingHC\""}}});
        Footstep(next++);
    }
    void TearDown() override {
        ScriptCommands::Clear();
        Engine::Instance().Reset();
    }
    int RunWhole(const std::string& text) {
        std::istringstream in(text);
        driver::ScriptRunner runner(session, out);
        return runner.Run(in, "t.stride");
    }
    int RunByLine(const std::string& text) {
        driver::ScriptRunner runner(session, out);
        std::istringstream in(text);
        int status = 0;
        for (std::string line; std::getline(in, line);) {
            auto r = runner.RunLine(line);
            if (r.kind == driver::ScriptRunner::LineResult::Kind::Error) return 2;
            if (r.kind == driver::ScriptRunner::LineResult::Kind::ExpectationFailed) {
                out << r.message << "\n";
                status = 1;
            }
        }
        return status;
    }
    static inline int next = 0;
    driver::GameSession session{30};
    std::ostringstream out;
};

// Counts taken before, between and after the records, by kind, by text in the message or in a field, and
// "-" for any; a second expect-log of the same pattern later sees the records between.
const char* const kScript =
    "expect-log scene TrainingHC == 1\n"
    "expect-log sound Footstep == 1\n"
    "expect-log warning - == 0\n"
    "emit 3\n"
    "expect-log sound Footstep == 4\n"
    "expect-log sound - == 4\n"
    "expect-log warning \"Time Not OK\" == 1\n"
    "expect-log save 120 == 1\n"
    "expect-log scene - == 1   # a sound's record is not a scene's\n"
    "emit 2\n"
    "expect-log sound Footstep == 6\n"
    "expect-log warning \"Time Not OK\" >= 2\n"
    "expect-log warning \"Time Not OK\" < 2\n"  // fails: two came
    "expect-log analytics - == 0\n";

TEST_F(ExpectLog, CountsSinceTheBootWhetherTheScriptIsReadWholeOrLineByLine) {
    EXPECT_EQ(RunWhole(kScript), 1) << out.str();
    EXPECT_NE(out.str().find("t.stride:13: expectation failed: expect-log warning Time Not OK: 2 records"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("t.stride:12:"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("t.stride:5:"), std::string::npos) << out.str();
}

TEST_F(ExpectLog, LineByLineGivesTheSameCounts) {
    EXPECT_EQ(RunByLine(kScript), 1) << out.str();
    EXPECT_EQ(out.str(), "expect-log warning Time Not OK: 2 records, expected < 2\n");
}

TEST_F(ExpectLog, ASessionOfMoreDistinctRecordsThanCouldBeKeptIsStillCountedExactly) {
    // Each footstep differs from every other; keeping them to count later would stop at a limit.
    EXPECT_EQ(RunWhole("emit 250000\nexpect-log sound Footstep == 250001\nexpect-log save - == 1\n"), 0) << out.str();
}

TEST_F(ExpectLog, APatternTheScriptDidNotShowIsRefusedOnceCountingBegan) {
    ASSERT_EQ(RunWhole("expect-log sound Footstep == 1\n"), 0) << out.str();
    driver::ScriptRunner runner(session, out);
    auto r = runner.RunLine("expect-log sound Collect_Money == 0");
    EXPECT_EQ(r.kind, driver::ScriptRunner::LineResult::Kind::Error);
    EXPECT_NE(r.message.find("not in the script when it began"), std::string::npos) << r.message;
    // What was shown keeps counting for a later script.
    Footstep(next++);
    EXPECT_EQ(RunWhole("expect-log sound Footstep == 2\n"), 0) << out.str();
}

}  // namespace
