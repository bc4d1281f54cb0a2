// stride-balance: bot players play the real game headless, many at once, for hours of game time; their
// timelines are summed up into milestones and plots. One process per player, so no game state is shared.
//   stride-balance --policy grinder --players 100 --hours 10 --out /tmp/study
//   stride-balance --policy grinder --players 20 --hours 2 --compare tuningA tuningB --out /tmp/ab
//   stride-balance --shard 2/8 ...; stride-balance merge OUT SHARD_DIR...
#include <CLI/CLI.hpp>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "balance/Bot.h"
#include "balance/Player.h"
#include "balance/Summary.h"

namespace fs = std::filesystem;

namespace {

// Filled from the command line in main and only read after that. A comparison makes two copies
// which differ in remoteConfig alone.
struct Study {
    std::string policy = "grinder";
    std::vector<std::string> params;
    int players = 10;
    double hours = 1;
    std::string remoteConfig;
    std::string out;
    // 0 means one process per hardware thread. RunPlayers and RunStudy each resolve it, so both
    // have to keep the same rule.
    int jobs = 0;
    // shardK counts from 1, and main checks 1 <= K <= N before any use; 1/1 is the whole study.
    int shardK = 1, shardN = 1;
    bool plots = true;
    bool scripts = false;  // each session as a driver script, and the save it left
};

// A result file; says so when it cannot be written.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // would otherwise go unnoticed.
    f.close();
    if (f) return true;
    std::fprintf(stderr, "stride-balance: cannot write %s\n", path.c_str());
    return false;
}

// Missing parents are made too, and a folder that already exists is no error, so callers need not
// look first.
bool MakeFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec) return true;
    std::fprintf(stderr, "stride-balance: cannot make the folder %s: %s\n", path.c_str(), ec.message().c_str());
    return false;
}

// One player, in a process of its own; reports its game seconds on `report` as it goes.
int RunPlayer(const Study& s, int seed, const fs::path& playersDir, int report) {
    // Runs in the forked child. The value returned becomes the exit status that RunPlayers reads:
    // 0 for a finished player, 3 for a stuck one, anything else for a failure.
    balance::PlayerSettings player;
    player.policy = s.policy;
    player.params = s.params;
    player.remoteConfig = s.remoteConfig;
    player.hours = s.hours;
    player.scripts = s.scripts;
    // Far in the past, so that the very first call is reported.
    double lastSent = -1e9;
    return balance::RunPlayer(player, seed, playersDir, [&](double t) {
        // At most one line per 60 game seconds: ten hours make about 600 lines, however fast the
        // game runs.
        if (t - lastSent < 60) return;
        lastSent = t;
        // One short line such as "17 3600.000000". It goes out in a single write far below the
        // pipe's atomic limit, so lines of players sharing the pipe cannot mix.
        std::string line = std::to_string(seed) + " " + std::to_string(t) + "\n";
        // A lost line costs only progress on the bar; the timeline is separate, so play goes on.
        if (write(report, line.data(), line.size()) < 0) return;
    });
}

void Bar(int done, int total, double gameHours, double totalHours, double wall) {
    const int width = 30;
    double frac = totalHours > 0 ? std::min(1.0, gameHours / totalHours) : 1;
    int fill = static_cast<int>(frac * width);
    // Assumes the pace so far holds: a quarter of the game hours after 60 s gives 60 / 0.25 - 60 =
    // 180 s left. Under a thousandth done the guess would be wild, so 0 is shown.
    double left = frac > 0.001 ? std::max(0.0, wall / frac - wall) : 0;
    char line[200];
    // The carriage return draws over the previous bar, and the trailing spaces cover what a longer
    // line left behind.
    std::snprintf(line, sizeof line, "\r[%-*s] players %d/%d, game hours %.1f/%.1f, %.0f s left   ", width,
                  std::string(static_cast<std::size_t>(fill), '#').c_str(), done, total, gameHours, totalHours, left);
    // Drawn again only when it changes, so a log of the terminal stays short.
    static std::string last;
    if (last == line) return;
    last = line;
    std::fputs(line, stderr);
    std::fflush(stderr);
}

