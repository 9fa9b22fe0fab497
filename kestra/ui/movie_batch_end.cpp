/*
 * Sets the movie's completion variable to "1" when a batch ends complete; other endings set
 * nothing.
 */
#include "kestra/ui/movie_batch_end.h"

#include "kestra/platform/movie_variables.h"

namespace tonvale {

void MovieBatchEnd::batchEnded(BatchEnd end) {
  if (end == BatchEnd::complete) movie_.setVariable(movie_variable::conversionComplete, "1");
}

}  // namespace tonvale
