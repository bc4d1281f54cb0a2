/*
 * Resolves text paths such as TeamData.characterOrder[2] to typed pointers into a Data tree, and
 * formats, sets or lists the fields behind them. FindField has SplitPath cut the path into steps,
 * then a Resolver follows them through the records' VisitFields lists until it reaches a single
 * value, which MakeRef wraps as a FieldRef. ForEachField walks the same lists with a Lister and
 * builds paths in the same form. A FieldRef holds a raw pointer, so it lasts only as long as the
 * Data, and one into a list only until the list reallocates.
 */
#include "core/RecordFields.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "core/JsonFloat.h"
#include "core/RecordTraits.h"

namespace {

// Depends on T so that the static_assert in MakeRef fires only when an unsupported type is
// instantiated, not whenever the template is parsed.
template <class>
inline constexpr bool kUnsupportedField = false;

// Reads through the field's real type T and then converts. FieldRef keeps a pointer to the
// instance made for T, as its target pointer has lost the type.
template <class T>
std::int32_t ReadAsInt(const void* target) {
    return static_cast<std::int32_t>(*static_cast<const T*>(target));
}
template <class T>
void WriteAsInt(void* target, std::int32_t value) {
    *static_cast<T*>(target) = static_cast<T>(value);
}

// Picks the kind from the C++ type at compile time. readInt and writeInt are set for Int only, so
// GetInt and SetInt must not be called on another kind.
template <class T>
FieldRef MakeRef(T& value) {
    FieldRef ref;
    ref.target = &value;
    if constexpr (std::is_same_v<T, bool>) {
        ref.kind = FieldRef::Kind::Bool;
    } else if constexpr (std::is_same_v<T, float>) {
        ref.kind = FieldRef::Kind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        ref.kind = FieldRef::Kind::String;
    } else if constexpr (std::is_same_v<T, std::int32_t> || records::Enum<T>) {
        ref.kind = FieldRef::Kind::Int;
        ref.readInt = &ReadAsInt<T>;
        ref.writeInt = &WriteAsInt<T>;
    } else {
        static_assert(kUnsupportedField<T>, "not a value field");
    }
    return ref;
}

// One step of a path: a field name or a list index.
struct Step {
    std::string_view name;  // empty for an index
    std::size_t index = 0;
};

// Cuts the path into a record name and steps without checking that they exist.
// TeamData.characters[1].isUnlocked gives the record TeamData and the steps characters, index 1
// and isUnlocked. The names are views into the path's text, which must outlive the steps.
bool SplitPath(std::string_view path, std::string_view& recordName, std::vector<Step>& steps, std::string& error) {
    const auto malformed = [&](std::string_view why) {
        error = "malformed field path '" + std::string(path) + "': " + std::string(why);
        return false;
    };
    const std::size_t dot = path.find('.');
    recordName = path.substr(0, dot);
    if (recordName.empty()) return malformed("it must start with a record name, for example GameplayData.money");
    if (recordName.find('[') != std::string_view::npos) return malformed("a record name takes no index");
    // A record name alone is well formed and has no steps; Resolver::Stop then reports that it is
    // a record.
    if (dot == std::string_view::npos) return true;
    std::size_t i = dot + 1;
    while (true) {
        std::size_t start = i;
        while (i < path.size() && path[i] != '.' && path[i] != '[') ++i;
        if (i == start) return malformed("empty field name");
        steps.push_back({path.substr(start, i - start), 0});
        while (i < path.size() && path[i] == '[') {
            const std::size_t close = path.find(']', i);
            if (close == std::string_view::npos) return malformed("missing ']'");
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            std::size_t index = 0;
            // Reading into an unsigned type refuses a minus sign, and the pointer check refuses
            // trailing text, so [-1] and [1x] both fail here.
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
                return malformed("an index must be a whole number, not '" + std::string(digits) + "'");
            }
            steps.push_back({{}, index});
            i = close + 1;
        }
        if (i == path.size()) return true;
        if (path[i] != '.') return malformed("expected '.' or '[' after ']'");
        ++i;
    }
}

