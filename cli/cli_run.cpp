#include "cli/cli_run.h"

#include <exception>
#include <iostream>
#include <optional>
#include <variant>

#include "audiofile/mp3_encoder_threads.h"
#include "cli/cli_options.h"
#include "cli/interrupt_signal.h"
#include "cli/movie_options.h"
#include "cli/mp3_choices.h"
#include "cli/progress_renderer.h"
#include "cli/terminal_converter.h"
#include "cli/terminal_desktop.h"
#include "cli/terminal_player.h"
#include "cli/terminal_streams.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/platform/no_window.h"
#include "kestra/platform/variable_path.h"
#include "registry/user_registry.h"

namespace tonvale::cli {
namespace {

constexpr int failedStatus = 1;
constexpr int signalStatusBase = 128;

ProgressStyle progressStyle(const CliOptions& options) {
  if (options.quiet) return ProgressStyle::none;
  return errorsGoToTerminal() ? ProgressStyle::bar : ProgressStyle::lines;
}

// Keeps how the last batch ended, as the core tells it.
class BatchEndRecorder : public BatchEvents {
 public:
  void batchStarted() override { end_.reset(); }
  void fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) override {}
  void batchEnded(BatchEnd end) override { end_ = end; }
  [[nodiscard]] std::optional<BatchEnd> end() const { return end_; }

 private:
  std::optional<BatchEnd> end_;
};

// Runs the batch to its end. A stalled batch (a step failed) waits for a
// cancel, which the terminal gives at once.
BatchEnd convertListedFiles(const BatchEndRecorder& recorder, PlayerEvents& commands) {
  commands.onCommand("startconversion", "");
  const BatchEnd end = recorder.end().value_or(BatchEnd::stalled);
  if (end == BatchEnd::stalled) commands.onCommand("cancel", "");
  return end;
}

int reportBatch(BatchEnd end, const FileList& files, const TerminalDesktop& desktop, bool quiet) {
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
  OutcomeCounts counts;
  for (std::size_t position = 1; position <= files.count(); ++position)
    counts.add(files.outcome(position).kind);
  const bool problems = counts.failed + counts.missing > 0;
  if (!quiet || problems) {
    std::cerr << "kestra-cli: " << counts.converted << " of " << files.count()
              << " file(s) converted";
    if (counts.failed > 0) std::cerr << ", " << counts.failed << " failed";
    if (counts.missing > 0) std::cerr << ", " << counts.missing << " missing";
    if (counts.kept > 0) std::cerr << ", " << counts.kept << " kept (not overwritten)";
    std::cerr << '\n';
  }
  return problems ? failedStatus : 0;
}

int run(const CliOptions& options) {
  if (options.threads) {
    audio::setMp3Parallelism({*options.threads, audio::Mp3Parallelism{}.segmentFrames, {}});
  }
  const InterruptSignal interrupt;
  TerminalPlayer player;
  const TerminalConverter* converterView = nullptr;
  ProgressRenderer progress(
      std::cerr, progressStyle(options),
      [&converterView]() -> std::optional<FileInProgress> {
        return converterView ? converterView->fileInProgress() : std::nullopt;
      },
      errorTerminalColumns());
  TerminalDesktop desktop(std::cerr, progress, options.overwrite);
  player.observeChanges([&progress](const std::string& path, const std::string& value) {
    if (path == resolveVariablePath(movie_variable::overAllProgValue)) {
      progress.overallProgress(value);
    } else if (path == resolveVariablePath(movie_variable::currFPV)) {
      progress.fileProgress(value);
    }
  });

  NoWindow noWindow;
  TerminalConverter converter(registry::openUserRegistry(), player, {desktop, noWindow, desktop});
  converterView = &converter;
  BatchEndRecorder batchEnd;
  converter.listenToBatches(batchEnd);
  desktop.deliverCommandsTo(converter.events());
  converter.start(options.files);
  applyThroughMovie(options, player, desktop, converter.events());

  int status = 0;
  if (!options.files.empty()) {
    const BatchEnd end = convertListedFiles(batchEnd, converter.events());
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
