// Power cuts during real play. The game runs once on a simulated disk that records every write, flush,
// rename and removal; then, for each cut point, the disk is rebuilt up to that step, loses power (what was
// not flushed is dropped or torn, renames kept or lost) and the save store loads from what is left. The
// save it loads must be one the game wrote, and no older than what the game had promised to keep: the
// state at the last pause, quit or scene change, and the state of ten seconds (and a frame) before.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Database.h"
#include "core/FileDevices.h"
#include "core/SaveJson.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/Harness.h"

using platform::Files;
using testing_support::GameHarness;
using testing_support::RecordingDevice;
using testing_support::SimulatedDisk;

namespace {

constexpr const char* kRoot = "/power-cut";
const std::string kSaveTmp = std::string(kRoot) + "/Database.txt.tmp";
constexpr double kPromise = Database::kCheckpointInterval + 2.0 / 30;  // the interval, and the frame that notices

std::string Compact(const Data& data) {
    std::string text;
    WriteJson(data, text, false);
    return text;
}

// One run of play on the recording device, with what the game had promised to keep after each step.
class Recording {
public:
    RecordingDevice device{{}, kRoot, &Files::Device()};
    std::vector<int> versionOfStep;                     // the save version a Write step puts in the save's file
    std::unordered_map<std::string, std::vector<int>> versionsOfText;  // the same content may be saved again
    std::vector<std::pair<std::size_t, int>> promises;  // (after this many steps, at least this version)

    // Versions of the save so far; -1 before the first.
    int Latest() {
        Catch();
        return latest_;
    }
    // After every frame: the ten-second promise, and a scene change, which the next frame's update flushes.
    void EndOfFrame(int sceneId) {
        const double now = platform::Time::unscaledTimeAsDouble();
        frames_.push_back({now, Latest()});
        while (frames_.size() > 1 && frames_[1].time <= now - kPromise) frames_.erase(frames_.begin());
        if (frames_.front().time <= now - kPromise) Promise(frames_.front().version);
        if (pendingScene_ >= 0) Promise(pendingScene_);
        pendingScene_ = -1;
        if (scene_ >= 0 && sceneId != scene_) pendingScene_ = Latest();
        scene_ = sceneId;  // the first scene is where the store was made, not a change
    }
    // Pause and quit flush at once.
    void Promise(int version) { promises.emplace_back(device.steps.size(), version); }
    // A scene loaded between frames: the next frame's update flushes what was saved until now.
    void SceneLoaded() {
        pendingScene_ = Latest();
        scene_ = platform::SceneManager::ActiveSceneId();
    }

private:
    void Catch() {
        for (; seen_ < device.steps.size(); ++seen_) {
            const SimulatedDisk::Step& step = device.steps[seen_];
            int version = -1;
            if (step.op == SimulatedDisk::Op::Write && step.path == kSaveTmp) {
                Data data;
                std::vector<std::string> warnings;
                EXPECT_TRUE(ReadJson(step.text, data, warnings));
                version = ++latest_;
                versionsOfText[Compact(data)].push_back(version);
            }
            versionOfStep.push_back(version);
        }
    }
    struct Frame {
        double time;
        int version;
    };
    std::vector<Frame> frames_{{0, -1}};
    std::size_t seen_ = 0;
    int latest_ = -1;
    int scene_ = -1, pendingScene_ = -1;
};

struct CutResult {
    int cuts = 0, loads = 0, restored = 0, newGames = 0;
    std::vector<std::string> faults;
};

// Loads from the disk as it is after a cut before step `k` and checks the save against the promises.
void CheckCut(const Recording& rec, const SimulatedDisk& disk, std::size_t k, int floor, int latest,
              SimulatedDisk::Cut cut, CutResult& result) {
    RecordingDevice after(disk.AfterPowerCut(cut), kRoot, nullptr);
    Files::SetDevice(&after);
    platform::Engine::Instance().Reset();
    platform::Debug::ClearRecentWarnings();
    const Data& data = Database::Instance().data;
    ++result.loads;
    // The newest version with this content that was written before the cut; -1: not a save the game wrote.
    int version = -1;
    if (auto it = rec.versionsOfText.find(Compact(data)); it != rec.versionsOfText.end()) {
        for (int v : it->second)
            if (v <= latest) version = std::max(version, v);
    }
    for (const auto& w : platform::Debug::RecentWarnings()) result.restored += w.find("last checkpoint") != std::string::npos;
    result.newGames += version < 0;
    if (version < floor || version > latest || data.teamData.characters.size() != 3) {
        result.faults.push_back("cut before step " + std::to_string(k) + " (keep entries " + std::to_string(cut.keepEntries) +
                                ", tear " + std::to_string(cut.tear) + "): loaded version " + std::to_string(version) +
                                ", promised " + std::to_string(floor) + ", newest " + std::to_string(latest));
    }
    Files::SetDevice(nullptr);
}

// Rebuilds the disk step by step and cuts before every step in `cuts` (sorted), with the given variants.
CutResult CutAt(const Recording& rec, const std::vector<std::size_t>& cuts,
                const std::function<std::vector<SimulatedDisk::Cut>(std::size_t)>& variants) {
    CutResult result;
    SimulatedDisk disk;
    std::size_t applied = 0, promise = 0;
    int floor = -1, latest = -1;
    for (std::size_t k : cuts) {
        for (; applied < k; ++applied) {
            disk.Apply(rec.device.steps[applied]);
            latest = std::max(latest, rec.versionOfStep[applied]);
        }
        for (; promise < rec.promises.size() && rec.promises[promise].first <= k; ++promise)
            floor = std::max(floor, rec.promises[promise].second);
        ++result.cuts;
        for (const SimulatedDisk::Cut& cut : variants(k)) CheckCut(rec, disk, k, floor, latest, cut, result);
    }
    return result;
}

const std::vector<SimulatedDisk::Cut> kEveryWay = {{true, false}, {true, true}, {false, false}, {false, true}};

class PowerCut : public ::testing::Test {
protected:
    void TearDown() override {
        Files::SetDevice(nullptr);
        platform::Engine::Instance().Reset();
    }

