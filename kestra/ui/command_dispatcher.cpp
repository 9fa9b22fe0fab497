/*
 * Receives the movie's commands as text and looks each one up in the command table. It checks the
 * command's guard against the batch state and calls the matching operation on the main window's
 * parts. Every case in run returns straight away, so no case falls into the next. Only
 * RunTimeError is caught and shown; any other exception passes on to the caller. Only
 * presetUpdated uses the argument that comes with a command.
 */
#include "kestra/ui/command_dispatcher.h"

#include <utility>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

// The help file is looked for in the program's folder.
constexpr const char* helpFileName = "tonvale.html";

}  // namespace

CommandDispatcher::CommandDispatcher(CommandTargets targets) : targets_(std::move(targets)) {}

void CommandDispatcher::onCommand(const std::string& command, const std::string& argument) {
  const auto entry = findCommand(command);
  // An unknown name or a failed guard returns silently. For example, "cancel" while no batch runs
  // does nothing.
  if (!entry || !guardAllows(entry->guard)) return;
  // Commands arrive straight from the host's event loop; a failure left
  // uncaught here would end the program. The movie only sends values of its
  // own controls, so such a failure is a fault worth telling the user about.
  try {
    run(entry->command, argument);
  } catch (const RunTimeError& error) {
    // The user sees the error's number and description with the conversion failure message.
    showFailureMessage(targets_.desktop.dialogs, error.number(), error.description());
  }
}

void CommandDispatcher::onProgress(int /*percent*/) {
  targets_.desktop.dialogs.messageBox("Flsh", MessageButtons::ok, MessageIcon::none, programTitle);
}

bool CommandDispatcher::guardAllows(CommandGuard guard) const {
  switch (guard) {
    case CommandGuard::none:
      return true;
    case CommandGuard::whileIdle:
      return targets_.batchState.isIdle;
    case CommandGuard::whileBatchRuns:
      return !targets_.batchState.isIdle;
  }
  // This is reached only for a value outside the enum, and such a value is refused.
  return false;
}

void CommandDispatcher::run(MovieCommand command, const std::string& argument) {
  switch (command) {
    case MovieCommand::mini:
      return targets_.desktop.window.minimize();
    case MovieCommand::drag:
      return targets_.dragWindow();
    case MovieCommand::quit:
      // Quit goes through saveSettings, which writes the settings and ends the process.
      return targets_.saveSettings();
    case MovieCommand::wavOptionUpdated:
      return targets_.options.readWavOptions();
    case MovieCommand::mp3OptionUpdated:
      return targets_.options.readMp3Options();
    case MovieCommand::bitrateSlider:
      return targets_.options.readBitrateSlider();
    case MovieCommand::presetUpdated:
      // A preset argument that is not a 16-bit integer throws RunTimeError. onCommand then shows
      // it.
      return targets_.options.showPresetText(textToInteger16(argument));
    case MovieCommand::browse:
      return targets_.options.browseOutputFolder();
    case MovieCommand::startConversion:
      return targets_.batch.start();
    case MovieCommand::addFile:
      return targets_.files.addFiles();
    case MovieCommand::removeFile:
      return targets_.files.removeSelectedFile();
    case MovieCommand::removeAll:
      return targets_.files.clearFileList();
    case MovieCommand::cancel:
      return targets_.batch.cancel();
    case MovieCommand::userPressOk:
      return targets_.files.updateFlashList();
    case MovieCommand::help:
      return openHelp();
    case MovieCommand::about:
      return sendVersion();
    case MovieCommand::showInFolder:
      return targets_.files.showSelectedOutput();
    case MovieCommand::showAllInFolder:
      return targets_.files.showAllOutputs();
    case MovieCommand::loudnessOptionUpdated:
      return targets_.options.readLoudnessOptions();
    case MovieCommand::mainOption:
    // Both names lead to the same operation, which reads the same-folder option.
    case MovieCommand::closeOptions:
      return targets_.options.readSameFolderOption();
  }
}

void CommandDispatcher::openHelp() {
  const std::string help = targets_.desktop.session.programFolder() + "/" + helpFileName;
  // openDocument reports whether something opened the file. Only a failure reaches the message,
  // which names the file's full path.
  if (targets_.desktop.dialogs.openDocument(help)) return;
  // A help button that does nothing leaves the user guessing.
  targets_.desktop.dialogs.messageBox(
      "The help could not be shown: nothing on this computer opens web pages. The help is the "
      "file " +
          help,
      MessageButtons::ok, MessageIcon::information, programTitle);
}

void CommandDispatcher::sendVersion() {
  const std::string version = integerToText(versionMajor) + "." + integerToText(versionMinor) +
                              ".0" + "." + integerToText(versionRevision);
  targets_.movie.setVariable(movie_variable::version, version);
}

}  // namespace tonvale
