#include "core/SaveJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/JsonFloat.h"
#include "core/RecordTraits.h"

namespace {

template <class>
inline constexpr bool kUnsupportedField = false;

// ---------------------------------------------------------------------------------------------------------
// Writing

// Writes into a std::string through a raw pointer: one capacity check per token instead of one per
// character. The string's capacity is kept from save to save.
class Sink {
public:
    // The whole string is the room and the text ends at Length(): the bytes past it are left as they were,
    // so a save does not zero-fill its buffer again (that fill cost more than writing the text).
    static constexpr struct KeepRoom {} kKeepRoom{};

    // The text is the string itself once Finish has run.
    explicit Sink(std::string& out) : out_(out) {
        out_.clear();
        out_.resize(std::max<std::size_t>(out_.capacity(), 1024));
        p_ = out_.data();
        end_ = p_ + out_.size();
    }
    Sink(std::string& room, KeepRoom) : out_(room) {
        if (out_.size() < 1024) out_.resize(std::max<std::size_t>(out_.capacity(), 1024));
        p_ = out_.data();
        end_ = p_ + out_.size();
    }
    void Finish() { out_.resize(Length()); }
    std::size_t Length() const { return static_cast<std::size_t>(p_ - out_.data()); }

    // Room for n more bytes; the pointer from Cursor() is valid until the next Reserve.
    void Reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    char*& Cursor() { return p_; }
    void Put(char c) {
        Reserve(1);
        *p_++ = c;
    }
    void Put(const char* text, std::size_t n) {
        Reserve(n);
        std::memcpy(p_, text, n);
        p_ += n;
    }

private:
    void Grow(std::size_t n) {
        const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* p_ = nullptr;
    char* end_ = nullptr;
};

// Writes `text` as a JSON string. Bytes that are not valid UTF-8 become U+FFFD: the parser rejects them,
// and one bad byte in a runner's name must not make the whole save unreadable.
void PutString(Sink& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.Put('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const auto* plain = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
        out.Put(reinterpret_cast<const char*>(plain), static_cast<std::size_t>(p - plain));
        if (p == end) break;
        const unsigned char c = *p;
        if (c == '"' || c == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(c)};
            out.Put(escaped, 2);
            ++p;
            continue;
        }
        if (c < 0x20) {
            switch (c) {
                case '\n': out.Put("\\n", 2); break;
                case '\r': out.Put("\\r", 2); break;
                case '\t': out.Put("\\t", 2); break;
                case '\b': out.Put("\\b", 2); break;
                case '\f': out.Put("\\f", 2); break;
                default: {
                    const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    out.Put(escaped, 6);
                }
            }
            ++p;
            continue;
        }
        // A multi-byte sequence: lead byte, then 1 to 3 continuation bytes; no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        bool valid = length > 0 && end - p >= length && p[1] >= low && p[1] <= high;
        for (int i = 2; valid && i < length; ++i) valid = p[i] >= 0x80 && p[i] <= 0xBF;
        if (valid) {
            out.Put(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
            p += length;
        } else {
            out.Put("\xEF\xBF\xBD", 3);
            ++p;
        }
    }
    out.Put('"');
}

class Writer {
public:
    Writer(Sink& out, bool pretty) : out_(out), pretty_(pretty) {}

    int nonFinite = 0;

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (value) {
                out_.Put("true", 4);
            } else {
                out_.Put("false", 5);
            }
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            PutInt(value);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(value)) ++nonFinite;
            out_.Reserve(kMaxFloatChars);
            out_.Cursor() = WriteFloat(out_.Cursor(), value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            PutString(out_, value);
        } else if constexpr (records::Enum<T>) {
            PutInt(static_cast<std::int32_t>(value));
        } else if constexpr (records::List<T>) {
            List(value);
        } else if constexpr (records::Record<T>) {
            Object(value);
        } else {
            static_assert(kUnsupportedField<T>, "a record field of a type the save file cannot hold");
        }
    }

private:
    void PutInt(std::int32_t value) {
        constexpr std::size_t kMaxIntChars = 12;
        out_.Reserve(kMaxIntChars);
        char*& p = out_.Cursor();
        p = std::to_chars(p, p + kMaxIntChars, value).ptr;
    }

    void NewLine() {
        if (!pretty_) return;
        const std::size_t indent = static_cast<std::size_t>(depth_) * 4;
        out_.Reserve(indent + 1);
        char*& p = out_.Cursor();
        *p++ = '\n';
        std::memset(p, ' ', indent);
        p += indent;
    }

    template <class R>
    void Object(const R& record) {
        out_.Put('{');
        ++depth_;
        bool first = true;
        // The name arrives as the literal itself, so its length is known when this is compiled.
        R::VisitFields(record, [&]<std::size_t N>(const char (&name)[N], const auto& field) {
            if (!first) out_.Put(',');
            first = false;
            NewLine();
            out_.Reserve(N + 3);
            char*& p = out_.Cursor();
            *p++ = '"';
            std::memcpy(p, name, N - 1);
            p += N - 1;
            *p++ = '"';
            *p++ = ':';
            if (pretty_) *p++ = ' ';
            Value(field);
        });
        --depth_;
        NewLine();
        out_.Put('}');
    }

