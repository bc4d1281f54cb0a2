// Tuning documents come from folders a designer fills; what is not a regular file of a sane size is not
// read at all, and the document of the folder before it stays in force.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "local/FolderRemoteConfig.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using platform::Files;

TEST(TuningFiles, OversizedDevicesAndFifosAreNotTaken) {
    testing_support::TempFolder defaults, data, designer;
    for (const char* key : {"TrainingSettings", "RaceSettings", "SkillSettings"})
        std::ofstream(defaults.File(std::string(key) + ".json")) << "shipped";
    std::ofstream(designer.File("TrainingSettings.json")) << "{}" << std::string(Files::kDefaultReadLimit, ' ');
    fs::create_symlink("/dev/zero", designer.File("RaceSettings.json"));
    ASSERT_EQ(::mkfifo(designer.File("SkillSettings.json").c_str(), 0644), 0);
    platform::Debug::SetQuiet(true);
    platform::Debug::ClearRecentWarnings();

    local::FolderRemoteConfig config;
    config.Load(defaults.path(), data.path(), designer.path());  // returns: nothing blocks on the FIFO
    for (const char* key : {"TrainingSettings", "RaceSettings", "SkillSettings"}) EXPECT_EQ(config.GetString(key), "shipped") << key;
    int tooLarge = 0;
    for (const auto& w : platform::Debug::RecentWarnings())
        tooLarge += w.find("TrainingSettings.json (file too large)") != std::string::npos;
    EXPECT_EQ(tooLarge, 1);
}

}  // namespace
