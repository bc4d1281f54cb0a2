/*
 * Runs a text script against the game: each line is split into words, and its command feeds input,
 * steps frames, changes the save data or checks a value. GameSession holds the frame length, the
 * pointer and the quit flag; it passes input to the recorder, if there is one, and to Input, and
 * Frames then steps the engine. ScriptRunner turns a line into a LineResult, which Run prints and
 * sums up in its exit code. `print` and `expect` look a path up among animators and probes first,
 * then among the save data's fields.
 */
#include "driver/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/JsonFloat.h"
#include "core/RecordFields.h"
#include "driver/SessionRecorder.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/ScriptCommands.h"
#include "platform/ScriptProbes.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace driver {

using platform::GameObject;
using platform::Input;

namespace {
// Absolute slack for values stored as float: 0.1f widened to double is about 0.1000000015, so an
// exact comparison with a typed 0.1 would fail.
constexpr float kTolerance = 1e-4f;

// Leaves `out` as it was when the text is no number, and drops the parser's reason; callers word
// their own.
bool ParseNumber(std::string_view text, double& out) {
    std::string error;
    auto v = platform::ParseScriptNumber(text, platform::kAnyFinite, error);
    if (v) out = *v;
    return v.has_value();
}


// The strict operators give the tolerance away and the inclusive ones take it in, so they agree
// with ==. With a tolerance of 1e-4, 1.00005 against 1 is ==, <= and >=, but neither < nor >. A
// tolerance of 0 compares exactly.
bool Compare(double actual, const std::string& op, double expected, double tolerance) {
    if (op == "==") return std::fabs(actual - expected) <= tolerance;
    if (op == "!=") return std::fabs(actual - expected) > tolerance;
    if (op == "<") return actual < expected - tolerance;
    if (op == "<=") return actual <= expected + tolerance;
    if (op == ">") return actual > expected + tolerance;
    if (op == ">=") return actual >= expected - tolerance;
    // Reached only by an unknown operator; Expect and ExpectUi refuse those with ValidOp
    // beforehand.
    return false;
}

bool ValidOp(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Puts a value back together with single spaces, so a run of spaces survives only inside quotes.
// When `from` is past the end the result is empty.
std::string JoinFrom(const std::vector<std::string>& words, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) s += ' ';
        s += words[i];
    }
    return s;
}

// Reads #RRGGBB, #RRGGBBAA or r,g,b[,a]. `out` is written only on success.
bool ParseColour(const std::string& text, platform::Color& out) {
    if (!text.empty() && text[0] == '#') {
        unsigned v = 0;
        auto hex = std::string_view(text).substr(1);
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // The parse has to use up all digits: from_chars stops quietly at the first bad character,
        // so "#12345G" would otherwise pass as a shorter number. A lone "#" fails with an error
        // code.
        if (ec != std::errc() || p != hex.data() + hex.size()) return false;
        if (hex.size() == 6) {
            out = platform::Color::Hex(v);
            return true;
        }
        if (hex.size() == 8) {
            // The last two digits are the alpha: #FF3B3080 splits into colour FF3B30 and alpha
            // 0x80, which is 128 / 255, about 0.502.
            out = platform::Color::Hex(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
            return true;
        }
        return false;
    }
    // Three or four numbers: a fifth, or an empty one after a comma, is a typo, not something to ignore.
    float c[4] = {0, 0, 0, 1};
    int n = 0;
    std::string_view rest(text);
    for (;;) {
        auto comma = rest.find(',');
        double d;
        // The count is tested before c[n] is written, so a fifth number is refused and never
        // stored past the array. With no comma left, substr takes the whole rest.
        if (n == 4 || !ParseNumber(rest.substr(0, comma), d)) return false;
        c[n++] = static_cast<float>(d);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Three numbers leave the alpha at its initial 1.
    if (n < 3) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Neither a probe nor a record knows the path: name it, with the records' own reason.
std::string UnknownPath(const std::string& path, const std::string& recordError) {
    return "no value named '" + path + "' (" + recordError + ")";
}

std::string FormatColour(const platform::Color& c) {
    char buf[96];
    // Four significant digits keep even the longest float under a dozen characters, so four of
    // them and the commas fit the buffer well.
    std::snprintf(buf, sizeof buf, "%.4g,%.4g,%.4g,%.4g", c.r, c.g, c.b, c.a);
    return buf;
}
}  // namespace

// Splits at blanks outside quotes. A quote may open or close anywhere in a word and is dropped:
// a"b c"d gives the one word `ab cd`. There is no escape for a quote character, and an unclosed
// quote runs to the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            // Marks a word even when nothing stands between the quotes, so "" gives an empty word,
            // as needed to expect an empty text.
            any = true;
            continue;
        }
        // A carriage return counts as a blank, so scripts with Windows line ends read the same.
        if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur.push_back(ch);
        any = true;
    }
    if (any) words.push_back(cur);
    return words;
}

// ----- GameSession ---------------------------------------------------------------------------------

GameSession::GameSession(int fps) : step_(1.0f / static_cast<float>(fps > 0 ? fps : 30)) {
    // The default way to run a frame. Frames calls it through the stepFrame member, so another
    // callable put there changes how a frame runs and nothing else. An fps of zero or less counts
    // as 30.
    stepFrame = [](float dt) { platform::Engine::Instance().Step(dt); };
}