// Runs this shard's players in parallel; false when a player failed to run at all.
// `cpuSeconds`: the processor time the players used, which a machine shared with other work does not inflate
// the way it does the wall time.
bool RunPlayers(const Study& s, const fs::path& out, double& wallSeconds, double& cpuGameSeconds, double& cpuSeconds,
                std::vector<int>& stuck) {
    fs::path playersDir = out / "players";
    // A folder used before holds no timeline of an earlier study.
    std::error_code ec;
    fs::remove_all(playersDir, ec);
    if (!MakeFolder(playersDir)) return false;
    std::vector<int> seeds;
    // Seeds are dealt out in turn: 10 players with shard 2/4 gives seeds 2, 6 and 10. The shards
    // of one study never overlap and together cover all seeds, which merge relies on.
    for (int seed = 1; seed <= s.players; ++seed)
        if ((seed - 1) % s.shardN == s.shardK - 1) seeds.push_back(seed);
    // hardware_concurrency may return 0 when the count is unknown; at least one process must be
    // allowed or the loop below would never start a player.
    int jobs = s.jobs > 0 ? s.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // One pipe serves all the children. The parent keeps the write end open for later forks to
    // inherit, so end-of-file never comes and the loop ends by counting players instead.
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::map<pid_t, int> running;
    // Latest game seconds by seed. Entries stay after a player ends, so its hours still count in
    // the bar.
    std::map<int, double> reached;
    std::size_t next = 0;
    int done = 0;
    bool ok = true;
    const double total = s.hours * static_cast<double>(seeds.size());
    auto start = std::chrono::steady_clock::now();
    // Bytes read but not yet ended by a newline; a read may stop in the middle of a line.
    std::string pending;
    // Each turn fills the free slots, takes in progress, collects ended players and redraws the
    // bar. Each seed raises done exactly once, by ending or by failing to start.
    while (done < static_cast<int>(seeds.size())) {
        while (next < seeds.size() && static_cast<int>(running.size()) < jobs) {
            int seed = seeds[next++];
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // _exit skips the exit handlers and stream buffers copied from the parent, so its
                // buffered output is not written twice, and the child never runs on into this
                // loop.
                _exit(RunPlayer(s, seed, playersDir, fds[1]));
            }
            if (pid < 0) {
                // No process to wait for: counted as a player that could not run, or the study would wait on.
                std::fprintf(stderr, "\nstride-balance: cannot start player %d: %s\n", seed, std::strerror(errno));
                ++done;
                ok = false;
                continue;
            }
            running[pid] = seed;
        }
        // The wait of up to 200 ms also paces the loop: without it the parent would spin, and with
        // no limit it would not notice a player that ended silently.
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buf[4096];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) pending.append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                int seed = 0;
                double t = 0;
                std::sscanf(pending.substr(0, nl).c_str(), "%d %lf", &seed, &t);
                reached[seed] = t;
                pending.erase(0, nl + 1);
            }
        }
        int status = 0;
        pid_t pid;
        rusage usage{};
        // WNOHANG collects the children that have ended without blocking on the others. wait4
        // rather than waitpid, as it also gives the processor time of that one child.
        while ((pid = wait4(-1, &status, WNOHANG, &usage)) > 0) {
            cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            int seed = running[pid];
            running.erase(pid);
            ++done;
            // A child killed by a signal has no exit status; 128 stands for it and lands in the
            // failure branch.
            int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            // Stuck is a result, not a failure: ok stays true, so the study is still summed up and
            // RunStudy prints the player's report.
            if (code == 3) stuck.push_back(seed);
            else if (code != 0) {
                std::fprintf(stderr, "\nstride-balance: player %d ended with status %d\n", seed, code);
                ok = false;
            }
        }
        double hours = 0;
        // Reports come a minute apart, so a finished player may count up to a minute short here;
        // the exact sum is read from the timelines below.
        for (const auto& [seed, t] : reached) hours += t / 3600;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Bar(done, static_cast<int>(seeds.size()), hours, total, wall);
    }
    close(fds[0]);
    close(fds[1]);
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\n");
    // Game seconds actually played, from the timelines' last lines.
    cpuGameSeconds = 0;
    for (int seed : seeds) {
        std::ifstream in(playersDir / (std::to_string(seed) + ".jsonl"));
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // Parsed without exceptions: a missing or empty timeline, or a last line cut short, is
        // discarded and adds nothing.
        auto j = nlohmann::json::parse(last, nullptr, false);
        if (!j.is_discarded()) cpuGameSeconds += j.value("t", 0.0);
    }
    return ok;
}

// Plots by the script next to the sources; a missing plotting library is said, never fatal.
void Plot(const std::vector<std::string>& args) {
    // args holds the folder for the plots first, then one run folder, or two for a comparison.
    fs::path script = fs::path(STRIDE_SOURCE_DIR) / "tools" / "balance_plots.py";
    std::string cmd = "/usr/bin/python3 '" + script.string() + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "stride-balance: the plots were not drawn (%s)\n", cmd.c_str());
}

