#include "audiofile/mp3_writer.h"

#include <algorithm>

#include "audiofile/lame/parallel_mp3_writer.h"
#include "audiofile/lame/plain_mp3_writer.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/mp3_encoder_threads.h"

namespace tonvale::audio {

std::unique_ptr<AudioWriter> openMp3Writer(TemporaryOutput& output,
                                           const Mp3EncoderSettings& settings, int samplingRate,
                                           int channels) {
  const int encoderChannels = std::min(channels, 2);
  LameHandle lame = makeLameEncoder(settings, samplingRate, encoderChannels, output.destination());
  const Mp3Parallelism parallelism = mp3Parallelism();
  if (parallelism.encoders > 1 && lame::joinableEncoder(lame.get(), samplingRate)) {
    return lame::openParallelMp3Writer(output, settings, samplingRate, channels, std::move(lame),
                                       parallelism);
  }
  return lame::openPlainMp3Writer(output, std::move(lame), channels);
}

}  // namespace tonvale::audio
