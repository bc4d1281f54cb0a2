// The driver's script language: exit statuses, messages, fields and widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "content/Widgets.h"
#include "core/Database.h"
#include "core/EventManager.h"
#include "driver/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/SceneData.h"
#include "platform/ScriptCommands.h"
#include "platform/ScriptProbes.h"
#include "platform/Time.h"
#include "support/Harness.h"

using namespace platform;

// Feeds small scripts to the driver's ScriptRunner and checks the status it returns and the text
// it prints: 0 when the script passes, 1 when an expectation failed, 2 when a line was refused.
// The fixture builds a small scene with a button, a text, an image and an animator, then runs
// scripts against it through one shared session. Frame count, records and clicks therefore carry
// over between runs inside a test, while the printed output starts afresh. Probes, extra commands
// and bus listeners live outside the fixture, so the tests that register them also clear them.
static GameObject* FindWidgetOrNull(const std::string& name) { return driver::GameSession::FindWidget(name); }

namespace {
// What one frame saw of the keys and the pointer: "A B pointer" for A and B going down with a press.
class InputWatch : public Component {
public:
    // Borrowed from the fixture, and has to be set before the first frame with input, because
    // Update writes through it unchecked.
    std::vector<std::string>* frames = nullptr;

protected:
    void Update() override {
        std::string seen;
        // The order of the names comes from this list, not from the script, so "keys B A" would
        // also be recorded as "A B ".
        for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::Space})
            if (Input::GetKeyDown(k)) seen += std::string(KeyCodeName(k)) + " ";
        if (Input::GetMouseButtonDown(0)) seen += "pointer";
        // Quiet frames leave no entry, so two entries mean two frames with input, however many
        // frames ran between them.
        if (!seen.empty()) frames->push_back(seen);
    }
};

class Script : public ::testing::Test {
protected:
    // Order matters: the engine and the bus are emptied first, and the save folder and editor mode
    // are in place before the scene is loaded and the database is touched.
    void SetUp() override {
        Engine::Instance().Reset();
        EventManager::ClearAll();
        // Saves go to the temporary folder, which is where the quit test later finds the file.
        Files::SetPersistentDataPath(folder.path());
        DatabaseSettings::editorMode = true;  // no start-up update, no remote tuning: just the records
        // The builder runs at LoadSceneNow, not here. It fills in button and animator, so both are
        // null until the scene has been loaded and point to new objects after another load.
        SceneManager::RegisterScene("Test", [this](SceneContext&) {
            GameObject* canvas = content::MakeCanvas("Canvas");
            button = content::MakeButton(&canvas->transform, "goButton", {0, 0}, {300, 100}, "GO");
            // One click leaves two traces: the counter for the click tests and a bus event for the
            // expect-event tests.
            button->AddListener([this] {
                ++clicks;
                EventManager::skillButtonClicked.Raise();
            });
            content::MakeText(&canvas->transform, "moneyText", {0, 300}, {300, 60}, "Money Is Not Enough!");
            content::MakeImage(&canvas->transform, "flagIcon", {0, -300}, {80, 60}, Color::White(), "flag_de");
            GameObject* runner = GameObject::Create("runner");
            animator = runner->AddComponent<Animator>();
            animator->controller = "runner";
            runner->AddComponent<InputWatch>()->frames = &inputFrames;
        });
        // The space in the name is deliberate test material: load takes a single argument, so a
        // script has to quote it. The podium object shows that this builder has run.
        SceneManager::RegisterScene("WinScene2 Forest", [](SceneContext&) { GameObject::Create("podium"); });
        SceneManager::LoadSceneNow("Test");
        Database::Instance();
    }
    // Editor mode is global to the process and would leak into other tests if it were not put
    // back.
    void TearDown() override {
        DatabaseSettings::editorMode = false;
        Engine::Instance().Reset();
    }
    // Makes a new runner for each call, so line numbers in messages begin at 1 again, but passes
    // the same session. Clearing the output first means that checks after a call see that run's
    // text alone.
    int Run(const std::string& text) {
        std::istringstream in(text);
        out.str("");
        driver::ScriptRunner runner(session, out);
        return runner.Run(in, "t.stride");
    }
    testing_support::TempFolder folder;
    // 30 frames to a second of game time; the frame counts expected below rest on it, for example
    // wait 0.1 = 3 frames.
    driver::GameSession session{30};
    std::ostringstream out;
    Button* button = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> inputFrames;
    // SetUp does not zero this. It starts at 0 because GoogleTest constructs a new fixture object
    // for each test.
    int clicks = 0;
};
}  // namespace