// The one place where the session's time passes. Once quit_ is set it stays set here, the rest of
// the frames are skipped and later calls do nothing.
void GameSession::Frames(int n) {
    for (int i = 0; i < n && !quit_; ++i) {
        // The recorder brackets the step, so input fed since the last frame is already known to it
        // before the engine handles that input.
        if (recorder) recorder->BeforeFrame();
        stepFrame(step_);
        if (recorder) recorder->AfterFrame();
        if (platform::Application::quitRequested()) quit_ = true;
    }
}

void GameSession::Advance(float seconds) {
    if (seconds <= 0) return;
    // Rounds up to whole frames, but first takes off a thousandth of a frame, so float noise adds
    // no extra one: at 30 fps, 0.1 s may come out as 3.0000001 and must stay 3 frames, while 0.11
    // s is 3.3 and becomes 4.
    Frames(static_cast<int>(std::ceil(seconds / step_ - 1e-3)));
}

// Does not round: the callers pass pointer_, which PointerAt has rounded if a recorder was
// attached. A new caller with another position must round it first, as Swipe does for its release.
void GameSession::FeedDown(platform::Vector2 p) {
    if (recorder) recorder->PointerDown(p);
    Input::FeedPointerDown(p);
}
void GameSession::FeedUp(platform::Vector2 p) {
    if (recorder) recorder->PointerUp(p);
    Input::FeedPointerUp(p);
}
void GameSession::FeedMove(platform::Vector2 p) {
    if (recorder) {
        // The game gets the same rounded position as the recording; with the finer one, a replay
        // could take another course.
        p = SessionRecorder::Round(p);
        recorder->PointerMove(p);
    }
    Input::FeedPointerMove(p);
}

// The frame belongs to the press: with down and up fed between the same two frames, the game would
// get no frame with the pointer held.
void GameSession::Press() {
    FeedDown(pointer_);
    Frames(1);
}
void GameSession::Release() {
    FeedUp(pointer_);
    Frames(1);
}
void GameSession::Tap() {
    Press();
    Release();
}
void GameSession::Hold(float seconds) {
    FeedDown(pointer_);
    // At least one frame passes with the pointer down, even for 0 seconds. At 30 fps, `hold 0.5`
    // is 15 frames down and one more after the release.
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / step_ - 1e-3)));
    Frames(frames);
    Release();
}
void GameSession::PointerAt(float x, float y) {
    // Remembered as the place of later presses and releases. No frame is stepped, so the game
    // handles the move with the next one.
    pointer_ = recorder ? SessionRecorder::Round({x, y}) : platform::Vector2{x, y};
    FeedMove(pointer_);
}
void GameSession::Key(platform::KeyCode key) {
    if (recorder) recorder->Key(key, true);
    Input::FeedKeyDown(key);
    Frames(1);
    if (recorder) recorder->Key(key, false);
    // The release gets no frame of its own; it waits for the next frame, whichever command steps
    // it.
    Input::FeedKeyUp(key);
}

// An object active in the hierarchy wins over an inactive one of the same name, wherever it stands
// in the list. Otherwise the first inactive one is returned, so callers must check for activity
// themselves; null means no living object has the name.
GameObject* GameSession::FindWidget(const std::string& name) {
    GameObject* inactive = nullptr;
    // The engine's own list, not a copy of it: bots look widgets up many times a game second.
    for (const auto& object : platform::Engine::Instance().objects()) {
        GameObject* o = object.get();
        if (o->name != name || o->destroyed()) continue;
        if (o->activeInHierarchy()) return o;
        if (!inactive) inactive = o;
    }
    return inactive;
}

// Finds where to press a widget and refuses what a player could not press: inactive, not
// selectable, not interactable or covered. `centre` is set only on success.
bool GameSession::ClickTarget(const std::string& name, platform::Vector2& centre, std::string& error) {
    GameObject* o = FindWidget(name);
    if (!o || !o->activeInHierarchy()) {
        error = o ? "'" + name + "' is not active" : "no widget named '" + name + "'";
        return false;
    }
    auto* sel = o->GetComponent<platform::Selectable>();
    if (!sel) {
        error = "'" + name + "' is not a button or toggle";
        return false;
    }
    if (!sel->IsInteractable()) {
        error = "'" + name + "' is not interactable";
        return false;
    }
    platform::Vector2 c = platform::WorldRect(o->transform).Center();
    // Asks what a press at the centre would really hit. No hit at all does not count as covered,
    // so it passes.
    if (platform::Graphic* hit = platform::EventSystem::Raycast(c)) {
        GameObject* h = &hit->gameObject();
        bool inside = false;
        // The hit may be a part of the widget: for a button with a label on top, the ray meets the
        // label, and walking up its parents finds the button.
        for (platform::Transform* t = &h->transform; t; t = t->parent())
            if (&t->gameObject() == o) inside = true;
        if (!inside) {
            error = "'" + name + "' is covered by '" + h->name + "'";
            return false;
        }
    }
    centre = c;
    return true;
}

bool GameSession::Click(const std::string& name, std::string& error) { return KeysAndClick({}, &name, error); }

// Presses the keys and, if given, the widget within the same frame, then lets go. The widget is
// checked before anything is fed, so a refusal leaves no key down and steps no frame.
bool GameSession::KeysAndClick(const std::vector<platform::KeyCode>& keys, const std::string* widget,
                               std::string& error) {
    platform::Vector2 centre;
    if (widget && !ClickTarget(*widget, centre, error)) return false;
    // PointerAt overwrites pointer_, so the old place is kept and restored after the click.
    platform::Vector2 old = pointer_;
    for (platform::KeyCode k : keys) {
        if (recorder) recorder->Key(k, true);
        Input::FeedKeyDown(k);
    }
    if (widget) {
        PointerAt(centre.x, centre.y);
        FeedDown(pointer_);
    }
    // The single frame in which everything is down together.
    Frames(1);
    for (platform::KeyCode k : keys) {
        if (recorder) recorder->Key(k, false);
        Input::FeedKeyUp(k);
    }
    if (widget) {
        // A click ends with a second frame, which also handles the key releases. With keys alone,
        // those wait for the next command that steps a frame.
        Release();
        PointerAt(old.x, old.y);
    }
    return true;
}