// Leaves the result in summary as well as on disk, since main compares two of them in memory. dirs
// is the study's own folder, or all the shards in a merge.
bool WriteSummary(const std::vector<std::string>& dirs, const fs::path& out, nlohmann::ordered_json& summary) {
    std::string error;
    if (!balance::Summarise(dirs, summary, error)) {
        std::fprintf(stderr, "stride-balance: %s\n", error.c_str());
        return false;
    }
    return MakeFolder(out) && WriteText(out / "summary.json", summary.dump(2) + "\n") &&
           WriteText(out / "summary.md", balance::SummaryMarkdown(summary));
}

// Returns 0 for a full run, 1 when a player or a file failed, and 3 when the results are complete
// but some player got stuck. main still plots and compares after a 3.
int RunStudy(const Study& s, const fs::path& out, nlohmann::ordered_json& summary) {
    // RunPlayers adds to cpu instead of setting it, so it has to start at 0.
    double wall = 0, game = 0, cpu = 0;
    std::vector<int> stuck;
    if (!RunPlayers(s, out, wall, game, cpu, stuck)) return 1;
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int jobs = s.jobs > 0 ? s.jobs : static_cast<int>(cores);
    // For 10 players and shard 2/4 this is (10 - 2) / 4 + 1 = 3, matching seeds 2, 6 and 10.
    int mine = (s.players - s.shardK) / s.shardN + 1;
    int parallel = std::min(jobs, mine);
    // Divides by the cores that can be busy at once: 40 processes on 8 cores count as 8, while 3
    // players on 8 cores count as 3.
    double perCore = game / wall / std::max(1, std::min(parallel, static_cast<int>(cores)));
    const double perCpu = cpu > 0 ? game / cpu : 0;
    std::fprintf(stderr,
                 "stride-balance: %.0f game s in %.1f wall s on %d processes: %.0f game s per wall s per core; "
                 "%.0f game s per processor second (%.1f s)\n",
                 game, wall, parallel, perCore, perCpu, cpu);
    nlohmann::ordered_json run{{"policy", s.policy}, {"params", s.params}, {"remoteConfig", s.remoteConfig},
                               {"hours", s.hours}, {"players", s.players}, {"shard", std::to_string(s.shardK) + "/" + std::to_string(s.shardN)},
                               {"wallSeconds", wall}, {"gameSeconds", game}, {"processes", parallel},
                               {"gameSecondsPerWallSecondPerCore", perCore}, {"cpuSeconds", cpu},
                               {"gameSecondsPerCpuSecond", perCpu}};
    if (!WriteText(out / "run.json", run.dump(2) + "\n")) return 1;
    for (int seed : stuck) {
        std::ifstream in(out / "players" / (std::to_string(seed) + ".stuck.json"));
        std::stringstream text;
        text << in.rdbuf();
        std::fprintf(stderr, "stride-balance: player %d got stuck:\n%s", seed, text.str().c_str());
    }
    if (!WriteSummary({out.string()}, out, summary)) return 1;
    return stuck.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"stride-balance: bot players play Stride headless; timelines, milestones and plots"};
    Study s;
    std::vector<std::string> compare;
    std::string shard = "1/1";
    app.add_option("--policy", s.policy, "grinder, adlover or adhater")->check(CLI::IsMember({"grinder", "adlover", "adhater"}));
    app.add_option("--param", s.params, "a policy parameter NAME=NUMBER (rest-below, train-above, sprint-at-most, lobby-every, skills-every, paid-races)");
    app.add_option("--players", s.players, "players, seeds 1..N")->check(CLI::Range(1, 1000000));
    app.add_option("--hours", s.hours, "game hours each player plays")->check(CLI::Range(0.01, 1000.0));
    app.add_option("--remote-config", s.remoteConfig, "a folder of tuning documents")->check(CLI::ExistingDirectory);
    app.add_option("--compare", compare, "two tuning folders: A and B")->expected(2)->check(CLI::ExistingDirectory);
    app.add_option("--out", s.out, "output folder");
    app.add_option("--jobs", s.jobs, "processes at once (default: the machine's cores)")->check(CLI::Range(1, 4096));
    app.add_option("--shard", shard, "K/N: run the K-th of N slices of the players");
    // The leading "!" makes the flag store false, so plots stay on unless it is given.
    app.add_flag("!--no-plots", s.plots, "skip the plots");
    app.add_flag("--scripts", s.scripts,
                 "also write each session as a driver script, players/SEED.stride, and the save it left, "
                 "players/SEED.Database.txt (stride-sim --script replays it)");
    CLI::App* merge = app.add_subcommand("merge", "combine shard outputs: merge OUT DIR...");
    std::vector<std::string> mergeDirs;
    // Declared again for the subcommand, so that it can also follow the word merge.
    merge->add_flag("!--no-plots", s.plots, "skip the plots");
    merge->add_option("dirs", mergeDirs, "the output folder, then the shard folders")->required()->expected(2, 100000);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or the error. Help stays 0 and every error becomes 2, which
        // keeps 1 and 3 for the outcome of a study.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (merge->parsed()) {
        fs::path out = mergeDirs.front();
        std::vector<std::string> shards(mergeDirs.begin() + 1, mergeDirs.end());
        // Into a shard's own folder, its summary would be overwritten and its files copied onto themselves.
        for (const std::string& d : shards) {
            std::error_code ec;
            // Compares the real folders, so another spelling or a symbolic link is caught too. An
            // output folder that does not exist yet gives an error and false, which is right: it
            // cannot be a shard.
            if (fs::equivalent(out, d, ec)) {
                std::fprintf(stderr, "stride-balance: merge writes into a folder of its own, not into the shard %s\n", d.c_str());
                return 2;
            }
        }
        nlohmann::ordered_json summary;
        if (!WriteSummary(shards, out, summary)) return 1;
        // The timelines together too, so the merged folder reads like one run's.
        if (!MakeFolder(out / "players")) return 1;
        for (const std::string& d : shards)
            for (const auto& e : fs::directory_iterator(fs::path(d) / "players")) {
                std::error_code ec;
                // Files are named by seed and shards of one study share none. Overwriting lets a
                // merge be repeated; if folders do overlap, the one listed last wins.
                fs::copy_file(e.path(), out / "players" / e.path().filename(), fs::copy_options::overwrite_existing, ec);
                if (ec) {
                    std::fprintf(stderr, "stride-balance: cannot copy %s: %s\n", e.path().c_str(), ec.message().c_str());
                    return 1;
                }
            }
        if (s.plots) Plot({(out / "plots").string(), out.string()});
        return 0;
    }
    if (s.out.empty()) {
        std::fprintf(stderr, "stride-balance: say where the results go: --out DIR\n");
        return 2;
    }
    // Both numbers are stored straight into s. Beyond the format, this keeps N from being 0, which
    // RunPlayers divides by.
    if (std::sscanf(shard.c_str(), "%d/%d", &s.shardK, &s.shardN) != 2 || s.shardN < 1 || s.shardK < 1 || s.shardK > s.shardN) {
        std::fprintf(stderr, "stride-balance: --shard is K/N with 1 <= K <= N, not '%s'\n", shard.c_str());
        return 2;
    }
    std::string error;
    // Built only to check the name and parameters, then dropped. A bad --param thus ends here,
    // before RunPlayers deletes an earlier study's timelines.
    if (!balance::MakePolicy(s.policy, s.params, error)) {
        std::fprintf(stderr, "stride-balance: %s\n", error.c_str());
        return 2;
    }
    fs::path out = s.out;
    if (compare.empty()) {
        nlohmann::ordered_json summary;
        int status = RunStudy(s, out, summary);
        if (s.plots && status != 1) Plot({(out / "plots").string(), out.string()});
        return status;
    }
    nlohmann::ordered_json a, b;
    // Same seeds, policy and hours on both sides, so the tuning folder is the only setting that
    // differs; it replaces any --remote-config.
    Study sa = s, sb = s;
    sa.remoteConfig = compare[0];
    sb.remoteConfig = compare[1];
    // One after the other, so the two do not compete for cores. B runs even when A failed, and the
    // statuses are looked at afterwards.
    int ra = RunStudy(sa, out / "A", a);
    int rb = RunStudy(sb, out / "B", b);
    if (ra == 1 || rb == 1) return 1;
    nlohmann::ordered_json c = balance::Compare(a, b);
    // Added before writing, so that both the JSON and the Markdown get the folder names.
    c["folders"] = {compare[0], compare[1]};
    if (!WriteText(out / "compare.json", c.dump(2) + "\n") || !WriteText(out / "compare.md", balance::CompareMarkdown(c)))
        return 1;
    if (s.plots) Plot({(out / "plots").string(), (out / "A").string(), (out / "B").string()});
    return ra == 3 || rb == 3 ? 3 : 0;
}
