/*
 * Gives the program its file access through one replaceable device. The static helpers hand each
 * file operation to the device currently set, or to a shared POSIX one when none is set, and turn
 * its error numbers into booleans, optionals or a status with a readable reason. A second device
 * keeps the files under one root folder in memory and passes paths outside it to another device.
 * Both devices report 0 for success and an errno value for failure, so callers treat them alike.
 * The data path, current device and read limit are process-wide state without locking, so set them
 * before other threads use files.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace platform {

namespace {

// Empty means no path has been chosen yet; PersistentDataPath then fills in the default.
std::string& DataPath() {
    static std::string path;
    return path;
}
// A variable that is set but empty counts as unset, so the result never starts at "/stride" by
// accident. With only HOME=/home/u the result is "/home/u/.local/share/stride".
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/stride";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/stride";
    return "./stride-data";
}

// write() may take fewer bytes than asked, so the loop advances by what was accepted: if 10 bytes
// are left and 4 go out, the next call starts at byte 4 with 6 left. Empty text makes no call and
// succeeds.
int WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

class PosixDevice final : public FileDevice {
public:
    // stat follows symbolic links, so a link reports what it points to. Any failure of stat, such
    // as a dangling link or a folder that may not be searched, reads as Missing.
    FileKind Kind(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
        if (S_ISREG(st.st_mode)) return FileKind::Regular;
        if (S_ISDIR(st.st_mode)) return FileKind::Folder;
        return FileKind::Other;
    }

    // Accepts regular files of at most `limit` bytes. The size from fstat is only a first guess: a
    // 10-byte file gets an 11-byte buffer, the first read brings 10, the next returns 0 and ends
    // the loop, and the buffer is cut back to 10.
    int Read(const std::string& path, std::size_t limit, std::string& out) override {
        // Non-blocking, so opening a FIFO returns at once; the type is checked on what was opened.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return errno;
        int error = 0;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            error = EINVAL;
        } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
            error = EFBIG;
        } else {
            // One byte more than the size tells a file that grew while being read.
            out.resize(static_cast<std::size_t>(st.st_size) + 1);
            std::size_t got = 0;
            while (error == 0) {
                ssize_t n = ::read(fd, out.data() + got, out.size() - got);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    error = errno;
                } else if (n == 0) {
                    break;
                } else if ((got += static_cast<std::size_t>(n)) > limit) {
                    error = EFBIG;
                } else if (got == out.size()) {
                    out.resize(std::min(out.size() * 2, limit + 1));
                }
            }
            out.resize(got);
        }
        ::close(fd);
        // After a failed read the caller gets no partial text.
        if (error != 0) out.clear();
        return error;
    }

    // O_TRUNC empties an existing file before the first byte is written, so a failure midway loses
    // the old content. WriteFileAtomically avoids that by aiming this at a temporary name.
    int Write(const std::string& path, std::string_view text, bool flush) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return errno;
        int error = WriteAll(fd, text);
        if (error == 0 && flush && ::fsync(fd) != 0) error = errno;
        // Some file systems report a failed write only at close, so its result counts too, but it
        // must not replace an earlier error.
        if (::close(fd) != 0 && error == 0) error = errno;
        return error;
    }

    // O_APPEND places each write at the file's current end, even when another process has added to
    // it since the open.
    int Append(const std::string& path, std::string_view text) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return errno;
        int error = WriteAll(fd, text);
        if (::close(fd) != 0 && error == 0) error = errno;
        return error;
    }

    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    // A rename changes the folder, not the file, so the folder itself must be flushed for the new
    // name to survive a power cut.
    int FlushFolder(const std::string& folder) override {
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return error;
    }

    int CreateDirectories(const std::string& path) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return ec ? (ec.value() != 0 ? ec.value() : EIO) : 0;
    }

    // Names are added in the order the system returns them, which is unspecified; Files::List
    // sorts them.
    int List(const std::string& folder, std::vector<std::string>& names) override {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return errno;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        return 0;
    }
};

PosixDevice& PosixFiles() {
    static PosixDevice device;
    return device;
}
// Returns a reference to the pointer so that SetDevice can assign through it. Null selects the
// POSIX device.
FileDevice*& CurrentDevice() {
    static FileDevice* device = nullptr;
    return device;
}
std::size_t& Limit() {
    static std::size_t limit = Files::kDefaultReadLimit;
    return limit;
}

}  // namespace

// Groups the errno values by what a player or maintainer can act on. EINVAL reads as "not a
// regular file" because both devices' Read returns it for a folder.
std::string FileStatus::Reason() const {
    switch (error) {
        case 0: return "no error";
        case ENOSPC:
        case EDQUOT: return "disk full";
        case EROFS:
        case EACCES:
        case EPERM: return "folder read-only";
        case ENOTDIR: return "not a folder";
        case EISDIR: return "a folder is in the way";
        case EINVAL: return "not a regular file";
        case EFBIG: return "file too large";
        case ENOENT: return "missing";
        default: return std::strerror(error);
    }
}

// The folder is created on the first call and again whenever the path has changed. `made` is set
// whether or not creation succeeded, so a failure warns once per path instead of on every call.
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

// The pointer is kept without ownership: the device must outlive its use here, or be replaced by
// null first.
void Files::SetDevice(FileDevice* device) { CurrentDevice() = device; }
FileDevice& Files::Device() { return CurrentDevice() ? *CurrentDevice() : PosixFiles(); }
FileDevice& Files::RealDevice() { return PosixFiles(); }
std::size_t Files::ReadLimit() { return Limit(); }
void Files::SetReadLimit(std::size_t bytes) { Limit() = bytes; }

std::string Files::Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives ".", so the result is always a folder that can
// be opened or flushed.
std::string Files::FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Files::Exists(const std::string& path) { return Kind(path) != FileKind::Missing; }

FileKind Files::Kind(const std::string& path) { return Device().Kind(path); }

// An empty file yields an empty string, while nullopt means failure with the cause in `status`.
std::optional<std::string> Files::ReadText(const std::string& path, FileStatus& status) {
    std::string text;
    status.error = Device().Read(path, ReadLimit(), text);
    if (!status.ok()) return std::nullopt;
    return text;
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    FileStatus status;
    return ReadText(path, status);
}

bool Files::WriteAllText(const std::string& path, const std::string& text) {
    const int error = Device().Write(path, text, /*flush*/ false);
    if (error != 0) Debug::LogWarning("Could not write " + path + ": " + FileStatus{error}.Reason());
    return error == 0;
}

