#include "kestra/conversion/albums_of_batch.h"

#include <string>
#include <vector>

#include "filetypes/convertible_types.h"
#include "kestra/platform/file_system.h"

namespace tonvale {

void AlbumsOfBatch::batchStarted() {
  std::vector<std::string> mp3Sources;
  for (std::size_t position = 1; position <= list_.count(); ++position) {
    const std::string& path = list_.at(position);
    if (jobForExtension(file_system::extensionName(path)) == ConversionJob::encodeToMp3)
      mp3Sources.push_back(path);
  }
  current_ = std::make_shared<BatchAlbums>(mp3Sources);
}

}  // namespace tonvale
