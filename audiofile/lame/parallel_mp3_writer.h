#pragma once

#include <memory>
#include <optional>

#include "audiofile/audio_writer.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/mp3_encoder_threads.h"
#include "audiofile/tags/replay_gain.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio::lame {

// Whether segments encoded with `encoder`'s settings can be joined: LAME
// neither resamples (the segments would not line up with the frames) nor
// protects frames with a CRC, and the frames have a bit rate.
[[nodiscard]] bool joinableEncoder(lame_global_flags* encoder, int inputRate);

// An MP3 writer that encodes segments of the input on several encoders at
// once (see StreamAssembler for the joins). Each segment after the first
// starts a few frames early, so that its encoder has settled by the frames
// that are kept. `encoder` is one encoder of the settings, ready to use;
// an input no longer than one segment is encoded with it on the calling
// thread, exactly as the plain writer does. `replayGain` goes into the
// header frame's LAME extension where there is one.
[[nodiscard]] std::unique_ptr<AudioWriter> openParallelMp3Writer(
    TemporaryOutput& output, const Mp3EncoderSettings& settings, int samplingRate, int channels,
    LameHandle encoder, const Mp3Parallelism& parallelism,
    const std::optional<ReplayGain>& replayGain = std::nullopt);

}  // namespace tonvale::audio::lame