// The text goes to a temporary file, which then replaces `path` in one rename, so a reader finds
// either the old or the new content.
FileStatus Files::WriteFileAtomically(const std::string& path, std::string_view text, bool durable) {
    FileDevice& device = Device();
    // Kept from call to call: the treadmill saves on every frame, and building the name anew took two
    // allocations each time.
    thread_local std::string tmp;
    // The temporary file sits beside the target because a rename cannot cross file systems.
    tmp.assign(path).append(".tmp");
    // Without `durable` nothing is flushed: the game saves on every frame the treadmill wears, and a flush
    // per frame would cost milliseconds. The rename alone guarantees that a killed process leaves the old
    // or the new file whole; only a power cut can lose what was not flushed.
    FileStatus status{device.Write(tmp, text, durable)};
    if (status.ok()) status.error = device.Rename(tmp, path);
    if (!status.ok()) {
        // The old file is still intact here. The result of Remove is ignored, since the write may
        // have failed before creating anything, and the first error is the one to report.
        device.Remove(tmp);
        return status;
    }
    // An error from this step means the new content is in place but may not survive a power cut.
    if (durable) status.error = device.FlushFolder(FolderOf(path));
    return status;
}

bool Files::Rename(const std::string& from, const std::string& to) { return Device().Rename(from, to) == 0; }

bool Files::Remove(const std::string& path) { return Device().Remove(path) == 0; }

