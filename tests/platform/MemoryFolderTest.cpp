// The memory data folder answers like the file system the save store and the services were written for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/Files.h"

namespace {

using platform::FileKind;
using platform::MemoryFolder;

TEST(MemoryFolder, ReplaceByRenameKeepsTheNewTextAndDropsTheTemporary) {
    MemoryFolder folder(":memory:");
    // Nothing is ever written into this folder, so its Kind and its place in the listing below
    // show that empty folders are remembered.
    ASSERT_EQ(folder.CreateDirectories(":memory:/tuning"), 0);
    ASSERT_EQ(folder.Write(":memory:/Database.txt.tmp", "new", false), 0);
    ASSERT_EQ(folder.Write(":memory:/Database.txt", "old", false), 0);
    // Both names exist at this point, so the rename has to overwrite its target: "old" gives way
    // to "new" and the source name goes Missing.
    ASSERT_EQ(folder.Rename(":memory:/Database.txt.tmp", ":memory:/Database.txt"), 0);
    std::string text;
    EXPECT_EQ(folder.Read(":memory:/Database.txt", 100, text), 0);
    EXPECT_EQ(text, "new");
    EXPECT_EQ(folder.Kind(":memory:/Database.txt.tmp"), FileKind::Missing);
    EXPECT_EQ(folder.Kind(":memory:/tuning"), FileKind::Folder);
    EXPECT_EQ(folder.Kind(":memory:"), FileKind::Folder);
    // The first append meets no file and has to create one; the second adds to its end, giving
    // "a\nb\n".
    ASSERT_EQ(folder.Append(":memory:/analytics.jsonl", "a\n"), 0);
    ASSERT_EQ(folder.Append(":memory:/analytics.jsonl", "b\n"), 0);
    ASSERT_NE(folder.Text(":memory:/analytics.jsonl"), nullptr);
    EXPECT_EQ(*folder.Text(":memory:/analytics.jsonl"), "a\nb\n");
    std::vector<std::string> names;
    ASSERT_EQ(folder.List(":memory:", names), 0);
    // Sorting keeps the check free of the order List returns; in byte order the capital D comes
    // before the lowercase names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Database.txt", "analytics.jsonl", "tuning"}));
}

TEST(MemoryFolder, RefusesWhatTheFileSystemRefuses) {
    MemoryFolder folder(":memory:");
    ASSERT_EQ(folder.CreateDirectories(":memory:/tuning"), 0);
    ASSERT_EQ(folder.Write(":memory:/big", std::string(10, 'x'), false), 0);
    // Shared by the three refused reads below, and non-empty so that a read which fails without
    // clearing it shows up.
    std::string text = "stale";
    struct Case {
        const char* what;
        int got, want;
    };
    // The calls run here, top to bottom, as the array is initialised; the loop afterwards only
    // compares codes. The file holds 10 characters, so a limit of 9 is the nearest one that must
    // give EFBIG.
    const Case cases[] = {
        {"read missing", folder.Read(":memory:/none", 100, text), ENOENT},
        {"read longer than the limit", folder.Read(":memory:/big", 9, text), EFBIG},
        {"read a folder", folder.Read(":memory:/tuning", 100, text), EINVAL},
        {"write over a folder", folder.Write(":memory:/tuning", "x", false), EISDIR},
        {"rename missing", folder.Rename(":memory:/none", ":memory:/big"), ENOENT},
        {"rename out of the folder", folder.Rename(":memory:/big", "/tmp/big"), EXDEV},
        {"remove missing", folder.Remove(":memory:/none"), ENOENT},
        {"folder through a file", folder.CreateDirectories(":memory:/big/sub"), ENOTDIR},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(text, "") << "a refused read leaves nothing behind";
    // The refused renames and the attempt to make a folder beneath this file must leave its 10
    // characters as they were.
    EXPECT_EQ(*folder.Text(":memory:/big"), std::string(10, 'x'));
}

// The relative path is looked up from the working directory, so the test has to run where
// CMakeLists.txt is found.
TEST(MemoryFolder, PathsOutsideItReachTheRealFiles) {
    MemoryFolder folder(":memory:");
    // The shipped assets are read from the work tree while the data folder lives in memory.
    EXPECT_EQ(folder.Kind("CMakeLists.txt"), FileKind::Regular);
    // A name that only starts like the folder is not in it: the real file system has no such folder.
    EXPECT_EQ(folder.Write(":memory:x/Database.txt", "x", false), ENOENT);
    EXPECT_EQ(folder.Text(":memory:x/Database.txt"), nullptr);
}

}  // namespace
