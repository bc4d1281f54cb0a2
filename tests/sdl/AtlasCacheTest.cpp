// The data folder's files of glyph fields and painted sprites: a file is only trusted under its own
// version key and intact; what it gives is the very picture the atlases would make afresh, down to the
// training screen's pixels.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessAudioDevice.h"
#include "backends/sdl/AtlasCache.h"
#include "backends/sdl/DesktopApp.h"
#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/SpriteAtlas.h"
#include "driver/GameBoot.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/Harness.h"
#include "support/ProcessState.h"
#include "support/CiSkip.h"

namespace {

using desktop::AtlasCache;

// Reads in binary, so the bytes come back as stored. A file that can't be opened gives an empty
// string, not an error, so a lost file shows up only in the comparison that follows.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Replaces the whole file. The stream is a temporary that dies at the end of the statement, so the
// bytes are flushed and closed before a caller opens the file again.
void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// Counts the warnings still in the recent list that mention the file, whoever caused them. A test
// that expects an exact number in a loop has to clear the list first.
int WarningsAbout(const std::string& file) {
    int n = 0;
    for (const std::string& w : platform::Debug::RecentWarnings()) n += w.find(file) != std::string::npos ? 1 : 0;
    return n;
}

// A file the game wrote, with two entries (one holding a zero byte, as pixel rows do).
std::string WriteGoodFile(const std::string& key) {
    // The damage test calls this once per case, and each case ends with a valid file holding "a"
    // under the same key. Left in place, that file would make the first lookup below succeed.
    std::filesystem::remove(platform::Files::Join(platform::Files::PersistentDataPath(), "test-cache.bin"));
    AtlasCache cache("test-cache.bin", key);
    EXPECT_EQ(cache.Find("a"), nullptr);
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold one byte instead of three.
    cache.Put("a", std::string("\x01\x00\x02", 3));
    cache.Put("glyph 65", std::string(300, '\x7f'));
    EXPECT_TRUE(cache.Save());
    return cache.path();
}

// The second cache has to get everything from disk, since it shares no object with the one that
// wrote the file.
TEST(AtlasCacheFile, ItsEntriesComeBackUnderTheSameKey) {
    const std::string path = WriteGoodFile("fonts 1");
    AtlasCache again("test-cache.bin", "fonts 1");
    const std::string* a = again.Find("a");
    const std::string* g = again.Find("glyph 65");
    // Stops the test here if either entry is missing, as both pointers are dereferenced next.
    ASSERT_TRUE(a && g);
    EXPECT_EQ(*a, std::string("\x01\x00\x02", 3));
    EXPECT_EQ(*g, std::string(300, '\x7f'));
    EXPECT_EQ(again.Find("glyph 66"), nullptr);
    // Three lookups were made but two hits are expected: a key that isn't in the file doesn't
    // count.
    EXPECT_EQ(again.hits(), 2u);
    EXPECT_EQ(WarningsAbout("test-cache.bin"), 0);
    // Nothing new: the file is not written again, a frame or a second later.
    const std::string before = Slurp(path);
    for (int i = 0; i < AtlasCache::kSettleFrames * 2; ++i) again.FrameDone();
    EXPECT_EQ(Slurp(path), before);
}

// Whatever is wrong with the file, nothing of it is used, the log says so, and the pictures made in its
// place are written over it under the current key.
TEST(AtlasCacheFile, AStaleOrDamagedFileIsMadeAfreshWithAWarning) {
    // The spoiler takes the good file's bytes by value, so it may edit its copy and return it.
    // `said` is the part of the warning that tells the kinds of rejection apart.
    struct Case {
        const char* what;
        std::string (*spoil)(std::string file);
        const char* said;
    };
    // A well-formed file under another key, a file that fails its integrity checks and one that
    // isn't a cache at all must each be reported in different words.
    const Case cases[] = {
        {"another key", [](std::string) { return AtlasCache::Serialise("fonts 0", {{"a", "old"}}); }, "other fonts or art"},
        {"a flipped byte", [](std::string f) { f[f.size() / 2] ^= 0x20; return f; }, "damaged"},
        {"cut short", [](std::string f) { return f.substr(0, f.size() - 5); }, "damaged"},
        {"its checksum alone", [](std::string f) { f.back() ^= 1; return f; }, "damaged"},
        // A consistent checksum over an entry that claims more bytes than there are.
        {"a lying length", [](std::string f) {
             // The last eight bytes are the checksum. It is cut off here and a matching one is
             // added after the edit, so the checksum can't be what gives the file away.
             std::string body = f.substr(0, f.size() - 8);
             // The body ends with the 300 bytes of "glyph 65", and the four bytes before them are
             // taken as their length. If that is stored low byte first, 300 (0x012C) becomes
             // 0x7F2C, or 32556, far past the end. This relies on "glyph 65" being the last entry
             // written and 300 bytes long; change either in WriteGoodFile and the offset must
             // follow.
             body[body.size() - 300 - 4 + 1] = '\x7f';
             std::uint64_t h = AtlasCache::Hash(body);
             // Appends the hash low byte first: bits 0 to 7, then 8 to 15, up to 56 to 63.
             for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
             return body;
         }, "damaged"},
        {"empty", [](std::string) { return std::string(); }, "not an atlas cache"},
        {"another file", [](std::string) { return std::string("{\"save\": true}\n"); }, "not an atlas cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Warnings pile up from case to case, and the count below must be exactly one for this
        // case alone.
        platform::Debug::ClearRecentWarnings();
        const std::string path = WriteGoodFile("fonts 1");
        // The file is read in full before Spill truncates it, because arguments are evaluated
        // before the call.
        Spill(path, c.spoil(Slurp(path)));

        AtlasCache cache("test-cache.bin", "fonts 1");
        EXPECT_EQ(cache.Find("a"), nullptr);
        EXPECT_EQ(cache.Find("glyph 65"), nullptr);
        ASSERT_EQ(WarningsAbout("test-cache.bin"), 1);
        EXPECT_NE(platform::Debug::RecentWarnings().back().find(c.said), std::string::npos)
            << platform::Debug::RecentWarnings().back();

        cache.Put("a", "new");
        // No Save() here: this many finished frames after a new entry must be enough to write it.
        // `cache` is still alive when `next` opens the file, so the write can't have come from its
        // destruction.
        for (int i = 0; i < AtlasCache::kSettleFrames; ++i) cache.FrameDone();
        AtlasCache next("test-cache.bin", "fonts 1");
        ASSERT_NE(next.Find("a"), nullptr);
        EXPECT_EQ(*next.Find("a"), "new");
        // The old entry must be gone as well: the rewrite replaces the file and salvages nothing
        // from the rejected one.
        EXPECT_EQ(next.Find("glyph 65"), nullptr);
        // Still the one warning from the spoiled file, so opening the rewritten one added none.
        EXPECT_EQ(WarningsAbout("test-cache.bin"), 1) << "the rewritten file is not trusted";
    }
}

// --- The atlases in a real GL context ---------------------------------------------------------------

class AtlasInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<desktop::DesktopApp>();
        desktop::DesktopOptions options;
        options.windowWidth = 360;
        options.windowHeight = 640;
        options.fixedFrames = true;
        if (!app_->Open(options)) SKIP_OUTSIDE_CI("no window (the test runs under run-visual)");
    }
    // Holds the window and its GL context for the whole test. Atlases made in a test body are
    // locals, so they are destroyed before this member.
    std::unique_ptr<desktop::DesktopApp> app_;
};