// Follows the steps from one record, recursing with the static type of each field so that a typed
// FieldRef can be made at the end. walked_ grows with every step taken and gives the error
// messages the part of the path that did resolve.
class Resolver {
public:
    Resolver(const std::vector<Step>& steps, std::string& error, std::string walked)
        : steps_(steps), error_(error), walked_(std::move(walked)) {}

    template <class T>
    std::optional<FieldRef> Resolve(T& value, std::size_t at) {
        if (at == steps_.size()) return Stop(value);
        const Step& step = steps_[at];
        if constexpr (records::Record<T>) {
            if (step.name.empty()) return Fail(walked_ + " is a record, not a list; it takes no index");
            std::optional<FieldRef> result;
            bool found = false;
            // VisitFields cannot stop early, so once found is set the remaining fields are passed
            // over.
            T::VisitFields(value, [&](std::string_view name, auto& field) {
                if (found || name != step.name) return;
                found = true;
                walked_.push_back('.');
                walked_.append(name);
                result = Resolve(field, at + 1);
            });
            // found is set even if the recursion failed, so a deeper error is not overwritten by
            // this one.
            if (!found) {
                return Fail("unknown field '" + std::string(step.name) + "' in " + walked_ + " (a " +
                            std::string(T::kRecordName) + ")");
            }
            return result;
        } else if constexpr (records::List<T>) {
            if (!step.name.empty()) {
                return Fail(walked_ + " is a list; give an index before '." + std::string(step.name) + "'");
            }
            if (step.index >= value.size()) {
                return Fail("index " + std::to_string(step.index) + " out of range: " + walked_ + " has " +
                            std::to_string(value.size()) + " entries");
            }
            walked_.append("[" + std::to_string(step.index) + "]");
            return Resolve(value[step.index], at + 1);
        } else {
            return Fail(walked_ + " is a single value; it has no " +
                        (step.name.empty() ? std::string("entries") : "field '" + std::string(step.name) + "'"));
        }
    }

private:
    template <class T>
    std::optional<FieldRef> Stop(T& value) {
        if constexpr (records::Record<T>) {
            return Fail(walked_ + " is a record (" + std::string(T::kRecordName) + "); name one of its fields");
        } else if constexpr (records::List<T>) {
            return Fail(walked_ + " is a list of " + std::to_string(value.size()) + " entries; give an index");
        } else {
            return MakeRef(value);
        }
    }

    std::optional<FieldRef> Fail(std::string message) {
        error_ = std::move(message);
        return std::nullopt;
    }

    const std::vector<Step>& steps_;
    std::string& error_;
    std::string walked_;
};

// Lists the type names FindField compares with, taken from a default Data, so a new record shows
// up in the message by itself.
std::string RecordNames() {
    std::string names;
    const Data probe;
    Data::VisitFields(probe, [&](std::string_view, const auto& field) {
        if (!names.empty()) names.append(", ");
        names.append(std::remove_cvref_t<decltype(field)>::kRecordName);
    });
    return names;
}

// Depth-first walk that reports each single value. One path_ buffer is shared by the whole walk:
// each level appends its segment and cuts back to mark afterwards. The visitor gets a reference to
// that buffer and must copy the path to keep it.
class Lister {
public:
    explicit Lister(const std::function<void(const std::string&, const FieldRef&)>& visit) : visit_(visit) {}

    template <class T>
    void Walk(T& value) {
        if constexpr (records::Record<T>) {
            T::VisitFields(value, [&](std::string_view name, auto& field) {
                const std::size_t mark = path_.size();
                path_.push_back('.');
                path_.append(name);
                Walk(field);
                path_.resize(mark);
            });
        } else if constexpr (records::List<T>) {
            // An empty list reports nothing, so a listing does not show that it exists.
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::size_t mark = path_.size();
                path_.append("[" + std::to_string(i) + "]");
                Walk(value[i]);
                path_.resize(mark);
            }
        } else {
            visit_(path_, MakeRef(value));
        }
    }
    void Root(std::string_view recordName) { path_.assign(recordName); }

