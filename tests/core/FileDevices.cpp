/*
 * Implements a device that can refuse writes and renames, and an in-memory disk with a device that
 * logs each change made to it. The disk keeps two views, the current one and the last flushed one,
 * both for file contents and for directory entries. Changes reach it as steps through Apply, and
 * RecordingDevice stores the same steps in order. Replaying a prefix of them on a copy of the
 * starting disk and calling AfterPowerCut therefore shows what a crash at that point leaves
 * behind.
 */
#include "core/FileDevices.h"

#include <cerrno>

namespace testing_support {

using platform::FileKind;
using platform::Files;

// The current device must be fetched before this one is installed; afterwards Files::Device()
// would give this object, and its calls would forward to themselves.
FaultyDevice::FaultyDevice() : real_(Files::Device()) { Files::SetDevice(this); }
FaultyDevice::~FaultyDevice() { Files::SetDevice(nullptr); }

int FaultyDevice::Write(const std::string& path, std::string_view text, bool flush) {
    // The early return keeps refused writes out of the counters. FlushFolder below ignores
    // failWith.
    if (failWith) return failWith;
    ++writes;
    flushedWrites += flush;
    return real_.Write(path, text, flush);
}

int FaultyDevice::Rename(const std::string& from, const std::string& to) {
    if (failWith) return failWith;
    ++renames;
    return real_.Rename(from, to);
}

int FaultyDevice::FlushFolder(const std::string& folder) {
    ++folderFlushes;
    return real_.FlushFolder(folder);
}

void SimulatedDisk::Apply(const Step& step) {
    switch (step.op) {
        case Op::Write:
        case Op::Append: {
            auto it = entries_.find(step.path);
            // An existing name keeps its inode, so overwriting changes the data in place while the
            // flushed copy still holds the old text.
            if (it == entries_.end()) it = entries_.emplace(step.path, next_++).first;
            std::string& data = inodes_[it->second].data;
            if (step.op == Op::Write) data = step.text;
            else data += step.text;
            break;
        }
        case Op::FlushFile:
            if (auto it = entries_.find(step.path); it != entries_.end()) inodes_[it->second].flushed = inodes_[it->second].data;
            break;
        case Op::Rename:
            if (auto it = entries_.find(step.path); it != entries_.end()) {
                const int inode = it->second;
                entries_.erase(it);
                // An existing target loses its entry but its inode stays in inodes_, because
                // flushedEntries_ may still name it and a cut can bring the old file back. The
                // content's flush state travels with the inode.
                entries_[step.to] = inode;
            }
            break;
        case Op::Remove: entries_.erase(step.path); break;
        case Op::FlushFolder: {
            auto inFolder = [&](const std::string& path) { return Files::FolderOf(path) == step.path; };
            // Old entries go first, so names removed or renamed away since the last flush
            // disappear too. Files in subfolders are not touched.
            std::erase_if(flushedEntries_, [&](const auto& entry) { return inFolder(entry.first); });
            for (const auto& [path, inode] : entries_)
                if (inFolder(path)) flushedEntries_[path] = inode;
            break;
        }
    }
}

SimulatedDisk SimulatedDisk::AfterPowerCut(Cut cut) const {
    SimulatedDisk after;
    after.next_ = next_;
    after.folders_ = folders_;
    after.entries_ = cut.keepEntries ? entries_ : flushedEntries_;
    after.flushedEntries_ = after.entries_;
    for (const auto& [path, id] : after.entries_) {
        const Inode& inode = inodes_.at(id);
        // A flushed inode survives whole. Otherwise "abcdef" comes back as "abc" when torn, or as
        // its last flushed text, which is empty if it was never flushed.
        std::string data = inode.data == inode.flushed ? inode.data
                           : cut.tear                  ? inode.data.substr(0, inode.data.size() / 2)
                                                       : inode.flushed;
        // Whatever survived counts as flushed on the new disk, so a second cut loses nothing more.
        after.inodes_[id] = {data, data};
    }
    return after;
}

FileKind SimulatedDisk::Kind(const std::string& path) const {
    if (entries_.count(path)) return FileKind::Regular;
    if (folders_.count(path)) return FileKind::Folder;
    // A folder exists as long as a file lies below it. The added slash keeps "/save" from matching
    // "/saves/a".
    for (const auto& [name, inode] : entries_)
        if (name.rfind(path + "/", 0) == 0) return FileKind::Folder;
    return FileKind::Missing;
}

std::optional<std::string> SimulatedDisk::Text(const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end()) return std::nullopt;
    return inodes_.at(it->second).data;
}

std::vector<std::string> SimulatedDisk::Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& [path, inode] : entries_)
        if (Files::FolderOf(path) == folder) names.push_back(path.substr(folder.size() + 1));
    return names;
}

int RecordingDevice::List(const std::string& folder, std::vector<std::string>& names) {
    if (Outside(folder)) return outside_->List(folder, names);
    names = disk_.Names(folder);
    return 0;
}

int RecordingDevice::Do(SimulatedDisk::Step step) {
    // Applied before the move, which empties the step.
    disk_.Apply(step);
    steps.push_back(std::move(step));
    return 0;
}

FileKind RecordingDevice::Kind(const std::string& path) { return Outside(path) ? outside_->Kind(path) : disk_.Kind(path); }

int RecordingDevice::Read(const std::string& path, std::size_t limit, std::string& out) {
    if (Outside(path)) return outside_->Read(path, limit, out);
    std::optional<std::string> text = disk_.Text(path);
    if (!text) return ENOENT;
    // A text of exactly the limit still passes, and out is left alone on failure.
    if (text->size() > limit) return EFBIG;
    out = std::move(*text);
    return 0;
}

int RecordingDevice::Write(const std::string& path, std::string_view text, bool flush) {
    Do({SimulatedDisk::Op::Write, path, {}, std::string(text)});
    // A separate step, so a cut can fall between the data and its flush.
    if (flush) Do({SimulatedDisk::Op::FlushFile, path, {}, {}});
    return 0;
}

int RecordingDevice::Append(const std::string& path, std::string_view text) {
    return Do({SimulatedDisk::Op::Append, path, {}, std::string(text)});
}

int RecordingDevice::Rename(const std::string& from, const std::string& to) {
    // A refused rename is not logged, so the steps hold just the changes that took effect.
    if (disk_.Kind(from) != FileKind::Regular) return ENOENT;
    return Do({SimulatedDisk::Op::Rename, from, to, {}});
}

int RecordingDevice::Remove(const std::string& path) {
    if (disk_.Kind(path) != FileKind::Regular) return ENOENT;
    return Do({SimulatedDisk::Op::Remove, path, {}, {}});
}

int RecordingDevice::FlushFolder(const std::string& folder) { return Do({SimulatedDisk::Op::FlushFolder, folder, {}, {}}); }

}  // namespace testing_support
