#pragma once

#include <cstddef>
#include <cstdint>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// What AudioFile needs of a decoder: its stream properties and whole frames of
// 32-bit float samples, channels interleaved. One implementation per codec.
class AudioReader {
 public:
  virtual ~AudioReader() = default;

  // Decodes up to `frames` frames into `destination` (room for frames ×
  // channels samples) and returns how many it wrote; 0 only at the end.
  [[nodiscard]] virtual std::size_t readFrames(float* destination, std::size_t frames) = 0;

  [[nodiscard]] virtual std::int64_t lengthInFrames() const = 0;
  [[nodiscard]] virtual int channels() const = 0;
  [[nodiscard]] virtual int samplingRate() const = 0;
  // The file's title, artist and the like; empty when it has none.
  [[nodiscard]] virtual TagSet tags() const = 0;
};

}  // namespace tonvale::audio
