// Pictures the atlases made once (glyph fields, painted sprites), kept in a file of the data folder so
// the next start uploads them instead of making them again. The file carries a version key: the inputs
// that decide every pixel (font files, sizes, the art's code). A file made for another key, or damaged,
// is never used: it is made afresh, with a line in the log saying why.
//
//   AtlasCache cache("glyph-cache.bin", key);
//   if (const std::string* bytes = cache.Find(name)) use(*bytes); else cache.Put(name, make());
//   cache.FrameDone();   // once a frame: writes the file when the new entries have settled
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace desktop {

class AtlasCache {
public:
    // `fileName` in the data folder; `versionKey`: anything that changes when a stored picture would.
    AtlasCache(std::string fileName, std::string versionKey);
    ~AtlasCache();
    AtlasCache(const AtlasCache&) = delete;
    AtlasCache& operator=(const AtlasCache&) = delete;

    // The stored bytes of an entry, or null. The file is read on the first call (after the game has set
    // its data folder), not when the window opens.
    const std::string* Find(const std::string& name);
    // Keeps a new entry (written with the file later). Entries past the size budget are not kept.
    void Put(const std::string& name, std::string bytes);
    // Counts a drawn frame; a second after the last new entry the file is written.
    void FrameDone();
    // Writes the file now if it lacks entries (false: it could not be written).
    bool Save();

    const std::string& path() const { return path_; }
    std::size_t hits() const { return hits_; }  // Find calls answered from the file

    // The file's bytes for these entries (the format Load reads), and a short hash for version keys.
    static std::string Serialise(std::string_view key, const std::unordered_map<std::string, std::string>& entries);
    static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = 0xCBF29CE484222325ull);

    static constexpr std::size_t kBudget = 3u << 20;  // under the data folder's read limit
    static constexpr int kSettleFrames = 30;

private:
    void Load();
    std::string fileName_, key_, path_;
    bool loaded_ = false, dirty_ = false;
    int quietFrames_ = 0;
    std::size_t bytes_ = 0, hits_ = 0;
    std::unordered_map<std::string, std::string> entries_;
};

}  // namespace desktop
