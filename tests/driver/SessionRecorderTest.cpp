// The session recorder: what it writes, that the driver plays it back to the same state, and that a
// changed recording stops at the frame where it went another way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/ClockWords.h"
#include "driver/ScriptRunner.h"
#include "driver/SessionRecorder.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "support/Harness.h"

using namespace platform;

namespace {
double gNow = 0;
double FakeNow() { return gNow; }

// Counts presses into the records, so that input changes the hash.
class PressCounter : public Component {
protected:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) Database::Instance().data.gameplayData.money += Input::mousePosition().x;
        if (Input::GetKeyDown(KeyCode::Space)) Database::Instance().data.gameplayData.money += 1000;
    }
};

class Recorder : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override {
        Clock::Release();
        DatabaseSettings::editorMode = false;
        Engine::Instance().Reset();
    }
    void Boot() {
        Engine::Instance().Reset();
        EventManager::ClearAll();
        Files::SetPersistentDataPath(folder.path());
        DatabaseSettings::editorMode = true;
        std::string error;
        ASSERT_TRUE(Clock::Fix("2026-12-24T09:30:00Z", &error)) << error;
        driver::RegisterClockWords();
        SceneManager::RegisterScene("Test", [](SceneContext&) { GameObject::Create("counter")->AddComponent<PressCounter>(); });
        SceneManager::LoadSceneNow("Test");
        Database::Instance();
    }
    void Start(driver::SessionRecorder& r, const std::string& path = "") {
        gNow = 100;
        r.UseRealTime(FakeNow);
        std::string error;
        ASSERT_TRUE(r.Start(path, "--seed 1", 1.0f / 30, error)) << error;
    }
    // One window frame: real time passes, then the logic step between the recorder's hooks.
    void Frame(driver::SessionRecorder& r, double realSeconds = 1.0 / 30) {
        gNow += realSeconds;
        r.BeforeFrame();
        Engine::Instance().Step(1.0f / 30);
        r.AfterFrame();
    }
    int Replay(const std::string& text) {
        Boot();
        std::istringstream in(text);
        out.str("");
        driver::GameSession session{30};  // a new one: the last replay's ended with quit
        driver::ScriptRunner runner(session, out);
        return runner.Run(in, "rec.stride");
    }
    static std::string Body(const std::string& text) {
        // Without the two header lines.
        std::size_t at = 0;
        for (int i = 0; i < 2; ++i) at = text.find('\n', at) + 1;
        return text.substr(at);
    }
    testing_support::TempFolder folder;
    std::ostringstream out;
};
}  // namespace

TEST_F(Recorder, WritesOnlyWhatChangedWithQuietFramesCompactedAndTheClockInWrittenSteps) {
    driver::SessionRecorder r;
    const std::string path = Files::Join(folder.path(), "session.stride");
    Start(r, path);
    Frame(r);
    Frame(r);
    r.PointerMove({10, 20});
    r.PointerMove({300.25f, 400.5f});  // only where it ended up counts
    r.PointerDown({300.25f, 400.5f});
    Frame(r, 0.0504);
    Frame(r);
    r.PointerUp({301, 401});
    r.Key(KeyCode::Space, true);
    Frame(r);
    r.Pause(true);
    // Flushed at the pause: a crash now keeps all of it.
    std::ifstream file(path);
    std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, r.text());
    r.Pause(false);
    for (int i = 0; i < 40; ++i) Frame(r);  // 1.33 s of quiet: the clock is written once, at a second
    EXPECT_TRUE(r.Finish());
    EXPECT_EQ(Body(r.text()),
              "frames 2\n"
              "pointer 300.25 400.50\n"
              "pointer-down 300.25 400.50\n"
              "clock advance 0.117\n"  // two frames and the longer third
              "frames 2\n"
              "pointer-up 301.00 401.00\n"
              "key-down Space\n"
              "clock advance 0.066\n"
              "frames 1\n"
              "pause\n"
              "resume\n"
              "clock advance 0.034\n"
              "frames 30\n"
              "clock advance 1.000\n"
              "frames 10\n"
              "expect scene == \"Test\"\n"  // where the session ended, checked before quitting saves it
              "expect-hash " +
                  driver::HashText(driver::RecordsHash()) +
                  "\n"
                  "quit\n");
    EXPECT_NE(r.text().find("\n# session: --seed 1\n"), std::string::npos);
}

