/*
 * Keeps named byte strings between runs in one file in the data folder, valid only for the key
 * given at construction. The first Find, Put or Save reads the file; one that is unreadable,
 * damaged or made under another key is dropped whole and marked for rewriting. New entries are
 * written once FrameDone has counted enough frames without another Put, or at destruction.
 * Serialise and Load must agree on the layout: magic line, key, count, pairs of name and data,
 * then a hash of all that precedes it.
 */
#include "backends/sdl/AtlasCache.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace desktop {

namespace {
constexpr std::string_view kMagic = "stride atlas cache 1\n";

// Lowest byte first whatever the machine's own order, as Reader::Int expects: 258 becomes 02 01 00
// 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the format back; any shortfall or overrun makes the whole file invalid.
struct Reader {
    std::string_view in;
    // Must never pass in.size(), or the subtractions that compute the bytes left would wrap
    // around.
    std::size_t at = 0;
    bool ok = true;
    std::uint64_t Int(int bytes) {
        if (in.size() - at < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        // Without the step through unsigned char, a byte of 0x80 or more could sign-extend and set
        // all the higher bits.
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return v;
    }
    std::string_view Bytes() {
        std::uint64_t n = Int(4);
        if (!ok || in.size() - at < n) {
            ok = false;
            return {};
        }
        // A view into the input, not a copy, so it is valid only while the text behind it lives.
        std::string_view s = in.substr(at, n);
        at += n;
        return s;
    }
};
}  // namespace

AtlasCache::AtlasCache(std::string fileName, std::string versionKey)
    : fileName_(std::move(fileName)), key_(std::move(versionKey)) {}

AtlasCache::~AtlasCache() {
    // Catches entries added too shortly before the end for FrameDone to have saved them.
    if (dirty_) Save();
}

std::uint64_t AtlasCache::Hash(std::string_view bytes, std::uint64_t seed) {
    // Eight bytes a step: the fonts and the sprite file are hashed on every start.
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t h = seed ^ (bytes.size() * 0x9E3779B97F4A7C15ull);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        // Copied rather than cast, since the data need not be aligned for a 64-bit read.
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    // The remaining bytes go in singly: 19 bytes make two steps of eight and three of one.
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    h ^= h >> 32;
    return h * 0xD6E8FEB86659FD93ull;
}

std::string AtlasCache::Serialise(std::string_view key, const std::unordered_map<std::string, std::string>& entries) {
    // Sorted, so the same entries always make the same file.
    std::vector<const std::pair<const std::string, std::string>*> sorted;
    for (const auto& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out(kMagic);
    PutU32(out, static_cast<std::uint32_t>(key.size()));
    out += key;
    PutU32(out, static_cast<std::uint32_t>(sorted.size()));
    for (auto* e : sorted) {
        PutU32(out, static_cast<std::uint32_t>(e->first.size()));
        out += e->first;
        PutU32(out, static_cast<std::uint32_t>(e->second.size()));
        out += e->second;
    }
    // The hash is taken before PutU64 appends it, so it covers everything but its own eight bytes,
    // which Load cuts off again.
    PutU64(out, Hash(out));
    return out;
}

void AtlasCache::Load() {
    // Set first, so a missing or rejected file is not tried again on every later call.
    loaded_ = true;
    path_ = platform::Files::Join(platform::Files::PersistentDataPath(), fileName_);
    if (!platform::Files::Exists(path_)) return;
    platform::FileStatus status;
    std::optional<std::string> text = platform::Files::ReadText(path_, status);
    auto reject = [&](const std::string& why) {
        platform::Debug::LogWarning(fileName_ + " " + why + "; its pictures are made afresh");
        entries_.clear();
        bytes_ = 0;
        dirty_ = true;  // replaced by a good file once the new pictures settle
    };
    if (!text) return reject("cannot be read");
    std::string_view in = *text;
    // The size test also keeps the cuts below within the text and leaves the whole magic inside
    // body.
    if (in.size() < kMagic.size() + 8 || in.substr(0, kMagic.size()) != kMagic) return reject("is not an atlas cache");
    std::string_view body = in.substr(0, in.size() - 8);
    Reader tail{in.substr(in.size() - 8)};
    if (tail.Int(8) != Hash(body)) return reject("is damaged");
    Reader r{body, kMagic.size()};
    // A failed read returns an empty view, which would equal an empty key, so ok is tested as
    // well.
    if (r.Bytes() != key_ || !r.ok) return reject("was made for other fonts or art");
    std::uint64_t count = r.Int(4);
    for (std::uint64_t i = 0; i < count && r.ok; ++i) {
        std::string_view name = r.Bytes();
        std::string_view data = r.Bytes();
        if (!r.ok) break;
        bytes_ += name.size() + data.size();
        entries_.emplace(std::string(name), std::string(data));
    }
    if (!r.ok || r.at != body.size()) return reject("is damaged");
}

const std::string* AtlasCache::Find(const std::string& name) {
    if (!loaded_) Load();
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    ++hits_;
    return &it->second;
}

void AtlasCache::Put(const std::string& name, std::string bytes) {
    if (!loaded_) Load();
    // Over the budget the entry is dropped without notice, and a later Find of a new name returns
    // null.
    if (bytes_ + name.size() + bytes.size() > kBudget) return;
    bytes_ += name.size() + bytes.size();
    entries_[name] = std::move(bytes);
    dirty_ = true;
    quietFrames_ = 0;
}

void AtlasCache::FrameDone() {
    if (!dirty_) return;
    if (++quietFrames_ >= kSettleFrames) Save();
}

bool AtlasCache::Save() {
    if (!loaded_) Load();
    // Cleared before the write, so a failed save is not retried until another Put sets it again.
    dirty_ = false;
    quietFrames_ = 0;
    platform::FileStatus status = platform::Files::WriteFileAtomically(path_, Serialise(key_, entries_));
    if (!status) {
        platform::Debug::LogWarning(fileName_ + " cannot be written (" + status.Reason() +
                                    "); the next start makes its pictures again");
        return false;
    }
    return true;
}

}  // namespace desktop
