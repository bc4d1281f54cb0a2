// The headless driver's verbs and its script language.
//
// Script: one command per line; '#' at the start of a line, or a lone '#' word, starts a comment.
//   wait S            advance S seconds of game frames      frames N      advance N frames
//   press / release   pointer down / up, then one frame     tap           press + release
//   hold S            press, S seconds, release             pointer X Y   move the pointer (canvas units)
//   key NAME          key down for one frame                click NAME    press and release on a widget's centre
//   keys NAME... [click WIDGET]  keys down together in one frame (with the press on WIDGET)
//   swipe DX          press, move DX units, release          scene         print the scene's name
//   set FIELD VALUE   set a record field                     print PATH    print a record field or a probe's value
//   expect PATH OP VALUE         compare a record field or a probe's value (OP: == != < <= > >=; floats
//                                within 1e-4; a probe's text compares with == and != only);
//                                PATH "scene" compares the scene's name
//   expect-ui NAME PROP OP VALUE compare a widget: active, interactable, text, fill, value, colour, sprite
//   print-ui NAME PROP           print one of those             print anim OBJECT  an animator's state and parameters
//   expect-event NAME...         each bus event raised since the previous line began (expect-event lines
//                                in a row share it)
//   sound NAME        request a named sound on the bus       load SCENE    load a scene at once, no transition
//   wait-scene NAME [S]          advance until NAME is loaded (default at most 30 s)
//   save              the save store writes its file         pause / resume  the app goes to the background / returns
//   echo TEXT         print TEXT                             quit          the app quits (saves) and the script ends
// Numbers are read by platform::ParseScriptNumber: seconds at most a day, frames at most 10^7, positions at
// most 10^5 either side of 0; nan, inf and anything beyond are script errors.
//   pointer-down X Y / pointer-up X Y / key-down NAME / key-up NAME   fed without a frame (recordings)
//   expect-hash HEX   the records' hash (driver::RecordsHash); a mismatch names the frame and ends the script
// Services add words of their own (for example "ad finish").
// Exit status: 0 all ran and held, 1 an expectation failed, 2 a usage or script error.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Object.h"

namespace driver {

class SessionRecorder;

// A booted game and the verbs that play it, frame by frame.
class GameSession {
public:
    explicit GameSession(int fps = 30);

    float step() const { return step_; }
    // How one frame is run; the window replaces it to draw and pace frames in real time.
    std::function<void(float dt)> stepFrame;
    // When set, every input the verbs feed and every frame is written down as a driver script (a bot's
    // session), with positions rounded to what the script says.
    SessionRecorder* recorder = nullptr;

    void Frames(int n);
    void Advance(float seconds);  // whole frames covering `seconds`
    void Press();
    void Release();
    void Tap();
    void Hold(float seconds);
    void PointerAt(float x, float y);
    void Key(platform::KeyCode key);
    bool Click(const std::string& widgetName, std::string& error);
    // Keys down together (and, with a widget, the pointer pressed on it) in one frame, then released.
    bool KeysAndClick(const std::vector<platform::KeyCode>& keys, const std::string* widget, std::string& error);
    // The centre of a widget a click would reach, else false with why (missing, inactive, covered...).
    static bool ClickTarget(const std::string& widgetName, platform::Vector2& centre, std::string& error);
    void Swipe(float dx);
    bool WaitForScene(const std::string& name, float maxSeconds);
    void Pause(bool paused);
    void Quit();
    bool quit() const { return quit_; }

    // The active UI object of that name, else an inactive one, else nullptr.
    static platform::GameObject* FindWidget(const std::string& name);

private:
    void FeedDown(platform::Vector2 p);
    void FeedUp(platform::Vector2 p);
    void FeedMove(platform::Vector2 p);
    float step_;
    platform::Vector2 pointer_{360, 640};
    bool quit_ = false;
};

class ScriptRunner {
public:
    ScriptRunner(GameSession& session, std::ostream& out);
    // Runs the whole script; returns the exit status.
    int Run(std::istream& script, const std::string& sourceName);

    struct LineResult {
        enum class Kind { Ok, ExpectationFailed, Error } kind = Kind::Ok;
        std::string message;
        bool stop = false;  // the script ends here (a replay that diverged)
    };
    LineResult RunLine(std::string_view line);

private:
    LineResult RunWords(const std::vector<std::string>& words);
    LineResult Expect(const std::vector<std::string>& words);
    LineResult ExpectUi(const std::vector<std::string>& words);
    LineResult PrintUi(const std::vector<std::string>& words);
    LineResult ExpectEvent(const std::vector<std::string>& words);
    LineResult PrintAnimator(const std::string& objectName);
    // A value the driver or a subsystem shows (anim.OBJECT.PARAM, camera.position.y), else nothing; `error`
    // is set when the path is the driver's own but names nothing.
    static std::optional<std::string> ShownValue(const std::string& path, std::string& error);
    static std::vector<std::uint64_t> RaiseCounts();  // every bus slot's raise count, in AllSlots order
    GameSession& session_;
    std::ostream& out_;
    std::vector<std::uint64_t> lineStart_;  // raise counts when the last line other than expect-event began
};

// Splits a script line into words; double quotes group words ("Money Is Not Enough!").
std::vector<std::string> SplitWords(std::string_view line);
// The words of a script line without its comment.
std::vector<std::string> LineWords(std::string_view line);

}  // namespace driver
