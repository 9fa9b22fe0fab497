#pragma once

#include <string>
#include <vector>

#include "kestra/filelist/file_list.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/player.h"

namespace tonvale {

// The file list's operations: the ways files enter and leave the list, and
// keeping the movie's copy of it current. The list itself belongs to the main
// window; the batch driver reads it by position.
class FileListPanel {
 public:
  FileListPanel(FileList& list, Player& movie, Dialogs& dialogs);

  // The command-line paths, made absolute and normalised, appended in order,
  // each once; a folder brings the convertible files inside it. The movie is
  // told later, once the window shows (intilaizeForm).
  void intilaizeForm(const std::vector<std::string>& paths);

  // "addfile": the open dialog, then addFilesToList with what was chosen.
  // Cancelling adds nothing and tells the movie nothing.
  void addFiles();

  // Appends the paths that are neither empty nor listed, then sends the list
  // to the movie, also when nothing was appended.
  void addFilesToList(const std::vector<std::string>& paths);

  // Files dropped on the window: the files the converter reads (by extension,
  // in any letter case) and, for a folder, the ones inside it, each once;
  // then the list goes to the movie.
  void addDroppedFiles(const std::vector<std::string>& paths);

  // "removefile": removes the item selected in the movie, then sends the list.
  void removeSelectedFile();

  // Sends the whole list to the movie, with each file's outcome of the last
  // batch; an empty list is sent as a clear.
  void updateFlashList();

  // "removeall": tells the movie the list is cleared, then empties it.
  void clearFileList();

  [[nodiscard]] bool checkForRedundant(const std::string& path) const {
    return list_.contains(path);
  }

 private:
  // Appends one path; on the first refusal of a full list within one adding
  // operation the user is told once. False when the list was full.
  bool appendOrRefuse(std::string path, bool& refusalShown);

  FileList& list_;
  Player& movie_;
  Dialogs& dialogs_;
};

}  // namespace tonvale
