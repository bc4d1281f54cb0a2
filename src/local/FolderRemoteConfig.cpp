/*
 * Builds one map from key to document text by reading folders in rising order of precedence, so a
 * later folder replaces the text an earlier one gave for the same key. A second map, changed in
 * step with it, records where each text came from. What comes from the folders other than the
 * defaults is also written to the cache folder, which the next Load reads right after the
 * defaults.
 */
#include "local/FolderRemoteConfig.h"

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using platform::Debug;
using platform::Files;

namespace local {

bool FolderRemoteConfig::ReadFolder(const std::string& folder, const std::string& source,
                                    std::map<std::string, std::string>& taken) {
    // Through the data folder's device, like the save: the cache lives in the data folder.
    if (folder.empty() || Files::Kind(folder) != platform::FileKind::Folder) return false;
    constexpr std::string_view kExtension = ".json";
    for (const std::string& name : Files::List(folder)) {
        // The size test leaves out a file named just ".json", whose key would be empty.
        if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) continue;
        const std::string file = Files::Join(folder, name);
        if (Files::Kind(file) != platform::FileKind::Regular) continue;
        platform::FileStatus status;
        std::optional<std::string> text = Files::ReadText(file, status);
        // The key keeps the text of a lower layer, if one gave it; one unreadable file does not
        // stop the rest of the folder.
        if (!text) {
            Debug::LogWarning("Remote config: could not read " + file + " (" + status.Reason() +
                              "); that document is not taken");
            continue;
        }
        const std::string key = name.substr(0, name.size() - kExtension.size());
        // The copy has to come first: the next line moves the text out.
        taken[key] = *text;
        documents_[key] = std::move(*text);
        sources_[key] = source;
    }
    return true;
}

void FolderRemoteConfig::Load(const std::string& defaultsDir, const std::string& dataDir, const std::string& overrideDir) {
    documents_.clear();
    sources_.clear();
    // The defaults go into `ignored` so that they are not cached. A cached default would override
    // a newer default shipped later.
    std::map<std::string, std::string> ignored, fromFolders;
    if (!ReadFolder(defaultsDir, "defaults", ignored))
        Debug::LogWarning("Remote config: no default documents at " + defaultsDir);
    const std::string cacheDir = Files::Join(dataDir, kCacheFolderName);
    ReadFolder(cacheDir, "cache", fromFolders);
    const std::string dataConfig = Files::Join(dataDir, kDataFolderName);
    ReadFolder(dataConfig, dataConfig, fromFolders);
    if (!overrideDir.empty() && !ReadFolder(overrideDir, overrideDir, fromFolders))
        Debug::LogWarning("Remote config: the folder " + overrideDir + " does not exist; using the other documents");
    // With nothing taken, the cache folder is neither created nor touched.
    if (fromFolders.empty()) return;
    // The last documents taken stay available to a later launch without the folder, as a real SDK's cache.
    Files::CreateDirectories(cacheDir);
    for (const auto& [key, text] : fromFolders) {
        const std::string path = Files::Join(cacheDir, key + ".json");
        if (auto status = Files::WriteFileAtomically(path, text); !status)
            Debug::LogWarning("Remote config: could not cache " + path + ": " + status.Reason());
    }
}

std::optional<std::string> FolderRemoteConfig::GetString(const std::string& key) const {
    auto it = documents_.find(key);
    if (it == documents_.end()) return std::nullopt;
    return it->second;
}

void FolderRemoteConfig::Set(const std::string& key, std::string text) {
    // Lasts only until the next Load, which clears both maps; nothing is written to the cache
    // here.
    documents_[key] = std::move(text);
    sources_[key] = "set";
}

void FolderRemoteConfig::Remove(const std::string& key) {
    documents_.erase(key);
    sources_.erase(key);
}

}  // namespace local