// Takes six frames: one for the press, four for the moves and one for the release.
void GameSession::Swipe(float dx) {
    FeedDown(pointer_);
    Frames(1);
    // Move over a few frames, as a finger does.
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Each move is measured from the start: with dx 200 the offsets are 50, 100, 150 and 200.
        // pointer_ itself stays put, which is why the last move of the swipe can bring the pointer
        // back.
        FeedMove({pointer_.x + dx * static_cast<float>(i) / steps, pointer_.y});
        Frames(1);
    }
    platform::Vector2 end{pointer_.x + dx, pointer_.y};
    // FeedUp does not round, so it is done here; the release then lands where the last, rounded
    // move went.
    FeedUp(recorder ? SessionRecorder::Round(end) : end);
    Frames(1);
    FeedMove(pointer_);
}

bool GameSession::WaitForScene(const std::string& name, float maxSeconds) {
    int limit = static_cast<int>(std::ceil(maxSeconds / step_));
    for (int i = 0; i <= limit && !quit_; ++i) {
        // Looked at before each frame, so a scene that is already active costs no time.
        if (platform::SceneManager::ActiveSceneName() == name) return true;
        Frames(1);
    }
    // One more look, for a scene that arrived with the last frame or with the one that asked to
    // quit.
    return platform::SceneManager::ActiveSceneName() == name;
}

void GameSession::Pause(bool paused) {
    if (recorder) recorder->Pause(paused);
    platform::Engine::Instance().ApplicationPause(paused);
}

void GameSession::Quit() {
    platform::Engine::Instance().ApplicationQuit();
    // Stops Frames and, before its next line, Run.
    quit_ = true;
}

// ----- ScriptRunner --------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(GameSession& session, std::ostream& out)
    : session_(session), out_(out), lineStart_(RaiseCounts()) {}

// The counts stand in the order of AllSlots, and ExpectEvent uses the same index for both, so
// AllSlots has to keep its order and length between calls.
std::vector<std::uint64_t> ScriptRunner::RaiseCounts() {
    std::vector<std::uint64_t> counts;
    auto slots = EventManager::AllSlots();
    counts.reserve(slots.size());
    for (const auto& named : slots) counts.push_back(named.slot->raiseCount());
    return counts;
}

// Compares each named slot's raise count with the snapshot in lineStart_. All silent events are
// gathered into one message, while a name the bus does not have is an error, so a typo does not
// pass for an event that failed to come.
ScriptRunner::LineResult ScriptRunner::ExpectEvent(const std::vector<std::string>& w) {
    using K = LineResult::Kind;
    if (w.size() < 2) return {K::Error, "usage: expect-event NAME..."};
    auto slots = EventManager::AllSlots();
    std::string missing;
    for (std::size_t i = 1; i < w.size(); ++i) {
        std::size_t at = 0;
        while (at < slots.size() && w[i] != slots[at].name) ++at;
        if (at == slots.size()) return {K::Error, "no bus event named '" + w[i] + "'"};
        // Any growth counts: one raise or ten since the snapshot satisfy the line.
        if (slots[at].slot->raiseCount() == lineStart_[at]) missing += (missing.empty() ? "" : ", ") + w[i];
    }
    if (missing.empty()) return {};
    return {K::ExpectationFailed, "not raised since the previous line: " + missing};
}

namespace {
// Takes the object's own animator first, then one among its children. Null always comes with a
// reason in `error`.
platform::Animator* FindAnimator(const std::string& name, std::string& error) {
    GameObject* o = GameSession::FindWidget(name);
    if (!o) {
        error = "no object named '" + name + "'";
        return nullptr;
    }
    auto* a = o->GetComponent<platform::Animator>();
    if (!a) a = o->GetComponentInChildren<platform::Animator>(true);
    if (!a) error = "'" + name + "' has no animator";
    return a;
}

std::string FloatText(float v) {
    std::string s;
    AppendFloat(s, v);
    return s;
}

// "anim.OBJECT.state", "anim.OBJECT.PARAM", "anim.OBJECT.TRIGGER.fired": an animator's values for print and
// expect. Nothing when the path is not an animator's; `error` says why when it is but names nothing.
std::optional<std::string> ReadAnimatorPath(const std::string& path, std::string& error) {
    // rfind from position 0 tests for the prefix only. Here nothing is returned and `error` stays
    // empty, which tells the caller to look elsewhere.
    if (path.rfind("anim.", 0) != 0) return std::nullopt;
    std::string rest = path.substr(5);
    // The first dot ends the object's name: anim.Door.Jump.fired is object Door, field Jump.fired.
    // An object with a dot in its name cannot be reached this way, but a parameter can.
    auto dot = rest.find('.');
    if (dot == std::string::npos) {
        error = "say anim.OBJECT.state, anim.OBJECT.PARAMETER or anim.OBJECT.TRIGGER.fired";
        return std::nullopt;
    }
    platform::Animator* a = FindAnimator(rest.substr(0, dot), error);
    if (!a) return std::nullopt;
    std::string field = rest.substr(dot + 1);
    // The fixed names are tested first and hide a parameter of the same name.
    if (field == "state") return a->currentState();
    if (field == "stateTime") return FloatText(a->stateTime());
    if (field == "speed") return FloatText(a->speed);
    if (field == "controller") return a->controller;
    // The suffix needs something in front of it: "Jump.fired" is cut to "Jump", while a plain
    // "fired" stays a parameter name.
    bool fired = field.size() > 6 && field.compare(field.size() - 6, 6, ".fired") == 0;
    if (fired) field.resize(field.size() - 6);
    if (auto it = a->triggers().find(field); it != a->triggers().end())
        return fired ? std::to_string(a->triggerCount(field)) : std::string(it->second ? "set" : "clear");
    // Only triggers have a count, so with the suffix the other parameter kinds are not searched
    // and the error speaks of a trigger.
    if (!fired) {
        if (auto it = a->bools().find(field); it != a->bools().end()) return std::string(it->second ? "true" : "false");
        if (auto it = a->floats().find(field); it != a->floats().end()) return FloatText(it->second);
        if (auto it = a->integers().find(field); it != a->integers().end()) return std::to_string(it->second);
    }
    error = "the animator of '" + rest.substr(0, dot) + "' has no " + (fired ? "trigger '" : "parameter '") + field + "'";
    return std::nullopt;
}
}  // namespace

