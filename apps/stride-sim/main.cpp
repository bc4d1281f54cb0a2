// stride-sim: the game without a window. Boots from the splash scene, runs frames at a fixed step as fast
// as the machine allows, and plays a script (see src/driver/ScriptRunner.h for the language).
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "driver/EventLog.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "local/ServiceFlags.h"
#include "platform/Time.h"

int main(int argc, char** argv) {
    CLI::App app{"stride-sim: plays Stride headless from a script"};
    driver::BootOptions boot;
    std::string script = "-";
    std::string events;
    int fps = 30;
    std::uint64_t seed = 0;
    app.add_option("--data-dir", boot.dataDir, "persistent data folder (save file, service files)");
    app.add_option("--seed", seed, "random seed (default: from the clock)");
    app.add_option("--fps", fps, "frames per second of game time")->check(CLI::Range(1, 1000));
    app.add_option("--events", events, "event log: one JSON line per warning, scene load, sound, ad, analytics event");
    app.add_option("--script", script, "script file, or - for standard input");
    app.add_option("--remote-config", boot.services.remoteConfigDir, "folder of remote tuning documents");
    app.add_flag("--ab-mode", boot.abMode, "the remote tuning skips its documents");
    app.add_flag("--editor-mode", boot.editorMode, "work on the initial data only; skip the start-up update");
    app.add_flag("--dev-keys", boot.developerKeys, "enable the developer keys A S Q W Z X");
    local::AddServiceFlags(app, boot.services);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (app.count("--seed")) boot.seed = seed;

    driver::EventLogFile log;
    std::string error;
    if (!log.Open(events, error)) {
        std::cerr << "stride-sim: " << error << "\n";
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        // A folder opens as a stream that reads nothing, which would look like an empty script that held.
        std::error_code ec;
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "stride-sim: the script " << script << " is a folder\n";
            return 2;
        }
        file.open(script);
        if (!file) {
            std::cerr << "stride-sim: cannot read the script " << script << ": " << std::strerror(errno) << "\n";
            return 2;
        }
        in = &file;
    }

    platform::Application::SetHeadless(true);
    boot.headless = true;
    driver::BootGame(boot);
    driver::GameSession session(fps);
    driver::ScriptRunner runner(session, std::cout);
    int status = runner.Run(*in, script == "-" ? "<stdin>" : script);
    return status;
}
