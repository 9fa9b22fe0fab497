/*
 * Builds the MP3 row of the output-format table: its names and flags, and lambdas that hand the
 * `mp3` member of the encoder choices to the MP3 writer, the MP3 description, a LAME encoder and
 * the loudness probe.
 */
#include "audiofile/mp3_output_format.h"

#include <algorithm>

#include "audiofile/lame/loudness_probe.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/mp3_description.h"
#include "audiofile/mp3_writer.h"

namespace tonvale::audio {

OutputFormat mp3OutputFormat() {
  OutputFormat mp3;
  mp3.name = "mp3";
  mp3.extension = ".mp3";
  mp3.title = "MP3";
  mp3.carriesReplayGain = true;
  mp3.carriesCover = true;
  mp3.openWriter = [](TemporaryOutput& output, const EncoderChoices& choices,
                      const OutputStream& stream, const TagSet& tags) {
    return openMp3Writer(output, choices.mp3, stream.samplingRate, stream.channels, tags);
  };
  mp3.describe = [](const EncoderChoices& choices, const OutputStream& stream) {
    return describeMp3Output(choices.mp3, stream.samplingRate, std::min(stream.channels, 2));
  };
  mp3.keptChannels = [](const EncoderChoices& choices, int rate, int channels) {
    const LameHandle lame =
        makeLameEncoder(choices.mp3, rate, std::clamp(channels, 1, 2), "the MP3 output");
    // A LAME encoder made from the same settings gives the kept count: a mono mode keeps 1
    // channel, and any other mode keeps 2.
    return lame_get_mode(lame.get()) == MONO ? 1 : 2;
  };
  mp3.loudnessChange = [](const EncoderChoices& choices, int rate, int channels,
                          std::span<const float> samples) {
    return lame::mp3LoudnessChange(choices.mp3, rate, channels, samples);
  };
  return mp3;
}

}  // namespace tonvale::audio
