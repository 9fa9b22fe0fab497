#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_writer.h"
#include "audiofile/tags/tag_set.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio {

// 16-bit PCM WAV through libsndfile. Samples beyond ±1.0 are clipped to the
// largest 16-bit values, never wrapped. `tags` become the file's LIST/INFO
// chunk (none when the set is empty). The output must outlive the writer.
// What such a file is: "16-bit PCM, 44,100 Hz, stereo".
[[nodiscard]] std::string describeWavOutput(int samplingRate, int channels);

[[nodiscard]] std::unique_ptr<AudioWriter> openWavWriter(TemporaryOutput& output, int samplingRate,
                                                         int channels, const TagSet& tags);

}  // namespace tonvale::audio
