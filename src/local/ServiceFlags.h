// The command-line flags of the local services, for both apps: one call adds them to the app's parser.
//   local::AddServiceFlags(app, boot.services);
#pragma once

#include <CLI/CLI.hpp>

#include "local/LocalServices.h"

namespace local {

inline void AddServiceFlags(CLI::App& app, ServiceOptions& options) {
    app.add_option("--remote-config", options.remoteConfigDir, "folder of remote tuning documents");
    app.add_option("--ad-fill-rate", options.adFillRate, "0..1: chance that an ad is ready when asked for (default 1)");
    app.add_option("--ad-length", options.adLength, "seconds a test ad runs (default 5)");
    app.add_flag("--offline", [&options](std::int64_t) { options.internetReachable = false; },
                 "the game sees no network: no ads");
    app.add_flag("--no-analytics-file", [&options](std::int64_t) { options.analyticsFile = false; },
                 "do not write analytics.jsonl");
}

}  // namespace local
