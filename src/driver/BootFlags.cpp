/*
 * Declares the shared command-line flags on the caller's parser and ties each one to a field of
 * the boot options. Nothing is read here: the values arrive when the app parses its arguments, so
 * the options object must still be alive then. Checks attached to single flags refuse a bad value
 * during parsing, and the service flags are added last by their own function.
 */
#include "driver/BootFlags.h"

#include <string>

#include "local/ServiceFlags.h"
#include "platform/Clock.h"
#include "services/ADManager.h"
#include "services/AdjustManager.h"

namespace driver {

void AddBootFlags(CLI::App& app, BootOptions& boot) {
    app.add_option("--data-dir", boot.dataDir, "persistent data folder (save file, service files)");
    // The callback runs only when the flag is given, so without it the seed field stays as it was.
    app.add_option_function<std::uint64_t>(
        "--seed", [&boot](const std::uint64_t& seed) { boot.seed = seed; }, "random seed (default: from the clock)");
    app.add_option_function<std::string>(
           "--clock", [&boot](const std::string& iso) { boot.clock = iso; },
           "start the wall clock fixed at ISO-TIME (2026-12-24T09:30:00, UTC unless +HH:MM); it moves only by "
           "the script word clock advance")
        ->check(CLI::Validator(
            [](std::string& iso) {
                std::string error;
                // A validator answers with an empty string to accept and with the message to
                // refuse, so the parser's own error text reaches the user.
                return platform::Clock::ParseIso(iso, &error) ? std::string() : error;
            },
            "ISO-TIME"));
    app.add_flag("--ab-mode", boot.abMode, "the remote tuning skips its documents");
    app.add_flag("--editor-mode", boot.editorMode, "work on the initial data only; skip the start-up update");
    app.add_flag("--verbose", boot.verbose, "warnings also on the terminal (they always go to stride.log in the data folder)");
    app.add_flag("--dev-keys", boot.developerKeys, "enable the developer keys A S Q W Z X");
    // A key is a secret of sorts: the refusal names the flag and never repeats what was typed.
    app.add_option_function<std::string>(
           "--ad-key", [&boot](const std::string& key) { boot.adAppKey = key; },
           std::string("the ad network's application key (default ") + ADManagerSettings::kDefaultAppKey + ")")
        ->check(CLI::Validator(
            [](const std::string& key) -> std::string {
                // The length must be exactly 9, and one character outside 0-9 and a-f turns the
                // result false for good; capitals are refused too.
                bool hex = key.size() == 9;
                for (char ch : key) hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
                return hex ? std::string() : std::string("an application key is 9 lowercase hexadecimal characters");
            },
            "KEY"));
    std::string tokens;
    // Joins the default tokens with single spaces for the help text, with none before the first.
    for (const char* token : AdjustSettings::kDefaultTokens) tokens += std::string(tokens.empty() ? "" : " ") + token;
    app.add_option("--attribution-tokens", boot.attributionTokens,
                   "the five milestone tokens for races 10, 20, 30, 40, 50 (default " + tokens + ")")
        ->expected(5);
    local::AddServiceFlags(app, boot.services);
}

}  // namespace driver
