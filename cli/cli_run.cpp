#include "cli/cli_run.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <variant>

#include "cli/cli_options.h"
#include "cli/interrupt_signal.h"
#include "cli/movie_options.h"
#include "cli/mp3_choices.h"
#include "cli/progress_renderer.h"
#include "cli/terminal_converter.h"
#include "cli/terminal_desktop.h"
#include "cli/terminal_player.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/platform/no_window.h"
#include "kestra/platform/variable_path.h"
#include "registry/hive_file_backend.h"

namespace tonvale::cli {
namespace {

constexpr int failedStatus = 1;
constexpr int signalStatusBase = 128;

std::size_t terminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

ProgressStyle progressStyle(const CliOptions& options) {
  if (options.quiet) return ProgressStyle::none;
  return ::isatty(STDERR_FILENO) != 0 ? ProgressStyle::bar : ProgressStyle::lines;
}

enum class BatchEnd { complete, cancelled, stalled };

// How the batch ended, told by what the core left behind: the completion
// variable, the cancel that Ctrl-C raised, or neither (a step failed and the
// batch waits for a cancel).
BatchEnd convertListedFiles(TerminalPlayer& player, TerminalDesktop& desktop,
                            PlayerEvents& commands) {
  commands.onCommand("startconversion", "");
  if (player.getVariable(movie_variable::conversionComplete) == "1") return BatchEnd::complete;
  if (desktop.cancelledBySignal() != 0) return BatchEnd::cancelled;
  commands.onCommand("cancel", "");
  return BatchEnd::stalled;
}

int reportBatch(BatchEnd end, const MessageTally& tally, std::size_t fileCount,
                const TerminalDesktop& desktop, bool quiet) {
  switch (end) {
    case BatchEnd::cancelled:
      std::cerr << "kestra-cli: cancelled; the file in progress was not written\n";
      return signalStatusBase + desktop.cancelledBySignal();
    case BatchEnd::stalled:
      std::cerr << "kestra-cli: the conversion stopped after a failure\n";
      return failedStatus;
    case BatchEnd::complete:
      break;
  }
  const int unconverted = tally.failures + tally.missingSources + tally.declinedOverwrites;
  const long converted = std::max(0L, static_cast<long>(fileCount) - unconverted);
  if (!quiet || tally.failures + tally.missingSources > 0) {
    std::cerr << "kestra-cli: " << converted << " of " << fileCount << " file(s) converted";
    if (tally.failures > 0) std::cerr << ", " << tally.failures << " failed";
    if (tally.missingSources > 0) std::cerr << ", " << tally.missingSources << " missing";
    if (tally.declinedOverwrites > 0) {
      std::cerr << ", " << tally.declinedOverwrites << " kept (not overwritten)";
    }
    std::cerr << '\n';
  }
  return tally.failures + tally.missingSources > 0 ? failedStatus : 0;
}

int run(const CliOptions& options) {
  const InterruptSignal interrupt;
  TerminalPlayer player;
  const TerminalConverter* converterView = nullptr;
  ProgressRenderer progress(
      std::cerr, progressStyle(options),
      [&converterView]() -> std::optional<FileInProgress> {
        return converterView ? converterView->fileInProgress() : std::nullopt;
      },
      terminalColumns());
  TerminalDesktop desktop(std::cerr, progress, options.overwrite);
  player.observeChanges([&progress](const std::string& path, const std::string& value) {
    if (path == resolveVariablePath(movie_variable::overAllProgValue)) {
      progress.overallProgress(value);
    } else if (path == resolveVariablePath(movie_variable::currFPV)) {
      progress.fileProgress(value);
    }
  });

  NoWindow noWindow;
  TerminalConverter converter(registry::openHiveFile(registry::defaultHivePath()), player,
                              {desktop, noWindow, desktop});
  converterView = &converter;
  desktop.deliverCommandsTo(converter.events());
  converter.start(options.files);
  applyThroughMovie(options, player, desktop, converter.events());

  int status = 0;
  if (!options.files.empty()) {
    const BatchEnd end = convertListedFiles(player, desktop, converter.events());
    progress.clearLine();
    status = reportBatch(end, desktop.tally(), converter.fileCount(), desktop, options.quiet);
  }
  if (options.save) {
    // "quit" stores the settings, exactly as the desktop program's quit
    // does, and then ends the process through the desktop.
    try {
      converter.events().onCommand("quit", "");
    } catch (const ProcessEnded&) {
      if (converter.settingsStored()) {
        if (!options.quiet) std::cerr << "kestra-cli: settings saved\n";
      } else {
        std::cerr << "kestra-cli: settings not saved\n";
        status = failedStatus;
      }
    }
  }
  return status;
}

}  // namespace

int runCli(int argc, const char* const* argv) {
  const auto parsed = parseCliOptions(argc, argv, std::cout, std::cerr);
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return early->status;
  const CliOptions& options = std::get<CliOptions>(parsed);
  if (options.listPresets) {
    std::cout << presetListText();
    return 0;
  }
  try {
    return run(options);
  } catch (const std::exception& error) {
    std::cerr << "kestra-cli: " << error.what() << '\n';
    return failedStatus;
  }
}

}  // namespace tonvale::cli
