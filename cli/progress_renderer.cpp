#include "cli/progress_renderer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace tonvale::cli {
namespace {

constexpr std::size_t barWidth = 24;
constexpr std::size_t minimumNameWidth = 12;

// The core writes the overall share with the locale's decimal separator.
double percentFromText(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return 0;
  return std::clamp(value, 0.0, 100.0);
}

std::string fileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string clockText(long long seconds) {
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace

ProgressRenderer::ProgressRenderer(std::ostream& out, ProgressStyle style, CurrentFile currentFile,
                                   std::size_t columns)
    : out_(out), style_(style), currentFile_(std::move(currentFile)), columns_(columns) {}

void ProgressRenderer::overallProgress(const std::string& percentText) {
  overall_ = percentFromText(percentText);
}

void ProgressRenderer::fileProgress(const std::string& percentText) {
  if (style_ == ProgressStyle::none) return;
  const std::optional<FileInProgress> file = currentFile_();
  if (!file) return;
  if (!batchStart_) batchStart_ = std::chrono::steady_clock::now();
  const int percent = static_cast<int>(percentFromText(percentText));
  if (style_ == ProgressStyle::bar) {
    drawBar(*file, percent);
  } else {
    writeLine(*file, percent);
  }
}

void ProgressRenderer::clearLine() {
  if (drawn_.empty()) return;
  out_ << "\r\x1b[K" << std::flush;
  drawn_.clear();
}

void ProgressRenderer::drawBar(const FileInProgress& file, int filePercent) {
  const auto filled = static_cast<std::size_t>(filePercent) * barWidth / 100;
  std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] ";
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%3d%%  %zu/%zu  all %3.0f%%  ETA %s  ", filePercent,
                file.position, file.count, overall_, etaText().c_str());
  line += numbers;
  std::string name = fileName(file.path);
  const std::size_t room =
      columns_ > line.size() + minimumNameWidth ? columns_ - line.size() - 1 : minimumNameWidth;
  if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
  line += name;
  if (line == drawn_) return;
  out_ << "\r\x1b[K" << line << std::flush;
  drawn_ = std::move(line);
}

// One line when a file starts and one for each tenth of it, so that a log
// shows that work goes on without drowning in reports.
void ProgressRenderer::writeLine(const FileInProgress& file, int filePercent) {
  const int step = filePercent / 10;
  if (file.position == linesFile_ && step <= linesStep_) return;
  if (file.position != linesFile_) linesStep_ = -1;
  linesFile_ = file.position;
  linesStep_ = step;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "[%zu/%zu] %3d%% (all %.0f%%, ETA %s) ", file.position,
                file.count, filePercent, overall_, etaText().c_str());
  out_ << numbers << file.path << '\n' << std::flush;
}

std::string ProgressRenderer::etaText() const {
  if (!batchStart_ || overall_ < 1) return "--:--";
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - *batchStart_).count();
  return clockText(static_cast<long long>(elapsed * (100 - overall_) / overall_ + 0.5));
}

}  // namespace tonvale::cli