// Shows in one line what ReadAnimatorPath reads value by value. An Ok result carries the text as
// its message, which Run prints.
ScriptRunner::LineResult ScriptRunner::PrintAnimator(const std::string& name) {
    using K = LineResult::Kind;
    std::string error;
    platform::Animator* a = FindAnimator(name, error);
    if (!a) return {K::Error, error};
    std::string s = "anim " + name + ": controller " + a->controller + ", state " + a->currentState() + " (" +
                    FloatText(a->stateTime()) + " s), speed " + FloatText(a->speed);
    for (const auto& [p, v] : a->bools()) s += ", " + p + " = " + (v ? "true" : "false");
    for (const auto& [p, v] : a->floats()) s += ", " + p + " = " + FloatText(v);
    for (const auto& [p, v] : a->integers()) s += ", " + p + " = " + std::to_string(v);
    for (const auto& [p, v] : a->triggers())
        s += ", " + p + " = trigger " + (v ? "set" : "clear") + " (fired " + std::to_string(a->triggerCount(p)) + ")";
    return {K::Ok, s};
}

// Has three outcomes: a value; nothing with `error` set, for an animator path that leads nowhere;
// or nothing with `error` untouched, which lets the caller try the save data. The caller must pass
// an empty `error` to tell the last two apart.
std::optional<std::string> ScriptRunner::ShownValue(const std::string& path, std::string& error) {
    if (path.rfind("anim.", 0) == 0) return ReadAnimatorPath(path, error);
    return platform::ScriptProbes::Read(path);
}

// A comment is a '#' that starts a word and is followed by a space or the end of the line, outside
// quotes, so "#FF3B30" stays a colour.
std::vector<std::string> LineWords(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        // Toggles at every quote, just as SplitWords does, so both agree on what is quoted.
        if (ch == '"') quoted = !quoted;
        if (ch != '#' || quoted) continue;
        bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        bool endsWord =
            i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r';
        // As the first thing on a line, '#' needs no space after it: "#note" is a comment there.
        // In `expect-ui Bar colour == #FF3B30 # red`, the first '#' lacks the space and stays, and
        // the line is cut at the second.
        bool lineStart = line.substr(0, i).find_first_not_of(" \t") == std::string_view::npos;
        if (lineStart || (startsWord && endsWord)) {
            line = line.substr(0, i);
            break;
        }
    }
    return SplitWords(line);
}

// Runs a script to its end and returns 0 when all expectations held, 1 when some failed and 2 for
// an error. A failed expectation lets the script go on, so one run can report several; an error
// ends it at once.
int ScriptRunner::Run(std::istream& script, const std::string& sourceName) {
    // Read whole first, so the words that count as the game runs (expect-log) know what will be asked.
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) lines.push_back(std::move(line));
    std::vector<std::vector<std::string>> words;
    words.reserve(lines.size());
    for (const std::string& line : lines) words.push_back(LineWords(line));
    // Has to come before the first line runs, and gets the same split words that are run below.
    platform::ScriptCommands::Lookahead(words);
    int number = 0;
    int failures = 0;
    for (const std::string& line : lines) {
        // After a quit the remaining lines are skipped, and expectations among them do not count
        // as failed.
        if (session_.quit()) break;
        LineResult r = RunWords(words[number]);
        // Index first, then count: raised after the words are fetched, so messages give line
        // numbers from 1.
        ++number;
        if (r.kind == LineResult::Kind::Error) {
            out_ << sourceName << ":" << number << ": error: " << r.message << "\n    " << line << "\n";
            return 2;
        }
        if (r.kind == LineResult::Kind::ExpectationFailed) {
            ++failures;
            out_ << sourceName << ":" << number << ": expectation failed: " << r.message << "\n    " << line << "\n";
            // Set by expect-hash, whose later checks would fail for the same reason.
            if (r.stop) break;
        } else if (!r.message.empty()) {
            out_ << r.message << "\n";
        }
    }
    // getline ends the same way at the end of the file and at a read error; only the bad flag
    // tells them apart. The lines read so far have run by now, but the result is still an error.
    if (script.bad()) {
        out_ << sourceName << ":" << lines.size() + 1 << ": error: the script could not be read\n";
        return 2;
    }
    out_.flush();
    return failures ? 1 : 0;
}

// Runs one line by itself, without the Lookahead that Run does and without printing; the caller
// gets the result.
ScriptRunner::LineResult ScriptRunner::RunLine(std::string_view line) { return RunWords(LineWords(line)); }

