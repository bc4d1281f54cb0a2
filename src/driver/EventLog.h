// The event log: every structured record (warnings, scene loads, sounds, haptics, ads, analytics) as
// one JSON line with game time and frame, appended to a file.
#pragma once

#include <cstdio>
#include <string>

namespace driver {

class EventLogFile {
public:
    // Opens (truncates) `path`; an empty path logs nothing. Returns false with a message on failure.
    bool Open(const std::string& path, std::string& error);
    ~EventLogFile();
    EventLogFile() = default;
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

private:
    std::FILE* file_ = nullptr;
    int sink_ = 0;
};

}  // namespace driver
