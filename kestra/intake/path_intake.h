#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tonvale {

// How paths reach the list; it decides what is kept of a file.
enum class WayIn {
  // Named by the user: on the window's command line, a later start's or
  // kestra-cli's. A named file is kept whatever its kind, so that the
  // conversion can say what is wrong with it.
  named,
  // Chosen in the open dialog: kept as chosen.
  chosen,
  // Dropped on the window: only the kinds the converter reads.
  dropped,
};

// What the list takes of the paths of one action.
struct Intake {
  // Absolute and normalised, a folder replaced by the convertible files
  // inside it, each path once, in the order they came.
  std::vector<std::string> paths;
  // Files left out because the converter does not read their kind: dropped
  // ones and those found inside folders.
  std::size_t notAudio = 0;
  // Relative paths that came without the folder they are relative to.
  std::size_t withoutFolder = 0;

  // What the user is told of the files left out, or empty when none were:
  // "2 files skipped: not audio that Tonvale Converter reads".
  [[nodiscard]] std::string skippedNote() const;
};

// The one way into the list. A relative path is resolved against
// `baseFolder`, the current folder of the process it was given to; with an
// empty `baseFolder` it cannot be resolved and is left out. Empty paths give
// nothing. Whether a path names a folder is asked of the file system; files
// are not: a named or chosen file that does not exist is kept, and its
// conversion says so.
[[nodiscard]] Intake takeIn(const std::vector<std::string>& paths, WayIn way,
                            const std::string& baseFolder);

// The path as the list keeps it: absolute (a relative one against
// `baseFolder`), without "." and ".." parts, doubled separators or a
// trailing separator. A later start sends its paths in this form, resolved
// against its own folder, since the open window's folder may be another.
[[nodiscard]] std::string listPath(const std::string& path, const std::string& baseFolder);

// This process's current folder, or empty when it cannot be told.
[[nodiscard]] std::string currentFolder();

}  // namespace tonvale
