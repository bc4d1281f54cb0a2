// How softly the race is steered: runs seeded races per race group with the default runner (no upgrades, no
// skills, past the first races) under a stated input policy, and counts how often the real place equals,
// beats or misses the planned one.
//
// Usage: race_report [--races N] [--data-dir DIR]   (default 100 races per group, a temporary data folder)
// Policies (tap and hold):
//   bands    hold while the stamina bar is green or yellow, release when it turns red
//   refill   the same, but after a red bar hold again only once it is green
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Database.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"

namespace {

enum class Policy { Bands, Refill };
const char* PolicyName(Policy p) { return p == Policy::Bands ? "bands" : "refill"; }

struct Outcome {
    int planned = 0;
    int real = 0;
};

Outcome RunRace(driver::GameSession& session, Policy policy, int group, std::uint64_t seed) {
    Data& data = Database::Instance().data;
    data.teamData = TeamData();
    data.teamData.selectedCharacterIndex = 0;
    CharacterData& runner = data.teamData.characters[0];
    runner.raceGroup = group;
    runner.isTrained = true;  // with no upgrades counted the update keeps the group as it is
    runner.repeatTrains = 0;
    data.gameplayData.raceCounter = data.gameplayData.fixedRaceCount;
    data.gameplayData.isRaceTutorial = true;
    data.offerData.incrementalRwUsed = false;
    data.offerData.raceMechanicType = 0;
    platform::Random::InitState(seed);
    platform::SceneManager::LoadSceneNow("Race_HC");

    bool held = false;
    auto* manager = platform::FindObjectOfType<RaceManager>();
    for (int frame = 0; frame < 30 * 180; ++frame) {
        RaceCharacterMovement* me = manager ? manager->myPlayer : nullptr;
        if (me && me->isEndRace) return {manager->playerEndPos, me->currentPos};
        if (me && manager->isStartRace) {
            const bool want = policy == Policy::Bands ? !me->setRed : (held ? !me->setRed : me->setGreen);
            if (want && !held) {
                session.Press();
                held = true;
                continue;
            }
            if (!want && held) {
                session.Release();
                held = false;
                continue;
            }
        }
        session.Frames(1);
    }
    return {manager ? manager->playerEndPos : 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    int races = 100;
    std::string dataDir = (std::filesystem::temp_directory_path() / "stride-race-report").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--races" && i + 1 < argc) races = std::atoi(argv[++i]);
        else if (a == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: race_report [--races N] [--data-dir DIR]\n");
            return 2;
        }
    }
    if (races <= 0) {
        std::fprintf(stderr, "race_report: --races needs a positive number\n");
        return 2;
    }
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    platform::Debug::SetQuiet(true);
    driver::BootOptions options;
    options.dataDir = dataDir;
    options.seed = 1;
    driver::BootGame(options);
    driver::GameSession session;
    if (!session.WaitForScene("TrainingHC", 15)) {
        std::fprintf(stderr, "race_report: the game did not reach the training scene\n");
        return 1;
    }

    std::printf("%d seeded races per group, default runner 0, no upgrades or skills, raceCounter = fixedRaceCount\n",
                races);
    for (Policy policy : {Policy::Bands, Policy::Refill}) {
        std::printf("\npolicy %s\n", PolicyName(policy));
        std::printf("group  equal  beat  miss  unfinished   planned 1..5          real 1..5\n");
        for (int group = 0; group <= 4; ++group) {
            int equal = 0, beat = 0, miss = 0, unfinished = 0;
            int planned[6] = {}, real[6] = {};
            for (int i = 0; i < races; ++i) {
                const Outcome o = RunRace(session, policy, group, static_cast<std::uint64_t>(group * 100000 + i));
                if (o.real == 0) {
                    ++unfinished;
                    continue;
                }
                ++planned[o.planned];
                ++real[o.real];
                if (o.real == o.planned) ++equal;
                else if (o.real < o.planned) ++beat;
                else ++miss;
            }
            std::printf("%5d  %5d  %4d  %4d  %10d   %3d %3d %3d %3d %3d   %3d %3d %3d %3d %3d\n", group, equal, beat,
                        miss, unfinished, planned[1], planned[2], planned[3], planned[4], planned[5], real[1], real[2],
                        real[3], real[4], real[5]);
            std::fflush(stdout);
        }
    }
    platform::Engine::Instance().Reset();
    std::filesystem::remove_all(dataDir);
    return 0;
}
