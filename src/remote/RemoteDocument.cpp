/*
 * Parses a text into a JSON object once, in the constructor, and then answers typed reads that
 * write the target after all checks have passed. A read first looks the value up through Member or
 * Element0Member, which also build the path used in warnings, and then checks its kind and size. A
 * null pointer between these two steps means the fault has been dealt with, so the second step
 * stays silent. If construction fails, usable_ stays false and later reads return false without a
 * further warning, because the constructor has already given the reason.
 */
#include "remote/RemoteDocument.h"

#include <cmath>
#include <limits>

#include "core/JsonFloat.h"
#include "platform/sdk/RemoteConfig.h"
#include "remote/TuningRanges.h"

using nlohmann::json;

namespace {

// The wording is chosen to follow "is" in a warning. Signed and unsigned integers share one phrase
// because the difference is the parser's and not the document's.
const char* KindName(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a number";
        default: return "not a value";
    }
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string Shown(const json& value) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and a read must not
    // throw while composing its warning.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // Text of up to 40 bytes is kept whole; longer text becomes 37 bytes plus three dots, again
    // 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace

// Scans the raw text before it is known to be JSON, so brackets may be unbalanced and the count
// may even drop below zero. For {"a":[1,"]"]} the result is 2, because the bracket inside the
// string is skipped.
int RemoteDocument::NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

RemoteDocument::RemoteDocument(std::string key, std::optional<std::string> text, Reporter report)
    : key_(std::move(key)), report_(std::move(report)) {
    if (!text) {
        Report("", "the document is missing; its values keep their current values");
        return;
    }
    // Has to come before the parse to be of use. Exactly 64 levels pass and 65 are refused.
    if (NestingDepth(*text) > kMaxDepth) {
        Report("", "the text nests deeper than " + std::to_string(kMaxDepth) + " levels; its values keep their current values");
        return;
    }
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    root_ = json::parse(*text, nullptr, /*allow_exceptions*/ false);
    if (root_.is_discarded()) {
        Report("", "the text is not JSON; its values keep their current values");
        return;
    }
    // A bare array or number is valid JSON but has no members to look up by name.
    if (!root_.is_object()) {
        Report("", std::string("the text is ") + KindName(root_) + ", not a JSON object; its values keep their current values");
        return;
    }
    usable_ = true;
}

RemoteDocument RemoteDocument::Fetch(const std::string& key, Reporter report) {
    return RemoteDocument(key, platform::RemoteConfig::GetString(key), std::move(report));
}

void RemoteDocument::Report(const std::string& path, const std::string& fault) const {
    if (!report_) return;
    // A finished line reads: Remote settings "RaceSettings" "JoiningDuration": missing; kept the
    // current value.
    report_("Remote settings \"" + key_ + "\"" + (path.empty() ? "" : " " + path) + ": " + fault);
}

// Unlike Member it reports nothing, so a caller can give absence its own meaning. An unusable
// document also answers false.
bool RemoteDocument::Has(std::string_view member) const {
    return usable_ && root_.find(std::string(member)) != root_.end();
}

// The returned pointer refers into root_ and is valid only while this document lives.
const json* RemoteDocument::Member(std::string_view member, std::string& path) const {
    path = Quoted(member);
    if (!usable_) return nullptr;
    auto it = root_.find(std::string(member));
    if (it == root_.end()) {
        Report(path, "missing; kept the current value");
        return nullptr;
    }
    return &*it;
}

const json* RemoteDocument::Element0Member(std::string_view array, std::string_view member, std::string& path) const {
    // Faults of the array itself are reported once for the array, not once per member read from it.
    const std::string arrayPath = Quoted(array) + " [0]";
    path = arrayPath + " " + Quoted(member);
    if (!usable_) return nullptr;
    auto it = root_.find(std::string(array));
    if (it == root_.end()) {
        // The text leaves out the member, so reading Speed, Stamina and Income from a missing
        // "BaseCosts" produces three identical lines, which RemoteManager::Report logs once.
        Report(arrayPath, "missing; its members keep their current values");
        return nullptr;
    }
    if (!it->is_array()) {
        Report(arrayPath, Quoted(array) + " is " + KindName(*it) + ", not an array; its members keep their current values");
        return nullptr;
    }
    if (it->empty()) {
        Report(arrayPath, "the array has no element 0; its members keep their current values");
        return nullptr;
    }
    // The emptiness check above is required, since indexing a const array out of range is
    // undefined.
    const json& first = (*it)[0];
    if (!first.is_object()) {
        Report(arrayPath, "element 0 is " + std::string(KindName(first)) + ", not an object; its members keep their current values");
        return nullptr;
    }
    auto inner = first.find(std::string(member));
    if (inner == first.end()) {
        Report(path, "missing; kept the current value");
        return nullptr;
    }
    return &*inner;
}

bool RemoteDocument::ToFloat(const json* value, const std::string& path, float& out) const {
    if (!value) return false;
    if (!value->is_number()) {
        Report(path, std::string("is ") + KindName(*value) + " (" + Shown(*value) + "), not a number; kept the current value");
        return false;
    }
    // Reading as double first lets a value such as 1e39 be refused before the narrowing cast,
    // which would be undefined for it.
    const double wide = value->get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
        Report(path, Shown(*value) + " does not fit a 32-bit float; kept the current value");
        return false;
    }
    const float narrow = static_cast<float>(wide);
    // The range is tested on the narrowed value, the one that would be stored.
    if (!Acceptable(path, narrow)) return false;
    out = narrow;
    return true;
}

