#pragma once

#include "cli/cli_options.h"
#include "cli/terminal_desktop.h"
#include "kestra/platform/player.h"

namespace tonvale::cli {

// Hands the command line's options to the core the way the movie's option
// panels do: writes the panels' variables and raises their commands, so the
// core checks and applies them exactly as for the desktop program.
void applyThroughMovie(const CliOptions& options, Player& movie, TerminalDesktop& desktop,
                       PlayerEvents& commands);

}  // namespace tonvale::cli