    template <class T>
    void List(const std::vector<T>& list) {
        out_.Put('[');
        if (list.empty()) {
            out_.Put(']');
            return;
        }
        ++depth_;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out_.Put(',');
            NewLine();
            Value(list[i]);
        }
        --depth_;
        NewLine();
        out_.Put(']');
    }

    Sink& out_;
    bool pretty_;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Reading: nlohmann's SAX parser builds a small tree that keeps each float's own digits, then the records'
// field lists walk it.

struct Node {
    // Invalid: a value the parser would refuse (see Tolerate); `text` holds it as written.
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object, Invalid };
    Type type = Type::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedValue = 0;
    std::string text;              // a string's value, or a float number's digits
    std::vector<Node> children;    // array elements, or object values
    std::vector<std::string> keys; // object keys, parallel to children

    // Keys are usually in field order, so the search starts after the last match.
    const Node* Find(std::string_view key, std::size_t& hint) const {
        const std::size_t n = keys.size();
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t i = (hint + step) % n;
            if (keys[i] == key) {
                hint = i + 1;
                return &children[i];
            }
        }
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Tolerance: nlohmann refuses a whole document for one number beyond the double range (1e999), the
// non-JSON tokens NaN / Infinity, or a string with a lone surrogate escape. One such value must cost only
// its field, so before parsing, each is replaced by `null` and remembered; the tree builder turns that null
// back into an Invalid node, which the reader reports as the field's fault.

struct Tolerated {
    std::size_t nullIndex = 0;  // how many nulls come before it in the rewritten text
    std::string token;          // as written
};

struct Tolerance {
    std::string text;                                        // the rewritten text, when anything was replaced
    std::vector<Tolerated> values;
    std::vector<std::pair<std::size_t, std::size_t>> shifts;  // (offset in text, offset in the original) after each

    // Where a byte of the rewritten text came from.
    std::size_t OriginalOffset(std::size_t offset) const {
        std::size_t from = 0, to = 0;
        for (const auto& [out, in] : shifts) {
            if (out > offset) break;
            from = out;
            to = in;
        }
        return offset - from + to;
    }
};

bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Beyond the double range: decimal magnitude of the leading digit above 308 (1e309 and up).
bool OverflowsDouble(std::string_view number) {
    std::size_t i = number[0] == '-' ? 1 : 0;
    long magnitude = 0;  // the power of ten of the first significant digit, plus one
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        if (number[i] != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (significant) continue;
            if (number[i] != '0') significant = true;
            else --magnitude;
        }
    }
    if (!significant) return false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
        long exponent = 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            exponent = std::min(exponent * 10 + (number[i] - '0'), 100000L);
        }
        magnitude += negative ? -exponent : exponent;
    }
    if (magnitude != 309) return magnitude > 309;
    double value = 0;  // the edge: let the library decide
    return std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range;
}

int HexValue(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Scans the string starting at the quote `at`; returns the offset after its closing quote (npos when it
// does not end) and whether it holds a surrogate escape without its partner. With `fixed`, that string is
// appended to it with each lone escape written as U+FFFD (an escape of the same length).
std::size_t ScanString(std::string_view text, std::size_t at, bool& loneSurrogate, std::string* fixed = nullptr) {
    loneSurrogate = false;
    std::size_t copied = at;
    auto lone = [&](std::size_t escape) {
        loneSurrogate = true;
        if (!fixed) return;
        fixed->append(text.substr(copied, escape - copied)).append("\\ufffd");
        copied = escape + 6;
    };
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (fixed) fixed->append(text.substr(copied, i + 1 - copied));
            return i + 1;
        }
        if (c != '\\') continue;
        if (++i >= text.size()) return std::string_view::npos;
        if (text[i] != 'u') continue;
        const int unit = HexValue(text, i + 1);
        if (unit < 0) continue;  // the parser reports it
        const std::size_t escape = i - 1;
        i += 4;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            lone(escape);
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int next = i + 2 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u' ? HexValue(text, i + 3) : -1;
            if (next >= 0xDC00 && next <= 0xDFFF) i += 6;
            else lone(escape);
        }
    }
    return std::string_view::npos;
}

