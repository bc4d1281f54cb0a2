// The event log: every structured record (warnings, scene loads, sounds, haptics, ads, analytics, saves,
// bus events) as one JSON line with game time and frame, appended to a file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace driver {

class BusRecorder;

class EventLogFile {
public:
    // Opens (truncates) `path` and records the bus into it; an empty path logs nothing. Returns false with a
    // message on failure.
    bool Open(const std::string& path, std::string& error);
    // Stops logging and closes the file; false with `error` when the file missed a line (a full disk, say).
    bool Close(std::string& error);
    ~EventLogFile();
    EventLogFile() = default;
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    int sink_ = 0;
    std::unique_ptr<BusRecorder> bus_;
};

// The game's own warnings, one line each with the game time, in `stride.log` of the data folder (truncated
// at every launch): a normal start keeps the terminal quiet, and what went wrong can still be read.
class WarningLogFile {
public:
    // Opens `<folder>/stride.log`; on failure nothing is logged and `error` says why.
    bool Open(const std::string& folder, std::string& error);
    ~WarningLogFile();
    WarningLogFile() = default;
    WarningLogFile(const WarningLogFile&) = delete;
    WarningLogFile& operator=(const WarningLogFile&) = delete;

private:
    std::FILE* file_ = nullptr;
    int sink_ = 0;
};

// While it lives, every bus notification and query becomes a record of kind "bus": the slot's name
// ("event") and its arguments as text ("args"). Raises cost nothing more when none is attached.
class BusRecorder {
public:
    BusRecorder();
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;
};

// One bus argument as text: numbers, bools, strings and enums as themselves, colours as r,g,b,a, sprites
// by name, objects and components by their object's name ("null" for none); other types by type name.
std::string BusArgText(const platform::BusArg& arg);

}  // namespace driver
