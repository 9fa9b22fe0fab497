#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tonvale::audio {

// The text fields that travel between a WAV file's LIST/INFO chunk and an
// MP3's ID3 tags; every other field of either format has no counterpart and
// stays behind.
enum class TagField { title, artist, album, year, track, genre, comment };

inline constexpr std::array allTagFields{TagField::title,  TagField::artist, TagField::album,
                                         TagField::year,   TagField::track,  TagField::genre,
                                         TagField::comment};

// A file's descriptive text, UTF-8 throughout; an empty value is an absent
// field.
class TagSet {
 public:
  [[nodiscard]] const std::string& get(TagField field) const {
    return values_[static_cast<std::size_t>(field)];
  }
  void set(TagField field, std::string value) {
    values_[static_cast<std::size_t>(field)] = std::move(value);
  }
  [[nodiscard]] bool empty() const {
    for (const std::string& value : values_)
      if (!value.empty()) return false;
    return true;
  }
  bool operator==(const TagSet&) const = default;

 private:
  std::array<std::string, allTagFields.size()> values_;
};

// The field's name for messages and test output: "title", "artist", ...
[[nodiscard]] std::string_view tagFieldName(TagField field);

}  // namespace tonvale::audio