// Finds the command by its first word. The built-in words are compared first and the registered
// ones last, so a registered command with a built-in name is not reached from here. An empty or
// comment line does nothing and leaves the expect-event window alone.
ScriptRunner::LineResult ScriptRunner::RunWords(const std::vector<std::string>& w) {
    using K = LineResult::Kind;
    if (w.empty()) return {};
    const std::string& cmd = w[0];
    // expect-event looks at the raises since the previous line began; consecutive expect-event lines
    // share that window.
    if (cmd != "expect-event") lineStart_ = RaiseCounts();
    // Counts the arguments without the command word.
    auto need = [&](std::size_t args) { return w.size() == args + 1; };
    auto usage = [&](const char* u) { return LineResult{K::Error, std::string("usage: ") + u}; };
    // A number word within `range`, else the reason followed by the command's usage.
    std::string numberError;
    auto number = [&](const std::string& s, const platform::NumberRange& range, double& d) {
        auto v = platform::ParseScriptNumber(s, range, numberError);
        if (v) d = *v;
        return v.has_value();
    };
    // numberError is still empty when the word count was wrong, because need() then short-circuits
    // the number check. The user thus gets the plain usage in that case, and the reason with the
    // usage for a bad number.
    auto badNumber = [&](const char* u) {
        return LineResult{K::Error, numberError.empty() ? std::string("usage: ") + u
                                                         : numberError + "; usage: " + u};
    };
    double a = 0, b = 0;

    if (cmd == "wait") {
        if (!need(1) || !number(w[1], platform::kScriptSeconds, a)) return badNumber("wait SECONDS");
        session_.Advance(static_cast<float>(a));
        return {};
    }
    if (cmd == "frames") {
        if (!need(1) || !number(w[1], platform::kScriptFrameCount, a)) return badNumber("frames N");
        session_.Frames(static_cast<int>(a));
        return {};
    }
    if (cmd == "press" || cmd == "release" || cmd == "tap") {
        if (w.size() != 1) return usage("press | release | tap");
        if (cmd == "press") session_.Press();
        if (cmd == "release") session_.Release();
        if (cmd == "tap") session_.Tap();
        return {};
    }
    if (cmd == "hold") {
        if (!need(1) || !number(w[1], platform::kScriptSeconds, a)) return badNumber("hold SECONDS");
        session_.Hold(static_cast<float>(a));
        return {};
    }
    if (cmd == "pointer") {
        if (!need(2) || !number(w[1], platform::kScriptCoordinate, a) || !number(w[2], platform::kScriptCoordinate, b)) return badNumber("pointer X Y");
        session_.PointerAt(static_cast<float>(a), static_cast<float>(b));
        return {};
    }
    if (cmd == "pointer-down" || cmd == "pointer-up") {
        // A recording's press and release: fed where they happened, with no frame of their own.
        if (!need(2) || !number(w[1], platform::kScriptCoordinate, a) || !number(w[2], platform::kScriptCoordinate, b))
            return badNumber("pointer-down X Y | pointer-up X Y");
        platform::Vector2 p{static_cast<float>(a), static_cast<float>(b)};
        if (cmd == "pointer-down") {
            // Moves the session's pointer too, so a later `release` or `tap` lands where this
            // press happened.
            session_.PointerAt(p.x, p.y);
            Input::FeedPointerDown(p);
        } else {
            Input::FeedPointerUp(p);
        }
        return {};
    }
    if (cmd == "key-down" || cmd == "key-up") {
        if (!need(1)) return usage("key-down NAME | key-up NAME");
        platform::KeyCode k = platform::KeyCodeFromName(w[1]);
        if (k == platform::KeyCode::None) return {K::Error, "unknown key '" + w[1] + "'"};
        // Fed without a frame, like pointer-down: several such lines act together in the next
        // frame that is stepped.
        if (cmd == "key-down") Input::FeedKeyDown(k);
        else Input::FeedKeyUp(k);
        return {};
    }
    if (cmd == "expect-hash") {
        // The hashes are compared as text, so the form is checked first: an upper-case or short
        // hash would otherwise look like a replay that went astray.
        if (!need(1) || w[1].size() != 16 || w[1].find_first_not_of("0123456789abcdef") != std::string::npos)
            return usage("expect-hash HEX (16 lowercase hex digits)");
        const std::string actual = HashText(RecordsHash());
        if (actual == w[1]) return {};
        // A replay that went another way fails on: everything after would only repeat it.
        LineResult r{K::ExpectationFailed, "frame " + std::to_string(platform::Time::frameCount()) +
                                              ": the records' hash is " + actual + ", the recording says " + w[1]};
        r.stop = true;
        return r;
    }
    if (cmd == "key") {
        if (!need(1)) return usage("key NAME");
        platform::KeyCode k = platform::KeyCodeFromName(w[1]);
        if (k == platform::KeyCode::None) return {K::Error, "unknown key '" + w[1] + "'"};
        session_.Key(k);
        return {};
    }
    if (cmd == "click") {
        if (!need(1)) return usage("click NAME");
        std::string err;
        if (!session_.Click(w[1], err)) return {K::Error, err};
        return {};
    }
    if (cmd == "swipe") {
        if (!need(1) || !number(w[1], platform::kScriptCoordinate, a)) return badNumber("swipe DX");
        session_.Swipe(static_cast<float>(a));
        return {};
    }
    if (cmd == "scene") {
        if (w.size() != 1) return usage("scene");
        return {K::Ok, "scene " + platform::SceneManager::ActiveSceneName()};
    }
    if (cmd == "wait-scene") {
        // The time is parsed only when it is there; otherwise `a` stays unused and the limit is 30
        // seconds.
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && !number(w[2], platform::kScriptSeconds, a)))
            return badNumber("wait-scene NAME [SECONDS]");
        float limit = w.size() == 3 ? static_cast<float>(a) : 30.0f;
        if (!session_.WaitForScene(w[1], limit))
        {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", limit);
            return {K::ExpectationFailed, "scene '" + w[1] + "' not reached within " + buf + " s (now '" +
                                              platform::SceneManager::ActiveSceneName() + "')"};
        }
        return {};
    }
    if (cmd == "set") {
        if (w.size() < 3) return usage("set FIELD VALUE");
        std::string err;
        // The field refers to the live save data, so the game sees the new value at once; the
        // `save` word is what calls SaveData.
        auto field = FindField(Database::Instance().data, w[1], err);
        if (!field) return {K::Error, err};
        if (!SetField(*field, JoinFrom(w, 2), err)) return {K::Error, err};
        return {};
    }
    if (cmd == "print") {
        if (w.size() == 3 && w[1] == "anim") return PrintAnimator(w[2]);
        if (!need(1) || w[1] == "anim") return usage("print PATH | print anim OBJECT");
        std::string err;
        if (auto shown = ShownValue(w[1], err)) return {K::Ok, w[1] + " = " + *shown};
        // A reason here comes from an animator path. It has to be returned before FindField gets
        // the same string and could replace it.
        if (!err.empty()) return {K::Error, err};
        auto field = FindField(Database::Instance().data, w[1], err);
        if (!field) return {K::Error, UnknownPath(w[1], err)};
        return {K::Ok, w[1] + " = " + FormatField(*field)};
    }
    if (cmd == "expect") return Expect(w);
    if (cmd == "expect-ui") return ExpectUi(w);
    if (cmd == "print-ui") return PrintUi(w);
    if (cmd == "save") {
        if (w.size() != 1) return usage("save");
        Database::Instance().SaveData();
        return {};
    }
    if (cmd == "pause" || cmd == "resume") {
        if (w.size() != 1) return usage("pause | resume");
        session_.Pause(cmd == "pause");
        return {};
    }
    if (cmd == "echo") return {K::Ok, JoinFrom(w, 1)};
    if (cmd == "expect-event") return ExpectEvent(w);
    if (cmd == "keys") {
        // keys NAME... [click WIDGET]: everything in one frame.
        std::vector<platform::KeyCode> keys;
        const std::string* widget = nullptr;
        for (std::size_t i = 1; i < w.size(); ++i) {
            // "click" has this meaning only as the last word but one; anywhere else it is looked
            // up as a key name. `keys A click Play` gives one key and the widget Play.
            if (w[i] == "click" && i + 2 == w.size()) {
                // Points into the line's words, which outlive the call below.
                widget = &w[i + 1];
                break;
            }
            platform::KeyCode k = platform::KeyCodeFromName(w[i]);
            if (k == platform::KeyCode::None) return {K::Error, "unknown key '" + w[i] + "'"};
            keys.push_back(k);
        }
        // At least two things must be pressed together: two keys, or one key and a widget.
        if (keys.empty() || keys.size() + (widget ? 1 : 0) < 2) return usage("keys KEY KEY... | keys KEY... click WIDGET");
        std::string err;
        if (!session_.KeysAndClick(keys, widget, err)) return {K::Error, err};
        return {};
    }
    if (cmd == "sound") {
        if (!need(1)) return usage("sound NAME");
        // Without a listener the raise would pass unheard and the line would seem to have worked,
        // so it is an error.
        if (EventManager::playSound.Count() == 0)
            return {K::Error, "nothing plays sounds in scene '" + platform::SceneManager::ActiveSceneName() + "'"};
        EventManager::playSound.Raise(w[1]);
        return {};
    }
    if (cmd == "load") {
        if (!need(1)) return usage("load SCENE");
        // Checked here so that a mistyped name gets the list of scenes as its answer.
        if (!platform::SceneManager::HasScene(w[1])) {
            std::string names;
            for (const std::string& n : platform::SceneManager::SceneNames()) names += (names.empty() ? "" : ", ") + n;
            return {K::Error, "no scene named '" + w[1] + "' (scenes: " + names + ")"};
        }
        platform::SceneManager::LoadSceneNow(w[1]);
        return {};
    }
    if (cmd == "quit") {
        if (w.size() != 1) return usage("quit");
        session_.Quit();
        return {};
    }
    if (const platform::ScriptCommand* extra = platform::ScriptCommands::Find(cmd)) {
        // The registered command gets all words, its own name included, so its first argument is
        // w[1]. Its three kinds of result map one to one onto the runner's.
        platform::ScriptCommandResult r = (*extra)(w);
        switch (r.kind) {
            case platform::ScriptCommandResult::Kind::Ok: return {K::Ok, r.message};
            case platform::ScriptCommandResult::Kind::ExpectationFailed: return {K::ExpectationFailed, r.message};
            case platform::ScriptCommandResult::Kind::Error: return {K::Error, r.message};
        }
    }
    return {K::Error, "unknown command '" + cmd + "'"};
}

