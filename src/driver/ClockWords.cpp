/*
 * Adds a `clock` command and a `clock` probe to the script registries, both working on the one
 * process-wide Clock. The command fixes the time or moves it forward, and the probe reads it back
 * as text. BootGame registers them before it loads the first scene. The clock must be fixed before
 * `clock advance` is accepted.
 */
#include "driver/ClockWords.h"

#include <optional>
#include <string>
#include <vector>

#include "driver/ScriptRunner.h"
#include "platform/Clock.h"
#include "platform/ScriptCommands.h"
#include "platform/ScriptProbes.h"

namespace driver {

namespace {
// Ten years: enough for any gate or stamp the game has; a typo such as `clock advance 1e30` is refused.
constexpr platform::NumberRange kClockStep{0, 10 * 366 * 86400.0};
}  // namespace

void RegisterClockWords() {
    using platform::Clock;
    using platform::ScriptCommandResult;
    platform::ScriptCommands::Register(
        "clock", "clock set ISO-TIME | clock advance S",
        [](const std::vector<std::string>& w) -> ScriptCommandResult {
            const std::string usage = "usage: clock set ISO-TIME (2026-12-24T09:30:00, UTC unless +HH:MM) | clock advance S";
            // Both forms have three words, so w[1] and w[2] exist from here on. A time typed with
            // an unquoted space makes four words and gets the usage.
            if (w.size() != 3) return ScriptCommandResult::Error(usage);
            if (w[1] == "set") {
                std::string error;
                if (!Clock::Fix(w[2], &error)) return ScriptCommandResult::Error("clock set: " + error);
                return ScriptCommandResult::Ok();
            }
            if (w[1] == "advance") {
                std::string error;
                std::optional<double> seconds = platform::ParseScriptNumber(w[2], kClockStep, error);
                if (!seconds) return ScriptCommandResult::Error("clock advance: " + error);
                // Tested after the number, so a bad step is reported first, even on a running
                // clock.
                if (!Clock::IsFixed())
                    return ScriptCommandResult::Error("clock advance: the clock runs on its own; fix it first (clock set, --clock)");
                Clock::Advance(*seconds);
                return ScriptCommandResult::Ok();
            }
            return ScriptCommandResult::Error(usage);
        });
    platform::ScriptProbes::Register("clock", [](const std::string& path) -> std::optional<std::string> {
        // Answers the exact path only; for any other path this probe gives no value.
        if (path != "clock") return std::nullopt;
        return Clock::Iso();
    });
}

}  // namespace driver
