#include "cli/cli_run.h"

#include <exception>
#include <iostream>
#include <optional>
#include <variant>

#include "audiofile/mp3_encoder_threads.h"
#include "cli/cli_options.h"
#include "cli/exit_status.h"
#include "cli/interrupt_signal.h"
#include "cli/movie_options.h"
#include "cli/mp3_choices.h"
#include "cli/mp3_warning.h"
#include "cli/progress_renderer.h"
#include "cli/terminal_batch_view.h"
#include "cli/terminal_converter.h"
#include "cli/terminal_desktop.h"
#include "cli/terminal_player.h"
#include "cli/terminal_streams.h"
#include "kestra/filelist/outcome_texts.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/platform/no_window.h"
#include "kestra/platform/variable_path.h"
#include "registry/user_registry.h"

namespace tonvale::cli {
namespace {

ProgressStyle progressStyle(const CliOptions& options) {
  if (options.quiet) return ProgressStyle::none;
  return errorsGoToTerminal() ? ProgressStyle::bar : ProgressStyle::lines;
}

// Runs the batch to its end. A stalled batch (a step failed) waits for a
// cancel, which the terminal gives at once.
BatchEnd convertListedFiles(const TerminalBatchView& view, PlayerEvents& commands) {
  commands.onCommand("startconversion", "");
  const BatchEnd end = view.end().value_or(BatchEnd::stalled);
  if (end == BatchEnd::stalled) commands.onCommand("cancel", "");
  return end;
}

int reportBatch(BatchEnd end, const FileList& files, const TerminalDesktop& desktop, bool quiet) {
  OutcomeCounts counts;
  for (std::size_t position = 1; position <= files.count(); ++position)
    counts.add(files.outcome(position).kind);
  const int status = exitStatusFor(end, counts, desktop.cancelledBySignal());
  switch (end) {
    case BatchEnd::cancelled:
      std::cerr << "kestra-cli: cancelled; the file in progress was not written\n";
      return status;
    case BatchEnd::stalled:
      std::cerr << "kestra-cli: the conversion stopped after a failure\n";
      return status;
    case BatchEnd::complete:
      break;
  }
  if (!quiet || status != exit_status::converted) {
    OutcomeCounts others = counts;
    others.converted = 0;
    const std::string rest = outcomeSummaryText(others);
    std::cerr << "kestra-cli: " << counts.converted << " of " << files.count()
              << " file(s) converted" << (rest.empty() ? "" : ", " + rest) << '\n';
  }
  return status;
}

int run(const CliOptions& options) {
  if (options.threads) {
    audio::setMp3Parallelism({*options.threads, audio::Mp3Parallelism{}.segmentFrames, {}});
  }
  const InterruptSignal interrupt;
  TerminalPlayer player;
  const ProgressStyle style = progressStyle(options);
  ProgressRenderer progress(std::cerr, style, errorTerminalColumns());
  TerminalDesktop desktop(std::cerr, progress, options.overwrite);
  // What the paths left out is a message, shown even with -q.
  player.observeChanges([&progress](const std::string& path, const std::string& value) {
    if (path != resolveVariablePath(movie_variable::skippedNote) || value.empty()) return;
    progress.clearLine();
    std::cerr << "kestra-cli: " << terminalText(value) << '\n';
  });

  NoWindow noWindow;
  TerminalConverter converter(registry::openUserRegistry(), player, {desktop, noWindow, desktop});
  TerminalBatchView batchView(converter.fileList(), progress, options.quiet);
  converter.listenToBatches(batchView);
  desktop.deliverCommandsTo(converter.events());
  converter.start(options.files);
  applyThroughMovie(options, player, desktop, converter.events());
  if (style != ProgressStyle::none) progress.setAudioLengths(audioLengths(converter.fileList()));
  if (const auto warning = unhonouredMp3Choice(converter.settings());
      warning &&
      (options.bitrateIndex || options.samplingIndex || listsFilesToEncode(options.files))) {
    std::cerr << "kestra-cli: warning: " << *warning << '\n';
  }

  int status = 0;
  if (!options.files.empty() && converter.fileList().count() == 0) {
    // Paths were named and none of them brought a file: a script must not
    // take that for a converted batch.
    std::cerr << "kestra-cli: nothing to convert: no file the paths name is audio that Tonvale "
                 "Converter reads\n";
    status = exit_status::failed;
  } else if (!options.files.empty()) {
    const BatchEnd end = convertListedFiles(batchView, converter.events());
    progress.clearLine();
    status = reportBatch(end, converter.fileList(), desktop, options.quiet);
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
        status = exit_status::failed;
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
    return exit_status::failed;
  }
}

}  // namespace tonvale::cli