// Compares a value with the text after the operator, which may hold spaces. The word `scene` is
// tried first, then animators and probes, then the save data's fields. A comparison that makes no
// sense is an error and not a failed expectation.
ScriptRunner::LineResult ScriptRunner::Expect(const std::vector<std::string>& w) {
    using K = LineResult::Kind;
    if (w.size() < 4 || !ValidOp(w[2])) return {K::Error, "usage: expect FIELD OP VALUE (OP: == != < <= > >=)"};
    const std::string& op = w[2];
    std::string expected = JoinFrom(w, 3);
    if (w[1] == "scene") {
        const std::string& actual = platform::SceneManager::ActiveSceneName();
        if (op != "==" && op != "!=") return {K::Error, "scene compares with == or != only"};
        // True when equality and the operator agree. With !=, two different names give false ==
        // false, which passes. The other text and bool comparisons here work the same way.
        bool ok = (actual == expected) == (op == "==");
        if (ok) return {};
        return {K::ExpectationFailed, "scene " + op + " " + expected + ", actual " + actual + " (frame " +
                                          std::to_string(platform::Time::frameCount()) + ")"};
    }
    std::string err;
    auto probed = ShownValue(w[1], err);
    if (!err.empty()) return {K::Error, err};
    if (probed) {
        double actual = 0, e = 0;
        bool ok;
        // Compared as numbers only if both sides are numbers, so 3 equals 3.0; otherwise the texts
        // must match exactly, and the ordering operators are refused.
        if (ParseNumber(*probed, actual) && ParseNumber(expected, e)) {
            ok = Compare(actual, op, e, kTolerance);
        } else {
            if (op != "==" && op != "!=")
                return {K::Error, "'" + w[1] + "' is \"" + *probed + "\", which compares with == or != only"};
            ok = (*probed == expected) == (op == "==");
        }
        if (ok) return {};
        return {K::ExpectationFailed, w[1] + " " + op + " " + expected + ", actual " + *probed};
    }
    auto field = FindField(Database::Instance().data, w[1], err);
    if (!field) return {K::Error, UnknownPath(w[1], err)};
    std::string actualText = FormatField(*field);
    bool ok = false;
    switch (field->kind) {
        case FieldRef::Kind::Bool:
        case FieldRef::Kind::String: {
            if (op != "==" && op != "!=")
                return {K::Error, std::string(KindName(field->kind)) + " fields compare with == or != only"};
            // Without this check a typo such as `!= True` would pass whatever the field holds.
            if (field->kind == FieldRef::Kind::Bool && expected != "true" && expected != "false")
                return {K::Error, "a bool field compares with true or false"};
            ok = (actualText == expected) == (op == "==");
            break;
        }
        case FieldRef::Kind::Int:
        case FieldRef::Kind::Float: {
            double e;
            // Unlike a probed value, a number field never falls back to comparing text, so a word
            // here is an error.
            if (!ParseNumber(expected, e)) return {K::Error, "'" + expected + "' is not a number"};
            double actual = field->kind == FieldRef::Kind::Int ? field->GetInt() : field->GetFloat();
            // Integers compare exactly, since an int fits a double without loss; floats get the
            // tolerance.
            ok = Compare(actual, op, e, field->kind == FieldRef::Kind::Float ? kTolerance : 0.0);
            break;
        }
    }
    if (ok) return {};
    return {K::ExpectationFailed, w[1] + " " + op + " " + expected + ", actual " + actualText};
}

