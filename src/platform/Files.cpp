#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace platform {

namespace {
std::string& DataPath() {
    static std::string path;
    return path;
}
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/stride";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/stride";
    return "./stride-data";
}
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

const std::string& Files::PersistentDataPath() {
    if (DataPath().empty()) DataPath() = DefaultDataPath();
    static std::string made;
    if (made != DataPath()) {
        CreateDirectories(DataPath());
        made = DataPath();
    }
    return DataPath();
}

void Files::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }

std::string Files::Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Files::WriteAllText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Debug::LogWarning("Could not write " + path);
        return false;
    }
    out << text;
    return static_cast<bool>(out);
}

bool Files::WriteFileAtomically(const std::string& path, std::string_view text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogWarning("Could not write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    // No fsync: the game saves on every frame the treadmill wears, and a flush per frame would cost
    // milliseconds. The rename alone already guarantees that a killed process leaves the old or the new
    // file whole (and ext4 flushes a file renamed over another before the rename is committed).
    bool ok = WriteAll(fd, text);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Debug::LogWarning("Could not write " + tmp + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Debug::LogWarning("Could not replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        Debug::LogWarning("Could not create folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::AppendText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

}  // namespace platform
