/*
 * Rebuilds the batch's albums at each batch start from the listed paths whose output format
 * carries ReplayGain, in list order.
 */
#include "kestra/conversion/albums_of_batch.h"

#include <string>
#include <vector>

#include "kestra/conversion/output_format_choice.h"

namespace tonvale {

void AlbumsOfBatch::batchStarted() {
  std::vector<std::string> tagged;
  for (std::size_t position = 1; position <= list_.count(); ++position) {
    const std::string& path = list_.at(position);
    if (outputFormatFor(path, settings_).carriesReplayGain) tagged.push_back(path);
  }
  // Jobs still holding the previous albums keep them alive through their shared pointer.
  current_ = std::make_shared<BatchAlbums>(tagged);
}

}  // namespace tonvale
