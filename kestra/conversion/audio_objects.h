#pragma once

#include <memory>

#include "audiofile/audio_file.h"

namespace tonvale {

// The reader and the writer of the conversion, owned by the converter:
// created when it loads, released (writer first) when the program quits.
struct AudioObjects {
  std::unique_ptr<audio::AudioFile> read;
  std::unique_ptr<audio::AudioFile> write;
};

}  // namespace tonvale
