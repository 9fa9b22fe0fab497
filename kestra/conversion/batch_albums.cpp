/*
 * Groups MP3 sources into one album per parent folder, each with its own timed mutex; tryHold
 * hands an album out locked, or gives nothing.
 */
#include "kestra/conversion/batch_albums.h"

#include "kestra/platform/file_system.h"

namespace tonvale {

BatchAlbums::BatchAlbums(const std::vector<std::string>& mp3Sources) {
  for (const std::string& source : mp3Sources) {
    auto& entry = albums_[file_system::parentFolder(source)];
    // A new folder's slot starts empty, so only its first source creates the entry.
    if (!entry) entry = std::make_unique<Entry>();
    entry->album.files.push_back(source);
  }
}

bool BatchAlbums::hasAlbum(const std::string& source) const {
  return albums_.contains(file_system::parentFolder(source));
}

std::optional<BatchAlbums::Hold> BatchAlbums::tryHold(const std::string& source,
                                                      std::chrono::milliseconds wait) {
  const auto found = albums_.find(file_system::parentFolder(source));
  if (found == albums_.end()) return std::nullopt;
  Entry& entry = *found->second;
  std::unique_lock lock(entry.lock, wait);
  // Timed out: another holder has the album, and the caller gets nothing rather than blocking.
  if (!lock.owns_lock()) return std::nullopt;
  return Hold(entry.album, std::move(lock));
}

}  // namespace tonvale
