// Every #include of src/ and apps/ against the folders its layer may use. The libraries link the same
// edges, but a header-only use slips past the linker; this catches it and names the file, line and rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the #include lines of the source tree and reports those that cross a layer border.
// CheckTree walks src and apps and hands the text of their .h and .cpp files to CheckFile, which
// finds the row of the file and of the included path through LayerOf and returns its findings as
// text. The rows live in one table that Matrix() builds once, and CheckFile tells two layers apart
// by their address in it. One test runs this over the real tree, so it has to start in the tree's
// root; the other two feed made-up lines to CheckFile.
struct Layer {
    std::string folder;               // relative to src/, or apps/NAME
    std::vector<std::string> allowed;  // besides its own folder
};

// The folders open to content, driver, balance and the three apps. A name added here is opened to
// all of those rows at once; local and the backends are left out and granted row by row.
const std::vector<std::string> kGame = {"platform", "core", "core/flow", "remote", "services",
                                        "training", "lobby", "race",      "results"};

// Takes the base list by value, so kGame itself stays as it is.
std::vector<std::string> Plus(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Arrows point down only. core/flow is listed before core so the longer folder wins.
const std::vector<Layer>& Matrix() {
    // Built at the first call, when kGame above already exists, and kept for the rest of the run.
    // LayerOf returns pointers into this vector, so it must not change or move afterwards.
    static const std::vector<Layer> matrix = {
        {"platform", {}},
        {"backends/headless", {"platform"}},
        {"backends/sdl", {"platform"}},
        {"local", {"platform"}},
        {"core/flow", {"platform", "core", "services"}},
        {"core", {"platform"}},
        {"remote", {"platform", "core"}},
        {"services", {"platform", "core"}},
        {"training", {"platform", "core", "services"}},
        {"lobby", {"platform", "core", "services"}},
        {"race", {"platform", "core", "services", "training"}},
        {"results", {"platform", "core", "services"}},
        {"content", kGame},
        {"driver", Plus(kGame, {"content", "local", "backends/headless"})},
        {"apps/stride-sim", Plus(kGame, {"content", "local", "backends/headless", "driver"})},
        {"balance", Plus(kGame, {"content", "local", "backends/headless", "driver"})},
        {"apps/stride-balance", Plus(kGame, {"content", "local", "backends/headless", "driver", "balance"})},
        {"apps/stride", Plus(kGame, {"content", "local", "backends/headless", "driver", "backends/sdl"})},
    };
    return matrix;
}

// Libraries of the window and the GPU: only the SDL backend draws.
const std::vector<std::string> kWindowLibraries = {"SDL", "GL/", "GLES", "epoxy/", "ft2build", "freetype", "png.h"};

// Returns the first row whose folder is the path itself or a whole leading part of it, or null
// when there is none. The added slash keeps a folder such as corelib from matching core. Only the
// start counts: content/lobby/OffersContent.cpp belongs to content, not to lobby.
const Layer* LayerOf(const std::string& path) {
    for (const Layer& layer : Matrix())
        if (path == layer.folder || path.rfind(layer.folder + "/", 0) == 0) return &layer;
    return nullptr;
}

// An empty list gives words instead of a blank, so a finding for platform, which may use no other
// folder, still ends in a readable phrase.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "nothing else" : out;
}

