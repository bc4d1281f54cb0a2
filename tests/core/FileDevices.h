// Test doubles of the data folder's device: one that fails on demand, and a simulated disk that records
// every write, flush and rename and can lose power after any of them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace testing_support {

// The real file system, with an error to give for writes and renames while `failWith` is set, and a count
// of what reached the device.
class FaultyDevice : public platform::FileDevice {
public:
    int failWith = 0;
    int writes = 0, flushedWrites = 0, folderFlushes = 0, renames = 0;

    FaultyDevice();
    ~FaultyDevice() override;  // puts the real device back

    platform::FileKind Kind(const std::string& path) override { return real_.Kind(path); }
    int Read(const std::string& path, std::size_t limit, std::string& out) override { return real_.Read(path, limit, out); }
    int Write(const std::string& path, std::string_view text, bool flush) override;
    int Append(const std::string& path, std::string_view text) override { return real_.Append(path, text); }
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override { return real_.Remove(path); }
    int FlushFolder(const std::string& folder) override;
    int CreateDirectories(const std::string& path) override { return real_.CreateDirectories(path); }
    int List(const std::string& folder, std::vector<std::string>& names) override { return real_.List(folder, names); }

private:
    platform::FileDevice& real_;
};

// A disk in memory. Files are inodes named by directory entries. What a write puts in an inode and what a
// rename or removal does to the entries stays volatile until the inode or the folder is flushed; a power
// cut then keeps or loses it.
class SimulatedDisk {
public:
    enum class Op : std::uint8_t { Write, FlushFile, Append, Rename, Remove, FlushFolder };
    struct Step {
        Op op;
        std::string path, to;  // `to`: a rename's target
        std::string text;
    };
    // How a cut treats what was not flushed: entries as last flushed or as last changed; unflushed data of
    // an inode dropped (as last flushed) or torn (its first half kept).
    struct Cut {
        bool keepEntries = true;
        bool tear = false;
    };

    void Apply(const Step& step);
    // The disk as it comes back after the power fails now.
    SimulatedDisk AfterPowerCut(Cut cut) const;

    platform::FileKind Kind(const std::string& path) const;
    std::optional<std::string> Text(const std::string& path) const;
    std::vector<std::string> Names(const std::string& folder) const;

private:
    struct Inode {
        std::string data, flushed;
    };
    std::map<std::string, int> entries_, flushedEntries_;
    std::map<int, Inode> inodes_;
    std::set<std::string> folders_{"/"};
    int next_ = 1;
};

// The device the game sees: every change goes to the disk and to the log of steps. Paths outside `root`
// are read from `outside` (the game's shipped assets), when given.
class RecordingDevice : public platform::FileDevice {
public:
    explicit RecordingDevice(SimulatedDisk disk = {}, std::string root = {}, platform::FileDevice* outside = nullptr)
        : disk_(std::move(disk)), root_(std::move(root)), outside_(outside) {}

    std::vector<SimulatedDisk::Step> steps;
    SimulatedDisk& disk() { return disk_; }

    platform::FileKind Kind(const std::string& path) override;
    int Read(const std::string& path, std::size_t limit, std::string& out) override;
    int Write(const std::string& path, std::string_view text, bool flush) override;
    int Append(const std::string& path, std::string_view text) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int FlushFolder(const std::string& folder) override;
    int CreateDirectories(const std::string&) override { return 0; }
    int List(const std::string& folder, std::vector<std::string>& names) override;

private:
    int Do(SimulatedDisk::Step step);
    bool Outside(const std::string& path) const { return outside_ && path.rfind(root_, 0) != 0; }
    SimulatedDisk disk_;
    std::string root_;
    platform::FileDevice* outside_;
};

}  // namespace testing_support
