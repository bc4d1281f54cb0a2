// The window's session recording: what the player did, as a driver script (--record FILE), kept in
// memory always so that a crash leaves <data>/last-session.stride behind.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <set>
#include <string>

#include "backends/sdl/DesktopApp.h"
#include "driver/GameBoot.h"
#include "driver/SessionRecorder.h"

namespace stride {

// The options AddBootFlags put on `cli`: the ones a recording's session line repeats.
std::set<const CLI::Option*> OptionsSince(const CLI::App& cli, std::size_t before);

// Gives the boot a seed and a fixed start clock when it has none, so the session can be replayed, and
// returns the session line's launch options.
std::string PrepareRecordedBoot(const std::set<const CLI::Option*>& bootOptions, driver::BootOptions& boot);

class Recording : public desktop::InputWatcher {
public:
    // `path` empty: in memory only. False with why when the file cannot be written.
    bool Start(const std::string& path, const std::string& launchFlags, std::string& error);
    ~Recording() override;
    bool Finish();  // false when the file missed a line

    platform::Vector2 OnPointer(Pointer what, platform::Vector2 canvas) override;
    void OnKey(platform::KeyCode key, bool down) override { recorder_.Key(key, down); }
    void OnPause(bool paused) override { recorder_.Pause(paused); }
    void OnAdClosed() override { recorder_.AdClosed(); }
    void BeforeStep() override { recorder_.BeforeFrame(); }
    void AfterStep() override { recorder_.AfterFrame(); }

private:
    driver::SessionRecorder recorder_;
};

// On a crash, an uncaught exception or an exit from inside a library (the display went away): writes the
// recording to `path`, says where, and ends as it would have.
void InstallCrashPath(const std::string& path);

}  // namespace stride
