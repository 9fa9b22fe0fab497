#pragma once

#include <memory>

#include "kestra/conversion/batch_albums.h"
#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// Keeps the albums of the batch that runs: made anew from the list whenever
// a batch starts, so that every job of the batch shares them. Only the files
// whose output carries ReplayGain tags belong to an album.
class AlbumsOfBatch final : public BatchEvents {
 public:
  AlbumsOfBatch(const FileList& list, const Settings& settings)
      : list_(list), settings_(settings) {}

  void batchStarted() override;
  void fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) override {}
  void batchEnded(BatchEnd /*end*/) override {}

  // The albums of the running batch (or the last one); none before the first.
  [[nodiscard]] std::shared_ptr<BatchAlbums> current() const { return current_; }

 private:
  const FileList& list_;
  const Settings& settings_;
  std::shared_ptr<BatchAlbums> current_;
};

}  // namespace tonvale
