#include "kestra/ui/outcome_view.h"

#include "kestra/filelist/outcome_texts.h"

namespace tonvale {

// The last batch's outcomes are gone; the rows show none until files finish.
void OutcomeView::batchStarted() {
  sendOutcomes(list_, movie_);
}

void OutcomeView::fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) {
  sendOutcomes(list_, movie_);
}

void OutcomeView::batchEnded(BatchEnd /*end*/) {
  sendOutcomes(list_, movie_);
}

}  // namespace tonvale