// Fills `tolerance` and returns true when anything was replaced; the text is then tolerance.text.
bool Tolerate(std::string_view text, Tolerance& tolerance) {
    std::size_t nulls = 0, copied = 0;
    bool rewritten = false;
    auto replace = [&](std::size_t from, std::size_t to) {
        tolerance.text.append(text.substr(copied, from - copied));
        tolerance.values.push_back({nulls++, std::string(text.substr(from, to - from))});
        tolerance.text.append("null");
        copied = to;
        tolerance.shifts.emplace_back(tolerance.text.size(), to);
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            bool lone = false;
            const std::size_t end = ScanString(text, i, lone);
            if (end == std::string_view::npos) break;
            std::size_t next = end;
            while (next < text.size() && IsOneOf(text[next], " \t\r\n")) ++next;
            if (lone && next < text.size() && text[next] == ':') {
                // A key is only matched against field names: with U+FFFD it is ignored like any unknown key.
                tolerance.text.append(text.substr(copied, i - copied));
                ScanString(text, i, lone, &tolerance.text);
                copied = end;
                rewritten = true;
            } else if (lone) {
                replace(i, end);
            }
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || IsOneOf(text[end], ".eE+-"))) ++end;
            if (c == '-' && text.substr(i + 1, 8) == "Infinity" && (i + 9 >= text.size() || !IsWordChar(text[i + 9]))) {
                replace(i, i + 9);
                i += 9;
                continue;
            }
            if (end > i + (c == '-' ? 1 : 0) && OverflowsDouble(text.substr(i, end - i))) replace(i, end);
            i = end;
        } else if (IsWordChar(c)) {
            std::size_t end = i;
            while (end < text.size() && IsWordChar(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (word == "null") ++nulls;
            else if (word == "NaN" || word == "Infinity") replace(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    if (tolerance.values.empty() && !rewritten) return false;
    tolerance.text.append(text.substr(copied));
    return true;
}

// "line 3, column 7" of a byte offset.
std::string Where(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its code and its own position (which counts the rewritten text).
std::string ParserReason(const std::string& what) {
    std::string reason = what;
    if (auto close = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        reason = reason.substr(close + 2);
    if (auto column = reason.find(", column "); column != std::string::npos) {
        if (auto colon = reason.find(": ", column); colon != std::string::npos) reason = reason.substr(colon + 2);
    }
    return reason;
}

// Deeper than any record; what lies below is dropped like an unknown key.
constexpr std::size_t kMaxDepth = 64;

class TreeBuilder {
public:
    using Json = nlohmann::json;

    explicit TreeBuilder(const std::vector<Tolerated>& tolerated) : tolerated_(tolerated) {}

    Node root;
    bool failed = false;
    std::size_t errorOffset = 0;
    std::string error;

    bool null() {
        if (next_ < tolerated_.size() && tolerated_[next_].nullIndex == nulls_++) {
            if (Node* n = Add(Node::Type::Invalid)) n->text = tolerated_[next_].token;
            ++next_;
            return true;
        }
        return Scalar(Node::Type::Null);
    }
    bool boolean(bool value) {
        if (Node* n = Add(Node::Type::Boolean)) n->boolean = value;
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        if (Node* n = Add(Node::Type::Integer)) n->integer = value;
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        if (Node* n = Add(Node::Type::Unsigned)) n->unsignedValue = value;
        return true;
    }
    bool number_float(Json::number_float_t, const Json::string_t& digits) {
        if (Node* n = Add(Node::Type::Float)) {
            n->text = digits;
            // The lexer writes the C locale's decimal point into the digits; put the JSON one back.
            for (char& c : n->text) {
                if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E')) c = '.';
            }
        }
        return true;
    }
    bool string(Json::string_t& value) {
        if (Node* n = Add(Node::Type::String)) n->text = std::move(value);
        return true;
    }
    bool binary(Json::binary_t&) { return Scalar(Node::Type::Null); }
    bool start_object(std::size_t) { return Open(Node::Type::Object); }
    bool key(Json::string_t& name) {
        if (skipDepth_ == 0) pendingKey_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Node::Type::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        failed = true;
        errorOffset = position > 0 ? position - 1 : 0;
        error = ParserReason(ex.what());
        return false;
    }

private:
    Node* Add(Node::Type type) {
        if (skipDepth_ > 0) return nullptr;
        Node* node = nullptr;
        if (open_.empty()) {
            node = &root;
        } else {
            Node* parent = open_.back();
            if (parent->type == Node::Type::Object) parent->keys.push_back(std::move(pendingKey_));
            node = &parent->children.emplace_back();
        }
        node->type = type;
        return node;
    }
    bool Scalar(Node::Type type) {
        Add(type);
        return true;
    }
    bool Open(Node::Type type) {
        if (skipDepth_ > 0 || open_.size() >= kMaxDepth) {
            ++skipDepth_;
            return true;
        }
        open_.push_back(Add(type));
        return true;
    }
    bool Close() {
        if (skipDepth_ > 0) {
            --skipDepth_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    // Pointers stay valid: a node's parent gets no new children while the node is open.
    std::vector<Node*> open_;
    std::string pendingKey_;
    std::size_t skipDepth_ = 0;
    const std::vector<Tolerated>& tolerated_;
    std::size_t next_ = 0;   // the next tolerated value
    std::size_t nulls_ = 0;  // nulls seen so far
};

bool ParseTree(std::string_view original, Node& root, std::string* error) {
    Tolerance tolerance;
    const std::string_view text = Tolerate(original, tolerance) ? std::string_view(tolerance.text) : original;
    TreeBuilder builder(tolerance.values);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& ex) {
        ok = false;
        builder.error = ex.what();
    }
    if (ok && !builder.failed && builder.root.type == Node::Type::Object) {
        root = std::move(builder.root);
        return true;
    }
    if (error) {
        if (ok && !builder.failed) {
            *error = "the text is " + std::string(builder.root.type == Node::Type::Array ? "an array" : "a single value") +
                     ", not an object";
        } else {
            *error = builder.error + " at " + Where(original, tolerance.OriginalOffset(builder.errorOffset));
        }
    }
    return false;
}

std::string Describe(const Node& node) {
    switch (node.type) {
        case Node::Type::Null: return "null";
        case Node::Type::Boolean: return node.boolean ? "true" : "false";
        case Node::Type::Integer: return "the number " + std::to_string(node.integer);
        case Node::Type::Unsigned: return "the number " + std::to_string(node.unsignedValue);
        case Node::Type::Float: return "the number " + node.text;
        case Node::Type::String: {
            constexpr std::size_t kShown = 40;
            std::string shown = node.text.size() > kShown ? node.text.substr(0, kShown) + "..." : node.text;
            return "the text \"" + shown + "\"";
        }
        case Node::Type::Array: return "an array";
        case Node::Type::Object: return "an object";
        case Node::Type::Invalid: {
            constexpr std::size_t kShown = 40;
            const std::string shown = node.text.size() > kShown ? node.text.substr(0, kShown) + "..." : node.text;
            if (shown[0] == '"') return "the text " + shown + " with a lone surrogate escape";
            if (shown == "NaN" || shown.find("Infinity") != std::string::npos) return shown + ", which is not a JSON number";
            return "the number " + shown + ", beyond any float";
        }
    }
    return "an unknown value";
}

class Reader {
public:
    explicit Reader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    template <class R>
    void Object(const Node& node, R& record) {
        std::size_t hint = 0;
        R::VisitFields(record, [&](std::string_view name, auto& field) {
            const Node* value = node.Find(name, hint);
            if (!value) return;
            const std::size_t mark = path_.size();
            if (!path_.empty()) path_.push_back('.');
            path_.append(name);
            Value(*value, field);
            path_.resize(mark);
        });
    }

private:
    template <class T>
    void Value(const Node& node, T& field) {
        if (node.type == Node::Type::Invalid) {
            warnings_.push_back(path_ + ": found " + Describe(node) + "; kept the default");
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (node.type == Node::Type::Boolean) {
                field = node.boolean;
            } else {
                Warn(node, "true or false");
            }
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            ReadInt(node, field);
        } else if constexpr (records::Enum<T>) {
            std::int32_t value = static_cast<std::int32_t>(field);
            if (ReadInt(node, value)) field = static_cast<T>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            ReadFloat(node, field);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (node.type == Node::Type::String) {
                field = node.text;
            } else {
                Warn(node, "a text");
            }
        } else if constexpr (records::List<T>) {
            if (node.type != Node::Type::Array) {
                Warn(node, "an array");
                return;
            }
            field.resize(node.children.size());
            for (std::size_t i = 0; i < field.size(); ++i) {
                const std::size_t mark = path_.size();
                path_.push_back('[');
                path_.append(std::to_string(i));
                path_.push_back(']');
                Value(node.children[i], field[i]);
                path_.resize(mark);
            }
        } else if constexpr (records::Record<T>) {
            if (node.type != Node::Type::Object) {
                Warn(node, "an object");
                return;
            }
            Object(node, field);
        } else {
            static_assert(kUnsupportedField<T>, "a record field of a type the save file cannot hold");
        }
    }

    bool ReadInt(const Node& node, std::int32_t& field) {
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        switch (node.type) {
            case Node::Type::Integer:
                if (node.integer >= kMin && node.integer <= kMax) {
                    field = static_cast<std::int32_t>(node.integer);
                    return true;
                }
                Warn(node, "a whole number that fits 32 bits");
                return false;
            case Node::Type::Unsigned:
                if (node.unsignedValue <= static_cast<std::uint64_t>(kMax)) {
                    field = static_cast<std::int32_t>(node.unsignedValue);
                    return true;
                }
                Warn(node, "a whole number that fits 32 bits");
                return false;
            case Node::Type::Float: {
                // "3.0" or "3e2" still name a whole number; "1.5" does not.
                double value = 0;
                const char* end = node.text.data() + node.text.size();
                const auto result = std::from_chars(node.text.data(), end, value);
                if (result.ec == std::errc() && std::isfinite(value) && value == std::trunc(value) &&
                    value >= kMin && value <= kMax) {
                    field = static_cast<std::int32_t>(value);
                    return true;
                }
                Warn(node, "a whole number that fits 32 bits");
                return false;
            }
            default:
                Warn(node, "a whole number");
                return false;
        }
    }

    void ReadFloat(const Node& node, float& field) {
        switch (node.type) {
            case Node::Type::Float:
                if (!ParseFloat(node.text, field)) Warn(node, "a number that fits a float");
                return;
            case Node::Type::Integer: field = static_cast<float>(node.integer); return;
            case Node::Type::Unsigned: field = static_cast<float>(node.unsignedValue); return;
            default: Warn(node, "a number"); return;
        }
    }

    void Warn(const Node& node, std::string_view expected) {
        std::string message = path_;
        message.append(": expected ").append(expected).append(", found ").append(Describe(node));
        message.append("; kept the default");
        warnings_.push_back(std::move(message));
    }

    std::vector<std::string>& warnings_;
    std::string path_;
};

}  // namespace

template <class R>
int WriteRecordJson(const R& record, std::string& out, bool pretty) {
    Sink sink(out);
    Writer writer(sink, pretty);
    writer.Value(record);
    sink.Finish();
    return writer.nonFinite;
}

template <class R>
bool ReadRecordJson(std::string_view text, R& into, std::vector<std::string>& warnings, std::string* error) {
    Node root;
    if (!ParseTree(text, root, error)) return false;
    Reader reader(warnings);
    reader.Object(root, into);
    return true;
}

int WriteJson(const Data& data, std::string& out, bool pretty) { return WriteRecordJson(data, out, pretty); }

namespace {

// Equal as the save file would show them: floats by their bits.
template <class T>
bool SameForSave(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else if constexpr (records::List<T>) {
        if (a.size() != b.size()) return false;
        using E = typename T::value_type;
        if constexpr (std::is_trivially_copyable_v<E>) {
            if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(E)) == 0) return true;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameForSave(a[i], b[i])) return false;
        }
        return true;
    } else if constexpr (records::Record<T>) {
        // Equal bytes are equal fields (floats are compared by their bits anyway); unequal bytes may be
        // padding alone, so they still go field by field.
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (std::memcmp(&a, &b, sizeof(T)) == 0) return true;
        }
        bool same = true;
        // The field list walks one record; the same field of the other sits at the same offset.
        const char* const base = reinterpret_cast<const char*>(&a);
        const char* const other = reinterpret_cast<const char*>(&b);
        T::VisitFields(a, [&](const auto&, const auto& field) {
            if (!same) return;
            using F = std::decay_t<decltype(field)>;
            const auto offset = reinterpret_cast<const char*>(&field) - base;
            same = SameForSave(field, *reinterpret_cast<const F*>(other + offset));
        });
        return same;
    } else {
        return a == b;
    }
}

}  // namespace

// Where a value's text sits, and where the values inside it sit when it is a record or a list of records.
// A value's place is kept as the bytes between it and the value before it (or the start of the text
// holding it), which never change: a value written again at another length moves nothing kept.
struct SaveWriter::Span {
    std::size_t lead = 0;
    std::size_t length = 0;
    int nonFinite = 0;
    std::vector<Span> parts;  // a record's fields in field order, or a list's elements
};

struct SaveWriter::Slot {
    virtual ~Slot() = default;
    std::size_t offset = 0;  // of the record's text in the document
    Span text;
};

namespace {

// One field of a record type: where it sits in the record and how its text is written.
struct FieldLayout {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    int (*write)(Sink&, const char* field) = nullptr;  // returns how many floats were not finite
};

template <class R>
struct RecordLayout {
    static constexpr std::uint16_t kPadding = 0xFFFF;
    std::vector<FieldLayout> fields;              // in field order
    std::array<std::uint16_t, sizeof(R)> owner;  // the field each byte of the record belongs to
};

// Found once from a default record: the same field of any record of the type sits at the same offset.
template <class R>
const RecordLayout<R>& LayoutOf() {
    static const RecordLayout<R> layout = [] {
        RecordLayout<R> built;
        built.owner.fill(RecordLayout<R>::kPadding);
        const R probe{};
        const char* const base = reinterpret_cast<const char*>(&probe);
        R::VisitFields(probe, [&](const auto&, const auto& field) {
            using F = std::decay_t<decltype(field)>;
            FieldLayout entry;
            entry.offset = static_cast<std::uint32_t>(reinterpret_cast<const char*>(&field) - base);
            entry.size = sizeof(F);
            entry.write = [](Sink& sink, const char* at) {
                Writer writer(sink, /*pretty*/ false);
                writer.Value(*reinterpret_cast<const F*>(at));
                return writer.nonFinite;
            };
            std::fill_n(built.owner.begin() + entry.offset, entry.size,
                        static_cast<std::uint16_t>(built.fields.size()));
            built.fields.push_back(entry);
        });
        return built;
    }();
    return layout;
}

// Equal bytes. Most runs compared here are a few words long, where a call to memcmp costs more than the
// compare itself.
bool SameBytes(const void* a, const void* b, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    if (n > 32) return std::memcmp(p, q, n) == 0;
    const auto differ = [&]<class W>(W, std::size_t at) {
        W x, y;
        std::memcpy(&x, p + at, sizeof(W));
        std::memcpy(&y, q + at, sizeof(W));
        return x ^ y;
    };
    // Whole words from the front, then the last word, which may overlap the one before it.
    if (n >= 8) {
        std::uint64_t any = differ(std::uint64_t{}, n - 8);
        for (std::size_t at = 0; at + 8 <= n; at += 8) any |= differ(std::uint64_t{}, at);
        return any == 0;
    }
    if (n >= 4) return (differ(std::uint32_t{}, 0) | differ(std::uint32_t{}, n - 4)) == 0;
    for (std::size_t at = 0; at < n; ++at) {
        if (p[at] != q[at]) return false;
    }
    return true;
}

// The bytes a record's value lives in: the record's own, then the buffers its strings and lists hold, a
// list's elements before what they hold in turn. Equal bytes prove an equal value: the fields are in them,
// and a string or list whose own bytes are unchanged still holds the same buffer, whose bytes come later,
// so no buffer is read before the bytes that prove it is still held. Unequal bytes (padding, a list moved
// or given more room) prove nothing; the copy decides.
class ValueBytes {
public:
    template <class R>
    void Take(const R& record) {
        parts_.clear();
        bytes_.clear();
        Add(&record, sizeof(R));
        AddHeld(record);
    }

    template <class R>
    bool Match(const R& record) const {
        if (parts_.empty() || parts_.front().at != static_cast<const void*>(&record)) return false;
        for (const Part& part : parts_) {
            if (!SameBytes(part.at, bytes_.data() + part.from, part.length)) return false;
        }
        return true;
    }

private:
    struct Part {
        const void* at;
        std::size_t from;  // in bytes_
        std::size_t length;
    };

    void Add(const void* at, std::size_t length) {
        parts_.push_back({at, bytes_.size(), length});
        bytes_.append(static_cast<const char*>(at), length);
    }

    template <class T>
    void AddHeld(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            // A short text sits in the string's own bytes, already taken with the record or list holding it.
            const char* const self = reinterpret_cast<const char*>(&value);
            const std::less<const char*> before;
            const bool inside = !before(value.data(), self) && before(value.data(), self + sizeof(T));
            if (!value.empty() && !inside) Add(value.data(), value.size());
        } else if constexpr (records::List<T>) {
            using E = typename T::value_type;
            if (value.empty()) return;
            Add(value.data(), value.size() * sizeof(E));
            if constexpr (!std::is_trivially_copyable_v<E>) {
                for (const E& element : value) AddHeld(element);
            }
        } else if constexpr (records::Record<T> && !std::is_trivially_copyable_v<T>) {
            T::VisitFields(value, [&](const auto&, const auto& field) { AddHeld(field); });
        }
    }

    std::vector<Part> parts_;
    std::string bytes_;
};

template <class R>
struct RecordSlot : SaveWriter::Slot {
    R copy;
    ValueBytes bytes;  // for records that hold strings or lists; a plain record's copy is its bytes
};

template <std::size_t N>
void PutKey(Sink& sink, const char (&name)[N]) {
    sink.Reserve(N + 2);
    char*& p = sink.Cursor();
    *p++ = '"';
    std::memcpy(p, name, N - 1);
    p += N - 1;
    *p++ = '"';
    *p++ = ':';
}

// A list whose elements are records: each element's text is kept apart.
template <class T>
concept ListOfRecords = records::List<T> && records::Record<typename records::ListTraits<T>::Element>;

// Writes `value` compact, as Writer does, and notes in `span` where it and the records inside it sit;
// `before` is where the value before it ends (or the text holding it starts).
template <class T>
void WriteSpanned(Sink& sink, Writer& writer, SaveWriter::Span& span, std::size_t before, const T& value) {
    const std::size_t start = sink.Length();
    const int nonFinite = writer.nonFinite;
    span.parts.clear();
    std::size_t end = start;  // of the last part written
    const auto part = [&](const auto& inner) {
        SaveWriter::Span& written = span.parts.emplace_back();
        WriteSpanned(sink, writer, written, end, inner);
        end = sink.Length();
    };
    if constexpr (records::Record<T>) {
        sink.Put('{');
        bool first = true;
        T::VisitFields(value, [&]<std::size_t N>(const char (&name)[N], const auto& field) {
            if (!first) sink.Put(',');
            first = false;
            PutKey(sink, name);
            part(field);
        });
        sink.Put('}');
    } else if constexpr (ListOfRecords<T>) {
        sink.Put('[');
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) sink.Put(',');
            part(value[i]);
        }
        sink.Put(']');
    } else {
        writer.Value(value);
    }
    span.lead = start - before;
    span.length = sink.Length() - start;
    span.nonFinite = writer.nonFinite - nonFinite;
}
}  // namespace

