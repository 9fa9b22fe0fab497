#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "audiofile/mp3_encoder_settings.h"

namespace tonvale::testing {

// What the library delivers from a file: the frames it really reads (not
// only the announced length), its channel count and sampling frequency.
struct AudioProperties {
  std::int64_t frames;
  std::int32_t channels;
  std::int32_t samplingRate;
  bool operator==(const AudioProperties&) const = default;
};
std::ostream& operator<<(std::ostream& out, const AudioProperties& properties);

[[nodiscard]] AudioProperties propertiesOf(const std::string& path);

// Music-like material encoded to MP3 with `settings` attached to the writer,
// the way the converter's own settings reach it.
void writeMp3(const std::string& path, int rate, int channels, std::int64_t frames,
              const audio::Mp3EncoderSettings& settings = {});

}  // namespace tonvale::testing
