#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestra/filelist/file_list.h"
#include "kestra/intake/path_intake.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/player.h"

namespace tonvale {

// The file list's operations: the ways files enter and leave the list, and
// keeping the movie's copy of it current. The list itself belongs to the main
// window; the batch driver reads it by position.
class FileListPanel {
 public:
  FileListPanel(FileList& list, Player& movie, Dialogs& dialogs);

  // Every way in takes its paths through the one intake
  // (kestra/intake/path_intake.h): absolute, normalised, a folder brought
  // in as the convertible files inside it, each once. What an action leaves
  // out is told once, in the movie's note, right after the list.

  // The command line's paths, against this process's folder; a named file
  // is kept whatever its kind. The movie is told later, once the window
  // shows (intilaizeForm).
  void intilaizeForm(const std::vector<std::string>& paths);

  // "addfile": the open dialog, then the chosen paths as they were chosen.
  // Cancelling adds nothing and tells the movie nothing.
  void addFiles();

  // Appends the paths that are neither empty nor listed, then sends the list
  // to the movie, also when nothing was appended.
  void addFilesToList(const std::vector<std::string>& paths);

  // Files dropped on the window: the files the converter reads (by extension,
  // in any letter case) and, for a folder, the ones inside it; then the list
  // goes to the movie.
  void addDroppedFiles(const std::vector<std::string>& paths);

  // Files a later start named, sent absolute (resolved in that start's own
  // folder). A relative path from an older sender has no folder this copy
  // may assume, so it is left out and the user told.
  void addHandedFiles(const std::vector<std::string>& paths);

  // "removefile": removes the item selected in the movie, then sends the list.
  void removeSelectedFile();

  // "showinfolder": the file manager shows the selected item's output; an
  // item without one on disk (or no item) shows nothing.
  void showSelectedOutput();
  // "showallinfolder": every output the last batch left on disk, together.
  void showAllOutputs();

  // Sends the whole list to the movie, with each file's outcome of the last
  // batch; an empty list is sent as a clear. A note of skipped files that is
  // still untold follows it.
  void updateFlashList();

  // "removeall": tells the movie the list is cleared, then empties it.
  void clearFileList();

  [[nodiscard]] bool checkForRedundant(const std::string& path) const {
    return list_.contains(path);
  }

 private:
  // Appends what the intake took and keeps its note for the next sending.
  void listIntake(const Intake& intake);
  // The item the movie has selected, from 1; nothing when its selection is
  // no number or no item of the list.
  [[nodiscard]] std::optional<std::size_t> selectedPosition() const;
  void sendList();
  // Appends one path; on the first refusal of a full list within one adding
  // operation the user is told once. False when the list was full.
  bool appendOrRefuse(std::string path, bool& refusalShown);

  FileList& list_;
  Player& movie_;
  Dialogs& dialogs_;
  std::string untoldNote_;
};

}  // namespace tonvale
