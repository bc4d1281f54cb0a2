// The command-line flags both apps share: one call adds them to the app's parser.
//   driver::AddBootFlags(app, boot);
#pragma once

#include <CLI/CLI.hpp>

#include "driver/GameBoot.h"

namespace driver {

void AddBootFlags(CLI::App& app, BootOptions& boot);

}  // namespace driver
