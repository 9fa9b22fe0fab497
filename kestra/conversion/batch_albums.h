#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audiofile/dsp/loudness_meter.h"

namespace tonvale {

// The albums of one batch for ReplayGain's album mode: the files of the
// batch that are encoded to MP3, one album per folder. Files converted side
// by side share it; the first of an album's files to need the album's
// figures measures every file of it (see measureAlbum), the others wait for
// that and take the figures, so that no file is measured twice.
class BatchAlbums {
 public:
  // One album: its files in list order and, once measured, each file's
  // figures and the album's.
  struct Album {
    std::vector<std::string> files;
    bool measured = false;
    std::map<std::string, audio::LoudnessFigures> tracks;
    std::optional<audio::LoudnessFigures> figures;  // none when no file could be measured
  };

  // `mp3Sources`: the batch's files that are encoded to MP3.
  explicit BatchAlbums(const std::vector<std::string>& mp3Sources);

  // Holds one album while it is measured or read; an album is measured by
  // one holder only.
  class Hold {
   public:
    [[nodiscard]] Album& album() { return album_; }

   private:
    friend class BatchAlbums;
    Hold(Album& album, std::unique_lock<std::timed_mutex> lock)
        : album_(album), lock_(std::move(lock)) {}
    Album& album_;
    std::unique_lock<std::timed_mutex> lock_;
  };

  // The album of `source`'s folder, held, when it is free within `wait`;
  // nothing when it is not (another file measures it) or when `source` is
  // in no album of this batch.
  [[nodiscard]] std::optional<Hold> tryHold(const std::string& source,
                                            std::chrono::milliseconds wait);
  [[nodiscard]] bool hasAlbum(const std::string& source) const;

 private:
  struct Entry {
    std::timed_mutex lock;
    Album album;
  };
  // Made once, never changed after: reading it needs no lock.
  std::map<std::string, std::unique_ptr<Entry>> albums_;  // by folder
};

}  // namespace tonvale
