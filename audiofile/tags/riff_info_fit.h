#pragma once

#include <cstddef>
#include <vector>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// The most bytes of text an INFO field holds so that libsndfile, and every
// program built on it, reads it back: its sub-chunk, the terminating 0 and
// the pad byte included, stays below 2,048 bytes. libsndfile also drops a
// field from the file it writes, without a word, once the header passes
// 100 KB.
inline constexpr std::size_t maxInfoTextBytes = 2045;

// The fields as an INFO chunk holds them: each cut to maxInfoTextBytes at a
// character boundary; `cut` names the fields that were cut.
struct RiffInfoFit {
  TagSet tags;
  std::vector<TagField> cut;
};
[[nodiscard]] RiffInfoFit fitToRiffInfo(const TagSet& tags);

}  // namespace tonvale::audio
