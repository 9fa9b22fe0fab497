#pragma once

#include "cli/cli_options.h"
#include "kestra/settings/settings.h"

namespace tonvale::cli {

// The command line's options as the settings they change; the converter
// then brings them into range and hands the MP3 ones to the encoder, exactly
// as for the desktop program's panels. Options not given leave their
// settings as stored.
void applyCliOptions(const CliOptions& options, Settings& settings);

}  // namespace tonvale::cli
