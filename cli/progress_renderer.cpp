#include "cli/progress_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "kestra/platform/file_system.h"

namespace tonvale::cli {
namespace {

constexpr std::size_t barWidth = 24;
constexpr std::size_t minimumNameWidth = 12;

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

// Whole percent as the window shows the file: halves rounded to even.
int wholePercent(double share) {
  return static_cast<int>(std::nearbyint(std::clamp(share, 0.0, 1.0) * 100.0));
}

}  // namespace

ProgressRenderer::ProgressRenderer(std::ostream& out, ProgressStyle style, std::size_t columns,
                                   Clock clock)
    : out_(out), style_(style), columns_(columns), clock_(std::move(clock)) {}

void ProgressRenderer::setAudioLengths(std::vector<double> seconds) {
  audioBefore_.clear();
  audioTotal_ = 0;
  for (const double length : seconds) {
    audioBefore_.push_back(audioTotal_);
    audioTotal_ += std::max(length, 0.0);
  }
}

void ProgressRenderer::progress(const BatchProgress& progress, const std::string& path) {
  this->progress(progress, [&path](std::size_t) { return path; });
}

void ProgressRenderer::progress(const BatchProgress& progress,
                                const std::function<std::string(std::size_t)>& pathAt) {
  if (style_ == ProgressStyle::none || progress.position == 0) return;
  if (!batchStart_) batchStart_ = clock_();
  if (style_ == ProgressStyle::bar) {
    if (held_) return;
    drawBar(progress, pathAt(progress.position), wholePercent(progress.file));
  } else if (progress.running.empty()) {
    writeLine(progress, progress.position, progress.file, pathAt(progress.position));
  } else {
    // Files side by side: a log shows each of them start and go on, in list
    // order.
    for (std::size_t index = 0; index < progress.running.size(); ++index) {
      if (progress.running[index] < 0) continue;
      writeLine(progress, index + 1, progress.running[index], pathAt(index + 1));
    }
  }
}

void ProgressRenderer::clearLine() {
  if (drawn_.empty()) return;
  out_ << "\r\x1b[K" << std::flush;
  drawn_.clear();
}

void ProgressRenderer::drawBar(const BatchProgress& progress, const std::string& path,
                               int filePercent) {
  const auto filled = static_cast<std::size_t>(filePercent) * barWidth / 100;
  std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] ";
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%3d%%  %zu/%zu  all %3.0f%%  ETA %s  ", filePercent,
                progress.position, progress.fileCount, progress.batch * 100.0,
                etaText(progress).c_str());
  line += numbers;
  std::string name = file_system::fileName(path);
  const std::size_t room =
      columns_ > line.size() + minimumNameWidth ? columns_ - line.size() - 1 : minimumNameWidth;
  if (name.size() > room) {
    // Cut at a character's start: a UTF-8 character cut in two is no text.
    std::size_t from = name.size() - (room - 3);
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    name = "..." + name.substr(from);
  }
  line += name;
  if (line == drawn_) return;
  out_ << "\r\x1b[K" << line << std::flush;
  drawn_ = std::move(line);
}

// One line when a file starts and one for each tenth of it, so that a log
// shows that work goes on without drowning in reports.
void ProgressRenderer::writeLine(const BatchProgress& progress, std::size_t position,
                                 double fileShare, const std::string& path) {
  const int filePercent = wholePercent(fileShare);
  const int step = filePercent / 10;
  if (linesSteps_.size() <= position) linesSteps_.resize(position + 1, -1);
  if (step <= linesSteps_[position]) return;
  linesSteps_[position] = step;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "[%zu/%zu] %3d%% (all %.0f%%, ETA %s) ", position,
                progress.fileCount, filePercent, progress.batch * 100.0, etaText(progress).c_str());
  out_ << numbers << path << '\n' << std::flush;
}

double ProgressRenderer::workDone(const BatchProgress& progress) const {
  // Files side by side: the batch's share is already that of its audio.
  if (!progress.running.empty()) return progress.batch;
  if (audioTotal_ <= 0 || progress.position > audioBefore_.size()) return progress.batch;
  const std::size_t index = progress.position - 1;
  const double length = (index + 1 < audioBefore_.size() ? audioBefore_[index + 1] : audioTotal_) -
                        audioBefore_[index];
  return (audioBefore_[index] + std::clamp(progress.file, 0.0, 1.0) * length) / audioTotal_;
}

std::string ProgressRenderer::etaText(const BatchProgress& progress) const {
  const double done = workDone(progress);
  if (!batchStart_ || done < 0.01) return "--:--";
  const double elapsed = std::chrono::duration<double>(clock_() - *batchStart_).count();
  // Within the first second there is no pace to go by yet.
  if (elapsed < 1.0) return "--:--";
  return clockText(static_cast<long long>(elapsed * (1 - done) / done + 0.5));
}

}  // namespace tonvale::cli
