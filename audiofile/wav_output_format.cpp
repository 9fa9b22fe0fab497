/*
 * Builds the WAV entry of the output-format table; its callbacks ignore the encoder choices and
 * pass the stream's rate, channels and expected frames on to the WAV writer and its description.
 */
#include "audiofile/wav_output_format.h"

#include "audiofile/tags/riff_info_fit.h"
#include "audiofile/wav_writer.h"

namespace tonvale::audio {

OutputFormat wavOutputFormat() {
  OutputFormat wav;
  wav.name = "wav";
  wav.extension = ".wav";
  wav.title = "WAV";
  wav.takesWavOptions = true;
  wav.openWriter = [](TemporaryOutput& output, const EncoderChoices&, const OutputStream& stream,
                      const TagSet& tags) {
    return openWavWriter(output, stream.samplingRate, stream.channels, tags, stream.expectedFrames);
  };
  wav.describe = [](const EncoderChoices&, const OutputStream& stream) {
    return describeWavOutput(stream.samplingRate, stream.channels);
  };
  // Reports only which fields the INFO chunk would cut; the shortened text is dropped here.
  wav.shortenedTags = [](const TagSet& tags) { return fitToRiffInfo(tags).cut; };
  return wav;
}

}  // namespace tonvale::audio
