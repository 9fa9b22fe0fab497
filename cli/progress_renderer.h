#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace tonvale::cli {

// How progress shows: a bar redrawn in place on a terminal, plain lines for a
// log or a pipe, or nothing.
enum class ProgressStyle { bar, lines, none };

// The file the batch is working on, as the core's list and batch state say.
struct FileInProgress {
  std::size_t position = 0;  // 1-based
  std::size_t count = 0;
  std::string path;
};

// Turns the core's two progress variables into a display on one stream. The
// core reports the batch's share first and the file's right after it, so a
// report is drawn when the file's share arrives.
class ProgressRenderer {
 public:
  using CurrentFile = std::function<std::optional<FileInProgress>()>;

  ProgressRenderer(std::ostream& out, ProgressStyle style, CurrentFile currentFile,
                   std::size_t columns);

  // The texts of _root.overAllProgValue and _root._root.currFPV.
  void overallProgress(const std::string& percentText);
  void fileProgress(const std::string& percentText);

  // Takes the bar off its line so that a message can be written; the next
  // report draws it again.
  void clearLine();

 private:
  void drawBar(const FileInProgress& file, int filePercent);
  void writeLine(const FileInProgress& file, int filePercent);
  [[nodiscard]] std::string etaText() const;

  std::ostream& out_;
  ProgressStyle style_;
  CurrentFile currentFile_;
  std::size_t columns_;

  double overall_ = 0;
  std::optional<std::chrono::steady_clock::time_point> batchStart_;
  std::string drawn_;  // the bar as it stands on the terminal, empty when cleared
  std::size_t linesFile_ = 0;
  int linesStep_ = -1;  // the last tenth of the file written as a line
};

}  // namespace tonvale::cli