bool RemoteDocument::Acceptable(const std::string& path, float value) const {
    // The path is half of the lookup key, so it must be spelled exactly as in the warnings, quotes
    // included. A path with no range entry is accepted.
    const TuningRange* range = TuningRanges::Find(key_, path);
    if (!range || TuningRanges::Accepts(*range, value)) return true;
    std::string shown;
    AppendFloat(shown, value);
    Report(path, shown + " is outside the accepted range (" + TuningRanges::Describe(*range) + "): " + range->why +
                     "; kept the current value");
    return false;
}

bool RemoteDocument::ToInt(const json* value, const std::string& path, std::int32_t& out) const {
    if (!value) return false;
    if (value->is_number_integer()) {  // signed or unsigned
        // Unsigned values are compared as unsigned, because one above the signed 64-bit limit
        // would turn negative if read as signed. 3000000000 is refused here; -5 takes the signed
        // branch.
        const bool fits = value->is_number_unsigned()
                              ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                              : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            Report(path, Shown(*value) + " does not fit a 32-bit whole number; kept the current value");
            return false;
        }
        out = static_cast<std::int32_t>(value->get<std::int64_t>());
        return true;
    }
    if (value->is_number_float()) {
        // 3.0 is a whole number written with a point; 3.5 is not.
        const double wide = value->get<double>();
        // Both 32-bit limits are exact in a double, so the comparison doesn't round and the cast
        // below stays in range.
        if (std::isfinite(wide) && std::floor(wide) == wide && wide >= std::numeric_limits<std::int32_t>::min() &&
            wide <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(wide);
            return true;
        }
        Report(path, Shown(*value) + " is not a 32-bit whole number; kept the current value");
        return false;
    }
    Report(path, std::string("is ") + KindName(*value) + " (" + Shown(*value) + "), not a whole number; kept the current value");
    return false;
}

bool RemoteDocument::ReadFloat(std::string_view member, float& out) const {
    std::string path;
    // Both calls share `path` by reference; the lookup has filled it by the time ToFloat's body
    // runs.
    return ToFloat(Member(member, path), path, out);
}

bool RemoteDocument::ReadInt(std::string_view member, std::int32_t& out) const {
    std::string path;
    return ToInt(Member(member, path), path, out);
}

bool RemoteDocument::ReadBool(std::string_view member, bool& out) const {
    std::string path;
    const json* value = Member(member, path);
    if (!value) return false;
    // Numbers aren't converted: 0 and 1 are refused like any other kind.
    if (!value->is_boolean()) {
        Report(path, std::string("is ") + KindName(*value) + " (" + Shown(*value) + "), not true/false; kept the current value");
        return false;
    }
    out = value->get<bool>();
    return true;
}

// ReadFloat("BaseCosts", "Speed", x) reads the member "Speed" of the first object in the array
// "BaseCosts".
bool RemoteDocument::ReadFloat(std::string_view array, std::string_view member, float& out) const {
    std::string path;
    return ToFloat(Element0Member(array, member, path), path, out);
}

bool RemoteDocument::ReadInt(std::string_view array, std::string_view member, std::int32_t& out) const {
    std::string path;
    return ToInt(Element0Member(array, member, path), path, out);
}
