#pragma once

#include <memory>

#include "audiofile/audio_writer.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio::lame {

// One LAME encoder on the calling thread, writing at the output's current
// position (after whatever tag was written before it); finish() writes the
// Xing/LAME header frame over the first frame it wrote.
[[nodiscard]] std::unique_ptr<AudioWriter> openPlainMp3Writer(TemporaryOutput& output,
                                                              LameHandle encoder, int channels);

}  // namespace tonvale::audio::lame