SaveWriter::SaveWriter() {
    const char* env = std::getenv("STRIDE_CHECK_SAVES");
    check = env && *env && std::string_view(env) != "0";
}
SaveWriter::~SaveWriter() = default;

void SaveWriter::WriteWhole(const Data& data) {
    slots_.clear();
    nonFinite_ = 0;
    Sink sink(document_, Sink::kKeepRoom);
    Writer writer(sink, /*pretty*/ false);
    sink.Put('{');
    Data::VisitFields(data, [&]<std::size_t N>(const char (&name)[N], const auto& record) {
        using R = std::decay_t<decltype(record)>;
        if (!slots_.empty()) sink.Put(',');
        PutKey(sink, name);
        auto slot = std::make_unique<RecordSlot<R>>();
        slot->copy = record;
        if constexpr (!std::is_trivially_copyable_v<R>) slot->bytes.Take(record);
        slot->offset = sink.Length();
        WriteSpanned(sink, writer, slot->text, slot->offset, record);
        slots_.push_back(std::move(slot));
    });
    sink.Put('}');
    length_ = sink.Length();
    nonFinite_ = writer.nonFinite;
}

// Replaces `length` bytes at `at` by `text`; the bytes after them move by the difference.
void SaveWriter::Splice(std::size_t at, std::size_t length, std::string_view text) {
    const std::size_t newLength = length_ - length + text.size();
    if (newLength > document_.size()) document_.resize(std::max(newLength, document_.size() * 2));
    char* const p = document_.data();
    if (text.size() != length) std::memmove(p + at + text.size(), p + at + length, length_ - at - length);
    std::memcpy(p + at, text.data(), text.size());
    length_ = newLength;
}

