/*
 * Writes a played session down as a driver script, and reads the launch options back out of such a
 * script before a replay. Inputs become text lines through Event, while frames without input are
 * only counted and written later as one "frames N" line. BeforeFrame and AfterFrame must bracket
 * each game frame, because the first settles the clock and pointer for that frame and the second
 * counts it. Text gathers in memory and WriteFile moves it to disk. Nothing is recorded before
 * Start or after Finish. Scene and hash checks are mixed in so a replay can tell where it
 * diverged.
 */
#include "driver/SessionRecorder.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "core/Database.h"
#include "core/SaveJson.h"
#include "driver/BootFlags.h"
#include "driver/ScriptRunner.h"
#include "platform/Clock.h"
#include "platform/Engine.h"

namespace driver {

namespace {
// Game time between checks, turned into frames by the step: at 1/30 s a check falls every 300
// frames.
constexpr double kCheckSeconds = 10;
// Real time, unlike the check interval, since it limits how often the file is written.
constexpr double kFlushSeconds = 1;
constexpr char kSessionPrefix[] = "# session:";

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

std::string At(platform::Vector2 p) { return Fixed2(p.x) + " " + Fixed2(p.y); }
}  // namespace

// Hashes the compact JSON of the records byte by byte, wrapping at 64 bits. Changing either
// constant or the JSON layout makes the expect-hash lines of existing recordings fail.
std::uint64_t RecordsHash() {
    std::string text;
    WriteJson(Database::Instance().data, text, /*pretty*/ false);
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Zero-padded to 16 digits, so 255 gives 00000000000000ff.
std::string HashText(std::uint64_t hash) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Tested first because a folder can open as a stream and fail only when read. With the error
    // code a missing path does not throw but falls through to the open error below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (file) text.assign(std::istreambuf_iterator<char>(file), {});
    if (!file.is_open() || file.bad()) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool LoadScript(const std::string& path, BootOptions& boot, std::istringstream& script, std::string& error) {
    std::string whole;
    if (!ReadScriptFile(path, whole, error)) return false;
    script.str(std::move(whole));
    if (!ApplySessionHeader(script, boot, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Reads the leading comment block and applies each session line to the same options. Blank lines
// do not end the block; the first other line without '#' does. On success the stream is back where
// it began, so the runner sees the header again as plain comments.
bool ApplySessionHeader(std::istream& script, BootOptions& boot, std::string& error) {
    std::string line;
    int number = 0;
    const auto start = script.tellg();
    // The script is read again from the top after the header; a pipe would lose every line read here.
    if (start == std::istream::pos_type(-1)) {
        error = "the script cannot be read again from its start (a pipe?); give a file";
        return false;
    }
    while (std::getline(script, line)) {
        ++number;
        if (line.rfind(kSessionPrefix, 0) != 0) {
            // Only the comment block at the top is the header.
            if (!line.empty() && line[0] != '#') break;
            continue;
        }
        // The sizeof counts the terminating zero, hence the minus one.
        std::vector<std::string> args = SplitWords(std::string_view(line).substr(sizeof kSessionPrefix - 1));
        CLI::App app{"session"};
        AddBootFlags(app, boot);
        app.add_option("--scene", boot.firstScene);
        std::reverse(args.begin(), args.end());  // CLI11 reads a vector from its back
        try {
            app.parse(args);
        } catch (const CLI::ParseError& e) {
            error = "line " + std::to_string(number) + ": the session's launch options do not parse: " + e.what();
            return false;
        }
    }
    // A script that is all comments ends in a failed getline, and seekg does nothing while the
    // fail bit is set.
    script.clear();
    script.seekg(start);
    return true;
}

// For example 100.126 is written as 100.13, and the game gets the float nearest to 100.13. The
// recording methods do not hand this value back, so the caller must round before feeding the game.
platform::Vector2 SessionRecorder::Round(platform::Vector2 p) {
    // The game is given exactly what the script will say, so a replayed hit test lands on the same side.
    auto exact = [](float v) { return static_cast<float>(std::strtod(Fixed2(v).c_str(), nullptr)); };
    return {exact(p.x), exact(p.y)};
}

// An empty path records without a file, and a step of zero or less becomes 1/30. A clock already
// in now_ is kept.
bool SessionRecorder::Start(const std::string& path, const std::string& launchFlags, float step, std::string& error,
                            const std::string& who) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) {
            error = "cannot write the recording " + path;
            return false;
        }
    }
    step_ = step > 0 ? step : 1.0f / 30;
    nextCheck_ = std::lround(kCheckSeconds / step_);
    if (!now_) now_ = SteadySeconds;
    lastReal_ = lastFlush_ = now_();
    // Must be set before the Flush below, which does nothing on a recorder that has not started.
    started_ = true;
    Line("# " + who + "; replay it with stride-sim --script FILE or stride --replay FILE.");
    Line(std::string(kSessionPrefix) + " " + launchFlags);
    Flush();
    return true;
}

void SessionRecorder::Line(const std::string& line) {
    text_ += line;
    text_ += '\n';
}

void SessionRecorder::WritePendingMove() {
    if (pendingMove_.empty()) return;
    Line(pendingMove_);
    pendingMove_.clear();
}

// The pending move goes first because the counted frames ran after it.
void SessionRecorder::WriteQuiet() {
    WritePendingMove();
    if (quiet_ > 0) Line("frames " + std::to_string(quiet_));
    quiet_ = 0;
}

// Five quiet frames, moves to A and then B, and a press come out as "frames 5", "pointer B",
// "pointer-down". Successive moves with nothing between them collapse into the last one.
void SessionRecorder::Event(std::string line) {
    if (!started_) return;
    eventsSinceFrame_ = true;
    // The trailing space keeps pointer-down and pointer-up from matching.
    const bool move = line.rfind("pointer ", 0) == 0;
    if (move && !pendingMove_.empty()) {
        pendingMove_ = std::move(line);  // only where the pointer ended up before the next thing counts
        return;
    }
    WriteQuiet();
    if (move) {
        pendingMove_ = std::move(line);
    } else {
        Line(line);
    }
}

void SessionRecorder::PointerMove(platform::Vector2 p) { Event("pointer " + At(p)); }
void SessionRecorder::PointerDown(platform::Vector2 p) { Event("pointer-down " + At(p)); }
void SessionRecorder::PointerUp(platform::Vector2 p) { Event("pointer-up " + At(p)); }
void SessionRecorder::Key(platform::KeyCode key, bool down) {
    Event(std::string(down ? "key-down " : "key-up ") + platform::KeyCodeName(key));
}
void SessionRecorder::Pause(bool paused) {
    Event(paused ? "pause" : "resume");
    // The file is brought up to date here in case the app never comes back from the background.
    if (paused) Flush();
}
void SessionRecorder::AdClosed() { Event("ad close"); }

// Under a fixed clock, real time is saved up and given to the game in whole milliseconds, when
// there was input or a full second has built up. With 1.2345 s saved, the script says "clock
// advance 1.234" and 0.0005 s is carried over.
void SessionRecorder::BeforeFrame() {
    if (!started_) return;
    const double now = now_();
    pendingClock_ += std::max(0.0, now - lastReal_);
    lastReal_ = now;
    const bool input = eventsSinceFrame_;
    if ((input || pendingClock_ >= 1.0) && platform::Clock::IsFixed()) {
        const long long ms = static_cast<long long>(std::floor(pendingClock_ * 1000));
        if (ms > 0) {
            char text[40];
            std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
            // Moved by the very number written, read back the way the script reader reads it.
            platform::Clock::Advance(std::strtod(text, nullptr));
            pendingClock_ -= static_cast<double>(ms) / 1000;
            Event(std::string("clock advance ") + text);
        }
    }
    WritePendingMove();
    // Cleared after the clock line, since Event sets the flag and the next frame would otherwise
    // count as having input.
    eventsSinceFrame_ = false;
    // The quiet frames of this run stay unwritten (the crash path adds them), so runs are not cut.
    if (now - lastFlush_ >= kFlushSeconds) WriteFile();
}

void SessionRecorder::AfterFrame() {
    if (!started_) return;
    ++frame_;
    ++quiet_;
    if (frame_ >= nextCheck_) {
        nextCheck_ += std::lround(kCheckSeconds / step_);
        // The frames are written before the checks, so a replay has run them by the time it
        // compares.
        WriteQuiet();
        WriteChecks();
    }
}

void SessionRecorder::WriteChecks() {
    // Quoted so that a scene name with spaces stays one word.
    Line("expect scene == \"" + platform::SceneManager::ActiveSceneName() + "\"");
    Line("expect-hash " + HashText(RecordsHash()));
}

void SessionRecorder::Flush() {
    if (!started_) return;
    WriteQuiet();
    WriteFile();
}

// Appends only the text past written_. A failed write is not retried but is remembered in
// writeFailed_, which Finish reports.
void SessionRecorder::WriteFile() {
    lastFlush_ = now_();
    if (file_) {
        if (written_ < text_.size()) {
            const std::size_t n = text_.size() - written_;
            if (std::fwrite(text_.data() + written_, 1, n, file_) != n) writeFailed_ = true;
            written_ = text_.size();
        }
        if (std::fflush(file_) != 0) writeFailed_ = true;
    }
    // Without keepWhole_ the text is dropped even when there is no file, so an in-memory recording
    // needs that flag.
    if (!keepWhole_) {
        text_.clear();
        written_ = 0;
    }
}

bool SessionRecorder::Finish() {
    if (!started_) return !writeFailed_;
    WriteQuiet();
    WriteChecks();  // the state the session ended in, before quitting saves it
    Line("quit");
    Flush();
    if (file_ && std::fclose(file_) != 0) writeFailed_ = true;
    file_ = nullptr;
    // Cleared last, because Flush needs it set. A second Finish just returns the same result.
    started_ = false;
    return !writeFailed_;
}

// Returns a reference so callers can assign the current recorder. It does not own it, so it must
// be reset before that recorder is destroyed.
SessionRecorder*& CurrentRecorder() {
    static SessionRecorder* current = nullptr;
    return current;
}

bool WriteRecordingNow(const char* path) {
    SessionRecorder* r = CurrentRecorder();
    if (!r) return false;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string& text = r->text();
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from where it stopped; an
        // error leaves done short and the result false.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The quiet frames since the last line, so the replay runs up to the crash.
    char tail[48];
    // With 42 uncounted-for frames the tail is "frames 42"; it is built in a local buffer, leaving
    // the recorder's own text and count unchanged.
    int len = r->quietFrames() > 0 ? std::snprintf(tail, sizeof tail, "frames %ld\n", r->quietFrames()) : 0;
    bool ok = done == text.size() && (len <= 0 || ::write(fd, tail, static_cast<std::size_t>(len)) == len);
    ::close(fd);
    return ok;
}

}  // namespace driver