TEST_F(Recorder, RoundsPositionsToWhatTheScriptSaysExactly) {
    struct Case {
        Vector2 in, out;
    } cases[] = {{{1.004f, 2.006f}, {1.0f, 2.01f}}, {{719.999f, -0.004f}, {720.0f, 0.0f}}, {{33.333333f, 66.666666f}, {33.33f, 66.67f}}};
    for (const Case& c : cases) {
        Vector2 p = driver::SessionRecorder::Round(c.in);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST_F(Recorder, ReplayReachesTheSameRecordsAndClockAndAChangedLineStopsAtTheFrameItDiverges) {
    driver::SessionRecorder r;
    Start(r);
    for (int i = 0; i < 100; ++i) Frame(r, 0.037);
    r.PointerDown(driver::SessionRecorder::Round({123.456f, 50}));
    Input::FeedPointerMove(driver::SessionRecorder::Round({123.456f, 50}));
    Input::FeedPointerDown(driver::SessionRecorder::Round({123.456f, 50}));
    Frame(r);
    r.PointerUp({123.46f, 50});
    Input::FeedPointerUp({123.46f, 50});
    for (int i = 0; i < 500; ++i) Frame(r, 0.029);
    r.Finish();
    const std::string recorded = driver::HashText(driver::RecordsHash());
    const std::string clock = Clock::Iso();
    const std::string text = r.text();
    ASSERT_NE(text.find("expect-hash"), std::string::npos);
    EXPECT_NE(text.find("expect scene == \"Test\""), std::string::npos);

    EXPECT_EQ(Replay(text), 0) << out.str();
    EXPECT_EQ(driver::HashText(driver::RecordsHash()), recorded);
    EXPECT_EQ(Clock::Iso(), clock);

    // The press lands elsewhere: the records differ from the first check after it (frame 300) on.
    std::string changed = text;
    changed.replace(changed.find("pointer-down 123.46"), 19, "pointer-down 223.46");
    EXPECT_EQ(Replay(changed), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("expectation failed: frame 300: the records' hash is "), std::string::npos) << report;
    EXPECT_EQ(report.find("expectation failed", report.find("expectation failed") + 1), std::string::npos)
        << "the replay stops at the first mismatch: " << report;
}

// Hours of a bot's play: the file has every line and replays to the same state, while the recorder holds
// no more than the lines of the last second.
TEST_F(Recorder, KeepingOnlyTheUnwrittenTextTheFileStillHasItAllAndMemoryStaysFlat) {
    const std::string path = Files::Join(folder.path(), "long.stride");
    std::size_t held = 0;
    {
        driver::SessionRecorder r;
        r.KeepWholeText(false);
        Start(r, path);
        for (int press = 0; press < 40; ++press) {
            const Vector2 at = driver::SessionRecorder::Round({100.0f + static_cast<float>(press), 300});
            r.PointerDown(at);
            Input::FeedPointerMove(at);
            Input::FeedPointerDown(at);
            Frame(r);
            r.PointerUp(at);
            Input::FeedPointerUp(at);
            for (int i = 0; i < 150; ++i) {
                Frame(r);
                held = std::max(held, r.text().size());
            }
        }
        r.Finish();
    }
    const std::string recorded = driver::HashText(driver::RecordsHash());
    std::ifstream file(path);
    const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_LT(held, 400u) << "a second of lines at most";
    EXPECT_GT(onDisk.size(), 10 * held);
    EXPECT_EQ(Replay(onDisk), 0) << out.str();
    EXPECT_EQ(driver::HashText(driver::RecordsHash()), recorded);
}

// A recording asked for but lost on the way (a full disk) must not pass for a kept one.
TEST_F(Recorder, AFileThatMissesLinesMakesFinishSaySo) {
    driver::SessionRecorder r;
    Start(r, "/dev/full");
    for (int i = 0; i < 60; ++i) Frame(r);  // past the once-a-second write
    EXPECT_FALSE(r.Finish());
}

TEST_F(Recorder, ExpectHashRefusesWhatIsNotAHash) {
    for (const char* line : {"expect-hash", "expect-hash 12ab", "expect-hash 0123456789ABCDEF", "expect-hash 0123456789abcdefg"}) {
        EXPECT_EQ(Replay(line), 2) << line;
        EXPECT_NE(out.str().find("usage: expect-hash HEX"), std::string::npos) << out.str();
    }
}

TEST(SessionHeader, ReadsTheLaunchOptionsAndLeavesTheScriptWhereItWas) {
    struct Case {
        const char* script;
        bool ok;
        std::optional<std::uint64_t> seed;
        std::string scene;
    } cases[] = {
        {"# session: --seed 42 --clock 2026-12-24T09:30:00Z --scene \"WinScene2 Forest\"\nframes 1\n", true, 42, "WinScene2 Forest"},
        {"# a note\n# session: --seed 7\nframes 1\n", true, 7, ""},
        {"frames 1\n# session: --seed 9\n", true, std::nullopt, ""},  // only the comment block at the top counts
        {"# session: --seed many\n", false, std::nullopt, ""},
        {"# session: --no-such-flag\n", false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        driver::BootOptions boot;
        std::istringstream in(c.script);
        std::string error;
        EXPECT_EQ(driver::ApplySessionHeader(in, boot, error), c.ok) << c.script << error;
        if (!c.ok) {
            EXPECT_NE(error.find("line "), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(boot.seed, c.seed) << c.script;
        EXPECT_EQ(boot.firstScene, c.scene) << c.script;
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first + "\n", std::string(c.script).substr(0, first.size() + 1)) << "read again from the top";
    }
}

namespace {
// Reads like a pipe: forward only.
class ForwardOnly : public std::streambuf {
public:
    explicit ForwardOnly(std::string text) : text_(std::move(text)) { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

private:
    std::string text_;
};
}  // namespace

TEST(SessionHeader, AStreamThatCannotGoBackToItsStartIsRefusedNotEmptied) {
    ForwardOnly pipe("# session: --seed 42\nexpect scene == Nowhere\n");
    std::istream in(&pipe);
    driver::BootOptions boot;
    std::string error;
    EXPECT_FALSE(driver::ApplySessionHeader(in, boot, error));
    EXPECT_NE(error.find("pipe"), std::string::npos) << error;
}
