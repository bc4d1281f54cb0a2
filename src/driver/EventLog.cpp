#include "driver/EventLog.h"

#include <cerrno>
#include <cstring>

#include "core/JsonFloat.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace driver {

bool EventLogFile::Open(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the event log " + path + ": " + std::strerror(errno);
        return false;
    }
    std::FILE* f = file_;
    sink_ = platform::Debug::AddSink([f](const platform::LogRecord& r) {
        std::string line = "{\"t\":";
        AppendFloat(line, platform::Time::time());
        line += ",\"frame\":" + std::to_string(platform::Time::frameCount());
        line += ",\"kind\":" + platform::Debug::Quote(r.kind);
        if (!r.message.empty()) line += ",\"message\":" + platform::Debug::Quote(r.message);
        for (const auto& [name, value] : r.fields) line += "," + platform::Debug::Quote(name) + ":" + value;
        line += "}\n";
        std::fputs(line.c_str(), f);
    });
    return true;
}

EventLogFile::~EventLogFile() {
    if (sink_) platform::Debug::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

}  // namespace driver