TEST_F(Script, AllExpectationsHoldingExitsZero) {
    // Numbers compare with a small tolerance: 12.5 equals 12.50005. The colour does too: in
    // #FFB020, B0 is 176/255 = 0.6902 and 20 is 32/255 = 0.1255, and alpha may be left out. A #
    // also begins a comment, at the line start, after an indent or after a value, yet the colour
    // must still be read whole.
    EXPECT_EQ(Run("# a comment\n\nset GameplayData.money 12.5\nexpect GameplayData.money == 12.50005\n"
                  "expect TempData.leaderBoardOrder == 8012\nexpect TeamData.characters[1].isUnlocked == false\n"
                  "expect scene == Test\nexpect-ui moneyText text == \"Money Is Not Enough!\"  # trailing note\n"
                  "expect-ui goButton colour == #FFB020\n  # indented comment\n"
                  "expect-ui goButton colour == 1,0.6902,0.1255\nexpect-ui goButton colour == 1,0.6902,0.1255,1\n"),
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
        // A part of the message, looked for besides the "t.stride:2: error:" prefix, so wording
        // around it can change freely.
        const char* why;
    } cases[] = {
        {"dance", "unknown command 'dance'"},
        {"wait soon", "usage: wait SECONDS"},
        {"set GameplayData.nothing 1", "nothing"},
        {"set TempData.leaderBoardOrder 1.5", ""},
        {"expect GameplayData.isFirstPlay < true", "== or !="},
        {"click noSuchButton", "no widget named 'noSuchButton'"},
        {"expect-ui goButton size == 3", "unknown widget property"},
        {"print GameplayData.nothing", "no value named 'GameplayData.nothing'"},
        {"expect nowhere.at.all == 1", "no value named 'nowhere.at.all'"},
        // Time, frame counts and positions that cannot be honoured are refused, never skipped.
        {"wait nan", "'nan' is not a number"},
        {"wait inf", "'inf' is not a number"},
        {"wait -1", "out of range (0 to 86400)"},
        {"wait 1e9", "out of range (0 to 86400)"},
        {"wait 1e999", "'1e999' is out of range"},
        {"wait 86400.5", "out of range"},
        {"hold nan", "usage: hold SECONDS"},
        {"hold 1e9", "out of range"},
        {"frames 10000001", "out of range (0 to 10000000)"},
        {"frames 1.5", "not a whole number"},
        {"frames -infinity", "not a number"},
        {"wait-scene Test2 1e30", "out of range"},
        {"wait-scene Test2 nan", "usage: wait-scene NAME [SECONDS]"},
        {"pointer nan 3", "usage: pointer X Y"},
        {"pointer 3 1e6", "out of range"},
        {"pointer 3", "usage: pointer X Y"},
        {"swipe inf", "usage: swipe DX"},
        {"swipe -1e30", "out of range"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"wait", "usage: wait SECONDS"},
        // Every word with the wrong number or kind of arguments.
        {"press now", "usage: press | release | tap"},
        {"tap 2", "usage: press | release | tap"},
        {"key", "usage: key NAME"},
        {"key Banana", "unknown key 'Banana'"},
        {"click", "usage: click NAME"},
        {"swipe", "usage: swipe DX"},
        {"scene now", "usage: scene"},
        {"wait-scene", "usage: wait-scene NAME [SECONDS]"},
        {"set GameplayData.money", "usage: set FIELD VALUE"},
        {"print", "usage: print PATH"},
        {"print anim", "usage: print PATH"},
        {"expect GameplayData.money ~ 1", "usage: expect"},
        {"expect GameplayData.money ==", "usage: expect"},
        {"expect GameplayData.money == lots", "'lots' is not a number"},
        {"expect-ui goButton active", "usage: expect-ui"},
        {"expect-ui goButton colour == 1,0.6902,0.1255,1,0", "'1,0.6902,0.1255,1,0' is not a colour"},
        {"expect-ui goButton colour == 1,0.6902,0.1255,", "is not a colour"},
        {"expect-ui goButton colour == 1,0.6902", "is not a colour"},
        {"print-ui goButton", "usage: print-ui"},
        {"expect-event", "usage: expect-event"},
        {"keys", "usage: keys"},
        {"sound", "usage: sound NAME"},
        {"load", "usage: load SCENE"},
        {"load Test extra", "usage: load SCENE"},
        {"save now", "usage: save"},
        {"pause 1", "usage: pause | resume"},
        {"quit now", "usage: quit"},
    };
    // The bad line sits second, between a wait that works and a quit. Stopping there with status 2
    // means that quit is not reached, so the shared session is still usable for the next case.
    for (const auto& c : cases) {
        long before = Time::frameCount();
        EXPECT_EQ(Run(std::string("wait 0.1\n") + c.line + "\nquit\n"), 2) << c.line;
        EXPECT_NE(out.str().find("t.stride:2: error:"), std::string::npos) << c.line << "\n" << out.str();
        EXPECT_NE(out.str().find(c.why), std::string::npos) << c.line << "\n" << out.str();
        // The 3 frames are those of the opening wait, 0.1 s at 30 frames a second. A larger number
        // would mean that the refused line had run time before complaining.
        EXPECT_EQ(Time::frameCount() - before, 3) << c.line << ": a refused line runs no frame";
    }
}

