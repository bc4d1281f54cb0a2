/*
 * Turns a played session into a driver script that can be replayed. The launch options come first:
 * a seed and clock are fixed before boot and written out with the other boot options that were
 * given. Then input and frame events pass to one recorder, which is also published through
 * driver::CurrentRecorder(). The crash, terminate and exit handlers have no Recording of their own
 * and rely on that pointer, so it must be cleared before the recorder dies.
 */
#include "Recording.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>

#include <unistd.h>

#include "platform/Clock.h"

namespace stride {

std::set<const CLI::Option*> OptionsSince(const CLI::App& cli, std::size_t before) {
    std::set<const CLI::Option*> added;
    auto all = cli.get_options();
    for (std::size_t i = before; i < all.size(); ++i) added.insert(all[i]);
    return added;
}

namespace {
std::string Quoted(const std::string& word) {
    return word.find_first_of(" \t") == std::string::npos && !word.empty() ? word : "\"" + word + "\"";
}
}  // namespace

std::string PrepareRecordedBoot(const std::set<const CLI::Option*>& bootOptions, driver::BootOptions& boot) {
    // Two 32-bit draws fill the low and high halves of the 64-bit seed.
    if (!boot.seed) boot.seed = std::random_device{}() | (static_cast<std::uint64_t>(std::random_device{}()) << 32);
    if (!boot.clock) boot.clock = platform::Clock::Iso();  // now, with this machine's offset
    std::string flags = "--seed " + std::to_string(*boot.seed) + " --clock " + *boot.clock;
    for (const CLI::Option* o : bootOptions) {
        const std::string name = o->get_name();
        // The data folder is the replay's own; seed and clock are written above.
        if (o->count() == 0 || name == "--data-dir" || name == "--seed" || name == "--clock") continue;
        flags += " " + name;
        if (o->get_type_size() == 0) continue;  // a flag
        for (const std::string& value : o->results()) flags += " " + Quoted(value);
    }
    // main adds --scene after the boot flags, so it is not in bootOptions and is written here.
    if (!boot.firstScene.empty()) flags += " --scene " + Quoted(boot.firstScene);
    return flags;
}

bool Recording::Start(const std::string& path, const std::string& launchFlags, std::string& error) {
    if (!recorder_.Start(path, launchFlags, 1.0f / 30, error)) return false;
    // Published only once started, so the exit handler cannot find a recorder whose start failed.
    driver::CurrentRecorder() = &recorder_;
    return true;
}

Recording::~Recording() {
    if (driver::CurrentRecorder() == &recorder_) driver::CurrentRecorder() = nullptr;
}

bool Recording::Finish() {
    const bool whole = recorder_.Finish();
    if (driver::CurrentRecorder() == &recorder_) driver::CurrentRecorder() = nullptr;
    return whole;
}

platform::Vector2 Recording::OnPointer(Pointer what, platform::Vector2 canvas) {
    // The rounded point is both recorded and returned, so the caller can act on exactly what a
    // replay will read.
    platform::Vector2 p = driver::SessionRecorder::Round(canvas);
    if (what == Pointer::Move) recorder_.PointerMove(p);
    else if (what == Pointer::Down) recorder_.PointerDown(p);
    else recorder_.PointerUp(p);
    return p;
}

namespace {
char gCrashPath[4096];

void Say(const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); }

void SaveOnCrash() {
    // Stops a second save when the first one crashes or when exit follows it.
    static volatile std::sig_atomic_t once = 0;
    if (once) return;
    once = 1;
    if (driver::WriteRecordingNow(gCrashPath)) {
        Say("stride: the session that led here is in ");
        Say(gCrashPath);
        Say("\n");
    } else {
        Say("stride: could not keep the session's recording\n");
    }
}

void OnFatalSignal(int sig) {
    SaveOnCrash();
    // With the default action back, raising the signal again ends the process with its original
    // cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
}  // namespace

void InstallCrashPath(const std::string& path) {
    std::snprintf(gCrashPath, sizeof gCrashPath, "%s", path.c_str());
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, OnFatalSignal);
    // A session that ends without its quit (Xlib exits the process when the display connection breaks).
    std::atexit([] {
        if (driver::CurrentRecorder() && driver::CurrentRecorder()->active()) SaveOnCrash();
    });
    std::set_terminate([] {
        SaveOnCrash();
        // The session is already saved, so abort must bypass OnFatalSignal.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    });
}

}  // namespace stride