bool Files::CreateDirectories(const std::string& path) {
    const int error = Device().CreateDirectories(path);
    if (error != 0) {
        Debug::LogWarning("Could not create folder " + path + ": " + FileStatus{error}.Reason());
        return false;
    }
    return true;
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> names;
    if (Device().List(folder, names) != 0) names.clear();
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::AppendText(const std::string& path, std::string_view text) { return Device().Append(path, text) == 0; }

// Trailing slashes are dropped because Inside expects the separator right after the root:
// "/data//" becomes "/data". Without an outside device, the POSIX one serves other paths.
MemoryFolder::MemoryFolder(std::string root, FileDevice* outside)
    : root_(std::move(root)), outside_(outside ? outside : &PosixFiles()) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// The character after the root decides: with root "/data", "/data/a" is inside but "/database" is
// not. Paths are compared as plain text, so ".." is not resolved.
bool MemoryFolder::Inside(const std::string& path) const {
    return path.size() >= root_.size() && path.compare(0, root_.size(), root_) == 0 &&
           (path.size() == root_.size() || path[root_.size()] == '/');
}

// The root counts as a folder without being listed in folders_.
FileKind MemoryFolder::Kind(const std::string& path) {
    if (!Inside(path)) return outside_->Kind(path);
    if (files_.count(path)) return FileKind::Regular;
    if (path == root_ || folders_.count(path)) return FileKind::Folder;
    return FileKind::Missing;
}

int MemoryFolder::Read(const std::string& path, std::size_t limit, std::string& out) {
    if (!Inside(path)) return outside_->Read(path, limit, out);
    out.clear();
    const auto it = files_.find(path);
    if (it == files_.end()) return folders_.count(path) || path == root_ ? EINVAL : ENOENT;
    if (it->second.size() > limit) return EFBIG;
    out = it->second;
    return 0;
}

int MemoryFolder::Write(const std::string& path, std::string_view text, bool flush) {
    if (!Inside(path)) return outside_->Write(path, text, flush);
    if (path == root_ || folders_.count(path)) return EISDIR;
    // A save writes a new file and renames it over the old one: the buffer the rename freed takes the next
    // new file, so a save per frame allocates nothing once the buffers are large enough.
    auto [file, added] = files_.try_emplace(path);
    // Only a new entry takes the spare buffer; an existing one already has its own capacity.
    if (added) file->second.swap(spare_);
    file->second.assign(text.data(), text.size());
    return 0;
}

int MemoryFolder::Append(const std::string& path, std::string_view text) {
    if (!Inside(path)) return outside_->Append(path, text);
    if (path == root_ || folders_.count(path)) return EISDIR;
    files_[path].append(text.data(), text.size());
    return 0;
}

int MemoryFolder::Rename(const std::string& from, const std::string& to) {
    if (!Inside(from) && !Inside(to)) return outside_->Rename(from, to);
    // A move between memory and the outside device is refused with the error a real rename gives
    // across file systems.
    if (Inside(from) != Inside(to)) return EXDEV;
    const auto it = files_.find(from);
    if (it == files_.end()) return ENOENT;
    // Must come before the swaps: with equal names both references would be the same entry, and
    // the final erase would delete the file.
    if (from == to) return 0;
    if (to == root_ || folders_.count(to)) return EISDIR;
    std::string& target = files_[to];
    // If `from` holds "new" and `to` holds "old", this swap leaves "new" under `to`; the next one
    // moves "old" into spare_, and the emptied source entry is erased.
    target.swap(it->second);
    spare_.swap(it->second);  // the replaced file's bytes, kept for their capacity
    spare_.clear();
    files_.erase(it);
    return 0;
}

int MemoryFolder::Remove(const std::string& path) {
    if (!Inside(path)) return outside_->Remove(path);
    return files_.erase(path) ? 0 : ENOENT;
}

int MemoryFolder::FlushFolder(const std::string& folder) {
    return Inside(folder) ? 0 : outside_->FlushFolder(folder);
}

// Walks upwards and stops at the root: "/data/a/b" under "/data" records "/data/a/b", then
// "/data/a".
int MemoryFolder::CreateDirectories(const std::string& path) {
    if (!Inside(path)) return outside_->CreateDirectories(path);
    for (std::string at = path; at.size() > root_.size(); at = Files::FolderOf(at)) {
        if (files_.count(at)) return ENOTDIR;
        folders_.insert(at);
    }
    return 0;
}

int MemoryFolder::List(const std::string& folder, std::vector<std::string>& names) {
    if (!Inside(folder)) return outside_->List(folder, names);
    if (Kind(folder) != FileKind::Folder) return files_.count(folder) ? ENOTDIR : ENOENT;
    const std::string prefix = folder + "/";
    // Keeps direct children only: for "/data", "/data/c.txt" yields "c.txt", while "/data/a/b.txt"
    // leaves "a/b.txt", whose slash marks it as deeper.
    auto direct = [&](const std::string& path) {
        if (path.compare(0, prefix.size(), prefix) != 0) return;
        const std::string rest = path.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
    };
    for (const auto& [path, text] : files_) direct(path);
    for (const std::string& path : folders_) direct(path);
    return 0;
}

// Looks only in memory and never asks the outside device. The pointer refers to the stored text
// itself, so a later write, rename or removal of that file changes or ends it.
const std::string* MemoryFolder::Text(const std::string& path) const {
    const auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

}  // namespace platform