private:
    const std::function<void(const std::string&, const FieldRef&)>& visit_;
    std::string path_;
};

}  // namespace

std::string_view KindName(FieldRef::Kind kind) {
    switch (kind) {
        case FieldRef::Kind::Bool: return "bool";
        case FieldRef::Kind::Int: return "int";
        case FieldRef::Kind::Float: return "float";
        case FieldRef::Kind::String: return "string";
    }
    return "unknown";
}

// Matches the first segment against the type name (GameplayData), not the member name
// (gameplayData). The error text is written only on failure.
std::optional<FieldRef> FindField(Data& data, std::string_view path, std::string& error) {
    std::string_view recordName;
    std::vector<Step> steps;
    if (!SplitPath(path, recordName, steps, error)) return std::nullopt;
    std::optional<FieldRef> result;
    bool found = false;
    Data::VisitFields(data, [&](std::string_view, auto& record) {
        using R = std::remove_cvref_t<decltype(record)>;
        if (found || R::kRecordName != recordName) return;
        found = true;
        Resolver resolver(steps, error, std::string(R::kRecordName));
        result = resolver.Resolve(record, 0);
    });
    if (!found) {
        error = "unknown record '" + std::string(recordName) + "' (records: " + RecordNames() + ")";
        return std::nullopt;
    }
    return result;
}

std::string FormatField(const FieldRef& field) {
    switch (field.kind) {
        case FieldRef::Kind::Bool: return field.GetBool() ? "true" : "false";
        case FieldRef::Kind::Int: return std::to_string(field.GetInt());
        case FieldRef::Kind::Float: {
            const float value = field.GetFloat();
            // Non-finite values are handled before AppendFloat, which would write null for them.
            if (std::isnan(value)) return "nan";
            if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
            std::string text;
            AppendFloat(text, value);
            return text;
        }
        case FieldRef::Kind::String: return field.GetString();
    }
    return {};
}

bool SetField(const FieldRef& field, std::string_view text, std::string& error) {
    const std::string quoted = "'" + std::string(text) + "'";
    switch (field.kind) {
        case FieldRef::Kind::Bool:
            if (text == "true" || text == "false") {
                field.SetBool(text == "true");
                return true;
            }
            error = "expected true or false, got " + quoted;
            return false;
        case FieldRef::Kind::Int: {
            std::int32_t value = 0;
            const char* end = text.data() + text.size();
            const auto result = std::from_chars(text.data(), end, value);
            // Tested first to tell 2147483648, a number that is too large, from text that is no
            // whole number.
            if (result.ec == std::errc::result_out_of_range) {
                error = quoted + " does not fit a 32-bit integer";
                return false;
            }
            if (text.empty() || result.ec != std::errc() || result.ptr != end) {
                error = "expected a whole number, got " + quoted;
                return false;
            }
            field.SetInt(value);
            return true;
        }
        case FieldRef::Kind::Float: {
            float value = 0;
            if (!ParseFloat(text, value)) {
                error = "expected a finite number that fits a float, got " + quoted;
                return false;
            }
            field.SetFloat(value);
            return true;
        }
        case FieldRef::Kind::String: field.SetString(std::string(text)); return true;
    }
    error = "unknown field kind";
    return false;
}

// Root resets the path for each record, so paths begin with the record's type name and not with
// Data.
void ForEachField(Data& data, const std::function<void(const std::string& path, const FieldRef& field)>& visit) {
    Lister lister(visit);
    Data::VisitFields(data, [&](std::string_view, auto& record) {
        lister.Root(std::remove_cvref_t<decltype(record)>::kRecordName);
        lister.Walk(record);
    });
}
