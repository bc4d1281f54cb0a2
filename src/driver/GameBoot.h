// Starting the game in a process: settings from the command line, the local services, the scenes, and
// the splash scene. Both apps (the window and the headless driver) boot through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "local/LocalServices.h"
#include "platform/Files.h"

namespace driver {

struct BootOptions {
    std::string dataDir;                 // persistent data folder; ":memory:" keeps it in memory; empty: the platform's default
    std::optional<std::uint64_t> seed;   // random seed; none: from the clock
    std::optional<std::string> clock;    // ISO-8601: the wall clock starts fixed there; none: the system's
    bool editorMode = false;             // the save store works on the initial data only
    bool abMode = false;                 // the remote tuning skips its documents
    bool developerKeys = false;          // the developer keys of the training and lobby screens
    bool headless = true;                // no window: a silent audio device that answers like a sound card
    std::optional<std::string> adAppKey;          // none: the game's own key
    std::vector<std::string> attributionTokens;   // five, for races 10..50; empty: the game's own
    local::ServiceOptions services;      // the game's settings in it are filled in by BootGame
    std::string firstScene;              // empty: the splash scene
    bool verbose = false;                // warnings and information also on the terminal
};

// The apps' terminal: quiet unless verbose; the warnings go to the data folder's log (`log` keeps it open).
// Sets the data folder first, so that the log lies next to the save. False with `error` when it can't be
// written (the game still runs).
class WarningLogFile;
bool OpenAppLog(const BootOptions& options, WarningLogFile& log, std::string& error);

// The memory data folder booted with --data-dir :memory:, else null.
platform::MemoryFolder*& MemoryData();
// Writes the memory folder's last save to `path` on the real file system; false with `error` when there is
// no memory folder, no save yet, or the file cannot be written.
bool DumpSave(const std::string& path, std::string& error);

// Applies the options and loads the first scene (at once, before the first frame).
void BootGame(const BootOptions& options);

}  // namespace driver
