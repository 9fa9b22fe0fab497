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
  // The movie has always shown the batch built from the file's whole
  // percent, so that a single file's two figures agree.
  const double overall = count == 0 ? 0.0 : finished / count * 100.0 + percent / count;
  movie_.setVariable(movie_variable::overAllProgValue, percentText(overall));
  movie_.setVariable(movie_variable::currFPV, integerToText(percent));
  window_.setProgressValue(ProgressBar::pro, static_cast<float>(percent));
  window_.setProgressValue(ProgressBar::proAll, static_cast<float>(overall));
}

}  // namespace tonvale