void SaveWriter::Shift(std::size_t index, std::size_t delta) {
    if (delta == 0) return;
    for (std::size_t i = index + 1; i < slots_.size(); ++i) slots_[i]->offset += delta;
}

template <class R>
void SaveWriter::Update(std::size_t index, const R& record) {
    auto& slot = static_cast<RecordSlot<R>&>(*slots_[index]);
    if constexpr (std::is_trivially_copyable_v<R>) {
        if (std::memcmp(&slot.copy, &record, sizeof(R)) != 0) UpdateFlat(index, record);
    } else {
        if (slot.bytes.Match(record)) return;
        UpdateByFields(index, record);
        slot.bytes.Take(record);
    }
}

// A record of plain fields whose bytes differ from its copy: the differing bytes name the fields to write
// again, so a timer that ticks costs its own text and not its record's. Bytes of padding alone change nothing.
template <class R>
void SaveWriter::UpdateFlat(std::size_t index, const R& record) {
    auto& slot = static_cast<RecordSlot<R>&>(*slots_[index]);
    const RecordLayout<R>& layout = LayoutOf<R>();
    const auto* const now = reinterpret_cast<const unsigned char*>(&record);
    const auto* const was = reinterpret_cast<const unsigned char*>(&slot.copy);

    std::array<std::uint16_t, sizeof(R)> changed;  // field indexes
    std::size_t count = 0;
    const auto note = [&](std::size_t at) {
        const std::uint16_t field = layout.owner[at];
        if (field == RecordLayout<R>::kPadding || (count > 0 && changed[count - 1] == field)) return;
        changed[count++] = field;
    };
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    std::size_t at = 0;
    for (; at + kWord <= sizeof(R); at += kWord) {
        std::uint64_t a, b;
        std::memcpy(&a, now + at, kWord);
        std::memcpy(&b, was + at, kWord);
        std::uint64_t differ = a ^ b;
        if (differ == 0) continue;
        if constexpr (std::endian::native == std::endian::little) {
            while (differ != 0) {
                const auto byte = static_cast<std::size_t>(std::countr_zero(differ)) / 8;
                note(at + byte);
                differ &= ~(std::uint64_t{0xFF} << (byte * 8));
            }
        } else {
            for (std::size_t i = at; i < at + kWord; ++i) {
                if (now[i] != was[i]) note(i);
            }
        }
    }
    for (; at < sizeof(R); ++at) {
        if (now[at] != was[at]) note(at);
    }

    if (count > 0) {
        // The text goes in field order, which need not be the order in memory; a field spanning two words
        // may have been noted twice.
        if (count > 1) {
            std::sort(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(count));
            count = static_cast<std::size_t>(
                std::unique(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(count)) - changed.begin());
        }
        std::size_t shift = 0;  // how far the text after the fields written so far has moved
        std::size_t at = slot.offset;
        for (std::size_t field = 0, next = 0; next < count; ++field) {
            Span& span = slot.text.parts[field];
            at += span.lead;
            if (changed[next] == field) {
                ++next;
                const FieldLayout& entry = layout.fields[field];
                Sink sink(scratch_, Sink::kKeepRoom);
                const int nonFinite = entry.write(sink, reinterpret_cast<const char*>(now) + entry.offset);
                const std::string_view text(scratch_.data(), sink.Length());
                Splice(at, span.length, text);
                shift += text.size() - span.length;
                span.length = text.size();
                nonFinite_ += nonFinite - span.nonFinite;
                slot.text.nonFinite += nonFinite - span.nonFinite;
                span.nonFinite = nonFinite;
            }
            at += span.length;
        }
        slot.text.length += shift;
        Shift(index, shift);
    }
    std::memcpy(static_cast<void*>(&slot.copy), &record, sizeof(R));
}

