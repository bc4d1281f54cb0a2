// One remote tuning document, fetched and parsed, with typed reads that never throw: a value that is
// missing or of the wrong kind leaves the target untouched and reports why.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class RemoteDocument {
public:
    // Called with one line naming the document, the path and the fault.
    using Reporter = std::function<void(const std::string&)>;

    // Deeper nesting than this is refused before parsing: no tuning document needs it.
    static constexpr int kMaxDepth = 64;

    RemoteDocument(std::string key, std::optional<std::string> text, Reporter report);
    // Fetches the text from the remote-configuration service.
    static RemoteDocument Fetch(const std::string& key, Reporter report);

    const std::string& key() const { return key_; }
    bool usable() const { return usable_; }  // a JSON object was read

    // Top-level member: "Member".
    bool ReadFloat(std::string_view member, float& out) const;
    bool ReadInt(std::string_view member, std::int32_t& out) const;
    bool ReadBool(std::string_view member, bool& out) const;
    // Member of element 0 of an array: "Array" [0] "Member".
    bool ReadFloat(std::string_view array, std::string_view member, float& out) const;
    bool ReadInt(std::string_view array, std::string_view member, std::int32_t& out) const;

    // Whether the top-level member exists at all (for the by-name mapping of a whole record).
    bool Has(std::string_view member) const;
    // Whether the value at `path` (as the warnings print it) is within its range; reports it when not.
    bool Acceptable(const std::string& path, float value) const;

    // Nesting depth of a JSON text, counted over brackets outside strings.
    static int NestingDepth(std::string_view text);

private:
    const nlohmann::json* Member(std::string_view member, std::string& path) const;
    const nlohmann::json* Element0Member(std::string_view array, std::string_view member, std::string& path) const;
    bool ToFloat(const nlohmann::json* value, const std::string& path, float& out) const;
    bool ToInt(const nlohmann::json* value, const std::string& path, std::int32_t& out) const;
    void Report(const std::string& path, const std::string& fault) const;

    std::string key_;
    nlohmann::json root_;
    bool usable_ = false;
    Reporter report_;
};