// One finding per forbidden include of a file. `file` is relative to the tree's root (src/... or apps/...);
// `sameFolderFiles` are the names a bare include may name.
std::vector<std::string> CheckFile(const std::string& file, const std::string& text,
                                   const std::set<std::string>& sameFolderFiles) {
    std::vector<std::string> findings;
    // The rows name folders relative to src/ but keep apps/ in front, so only src/ is cut:
    // src/core/Database.cpp becomes core/Database.cpp, while apps/stride/main.cpp stays whole.
    std::string inTree = file.rfind("src/", 0) == 0 ? file.substr(4) : file;
    const Layer* layer = LayerOf(inTree);
    if (!layer) {
        findings.push_back(file + ":1: the folder has no row in the layer matrix (tests/layers)");
        return findings;
    }
    // Group 1 is the opening mark, group 2 the path. The match is tied to the start of the line,
    // with blanks allowed around the hash, so an include behind a line comment is not counted.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::istringstream lines(text);
    std::string line;
    // The number goes up in the loop header, so lines left by continue are counted too and the
    // findings point at the right line.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[2];
        const std::string where = file + ":" + std::to_string(number) + ": ";
        // Angle brackets are only checked against the window and GPU libraries, by the start of
        // the name: SDL also catches SDL2/SDL.h. Anything else in angle brackets passes, and
        // backends/sdl may use them all.
        if (m[1] == "<") {
            if (layer->folder == "backends/sdl") continue;
            for (const auto& library : kWindowLibraries)
                if (target.rfind(library, 0) == 0)
                    findings.push_back(where + "includes <" + target + ">; only backends/sdl uses the window and GPU libraries");
            continue;
        }
        // A name without a slash has no folder to look up, so it must be one of the files beside
        // the including one.
        if (target.find('/') == std::string::npos) {
            if (!sameFolderFiles.count(target))
                findings.push_back(where + "includes \"" + target + "\", which is not beside it; include paths start at src/");
            continue;
        }
        // Quoted paths start at src/ already, so they go to LayerOf without any cutting.
        const Layer* to = LayerOf(target);
        if (!to) {
            findings.push_back(where + "includes \"" + target + "\" from a folder with no row in the layer matrix");
            continue;
        }
        // A layer may use its own folder, and for that reason no row lists itself.
        if (to == layer) continue;
        // Folder names are compared whole and the lists are not followed further. The services row
        // has core but not core/flow, so core/flow/GameManager.h is refused there, and race having
        // training gives results nothing.
        if (std::find(layer->allowed.begin(), layer->allowed.end(), to->folder) == layer->allowed.end())
            findings.push_back(where + "includes \"" + target + "\" (" + to->folder + "); " + layer->folder +
                               " may include only " + Join(layer->allowed));
    }
    return findings;
}

struct TreeReport {
    std::vector<std::string> findings;
    std::set<std::string> files;
};

TreeReport CheckTree(const fs::path& root) {
    TreeReport report;
    // The directory iterator throws when src or apps is missing, so a wrong root cannot pass as an
    // empty tree.
    for (const char* top : {"src", "apps"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            // Gathered from the file's own folder without its subfolders, as a bare include may
            // only name a direct neighbour.
            std::set<std::string> beside;
            for (const auto& sibling : fs::directory_iterator(entry.path().parent_path()))
                beside.insert(sibling.path().filename().string());
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The generic form has forward slashes on all platforms, which the prefix tests in
            // CheckFile depend on.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            report.files.insert(rel);
            auto found = CheckFile(rel, text.str(), beside);
            report.findings.insert(report.findings.end(), found.begin(), found.end());
        }
    }
    return report;
}

TEST(IncludeMatrix, TheTreeKeepsItsLayers) {
    // ctest runs the test programs from the source tree's root.
    ASSERT_TRUE(fs::is_directory("src/platform")) << "run from the source tree's root (now " << fs::current_path() << ")";
    TreeReport report = CheckTree(".");
    // The walk reaches every layer's files, so an empty report means something.
    for (const char* known : {"src/platform/Object.h", "src/core/Database.cpp", "src/core/flow/LevelManager.cpp",
                              "src/local/LocalServices.cpp", "src/backends/headless/HeadlessAudioDevice.cpp",
                              "apps/stride-sim/main.cpp"})
        EXPECT_TRUE(report.files.count(known)) << known << " was not scanned";
    // Joins the findings one to a line, so a failing run shows them all at once.
    std::string all;
    for (const auto& finding : report.findings) all += finding + "\n";
    EXPECT_TRUE(report.findings.empty()) << report.findings.size() << " forbidden include(s):\n" << all;
}

