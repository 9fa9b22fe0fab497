#include "kestra/ui/progress_view.h"

#include <cstdint>

#include "common/text_conversion.h"
#include "kestra/conversion/percent_text.h"
#include "kestra/platform/movie_variables.h"

namespace tonvale {

void ProgressView::progress(const BatchProgress& progress) {
  const std::int16_t percent = wholePercent(progress.file);
  const double count = static_cast<double>(progress.fileCount);
  const double finished = progress.position > 0 ? static_cast<double>(progress.position - 1) : 0.0;
  // One file at a time, the movie has always shown the batch built from the
  // file's whole percent, so that a single file's two figures agree; side by
  // side, files finish out of step and the batch is the share of its audio.
  const double overall = !progress.running.empty() ? progress.batch * 100.0
                         : count == 0              ? 0.0
                                                   : finished / count * 100.0 + percent / count;
  if (!progress.running.empty()) {
    std::string rows;
    for (std::size_t i = 0; i < progress.running.size(); ++i) {
      if (i > 0) rows += '|';
      if (progress.running[i] >= 0) rows += integerToText(wholePercent(progress.running[i]));
    }
    sendFilePercents(rows);
  }
  movie_.setVariable(movie_variable::overAllProgValue, percentText(overall));
  movie_.setVariable(movie_variable::currFPV, integerToText(percent));
  window_.setProgressValue(ProgressBar::pro, static_cast<float>(percent));
  window_.setProgressValue(ProgressBar::proAll, static_cast<float>(overall));
}

void ProgressView::sendFilePercents(const std::string& text) {
  if (text == filePercents_) return;
  filePercents_ = text;
  movie_.setVariable(movie_variable::filePercents, text);
}

}  // namespace tonvale