    // Boots the game on the recording device; `play` then drives it.
    void Record(Recording& rec, const std::function<void(GameHarness&, Recording&)>& play) {
        driver::BootOptions options;
        options.dataDir = kRoot;
        GameHarness game(options);
        Files::SetDevice(&rec.device);
        game.session().stepFrame = [&rec](float dt) {
            platform::Engine::Instance().Step(dt);
            rec.EndOfFrame(platform::SceneManager::ActiveSceneId());
        };
        game.Boot();
        play(game, rec);
        rec.Latest();
        Files::SetDevice(nullptr);
    }
};

void Load(GameHarness& game, Recording& rec, const std::string& scene) {
    game.LoadScene(scene);
    rec.SceneLoaded();
}

void PauseAndResume(Recording& rec) {
    platform::Engine::Instance().ApplicationPause(true);
    rec.Promise(rec.Latest());
    platform::Engine::Instance().ApplicationPause(false);
}

}  // namespace

TEST_F(PowerCut, EveryStepOfAMinuteOfPlay) {
    Recording rec;
    Record(rec, [](GameHarness& game, Recording& r) {
        game.Hold(15);  // the treadmill wears: a save on every frame
        game.Advance(3);
        PauseAndResume(r);
        game.Hold(10);
        Load(game, r, "LobbyHyper");
        game.Advance(6);
        Load(game, r, "TrainingHC");
        game.Hold(20);
        game.Advance(2);
        platform::Engine::Instance().ApplicationQuit();
        r.Promise(r.Latest());
    });
    ASSERT_GT(rec.Latest(), 1000) << "the play must save on most frames";
    std::vector<std::size_t> every(rec.device.steps.size() + 1);
    for (std::size_t k = 0; k < every.size(); ++k) every[k] = k;
    const CutResult result = CutAt(rec, every, [](std::size_t) { return kEveryWay; });
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " faults, first: " << result.faults.front();
    EXPECT_EQ(result.cuts, static_cast<int>(every.size()));
    // The cuts did reach the checkpoint: saves emptied by a cut came back from it.
    EXPECT_GT(result.restored, 0);
    std::printf("[ power cut ] %d steps (%d saves), %d cuts, %d loads: %d from the checkpoint, %d new games\n",
                static_cast<int>(rec.device.steps.size()), rec.Latest() + 1, result.cuts, result.loads, result.restored,
                result.newGames);
}

TEST_F(PowerCut, RandomStepsOfALongerPlay) {
    std::mt19937 random(20261224);
    Recording rec;
    Record(rec, [&random](GameHarness& game, Recording& r) {
        const char* scenes[] = {"TrainingHC", "LobbyHyper", "SkillMenuHC"};
        for (int action = 0; action < 60; ++action) {
            switch (random() % 5) {
                case 0: Load(game, r, scenes[random() % 3]); break;
                case 1: PauseAndResume(r); break;
                case 2: game.Advance(static_cast<float>(random() % 12)); break;
                default:
                    if (game.Scene() != "TrainingHC") Load(game, r, "TrainingHC");
                    game.Hold(static_cast<float>(2 + random() % 25));
            }
        }
    });
    std::vector<std::size_t> cuts;
    std::uniform_int_distribution<std::size_t> step(0, rec.device.steps.size());
    for (int i = 0; i < 400; ++i) cuts.push_back(step(random));
    std::sort(cuts.begin(), cuts.end());
    const CutResult result = CutAt(rec, cuts, [&random](std::size_t) {
        return std::vector<SimulatedDisk::Cut>{kEveryWay[random() % kEveryWay.size()]};
    });
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " faults, first: " << result.faults.front();
    std::printf("[ power cut ] %d steps (%d saves), %d random cuts: %d from the checkpoint, %d new games\n",
                static_cast<int>(rec.device.steps.size()), rec.Latest() + 1, result.cuts, result.restored, result.newGames);
}
