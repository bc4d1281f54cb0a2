// stride-sim: the game without a window. Boots from the splash scene, runs frames at a fixed step as fast
// as the machine allows, and plays a script (see src/driver/ScriptRunner.h for the language).
#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

#include "driver/BootFlags.h"
#include "driver/EventLog.h"
#include "driver/GameBoot.h"
#include "driver/ScriptRunner.h"
#include "driver/SessionRecorder.h"
#include "platform/Time.h"

int main(int argc, char** argv) {
    CLI::App app{"stride-sim: plays Stride headless from a script"};
    driver::BootOptions boot;
    std::string script = "-";
    std::string events;
    int fps = 30;
    driver::AddBootFlags(app, boot);
    app.add_option("--fps", fps, "frames per second of game time")->check(CLI::Range(1, 1000));
    app.add_option("--events", events, "event log: one JSON line per warning, scene load, sound, ad, analytics event");
    std::string dumpSave;
    app.add_option("--dump-save", dumpSave,
                   "with --data-dir :memory:, write the last save to FILE at the end of the run");
    app.add_option("--script", script, "script file, or - for standard input");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    driver::EventLogFile log;
    std::string error;
    if (!log.Open(events, error)) {
        std::cerr << "stride-sim: " << error << "\n";
        return 2;
    }
    std::istringstream text;
    std::istream* in = &std::cin;
    if (script != "-") {
        // A recording names the seed, clock and launch options it was played with.
        if (!driver::LoadScript(script, boot, text, error)) {
            std::cerr << "stride-sim: " << error << "\n";
            return 2;
        }
        in = &text;
    }

    driver::WarningLogFile warnings;
    if (!driver::OpenAppLog(boot, warnings, error)) std::cerr << "stride-sim: " << error << "\n";
    platform::Application::SetHeadless(true);
    boot.headless = true;
    driver::BootGame(boot);
    driver::GameSession session(fps);
    driver::ScriptRunner runner(session, std::cout);
    int status = runner.Run(*in, script == "-" ? "<stdin>" : script);
    if (!dumpSave.empty() && !driver::DumpSave(dumpSave, error)) {
        std::cerr << "stride-sim: --dump-save: " << error << "\n";
        if (status == 0) status = 1;
    }
    if (!log.Close(error)) {
        std::cerr << "stride-sim: " << error << "\n";
        if (status == 0) status = 1;
    }
    return status;
}
