#include "kestra/filelist/file_list_panel.h"

#include <string_view>
#include <utility>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "filetypes/convertible_types.h"
#include "kestra/filelist/dialog_selection.h"
#include "kestra/filelist/listed_paths.h"
#include "kestra/filelist/outcome_texts.h"
#include "kestra/platform/file_system.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

constexpr char listSeparator = '|';

// A file name may itself hold the separator on this platform. The movie would
// then show one file as two and every selection after it would name the wrong
// item, so inside a name it is shown as a broken bar. The list keeps the path.
constexpr std::string_view separatorShownInName = "\u00a6";

std::string shownInMovie(const std::string& path) {
  std::string shown;
  for (const char c : path) {
    if (c == listSeparator) {
      shown += separatorShownInName;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

FileListPanel::FileListPanel(FileList& list, Player& movie, Dialogs& dialogs)
    : list_(list), movie_(movie), dialogs_(dialogs) {}

bool FileListPanel::appendOrRefuse(std::string path, bool& refusalShown) {
  if (list_.append(std::move(path))) return true;
  if (!refusalShown) {
    refusalShown = true;
    dialogs_.messageBox(listFullText(), MessageButtons::ok, MessageIcon::warning, programTitle);
  }
  return false;
}

void FileListPanel::listIntake(const Intake& intake) {
  const ListedPaths listed = appendIntake(list_, intake);
  if (listed.refused > 0)
    dialogs_.messageBox(listFullText(), MessageButtons::ok, MessageIcon::warning, programTitle);
  if (!listed.note.empty())
    untoldNote_ = untoldNote_.empty() ? listed.note : untoldNote_ + "\n" + listed.note;
}

void FileListPanel::intilaizeForm(const std::vector<std::string>& paths) {
  // A relative path would name another file once the folder changes, and the
  // same file must not be listed twice under two spellings.
  listIntake(takeIn(paths, WayIn::named, currentFolder()));
}

void FileListPanel::addFiles() {
  const std::vector<std::string> chosen =
      filenamesFromDialogResult(dialogs_.openFileDialog(openDialogTitle, openDialogFilter()));
  if (chosen.empty()) return;
  listIntake(takeIn(chosen, WayIn::chosen, currentFolder()));
  updateFlashList();
}

void FileListPanel::addFilesToList(const std::vector<std::string>& paths) {
  bool refusalShown = false;
  for (const std::string& path : paths) {
    if (path.empty() || checkForRedundant(path)) continue;
    if (!appendOrRefuse(path, refusalShown)) break;
  }
  updateFlashList();
}

void FileListPanel::addDroppedFiles(const std::vector<std::string>& paths) {
  listIntake(takeIn(paths, WayIn::dropped, currentFolder()));
  updateFlashList();
}

void FileListPanel::addHandedFiles(const std::vector<std::string>& paths) {
  listIntake(takeIn(paths, WayIn::named, std::string()));
  updateFlashList();
}

void FileListPanel::removeSelectedFile() {
  if (list_.empty()) return;
  if (const auto position = selectedPosition()) list_.removeAt(*position);
  updateFlashList();
}

void FileListPanel::showSelectedOutput() {
  const auto position = selectedPosition();
  if (!position) return;
  const std::string output = outputOnDisk(list_.outcome(*position));
  if (!output.empty()) dialogs_.showInFolder({output});
}

void FileListPanel::showAllOutputs() {
  const std::vector<std::string> outputs = outputsOnDisk(list_);
  if (!outputs.empty()) dialogs_.showInFolder(outputs);
}

// The movie counts from 0. A selection that does not read as a number
// selects nothing: guessing the first item would act on a file the user did
// not choose.
std::optional<std::size_t> FileListPanel::selectedPosition() const {
  try {
    const int selected = textToInteger16(movie_.getVariable(movie_variable::currItem));
    if (selected >= 0 && static_cast<std::size_t>(selected) < list_.count())
      return static_cast<std::size_t>(selected) + 1;
  } catch (const RunTimeError&) {
  }
  return std::nullopt;
}

void FileListPanel::updateFlashList() {
  sendList();
  if (untoldNote_.empty()) return;
  // Told once: the next sending of the list is about something else.
  const std::string note = std::exchange(untoldNote_, std::string());
  movie_.setVariable(movie_variable::skippedNote, note);
}

void FileListPanel::sendList() {
  if (list_.empty()) {
    clearFileList();
    return;
  }
  std::string joined = shownInMovie(list_.at(1));
  for (std::size_t position = 2; position <= list_.count(); ++position) {
    joined += listSeparator;
    joined += shownInMovie(list_.at(position));
  }
  sendOutcomes(list_, movie_);
  movie_.setVariable(movie_variable::fileString, joined);
  movie_.setVariable(movie_variable::newListUpdate,
                     integerToText(static_cast<long long>(list_.count())));
}

void FileListPanel::clearFileList() {
  movie_.setVariable(movie_variable::clearList, "true");
  list_.clear();
}

}  // namespace tonvale
