// The persistent data folder and whole-file I/O, over a replaceable device (FileDevice): the real file
// system by default; tests put a recording one in its place.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a file operation gave: 0 or an errno value, with the reason in a player's words.
struct FileStatus {
    int error = 0;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    // "disk full", "folder read-only", "not a folder", ... (else the system's own text).
    std::string Reason() const;
};

enum class FileKind { Missing, Regular, Folder, Other };

// The primitive operations a data folder needs. Every one is synchronous; errors come back as errno values.
class FileDevice {
public:
    virtual ~FileDevice() = default;
    virtual FileKind Kind(const std::string& path) = 0;
    // Reads a regular file whole. A file that is not regular is refused without blocking on it (EINVAL:
    // FIFOs, devices), one longer than `limit` bytes with EFBIG.
    virtual int Read(const std::string& path, std::size_t limit, std::string& out) = 0;
    // Creates or truncates `path` and writes `text`; with `flush`, the data is on the device on return.
    virtual int Write(const std::string& path, std::string_view text, bool flush) = 0;
    virtual int Append(const std::string& path, std::string_view text) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // Puts the folder's entries (creations, renames, removals) on the device.
    virtual int FlushFolder(const std::string& folder) = 0;
    virtual int CreateDirectories(const std::string& path) = 0;
    // The names of a folder's entries, in no particular order; a device that keeps no folders says so.
    virtual int List(const std::string& /*folder*/, std::vector<std::string>& /*names*/) { return ENOTSUP; }
};

// A data folder kept in memory: every path under `root` lives in a map, every other path (the game's shipped
// assets) goes to `outside`. Nothing is flushed because nothing outlives the process; the bytes can be
// written out on request (Text).
class MemoryFolder final : public FileDevice {
public:
    explicit MemoryFolder(std::string root, FileDevice* outside = nullptr);

    FileKind Kind(const std::string& path) override;
    int Read(const std::string& path, std::size_t limit, std::string& out) override;
    int Write(const std::string& path, std::string_view text, bool flush) override;
    int Append(const std::string& path, std::string_view text) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int FlushFolder(const std::string& folder) override;
    int CreateDirectories(const std::string& path) override;
    int List(const std::string& folder, std::vector<std::string>& names) override;

    const std::string& root() const { return root_; }
    // A file's bytes, or null when it does not exist.
    const std::string* Text(const std::string& path) const;

private:
    bool Inside(const std::string& path) const;
    std::string root_;
    FileDevice* outside_;
    std::map<std::string, std::string> files_;
    std::string spare_;  // an emptied buffer for the next new file
    std::set<std::string> folders_;
};

class Files {
public:
    // The --data-dir name of a data folder kept in memory (MemoryFolder).
    static constexpr const char* kMemoryFolderName = ":memory:";

    // Files longer than this are not read (a save linked to /dev/zero must not eat the memory).
    static constexpr std::size_t kDefaultReadLimit = 4u << 20;

    // The folder where the game keeps its save and service files. Settable (--data-dir); by default the
    // platform's per-user data folder ($XDG_DATA_HOME/stride or ~/.local/share/stride). Created on demand.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // The device every call below goes to; null puts the real file system back. Not owned.
    static void SetDevice(FileDevice* device);
    static FileDevice& Device();
    // The real file system, whichever device is in place.
    static FileDevice& RealDevice();
    static std::size_t ReadLimit();
    static void SetReadLimit(std::size_t bytes);

    // Joins a folder and a file name with the platform's directory separator.
    static std::string Join(const std::string& folder, const std::string& name);
    static std::string FolderOf(const std::string& path);

    static bool Exists(const std::string& path);
    static FileKind Kind(const std::string& path);
    // A regular file of at most ReadLimit() bytes; `status` says why not (EINVAL: not a regular file,
    // EFBIG: too large, ENOENT: missing).
    static std::optional<std::string> ReadText(const std::string& path, FileStatus& status);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Plain overwrite (truncate + write). Returns false and logs a warning on failure.
    static bool WriteAllText(const std::string& path, const std::string& text);
    // Writes to a temporary file in the same folder, then renames it over `path`, so a crash leaves either
    // the old or the new content, never a half-written file. Logs nothing: the caller decides how often a
    // failure is worth telling. With `durable`, the data and then the folder are flushed, so a power cut
    // after the return still finds the new content.
    static FileStatus WriteFileAtomically(const std::string& path, std::string_view text, bool durable = false);
    static bool Rename(const std::string& from, const std::string& to);
    static bool Remove(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    // The names in a folder, sorted; empty when it cannot be listed.
    static std::vector<std::string> List(const std::string& folder);
    static bool AppendText(const std::string& path, std::string_view text);
};

}  // namespace platform
