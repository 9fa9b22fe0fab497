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

// Channel modes of Mp3EncoderSettings::channelMode() when the channel count is
// 2; any other value (the stored default is 100) means LAME's joint stereo. A
// channel count of 1 always means mono.
namespace channel_mode {
inline constexpr int stereo = 1;
inline constexpr int jointStereo = 2;
inline constexpr int dualChannel = 3;
}  // namespace channel_mode

// A LAME encoder set up from `settings` for input of `inputRate` Hz with
// `inputChannels` (1 or 2) channels, initialised and ready to encode. A preset
// number found in the preset table wins over the custom values; the output
// sampling frequency is always set, so LAME never picks one on its own.
// Throws RunTimeError (encoderRefused) naming `target` when LAME refuses.
[[nodiscard]] LameHandle makeLameEncoder(const Mp3EncoderSettings& settings, int inputRate,
                                         int inputChannels, const std::string& target);

// In plain words what `settings` make LAME write for that input, after LAME's
// own adjustments: "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo".
[[nodiscard]] std::string describeLameEncoder(const Mp3EncoderSettings& settings, int inputRate,
                                              int inputChannels);

}  // namespace tonvale::audio