TEST(IncludeMatrix, RulesOfTheMatrix) {
    struct Case {
        const char* file;
        const char* line;
        bool allowed;
    };
    const Case cases[] = {
        {"src/core/Database.cpp", "#include \"services/ADManager.h\"", false},
        {"src/core/Database.cpp", "#include \"core/flow/LevelManager.h\"", false},
        {"src/core/flow/LevelManager.cpp", "#include \"services/ADManager.h\"", true},
        {"src/core/flow/LevelManager.cpp", "#include \"core/Database.h\"", true},
        {"src/local/LocalServices.cpp", "#include \"services/ADManager.h\"", false},
        {"src/local/LocalServices.cpp", "#include \"platform/sdk/AdNetwork.h\"", true},
        {"src/platform/UI.cpp", "  #  include \"core/EventManager.h\"", false},
        {"src/race/RaceManager.cpp", "#include \"training/TrainingTapMechanic.h\"", true},
        {"src/results/PodiumManager.cpp", "#include \"training/TrainingTapMechanic.h\"", false},
        {"src/results/PodiumManager.cpp", "#include \"race/RaceManager.h\"", false},
        {"src/training/TapManager.cpp", "#include \"lobby/UIManager.h\"", false},
        {"src/services/ADManager.cpp", "#include \"core/flow/GameManager.h\"", false},
        {"src/backends/sdl/SceneRenderer.cpp", "#include \"training/TreadmillManager.h\"", false},
        {"src/backends/sdl/SceneRenderer.cpp", "#include <SDL2/SDL.h>", true},
        {"src/training/TapManager.cpp", "#include <SDL2/SDL.h>", false},
        {"src/content/lobby/OffersContent.cpp", "#include \"lobby/UIManager.h\"", true},
        {"src/content/lobby/OffersContent.cpp", "#include \"local/LocalServices.h\"", false},
        {"src/driver/GameBoot.cpp", "#include \"backends/headless/HeadlessAudioDevice.h\"", true},
        {"src/driver/GameBoot.cpp", "#include \"backends/sdl/DesktopApp.h\"", false},
        {"apps/stride/main.cpp", "#include \"backends/sdl/DesktopApp.h\"", true},
        {"apps/stride-sim/main.cpp", "#include \"backends/sdl/DesktopApp.h\"", false},
        {"apps/stride/main.cpp", "#include \"Gallery.h\"", true},
        {"src/core/Database.cpp", "#include \"Records.h\"", false},  // bare names only for files beside it
        {"src/core/Database.cpp", "#include \"third/Thing.h\"", false},
        {"src/core/Database.cpp", "// #include \"services/ADManager.h\" is how it used to be", true},
    };
    for (const Case& c : cases) {
        auto findings = CheckFile(c.file, std::string("#pragma once\n") + c.line + "\n", {"Gallery.h"});
        EXPECT_EQ(findings.empty(), c.allowed) << c.file << " with " << c.line;
        // A failed EXPECT does not stop the loop, so the first finding is only read when there is
        // one.
        if (!c.allowed && !findings.empty()) {
            EXPECT_NE(findings[0].find(std::string(c.file) + ":2: "), std::string::npos) << findings[0];
        }
    }
    auto unknown = CheckFile("src/minigame/Game.cpp", "#include \"platform/Object.h\"\n", {});
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(unknown[0].find("no row in the layer matrix"), std::string::npos);
}

TEST(IncludeMatrix, FindingNamesFileLineAndRule) {
    auto findings = CheckFile("src/results/Leaderboard.cpp",
                              "#include \"results/Leaderboard.h\"\n\n#include \"training/TapManager.h\"\n", {});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0],
              "src/results/Leaderboard.cpp:3: includes \"training/TapManager.h\" (training); results may include only "
              "platform, core, services");
}

}  // namespace
