#pragma once

#include <span>

#include "audiofile/mp3_encoder_settings.h"

namespace tonvale::audio::lame {

// How much an MP3 made with `settings` changes the loudness of `samples`
// (interleaved, one or two channels at `rate` Hz): they are encoded in
// memory, decoded again, and both are measured. In LU; 0 when either holds
// no loudness, or when the encoder or decoder refuses. A lossy encoder takes
// a little of a sound's energy away, more the lower its bit rate (about
// half a LU at 128 kbit/s).
[[nodiscard]] double mp3LoudnessChange(const Mp3EncoderSettings& settings, int rate, int channels,
                                       std::span<const float> samples);

}  // namespace tonvale::audio::lame
