#pragma once

#include <memory>
#include <optional>

#include "audiofile/audio_writer.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/tags/replay_gain.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio::lame {

// One LAME encoder on the calling thread, writing at the output's current
// position (after whatever tag was written before it); finish() writes the
// Xing/LAME header frame over the first frame it wrote, with `replayGain` in
// its LAME extension where there is one.
[[nodiscard]] std::unique_ptr<AudioWriter> openPlainMp3Writer(
    TemporaryOutput& output, LameHandle encoder, int channels,
    const std::optional<ReplayGain>& replayGain = std::nullopt);

}  // namespace tonvale::audio::lame
