// The remote-configuration service of this machine: documents as files "<key>.json". The shipped
// defaults are overridden key by key by the documents last taken from a folder (cached in the data
// folder), then by the data folder's "remote-config/", then by a folder given on the command line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/RemoteConfig.h"

namespace local {

class FolderRemoteConfig : public platform::RemoteConfigService {
public:
    static constexpr const char* kDataFolderName = "remote-config";
    static constexpr const char* kCacheFolderName = "remote-config-cache";

    // Reads the layers now; documents taken from a folder are written to the cache.
    void Load(const std::string& defaultsDir, const std::string& dataDir, const std::string& overrideDir);

    std::optional<std::string> GetString(const std::string& key) const override;
    // What a designer would do on the dashboard (scripts and tests).
    void Set(const std::string& key, std::string text);
    void Remove(const std::string& key);
    // Where each key's text came from ("defaults", "cache", a folder path), for warnings and tests.
    const std::map<std::string, std::string>& sources() const { return sources_; }

private:
    // Every "<key>.json" of a folder; false when the folder does not exist.
    bool ReadFolder(const std::string& folder, const std::string& source, std::map<std::string, std::string>& taken);

    std::map<std::string, std::string> documents_;
    std::map<std::string, std::string> sources_;
};

}  // namespace local
