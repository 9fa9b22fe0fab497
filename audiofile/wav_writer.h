#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audiofile/audio_writer.h"
#include "audiofile/tags/tag_set.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio {

// What such a file is: "16-bit PCM, 44,100 Hz, stereo".
[[nodiscard]] std::string describeWavOutput(int samplingRate, int channels);

// 16-bit PCM WAV through libsndfile. Samples beyond ±1.0 are clipped to the
// largest 16-bit values, never wrapped. `tags` become the file's LIST/INFO
// chunk (none when the set is empty). The output must outlive the writer.
//
// A RIFF WAV counts its bytes in 32 bits, so it holds at most 4 GiB. When
// `expectedFrames` (the frames the writer will be given, 0 when unknown)
// come near that, the file is written as RF64, which libsndfile turns back
// into a plain WAV at the end should the audio stay under the limit after
// all. Audio that reaches the limit of a plain WAV fails the output instead
// of wrapping its sizes.
[[nodiscard]] std::unique_ptr<AudioWriter> openWavWriter(TemporaryOutput& output, int samplingRate,
                                                         int channels, const TagSet& tags,
                                                         std::int64_t expectedFrames = 0);

// The audio bytes a plain WAV written here holds at most: 4 GiB less room
// for its header and INFO text.
[[nodiscard]] std::uint64_t plainWavDataLimit();

}  // namespace tonvale::audio