// A texture level's pixels as the GL holds them.
std::vector<std::uint8_t> Pixels(GLuint texture, int level, GLenum format, int channels) {
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    // `channels` must match `format` (1 for GL_RED, 4 for GL_RGBA): glGetTexImage gets no buffer
    // size and would write past a vector that is too small.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * channels));
    // With the default alignment of 4, each row is padded: a one-channel row 3 pixels wide would
    // take 4 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// `metrics` holds ten floats per requested glyph, in the order of the requests, with emptiness
// stored as 1 or 0 so that one vector comparison covers everything.
struct GlyphPicture {
    std::vector<std::uint8_t> atlas;
    std::vector<float> metrics;
    std::size_t hits = 0;
};

// Each call builds a new atlas and asks for the same glyphs in the same order. That makes texture
// coordinates and pixels comparable between calls, as a glyph's place may depend on what was
// packed before it.
GlyphPicture GlyphsOf(const std::string& cacheFile) {
    desktop::FontAtlas font;
    EXPECT_TRUE(font.Load(kRegular, kBold, cacheFile));
    GlyphPicture p;
    // Letters, a space, accents, a bold run and a character neither font has (drawn as '?').
    for (bool bold : {false, true})
        for (char32_t c : std::u32string(U"Hold To Run 0123 \u00c4\u00e9\u20ac\U0001F600")) {
            const desktop::Glyph& g = font.Get(bold, c);
            p.metrics.insert(p.metrics.end(), {g.u0, g.v0, g.u1, g.v1, g.left, g.top, g.width, g.height, g.advance,
                                               g.empty ? 1.0f : 0.0f});
        }
    // Read back after the last request, so the texture holds all the glyphs asked for.
    p.atlas = Pixels(font.texture(), 0, GL_RED, 1);
    p.hits = font.cache() ? font.cache()->hits() : 0;
    // Saved explicitly, so the next call finds the file without waiting for frames to pass. The
    // hits were already taken above.
    if (font.cache()) {
        EXPECT_TRUE(font.cache()->Save());
    }
    return p;
}

TEST_F(AtlasInWindow, GlyphsFromTheFileAreTheGlyphsFreetypeMakes) {
    if (!std::filesystem::exists(kRegular)) SKIP_OUTSIDE_CI("no DejaVu fonts");
    const GlyphPicture plain = GlyphsOf("");
    const GlyphPicture first = GlyphsOf("glyph-cache.bin");
    const GlyphPicture second = GlyphsOf("glyph-cache.bin");
    // Holds only if the data folder has no such file yet; this first run makes and saves what the
    // second one reads.
    EXPECT_EQ(first.hits, 0u);
    // The text has 17 different characters, so if each is looked up once per face, one face gives
    // at most 17 hits and passing 20 takes both.
    EXPECT_GT(second.hits, 20u) << "the second atlas did not take its glyphs from the file";
    EXPECT_EQ(first.metrics, plain.metrics);
    EXPECT_EQ(second.metrics, plain.metrics);
    EXPECT_TRUE(second.atlas == plain.atlas) << "the atlas from the file differs from FreeType's";
}

// Runs without the window fixture, since it only opens the faces.
TEST(FontFaces, AFontThatCannotBeOpenedIsNamedAndTheOtherStandsIn) {
    if (!std::filesystem::exists(kRegular)) SKIP_OUTSIDE_CI("no DejaVu fonts");
    const std::string garbage = (std::filesystem::temp_directory_path() / "stride-not-a-font.ttf").string();
    // The file exists and has content, so it must be rejected for what it holds, unlike the
    // missing path, which fails at opening.
    Spill(garbage, "not a font, but not empty either");
    const std::string missing = "/nonexistent/stride/Font.ttf";
    struct Case {
        const char* what;
        std::string regular, bold;
        bool loads;
        // The path the warning must name. When neither font opens, the regular one is looked for.
        std::string named;
    };
    for (const Case& c : {Case{"bold missing", kRegular, missing, true, missing},
                          Case{"regular not a font", garbage, kBold, true, garbage},
                          Case{"neither opens", missing, garbage, false, missing}}) {
        SCOPED_TRACE(c.what);
        desktop::FontAtlas font;
        EXPECT_EQ(font.LoadFaces(c.regular, c.bold), c.loads);
        EXPECT_NE(font.takeWarning().find("font not found: " + c.named), std::string::npos);
    }
    std::filesystem::remove(garbage);
}

// `regions` gets five floats for a sprite that was found and a single -1 for one that wasn't: 4 *
// 5 + 1 = 21 for the names below.
struct SpritePicture {
    std::vector<std::vector<std::uint8_t>> levels;  // of the first page
    std::vector<float> regions;
    std::size_t hits = 0;
};

SpritePicture SpritesOf(const std::string& cacheFile) {
    desktop::SpriteAtlas atlas;
    atlas.Init(cacheFile);
    SpritePicture p;
    GLuint page = 0;
    // One cell, two cells wide, two by two, and a name with no picture.
    for (const char* name : {"star", "flag_de", "treadmill_2", "tick", "no_such_sprite_here"}) {
        const desktop::SpriteRegion* r = atlas.Find(name);
        if (!r) {
            // The marker keeps a missing sprite in the comparison. If one run found it and another
            // didn't, the vectors would differ.
            p.regions.push_back(-1);
            continue;
        }
        page = r->texture;
        p.regions.insert(p.regions.end(), {r->u0, r->v0, r->u1, r->v1, r->aspect});
    }
    // Zero is not the name of a real texture in GL, so it means no sprite was found and there is
    // no page to read.
    EXPECT_NE(page, 0u);
    // Smaller mip levels are compared too, since a page could match at full size and still differ
    // once it is drawn reduced.
    for (int level = 0; level < 4; ++level) p.levels.push_back(Pixels(page, level, GL_RGBA, 4));
    p.hits = atlas.cache() ? atlas.cache()->hits() : 0;
    if (atlas.cache()) {
        EXPECT_TRUE(atlas.cache()->Save());
    }
    return p;
}

TEST_F(AtlasInWindow, SpritesFromTheFileAreThePaintedSpritesOnEveryLevel) {
    const SpritePicture plain = SpritesOf("");
    const SpritePicture first = SpritesOf("sprite-cache.bin");
    const SpritePicture second = SpritesOf("sprite-cache.bin");
    EXPECT_EQ(first.hits, 0u);
    // One hit for each of the four names that have a picture; the unknown name adds none.
    EXPECT_EQ(second.hits, 4u) << "the second atlas did not take its pictures from the file";
    EXPECT_EQ(second.regions, plain.regions);
    ASSERT_EQ(second.levels.size(), plain.levels.size());
    for (std::size_t level = 0; level < plain.levels.size(); ++level)
        EXPECT_TRUE(second.levels[level] == plain.levels[level]) << "mip level " << level << " differs";

    // A file from another art (another key) is not used: the pictures are painted again.
    const std::string path = platform::Files::Join(platform::Files::PersistentDataPath(), "sprite-cache.bin");
    // The replacement is a well-formed file that even has an entry for "star", so its key is the
    // one thing that can get it turned down.
    Spill(path, AtlasCache::Serialise("sprites 0 art elsewhere", {{"star", Slurp(path).substr(0, 1000)}}));
    const SpritePicture stale = SpritesOf("sprite-cache.bin");
    EXPECT_EQ(stale.hits, 0u);
    EXPECT_TRUE(stale.levels == plain.levels);
    EXPECT_EQ(WarningsAbout("sprite-cache.bin"), 1);
}

// The training screen after two seconds, drawn by a game started in `folder` (a data folder with no save).
std::vector<std::uint8_t> TrainingScreen(const std::string& folder, int& cacheHits) {
    // Both starts of the cache test happen in this one process, so its state is reset to the given
    // folder before the app is created.
    testing_support::ResetProcessState(folder);
    desktop::DesktopApp app;
    desktop::DesktopOptions options;
    // Half the design size: the two windows get the same size on any screen taller than 700 pixels.
    options.windowWidth = 360;
    options.windowHeight = 640;
    options.fixedFrames = true;
    // An empty result tells the caller that there is no window, and `cacheHits` keeps its old
    // value.
    if (!app.Open(options)) return {};
    // Sound goes to the headless device while drawing stays real, so the test needs a window but
    // no audio output.
    platform::Audio::SetDevice(std::make_shared<headless::HeadlessAudioDevice>());
    platform::Application::SetHeadless(false);
    driver::BootOptions boot;
    boot.dataDir = folder;
    // A fixed seed makes both starts draw the same random choices; otherwise the screens could
    // differ for reasons unrelated to the cache.
    boot.seed = 7;
    boot.headless = false;
    boot.firstScene = "TrainingHC";
    driver::BootGame(boot);
    // 60 steps of 1/30 s make the two seconds. The step is fixed rather than measured, so a slow
    // machine reaches the same moment of the animation.
    for (int i = 0; i < 60; ++i) {
        app.PollEvents();
        app.StepLogic(1.0f / 30.0f);
        app.DrawAndPresent(1.0f / 30.0f);
    }
    cacheHits = app.atlasCacheHits();
    return app.CaptureWindow().rgba;  // the app writes its caches as it closes
}

TEST(StartupCache, TheTrainingScreenFromTheFilesIsTheFreshlyMadeOne) {
    // Two folders, so the second start sees nothing of the first except the files copied over
    // below.
    testing_support::TempFolder fresh, cached;
    int freshHits = -1, cachedHits = -1;
    const std::vector<std::uint8_t> made = TrainingScreen(fresh.path(), freshHits);
    if (made.empty()) SKIP_OUTSIDE_CI("no window (the test runs under run-visual)");
    for (const char* file : {"glyph-cache.bin", "sprite-cache.bin"}) {
        // The first app was destroyed when TrainingScreen returned, which is when it writes its
        // caches, so they must be on disk by now.
        ASSERT_TRUE(std::filesystem::exists(fresh.File(file))) << file << " was not written";
        std::filesystem::copy_file(fresh.File(file), cached.File(file));
    }
    const std::vector<std::uint8_t> fromFiles = TrainingScreen(cached.path(), cachedHits);
    EXPECT_EQ(freshHits, 0);
    EXPECT_GT(cachedHits, 20) << "the second start made its glyphs and sprites again";
    // The loop below indexes both images by the size of the first, so a difference in size has to
    // end the test here.
    ASSERT_EQ(fromFiles.size(), made.size());
    std::size_t differing = 0;
    // Counts bytes, not pixels: one pixel that differs in all its channels adds four.
    for (std::size_t i = 0; i < made.size(); ++i) differing += made[i] != fromFiles[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "the training screen drawn from the cached atlases differs";
}

}  // namespace
