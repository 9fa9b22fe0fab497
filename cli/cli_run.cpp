/*
 * Runs the terminal front end from parsed arguments to an exit status. runCli returns early for an
 * early exit or the preset list; otherwise it calls run and turns any std::exception into the
 * failed status. run sets things up in a fixed order: signal handling, the progress renderer, the
 * terminal desktop, then the converter on the user registry with a batch view listening to it. It
 * then starts the converter on the listed paths, applies the options as settings, warns about an
 * MP3 bit rate the encoder will not keep, converts and reports. With --save the settings are
 * stored at the end, whatever the batch did.
 */
#include "cli/cli_run.h"

#include <exception>
#include <iostream>
#include <optional>
#include <variant>

#include "audiofile/mp3_encoder_threads.h"
#include "cli/cli_options.h"
#include "cli/cli_settings.h"
#include "cli/exit_status.h"
#include "cli/interrupt_signal.h"
#include "cli/mp3_choices.h"
#include "cli/mp3_warning.h"
#include "cli/progress_renderer.h"
#include "cli/terminal_batch_view.h"
#include "cli/terminal_converter.h"
#include "cli/terminal_desktop.h"
#include "cli/terminal_streams.h"
#include "kestra/converter/converter.h"
#include "kestra/filelist/listed_paths.h"
#include "kestra/filelist/outcome_texts.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/no_window.h"
#include "kestra/settings/settings_store.h"
#include "registry/user_registry.h"

namespace tonvale::cli {
namespace {

// Quiet shows no progress at all; otherwise a bar when errorsGoToTerminal() holds, and plain lines
// when it does not.
ProgressStyle progressStyle(const CliOptions& options) {
  if (options.quiet) return ProgressStyle::none;
  return errorsGoToTerminal() ? ProgressStyle::bar : ProgressStyle::lines;
}

// Runs the batch to its end. A stalled batch (a step failed) waits for a
// cancel, which the terminal gives at once.
BatchEnd convertListedFiles(const TerminalBatchView& view, Converter& converter) {
  converter.start();
  // An end the view does not know yet counts as stalled, so the batch is cancelled rather than
  // left waiting.
  const BatchEnd end = view.end().value_or(BatchEnd::stalled);
  if (end == BatchEnd::stalled) converter.cancel();
  return end;
}

int reportBatch(BatchEnd end, const FileList& files, const TerminalDesktop& desktop, bool quiet) {
  OutcomeCounts counts;
  // Positions are one-based, from 1 to count() inclusive; an empty list leaves every count at
  // zero.
  for (std::size_t position = 1; position <= files.count(); ++position)
    counts.add(files.outcome(position).kind);
  // The status is worked out before any message, so all three ends return it; a cancel gives 128
  // plus the signal, 130 for SIGINT (2).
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
  // The summary is shown whenever something was not converted, so -q still reports losses.
  if (!quiet || status != exit_status::converted) {
    // The copy with converted set to 0 makes the rest text name only the other outcomes: with 5
    // files and 3 converted the line starts "3 of 5 file(s) converted" and adds ", " and the rest
    // only when that text is not empty.
    OutcomeCounts others = counts;
    others.converted = 0;
    const std::string rest = outcomeSummaryText(others);
    std::cerr << "kestra-cli: " << counts.converted << " of " << files.count()
              << " file(s) converted" << (rest.empty() ? "" : ", " + rest) << '\n';
  }
  return status;
}

// What the paths left out, and what a full list refused, are messages,
// shown even with -q.
void tellWhatWasLeftOut(const ListedPaths& listed) {
  // One message for a full list, however many paths it refused.
  if (listed.refused > 0) std::cerr << "kestra-cli: " << terminalText(listFullText()) << '\n';
  if (!listed.note.empty()) std::cerr << "kestra-cli: " << terminalText(listed.note) << '\n';
}

// Stores the settings as the desktop program's quit does, without ending
// anything; says whether the hive took them.
int saveSettings(Converter& converter, bool quiet) {
  // An empty list of settings not stored means that all of them were stored.
  const std::vector<std::string> notStored = converter.saveSettings();
  if (notStored.empty()) {
    if (!quiet) std::cerr << "kestra-cli: settings saved\n";
    return exit_status::converted;
  }
  std::cerr << terminalText(settingsNotStoredText(notStored)) << '\n'
            << "kestra-cli: settings not saved\n";
  return exit_status::failed;
}

int run(const CliOptions& options) {
  // Only an explicit thread count is set; the segment frames keep the value of a default
  // Mp3Parallelism.
  if (options.threads) {
    audio::setMp3Parallelism({*options.threads, audio::Mp3Parallelism{}.segmentFrames, {}});
  }
  // Made first and destroyed last in run, so the handlers cover the whole run and the previous
  // ones return when it ends.
  const InterruptSignal interrupt;
  const ProgressStyle style = progressStyle(options);
  ProgressRenderer progress(std::cerr, style, errorTerminalColumns());
  TerminalDesktop desktop(std::cerr, progress, options.overwrite);

  NoWindow noWindow;
  TerminalConverter terminal(registry::openUserRegistry(), {desktop, noWindow, desktop}, desktop);
  Converter& converter = terminal.converter();
  TerminalBatchView batchView(converter.files(), progress, options.quiet);
  // The batch view listens before start, so it sees every event of the batch.
  converter.addListener(batchView);
  desktop.cancelWith([&converter] { converter.cancel(); });
  // These notes go out even with -q.
  tellWhatWasLeftOut(terminal.start(options.files));
  converter.changeSettings([&options](Settings& settings) { applyCliOptions(options, settings); });
  // The audio lengths are read only when progress is shown, after the files have been listed.
  if (style != ProgressStyle::none) progress.setAudioLengths(audioLengths(converter.files()));
  // The warning is shown only when the bit rate or sampling was given, or some listed file will
  // become an MP3; a stored setting alone stays quiet.
  if (const auto warning = unhonouredMp3Choice(converter.settings());
      warning &&
      (options.bitrateIndex || options.samplingIndex || listsFilesToEncode(options.files))) {
    std::cerr << "kestra-cli: warning: " << *warning << '\n';
  }

  // With no paths named, for example a run that only saves settings, the status stays 0.
  int status = 0;
  if (!options.files.empty() && converter.files().count() == 0) {
    // Paths were named and none of them brought a file: a script must not
    // take that for a converted batch.
    std::cerr << "kestra-cli: nothing to convert: no file the paths name is audio that Tonvale "
                 "Converter reads\n";
    status = exit_status::failed;
  } else if (!options.files.empty()) {
    const BatchEnd end = convertListedFiles(batchView, converter);
    // The progress line is cleared before the report so the summary is not drawn over it.
    progress.clearLine();
    status = reportBatch(end, converter.files(), desktop, options.quiet);
  }
  // The save runs even after a failed or cancelled batch; if it fails, it replaces any earlier
  // status, a signal status included, with failed.
  if (options.save && saveSettings(converter, options.quiet) != exit_status::converted)
    status = exit_status::failed;
  return status;
}

}  // namespace

int runCli(int argc, const char* const* argv) {
  const auto parsed = parseCliOptions(argc, argv, std::cout, std::cerr);
  // Help, version and usage errors end here with the status the parser chose.
  if (const auto* early = std::get_if<EarlyExit>(&parsed)) return early->status;
  const CliOptions& options = std::get<CliOptions>(parsed);
  // The preset list goes to standard output and returns before any converter is made.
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
