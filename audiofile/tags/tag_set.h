#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "audiofile/tags/cover_picture.h"
#include "audiofile/tags/replay_gain.h"

namespace tonvale::audio {

// The text fields that travel between a WAV file's LIST/INFO chunk and an
// MP3's ID3 tags; every other field of either format has no counterpart and
// stays behind.
enum class TagField { title, artist, album, year, track, genre, comment };

inline constexpr std::array allTagFields{TagField::title,  TagField::artist, TagField::album,
                                         TagField::year,   TagField::track,  TagField::genre,
                                         TagField::comment};

// A file's descriptive text, UTF-8 throughout; an empty value is an absent
// field. Beside it the file's cover picture, where it has one that can
// travel, or the size of one that was left out for being too large, and the
// ReplayGain figures an MP3 output is to carry.
class TagSet {
 public:
  [[nodiscard]] const std::string& get(TagField field) const {
    return values_[static_cast<std::size_t>(field)];
  }
  void set(TagField field, std::string value) {
    values_[static_cast<std::size_t>(field)] = std::move(value);
  }
  [[nodiscard]] const std::optional<CoverPicture>& cover() const { return cover_; }
  void setCover(std::optional<CoverPicture> cover) { cover_ = std::move(cover); }
  // The bytes of a cover picture the file holds but that was left out, as
  // larger than maxCoverBytes; 0 when none was.
  [[nodiscard]] std::uint64_t leftOutCoverBytes() const { return leftOutCoverBytes_; }
  void setLeftOutCoverBytes(std::uint64_t bytes) { leftOutCoverBytes_ = bytes; }
  [[nodiscard]] const std::optional<ReplayGain>& replayGain() const { return replayGain_; }
  void setReplayGain(std::optional<ReplayGain> gain) { replayGain_ = gain; }

  // No text, no picture and no ReplayGain.
  [[nodiscard]] bool empty() const {
    for (const std::string& value : values_)
      if (!value.empty()) return false;
    return !cover_ && !replayGain_;
  }
  bool operator==(const TagSet&) const = default;

 private:
  std::array<std::string, allTagFields.size()> values_;
  std::optional<CoverPicture> cover_;
  std::uint64_t leftOutCoverBytes_ = 0;
  std::optional<ReplayGain> replayGain_;
};

// The field's name for messages and test output: "title", "artist", ...
[[nodiscard]] std::string_view tagFieldName(TagField field);

}  // namespace tonvale::audio