// A record holding strings or lists, whose bytes no longer match: compared with its copy value by value.
template <class R>
void SaveWriter::UpdateByFields(std::size_t index, const R& record) {
    auto& slot = static_cast<RecordSlot<R>&>(*slots_[index]);
    const Change change = Refresh(slot.text, slot.offset, slot.copy, record);
    nonFinite_ += change.nonFinite;
    Shift(index, change.moved);
}

// Brings the text of `value`, at `at` in the document, up from that of `kept`, and `kept` up to `value`:
// records and lists of records of the same length part by part, so a runner's changed number costs its
// own text, not the runner list's; anything else whole when it differs.
template <class T>
SaveWriter::Change SaveWriter::Refresh(Span& span, std::size_t at, T& kept, const T& value) {
    Change change;
    std::size_t partAt = at;  // where the last part walked ends
    const auto refreshPart = [&](Span& part, auto& keptPart, const auto& valuePart) {
        partAt += part.lead;
        const Change inner = Refresh(part, partAt, keptPart, valuePart);
        partAt += part.length;
        change.moved += inner.moved;
        change.nonFinite += inner.nonFinite;
    };
    // Most of what is walked did not change, and one compare of it is cheaper than a walk of its parts; so
    // the changed path is compared once per level, and its unchanged neighbours once.
    if (SameForSave(kept, value)) return change;
    if constexpr (records::Record<T>) {
        // The field list walks one record; the same field of the copy sits at the same offset.
        const char* const base = reinterpret_cast<const char*>(&value);
        char* const keptBase = reinterpret_cast<char*>(&kept);
        std::size_t field = 0;
        T::VisitFields(value, [&](const auto&, const auto& valueField) {
            using F = std::decay_t<decltype(valueField)>;
            F& keptField = *reinterpret_cast<F*>(keptBase + (reinterpret_cast<const char*>(&valueField) - base));
            refreshPart(span.parts[field++], keptField, valueField);
        });
    } else if constexpr (ListOfRecords<T>) {
        if (kept.size() == value.size()) {
            for (std::size_t i = 0; i < value.size(); ++i) refreshPart(span.parts[i], kept[i], value[i]);
        } else {
            change = Rewrite(span, at, value);
            kept = value;
        }
    } else {
        change = Rewrite(span, at, value);
        kept = value;
    }
    span.length += change.moved;
    span.nonFinite += change.nonFinite;
    return change;
}

