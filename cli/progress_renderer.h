#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kestra/platform/batch_events.h"

namespace tonvale::cli {

// How progress shows: a bar redrawn in place on a terminal, plain lines for a
// log or a pipe, or nothing.
enum class ProgressStyle { bar, lines, none };

// Draws the batch's progress reports on one stream: the file's position, its
// share and the batch's, the time left and the file's name.
class ProgressRenderer {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ProgressRenderer(
      std::ostream& out, ProgressStyle style, std::size_t columns,
      Clock clock = [] { return std::chrono::steady_clock::now(); });

  // How long each listed file's audio is, in seconds, by list position (0
  // for one that could not be measured). The time left then follows the
  // audio still to convert; without them, the count of files.
  void setAudioLengths(std::vector<double> seconds);

  // One report of the batch; `pathAt` names the file at a list position.
  // Plain lines follow every file that runs, a bar the first one running.
  void progress(const BatchProgress& progress,
                const std::function<std::string(std::size_t position)>& pathAt);
  // One report about the file at `path`, one file running.
  void progress(const BatchProgress& progress, const std::string& path);

  // Takes the bar off its line so that a message can be written; the next
  // report draws it again.
  void clearLine();

  // While a question waits at the terminal the bar is not drawn, so that
  // the prompt stays as it is; the first report after draws it again.
  void hold(bool held) { held_ = held; }

 private:
  void drawBar(const BatchProgress& progress, const std::string& path, int filePercent);
  void writeLine(const BatchProgress& progress, std::size_t position, double fileShare,
                 const std::string& path);
  // The share of the batch's work done, by audio where the lengths are known.
  [[nodiscard]] double workDone(const BatchProgress& progress) const;
  [[nodiscard]] std::string etaText(const BatchProgress& progress) const;

  std::ostream& out_;
  ProgressStyle style_;
  std::size_t columns_;
  Clock clock_;

  // The audio before each list position, in seconds, and all of it.
  std::vector<double> audioBefore_;
  double audioTotal_ = 0;
  std::optional<std::chrono::steady_clock::time_point> batchStart_;
  std::string drawn_;  // the bar as it stands on the terminal, empty when cleared
  bool held_ = false;
  // By list position, the last tenth of each file written as a line (-1:
  // none yet).
  std::vector<int> linesSteps_;
};

}  // namespace tonvale::cli