namespace {
// One widget property, read for print-ui and expect-ui.
struct UiValue {
    // Says which of the members below holds the value. The default lets the text properties fill
    // in `text` alone.
    enum class Kind { Bool, Number, Text, Colour } kind = Kind::Text;
    bool flag = false;
    double number = 0;
    std::string text;  // also the printed form of every kind
    platform::Color colour;
};

constexpr const char* kUiProperties = "active shown interactable text fill value colour sprite";

// The property's value, else nothing with `error` saying why.
std::optional<UiValue> ReadUi(GameObject& o, const std::string& prop, std::string& error) {
    const std::string& name = o.name;
    UiValue v;
    // The two helpers set the kind, the raw value for comparing and the text for printing
    // together, so the three cannot drift apart.
    auto boolean = [&](bool b) {
        v.kind = UiValue::Kind::Bool;
        v.flag = b;
        v.text = b ? "true" : "false";
        return v;
    };
    auto number = [&](double d) {
        v.kind = UiValue::Kind::Number;
        v.number = d;
        char buf[64];
        // Seven significant digits hide the noise of a float widened to double: 0.1f prints as
        // 0.1.
        std::snprintf(buf, sizeof buf, "%.7g", d);
        v.text = buf;
        return v;
    };
    if (prop == "active") return boolean(o.activeInHierarchy());
    if (prop == "shown") {
        // What a player sees, which `active` alone does not say: a widget slid off its canvas, shrunk to
        // nothing or faded out is active but gone.
        if (!o.activeInHierarchy()) return boolean(false);
        const platform::Rect r = platform::WorldRect(o.transform);
        // A widget scaled to nothing has a world rectangle without width or height.
        bool shown = r.width > 0 && r.height > 0;
        if (auto* canvas = o.GetComponentInParent<platform::Canvas>())
            shown = shown && canvas->LayoutRect().Contains(r.Center());
        // One graphic, from the widget or its children, speaks for the whole. A widget without any
        // is judged by its size and place alone. The canvas test before it looks at the centre
        // only, so a widget half off its canvas still counts as shown.
        if (auto* g = o.GetComponentInChildren<platform::Graphic>()) shown = shown && g->EffectiveAlpha() > 0;
        return boolean(shown);
    }
    if (prop == "interactable") {
        auto* s = o.GetComponent<platform::Selectable>();
        if (!s) {
            error = "'" + name + "' is not a button, toggle or slider";
            return std::nullopt;
        }
        return boolean(s->IsInteractable());
    }
    if (prop == "text") {
        const std::string* text = nullptr;
        // The widget's own text comes first, then its own 3D text, then a text among its children,
        // so a button can be asked for its label by the button's name.
        if (auto* t = o.GetComponent<platform::Text>()) text = &t->text;
        if (!text)
            if (auto* t3 = o.GetComponent<platform::TextMesh3D>()) text = &t3->text;
        if (!text)
            if (auto* t = o.GetComponentInChildren<platform::Text>(true)) text = &t->text;
        if (!text) {
            error = "'" + name + "' has no text";
            return std::nullopt;
        }
        v.text = *text;
        return v;
    }
    if (prop == "sprite") {
        auto* img = o.GetComponent<platform::Image>();
        if (!img) {
            error = "'" + name + "' is not an image";
            return std::nullopt;
        }
        v.text = img->sprite.name;
        return v;
    }
    if (prop == "fill") {
        auto* img = o.GetComponent<platform::Image>();
        if (!img) {
            error = "'" + name + "' is not an image";
            return std::nullopt;
        }
        return number(img->fillAmount);
    }
    if (prop == "value") {
        auto* s = o.GetComponent<platform::Slider>();
        if (!s) {
            error = "'" + name + "' is not a slider";
            return std::nullopt;
        }
        return number(s->value());
    }
    // Both spellings are read, though the list of properties shows just one.
    if (prop == "colour" || prop == "color") {
        auto* g = o.GetComponent<platform::Graphic>();
        if (!g) {
            error = "'" + name + "' has no colour";
            return std::nullopt;
        }
        v.kind = UiValue::Kind::Colour;
        v.colour = g->color;
        v.text = FormatColour(g->color);
        return v;
    }
    error = "unknown widget property '" + prop + "' (" + kUiProperties + ")";
    return std::nullopt;
}
}  // namespace