TEST_F(Script, ProbesAnswerPrintAndExpectAsNumbersOrText) {
    // Collects the paths that reach the "camera" probe, to prove later that "camera.fov" was not
    // sent to it.
    std::vector<std::string> asked;
    ScriptProbes::Register("camera", [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        if (path == "camera") return "position 0,2.5,-8 fov 60";
        if (path == "camera.position") return "0,2.5,-8";
        if (path == "camera.position.y") return "2.5";
        if (path == "camera.mode") return "follow";
        // No value means the path is unknown, which the runner reports as "no value named" with
        // status 2, not as a failed expectation.
        return std::nullopt;
    });
    ScriptProbes::Register("camera.fov", [](const std::string&) -> std::optional<std::string> { return "60"; });
    // Answers that are numbers compare as numbers, so 2.5 equals 2.50004 and can be ordered;
    // others, such as 0,2.5,-8 or follow, compare as text. The money line checks that record
    // fields are still found while probes are registered.
    EXPECT_EQ(Run("print camera\nprint camera.position\nprint camera.position.y\nprint camera.fov\n"
                  "expect camera.position.y == 2.50004\nexpect camera.position.y < 3\nexpect camera.fov >= 60\n"
                  "expect camera.position == 0,2.5,-8\nexpect camera.mode != orbit\n"
                  "expect GameplayData.money == 0\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("camera = position 0,2.5,-8 fov 60\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("camera.position.y = 2.5\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("camera.fov = 60\n"), std::string::npos) << "the longer prefix answers";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "camera.fov"), 0);

    // 2.5 is not greater than 2.5001, so the tolerance does not swallow this difference.
    EXPECT_EQ(Run("expect camera.position.y > 2.5001\nexpect camera.mode == orbit\n"), 1);
    EXPECT_NE(out.str().find("t.stride:1: expectation failed: camera.position.y > 2.5001, actual 2.5"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("t.stride:2: expectation failed: camera.mode == orbit, actual follow"), std::string::npos)
        << out.str();

    struct Case {
        const char* line;
        const char* why;
    } errors[] = {
        {"print camera.nothing", "no value named 'camera.nothing'"},
        {"print cameraman", "no value named 'cameraman'"},
        {"expect camera.mode < orbit", "compares with == or != only"},
    };
    // "cameraman" begins with the same letters but is not below "camera": a prefix has to end at a
    // dot or at the end of the path. These scripts have no final newline, and their one line is
    // still run.
    for (const auto& c : errors) {
        EXPECT_EQ(Run(c.line), 2) << c.line;
        EXPECT_NE(out.str().find("t.stride:1: error: "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.why), std::string::npos) << out.str();
    }
    // The camera probe holds a reference to the local list of paths, so it must be gone before
    // this test returns.
    ScriptProbes::Clear();
    EXPECT_EQ(Run("print camera.position.y"), 2) << "cleared probes answer nothing";
}

TEST_F(Script, AScriptThatCannotBeReadIsAnErrorNotAnEmptyScript) {
    std::ifstream folderAsFile(folder.path());  // opens on Linux; reading it fails
    driver::ScriptRunner runner(session, out);
    // To a loop that reads lines, a failed read ends just like the end of the text. Without a
    // separate check the script would seem empty and pass.
    EXPECT_EQ(runner.Run(folderAsFile, "dir.stride"), 2);
    EXPECT_NE(out.str().find("dir.stride:1: error: the script could not be read"), std::string::npos) << out.str();
}

TEST_F(Script, ClickPressesAndReleasesOnTheWidgetAndRespectsInteractable) {
    EXPECT_EQ(Run("click goButton\nexpect-ui goButton interactable == true\n"), 0) << out.str();
    EXPECT_EQ(clicks, 1);
    // Changes the live button between runs. The refused click is a script error, status 2, and
    // must not reach the listener, so the count stays at 1.
    button->interactable = false;
    EXPECT_EQ(Run("click goButton\n"), 2);
    EXPECT_NE(out.str().find("not interactable"), std::string::npos);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Script, WaitAdvancesWholeFramesOfGameTime) {
    long before = Time::frameCount();
    EXPECT_EQ(Run("wait 1\nframes 3\nhold 0.5\n"), 0);
    // At 30 frames a second, wait 1 takes 30 frames, frames 3 takes 3, and hold 0.5 takes 15 plus
    // one more: 49 together.
    EXPECT_EQ(Time::frameCount() - before, 30 + 3 + 15 + 1);
}

TEST_F(Script, ServiceWordsAndSaveAndQuit) {
    // The handler receives the command word itself as w[0], so "probe x" arrives as two words and
    // its argument is w[1].
    ScriptCommands::Register("probe", "probe", [](const std::vector<std::string>& w) {
        return w.size() == 2 ? ScriptCommandResult::Ok("probed " + w[1]) : ScriptCommandResult::Error("probe WHAT");
    });
    // Money is 42 by the last line, so that expectation would fail if it ran; status 0 shows that
    // quit ends the script.
    EXPECT_EQ(Run("probe x\nset GameplayData.money 42\nquit\nexpect GameplayData.money == 0\n"), 0) << out.str();
    EXPECT_NE(out.str().find("probed x"), std::string::npos);
    auto text = Files::ReadAllText(Database::SavePath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"money\":42"), std::string::npos) << "quit saves";
    ScriptCommands::Clear();
}

TEST_F(Script, ExpectEventLooksAtThePreviousLine) {
    // Consecutive expect-event lines share the window of the line before them.
    EXPECT_EQ(Run("click goButton\nexpect-event skillButtonClicked\nexpect-event skillButtonClicked\n"), 0) << out.str();
    // The wait is now the line before expect-event, so the click's event falls outside the window
    // although it was raised earlier in the same script.
    EXPECT_EQ(Run("click goButton\nwait 0.1\nexpect-event skillButtonClicked\n"), 1);
    EXPECT_NE(out.str().find("t.stride:3: expectation failed: not raised since the previous line: skillButtonClicked"),
              std::string::npos)
        << out.str();
    // Several names may stand on one line, and all have to have been raised; the message lists the
    // missing one.
    EXPECT_EQ(Run("click goButton\nexpect-event skillButtonClicked firstSkillClicked\n"), 1);
    EXPECT_NE(out.str().find("previous line: firstSkillClicked\n"), std::string::npos) << out.str();
    EXPECT_EQ(Run("expect-event skillButtonClicked\n"), 1) << "raises before the script began do not count";
    // A misspelt event is a script error with status 2. As a plain failure it would look like an
    // event that did not happen.
    EXPECT_EQ(Run("click goButton\nexpect-event skillButtonClickd\n"), 2);
    EXPECT_NE(out.str().find("no bus event named 'skillButtonClickd'"), std::string::npos) << out.str();
}

TEST_F(Script, PrintUiAndSprites) {
    EXPECT_EQ(Run("print-ui flagIcon sprite\nprint-ui moneyText text\nprint-ui goButton interactable\n"
                  "expect-ui flagIcon sprite == flag_de\nexpect-ui goButton sprite != flag_de\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("flagIcon.sprite = flag_de\nmoneyText.text = Money Is Not Enough!\ngoButton.interactable = true\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(Run("expect-ui flagIcon sprite == flag_fr\n"), 1);
    // A failed comparison puts the actual value in quotes, while print-ui writes it bare.
    EXPECT_NE(out.str().find("flagIcon.sprite == flag_fr, actual \"flag_de\""), std::string::npos) << out.str();
    // Each of these is a fault in the script, not in the scene: a text has no sprite, size is no
    // property, nobody does not exist, a property is left out, and sprites cannot be ordered.
    for (const char* line : {"print-ui moneyText sprite", "print-ui flagIcon size", "print-ui nobody text",
                             "print-ui flagIcon", "expect-ui flagIcon sprite < a"}) {
        EXPECT_EQ(Run(line), 2) << line << "\n" << out.str();
    }
}

TEST_F(Script, ShownTellsAWidgetAPlayerCanSeeFromOneThatIsOnlyActive) {
    struct Case {
        const char* what;
        std::function<void(Button&)> change;
        const char* expected;
    };
    // The button is 100 high, so at -600 part of it still lies on the canvas and at -900 none
    // does. The last case fades the parent, not the button: shown has to take the groups above a
    // widget into account.
    const std::vector<Case> cases = {
        {"untouched", [](Button&) {}, "true"},
        {"hidden", [](Button& b) { b.gameObject().SetActive(false); }, "false"},
        {"shrunk to nothing", [](Button& b) { b.transform().localScale = Vector3{0, 0, 0}; }, "false"},
        {"slid below the canvas", [](Button& b) { b.transform().localPosition = Vector3{0, -900, 0}; }, "false"},
        {"half off the edge", [](Button& b) { b.transform().localPosition = Vector3{0, -600, 0}; }, "true"},
        {"faded out by its group",
         [](Button& b) { b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->alpha = 0; }, "false"},
    };
    for (const Case& c : cases) {
        // Rebuilds the scene so that no change from the case before remains. It also sets button
        // anew, which is why the pointer is read after this call.
        SetUp();
        c.change(*button);
        EXPECT_EQ(Run(std::string("expect-ui goButton shown == ") + c.expected + "\n"), 0) << c.what << "\n" << out.str();
        TearDown();
    }
}

TEST_F(Script, PrintAnimShowsStateAndEveryParameter) {
    animator->SetBool("Run", true);
    animator->SetFloat("Speed", 1.5f);
    animator->SetInteger("Lane", 3);
    animator->SetTrigger("Jump");
    animator->Play("Sprint");
    // Nothing lets time pass between Play and the print, hence 0 s in the state. The whole line is
    // compared, so the parameters must also come out in the order in which they were set above.
    EXPECT_EQ(Run("print anim runner\n"), 0) << out.str();
    EXPECT_EQ(out.str(),
              "anim runner: controller runner, state Sprint (0 s), speed 1, Run = true, Speed = 1.5, Lane = 3, "
              "Jump = trigger set (fired 1)\n");
    // The same values by path. A trigger reads as "set" and has a count under .fired; Run is a
    // bool, so asking for its count is refused below.
    EXPECT_EQ(Run("expect anim.runner.state == Sprint\nexpect anim.runner.Speed > 1.4\nexpect anim.runner.Run == true\n"
                  "expect anim.runner.Lane == 3\nexpect anim.runner.Jump == set\nexpect anim.runner.Jump.fired == 1\n"
                  "expect anim.runner.controller == runner\nprint anim.runner.Speed\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("anim.runner.Speed = 1.5\n"), std::string::npos) << out.str();
    EXPECT_EQ(Run("expect anim.runner.state == Idle\n"), 1);
    EXPECT_NE(out.str().find("anim.runner.state == Idle, actual Sprint"), std::string::npos) << out.str();
    struct Case {
        const char* line;
        const char* why;
    } errors[] = {
        {"print anim moneyText", "'moneyText' has no animator"},
        {"print anim nobody", "no object named 'nobody'"},
        {"expect anim.runner.Height == 1", "the animator of 'runner' has no parameter 'Height'"},
        {"expect anim.runner.Run.fired == 1", "has no trigger 'Run'"},
        {"print anim.runner", "say anim.OBJECT.state"},
        {"expect anim.runner.state < Idle", "== or != only"},
    };
    for (const auto& c : errors) {
        EXPECT_EQ(Run(c.line), 2) << c.line;
        EXPECT_NE(out.str().find(c.why), std::string::npos) << c.line << "\n" << out.str();
    }
}

TEST_F(Script, KeysGoDownInOneFrameAloneOrWithAClick) {
    EXPECT_EQ(Run("keys A B\nkeys Space click goButton\n"), 0) << out.str();
    // One entry for each keys line: both keys, or the key and the press, went down in the same
    // frame. The space after B comes from InputWatch, which adds one after each key name.
    EXPECT_EQ(inputFrames, (std::vector<std::string>{"A B ", "Space pointer"}));
    EXPECT_EQ(clicks, 1);
    for (const char* line : {"keys A", "keys", "keys A Banana", "keys click goButton", "keys A click nobody"}) {
        EXPECT_EQ(Run(line), 2) << line;
    }
    // Still 1, so "keys click goButton" was refused before the button was pressed.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Script, SoundRequestsANamedSoundOnTheBus) {
    // With no listener on the bus the request would vanish silently, so the runner refuses it with
    // status 2.
    EXPECT_EQ(Run("sound Click\n"), 2) << "a scene without a sound player says so";
    EXPECT_NE(out.str().find("nothing plays sounds in scene 'Test'"), std::string::npos) << out.str();
    struct Player {
        std::vector<std::string> heard;
        void Play(std::string name) { heard.push_back(std::move(name)); }
    } player;
    // The bus keeps the address of a local object, so the listener has to be cleared before the
    // test returns.
    EventManager::playSound.Add(&player, &Player::Play);
    EXPECT_EQ(Run("sound \"Race Start\"\nexpect-event playSound\n"), 0) << out.str();
    EXPECT_EQ(player.heard, std::vector<std::string>{"Race Start"});
    EventManager::playSound.Clear();
}

TEST_F(Script, LoadChangesSceneAtOnceAndNamesTheKnownOnes) {
    long before = Time::frameCount();
    // The quotes make the name one argument for load. The expectation needs none, since its value
    // may contain spaces.
    EXPECT_EQ(Run("load \"WinScene2 Forest\"\nexpect scene == WinScene2 Forest\n"), 0) << out.str();
    EXPECT_EQ(Time::frameCount(), before) << "no frame, no transition";
    EXPECT_NE(FindWidgetOrNull("podium"), nullptr);
    // Scene names must match in full: "Forest" is only the end of a registered name, so it is
    // refused and the known names are listed.
    EXPECT_EQ(Run("load Forest\n"), 2);
    EXPECT_NE(out.str().find("no scene named 'Forest' (scenes: Test, WinScene2 Forest)"), std::string::npos) << out.str();
}
