// The command-line flags of the local services, for both apps: one call adds them to the app's parser.
//   local::AddServiceFlags(app, boot.services);
#pragma once

#include <CLI/CLI.hpp>

#include "local/LocalServices.h"

namespace local {

inline void AddServiceFlags(CLI::App& app, ServiceOptions& options) {
    // A key is a secret of sorts: the refusal names the flag and never repeats what was typed.
    app.add_option("--ad-key", options.adAppKey, "the ad network's application key (default 7e2b94d6c)")
        ->check(CLI::Validator(
            [](const std::string& key) -> std::string {
                bool hex = key.size() == 9;
                for (char ch : key) hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
                return hex ? std::string() : std::string("an application key is 9 lowercase hexadecimal characters");
            },
            "KEY"));
    app.add_option("--ad-fill-rate", options.adFillRate, "0..1: chance that an ad is ready when asked for (default 1)");
    app.add_option("--ad-length", options.adLength, "seconds a test ad runs (default 5)");
    app.add_flag("--offline", [&options](std::int64_t) { options.internetReachable = false; },
                 "the game sees no network: no ads");
    app.add_option("--attribution-tokens", options.attributionTokens,
                   "the five milestone tokens for races 10, 20, 30, 40, 50");
    app.add_flag("--no-analytics-file", [&options](std::int64_t) { options.analyticsFile = false; },
                 "do not write analytics.jsonl");
}

}  // namespace local