// Writes `value` over its old text at `at`; its span's length and counts are left to the caller's sum.
template <class T>
SaveWriter::Change SaveWriter::Rewrite(Span& span, std::size_t at, const T& value) {
    Sink sink(scratch_, Sink::kKeepRoom);
    Writer writer(sink, /*pretty*/ false);
    Span written;
    WriteSpanned(sink, writer, written, 0, value);
    Splice(at, span.length, std::string_view(scratch_.data(), sink.Length()));
    const Change change{written.length - span.length, written.nonFinite - span.nonFinite};
    span.parts = std::move(written.parts);
    return change;
}

int SaveWriter::Write(const Data& data) {
    if (slots_.empty()) {
        WriteWhole(data);
    } else {
        std::size_t index = 0;
        Data::VisitFields(data, [&](const auto&, const auto& record) { Update(index++, record); });
    }
    if (check) {
        std::string full;
        WriteJson(data, full, /*pretty*/ false);
        if (full != Text()) {
            std::fprintf(stderr, "SaveWriter: the kept record texts differ from a full write\nkept: %.*s\nfull: %s\n",
                         static_cast<int>(length_), document_.data(), full.c_str());
            std::abort();
        }
    }
    return nonFinite_;
}

bool ReadJson(std::string_view text, Data& into, std::vector<std::string>& warnings, std::string* error) {
    return ReadRecordJson(text, into, warnings, error);
}

#define STRIDE_RECORD_JSON(R)                                              \
    template int WriteRecordJson<R>(const R&, std::string&, bool);         \
    template bool ReadRecordJson<R>(std::string_view, R&, std::vector<std::string>&, std::string*);
STRIDE_RECORD_JSON(Data)
STRIDE_RECORD_JSON(GameSettingsData)
STRIDE_RECORD_JSON(GameplayData)
STRIDE_RECORD_JSON(LevelData)
STRIDE_RECORD_JSON(TeamData)
STRIDE_RECORD_JSON(TrainData)
STRIDE_RECORD_JSON(RaceData)
STRIDE_RECORD_JSON(ValuesData)
STRIDE_RECORD_JSON(RewardedData)
STRIDE_RECORD_JSON(InterstitialData)
STRIDE_RECORD_JSON(RaceRequirementData)
STRIDE_RECORD_JSON(TutorialData)
STRIDE_RECORD_JSON(OfferData)
STRIDE_RECORD_JSON(TempData)
#undef STRIDE_RECORD_JSON
