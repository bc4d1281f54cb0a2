// The persistent data folder and whole-file text I/O.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Files {
public:
    // The folder where the game keeps its save and service files. Settable (--data-dir); by default the
    // platform's per-user data folder ($XDG_DATA_HOME/stride or ~/.local/share/stride). Created on demand.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Joins a folder and a file name with the platform's directory separator.
    static std::string Join(const std::string& folder, const std::string& name);

    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Plain overwrite (truncate + write). Returns false and logs a warning on failure.
    static bool WriteAllText(const std::string& path, const std::string& text);
    // Writes to a temporary file in the same folder, flushes it, then renames it over `path`, so a crash
    // leaves either the old or the new content, never a half-written file.
    static bool WriteFileAtomically(const std::string& path, std::string_view text);
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    static bool AppendText(const std::string& path, std::string_view text);
};

}  // namespace platform
