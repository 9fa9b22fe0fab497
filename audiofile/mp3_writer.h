#pragma once

#include <memory>

#include "audiofile/audio_writer.h"
#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/tags/tag_set.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio {

// MP3 through LAME. Input of more than two channels is mixed down to stereo:
// the even-numbered channels (0, 2, ...) are averaged into the left, the odd
// ones into the right. `tags` become an ID3v2 tag ahead of the audio and an
// ID3v1 tag after it; their ReplayGain figures go into TXXX frames of the
// ID3v2 tag and into the LAME extension of the header frame. The stream starts at the output's
// current position (after the ID3v2 tag); finish() writes the Xing/LAME header frame there, so
// decoders drop the encoder delay and padding. Input at another rate than the
// settings ask for is resampled with libsoxr before LAME sees it, to exactly
// round(frames × new rate / rate) frames. A long input, resampled or not, is
// encoded on several cores as mp3Parallelism() says. The output must outlive
// the writer.
[[nodiscard]] std::unique_ptr<AudioWriter> openMp3Writer(TemporaryOutput& output,
                                                         const Mp3EncoderSettings& settings,
                                                         int samplingRate, int channels,
                                                         const TagSet& tags);

}  // namespace tonvale::audio
