#pragma once

#include <lame/lame.h>

#include <memory>
#include <string>

#include "audiofile/mp3_encoder_settings.h"

namespace tonvale::audio {

struct LameCloser {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

// Whether the encoder may let a frame's data start in the bytes of the frames
// before it. Without, every frame holds its own data: any frame can follow
// any other, at some cost in quality where the audio wants more than the
// highest bit rate.
enum class BitReservoir { used, disabled };

// A LAME encoder set up from `settings` for input of `inputRate` Hz with
// `inputChannels` (1 or 2) channels, initialised and ready to encode. A preset
// number found in the preset table wins over the custom values; the output
// sampling frequency is always set, so LAME never picks one on its own.
// Throws RunTimeError (encoderRefused) naming `target` when LAME refuses.
[[nodiscard]] LameHandle makeLameEncoder(const Mp3EncoderSettings& settings, int inputRate,
                                         int inputChannels, const std::string& target,
                                         BitReservoir reservoir = BitReservoir::used);

}  // namespace tonvale::audio