// Reads through ReadUi like ExpectUi, so what it prints is the value an expectation would compare.
ScriptRunner::LineResult ScriptRunner::PrintUi(const std::vector<std::string>& w) {
    using K = LineResult::Kind;
    if (w.size() != 3) return {K::Error, std::string("usage: print-ui NAME PROPERTY (PROPERTY: ") + kUiProperties + ")"};
    GameObject* o = GameSession::FindWidget(w[1]);
    if (!o) return {K::Error, "no object named '" + w[1] + "'"};
    std::string err;
    auto v = ReadUi(*o, w[2], err);
    if (!v) return {K::Error, err};
    return {K::Ok, w[1] + "." + w[2] + " = " + v->text};
}

// Checks one widget property. The property's kind decides which operators and values make sense;
// the wrong sort is an error, and only a real mismatch is a failed expectation.
ScriptRunner::LineResult ScriptRunner::ExpectUi(const std::vector<std::string>& w) {
    using K = LineResult::Kind;
    if (w.size() < 5 || !ValidOp(w[3]))
        return {K::Error, std::string("usage: expect-ui NAME PROPERTY OP VALUE (PROPERTY: ") + kUiProperties + ")"};
    const std::string& name = w[1];
    const std::string& prop = w[2];
    const std::string& op = w[3];
    std::string expected = JoinFrom(w, 4);
    // An inactive widget is found too, which is what makes `expect-ui NAME active == false`
    // possible.
    GameObject* o = GameSession::FindWidget(name);
    if (!o) return {K::Error, "no object named '" + name + "'"};
    std::string err;
    auto v = ReadUi(*o, prop, err);
    if (!v) return {K::Error, err};
    auto result = [&](bool ok, const std::string& actual) {
        if (ok) return LineResult{};
        return LineResult{K::ExpectationFailed, name + "." + prop + " " + op + " " + expected + ", actual " + actual};
    };
    bool equality = op == "==" || op == "!=";
    switch (v->kind) {
        case UiValue::Kind::Bool:
            if (!equality) return {K::Error, prop + " compares with == or != only"};
            if (expected != "true" && expected != "false") return {K::Error, prop + " compares with true or false"};
            // Three comparisons in one: the flag against the expected word, then that against the
            // operator. A false flag with `!= true` gives false, then false == false, and passes.
            return result((v->flag == (expected == "true")) == (op == "=="), v->text);
        case UiValue::Kind::Number: {
            double e;
            if (!ParseNumber(expected, e)) return {K::Error, "'" + expected + "' is not a number"};
            return result(Compare(v->number, op, e, kTolerance), v->text);
        }
        case UiValue::Kind::Text:
            if (!equality) return {K::Error, prop + " compares with == or != only"};
            // The actual text is shown in quotes, so an empty one or a trailing space can be seen
            // in the message.
            return result((v->text == expected) == (op == "=="), "\"" + v->text + "\"");
        case UiValue::Kind::Colour: {
            platform::Color e;
            if (!ParseColour(expected, e)) return {K::Error, "'" + expected + "' is not a colour (r,g,b[,a] or #RRGGBB[AA])"};
            if (!equality) return {K::Error, "colour compares with == or != only"};
            const platform::Color& c = v->colour;
            // The slack is about half of one 8-bit step, which is 1 / 255 or 0.0039. A value
            // rounded to the nearest step still matches its hex form, while the neighbours 80 and
            // 81 stay different.
            bool same = std::fabs(c.r - e.r) <= 2e-3f && std::fabs(c.g - e.g) <= 2e-3f &&
                        std::fabs(c.b - e.b) <= 2e-3f && std::fabs(c.a - e.a) <= 2e-3f;
            return result(same == (op == "=="), v->text);
        }
    }
    return {K::Error, "unknown widget property '" + prop + "'"};
}

}  // namespace driver
