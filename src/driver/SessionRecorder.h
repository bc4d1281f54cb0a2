// Writes what the window's player did as a driver script, frame by frame, so that stride-sim plays the
// same session back to the same save file.
//
//   # session: --seed 42 --clock 2026-12-24T09:30:00.000+00:00     (launch options; read back before boot)
//   frames 41
//   pointer 360.00 212.50
//   pointer-down 360.00 212.50
//   clock advance 1.366
//   frames 1
//   ...
//   expect scene == TrainingHC          every 10 s of game time
//   expect-hash 9c1f0e4a7d2b3c55
//
// The window's wall clock is fixed at the start moment and moved by real time only in the steps written
// down (before a frame with input, else once a second), so the replay reads the same clock at the same
// frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <sstream>
#include <string>

#include "driver/GameBoot.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace driver {

// FNV-1a over the records' compact save text: what `expect-hash` compares.
std::uint64_t RecordsHash();
std::string HashText(std::uint64_t hash);  // 16 lowercase hex digits

// Reads the "# session: FLAGS" lines at the top of a script into `boot` (the flags a recording was
// launched with), then puts the stream back at its start. False with why when a line does not parse or the
// stream cannot be put back (a pipe); a script without one leaves `boot` alone.
bool ApplySessionHeader(std::istream& script, BootOptions& boot, std::string& error);

// The whole text of the script file `path`, read at once so its session header and its run both read it
// from the top, also from a pipe (<(...), a FIFO). False with why for a folder or a file that cannot be read
// (a folder would open as a stream that reads nothing: an empty script that held).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// What both apps do with --script: the file read whole into `script` and its session header applied to
// `boot`. False with why (a header's fault names the file).
bool LoadScript(const std::string& path, BootOptions& boot, std::istringstream& script, std::string& error);

class SessionRecorder {
public:
    // `path` empty: kept in memory only (for the crash path). `launchFlags` is the session line's text;
    // `who` names the player in the first line.
    bool Start(const std::string& path, const std::string& launchFlags, float step, std::string& error,
               const std::string& who = "A session played in the window");
    bool active() const { return started_; }
    // false (before Start): text() keeps only the lines the file does not have yet, and none without a file,
    // so a session of any length keeps its memory flat; nothing can then write it out after a crash.
    void KeepWholeText(bool keep) { keepWhole_ = keep; }

    // What the game is fed, between frames. A position is rounded to what the script can say exactly,
    // and the rounded one is what the game must be given.
    static platform::Vector2 Round(platform::Vector2 p);
    void PointerMove(platform::Vector2 p);
    void PointerDown(platform::Vector2 p);
    void PointerUp(platform::Vector2 p);
    void Key(platform::KeyCode key, bool down);
    void Pause(bool paused);
    void AdClosed();

    // Around each logic step: before moves the wall clock and writes the frame's input, after writes the
    // check lines when they are due.
    void BeforeFrame();
    void AfterFrame();
    // Writes the quiet frames so far and flushes the file (at pause; the file is also flushed once a second).
    void Flush();
    // The game quit: the last lines, flushed. False when the file missed a line (a full disk, say).
    bool Finish();

    const std::string& text() const { return text_; }
    long frames() const { return frame_; }
    long quietFrames() const { return quiet_; }
    // Real seconds passed since the last reading, instead of the steady clock's: a test's fake clock, or a
    // bot's game time.
    void UseRealTime(std::function<double()> now) { now_ = std::move(now); }

private:
    void Line(const std::string& line);
    void WriteQuiet();
    void WritePendingMove();
    void Event(std::string line);
    void WriteFile();
    void WriteChecks();

    bool started_ = false;
    std::FILE* file_ = nullptr;
    std::string text_;               // everything written, for the crash path
    std::size_t written_ = 0;        // how much of text_ the file has
    bool writeFailed_ = false;       // the file missed something
    bool keepWhole_ = true;
    std::string pendingMove_;        // the last pointer move, unwritten until something else follows it
    bool eventsSinceFrame_ = false;
    float step_ = 1.0f / 30;
    long frame_ = 0;
    long quiet_ = 0;                 // frames with nothing to say, not yet written
    long nextCheck_ = 0;
    std::function<double()> now_;
    double lastReal_ = 0;
    double pendingClock_ = 0;        // real seconds the clock has not been moved by yet
    double lastFlush_ = 0;
};

// The recorder of this process (the window's), for the crash path.
SessionRecorder*& CurrentRecorder();
// Writes the current recording to `path` with plain system calls (from a signal handler). False on failure.
bool WriteRecordingNow(const char* path);

}  // namespace driver
