/*
 * Implements the audio helpers the conversion tests compare against: printable properties for
 * gtest messages, properties as a full read finds them, and an MP3 writer.
 */
#include "tests/conversion/job_audio.h"

#include <vector>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale::testing {

std::ostream& operator<<(std::ostream& out, const AudioProperties& properties) {
  return out << properties.frames << " frames, " << properties.channels << " channel(s), "
             << properties.samplingRate << " Hz";
}

AudioProperties propertiesOf(const std::string& path) {
  // Counts the frames actually decoded rather than trusting a header's length.
  const DecodedAudio decoded = readAllFrames(path);
  return {decoded.frames(), decoded.channels, decoded.rate};
}

void writeMp3(const std::string& path, int rate, int channels, std::int64_t frames,
              const audio::Mp3EncoderSettings& settings) {
  const std::vector<float> samples = musicLikeSamples(rate, channels, frames);
  audio::AudioFile writer;
  // The settings are attached before the file is created, in the same order as the converter.
  writer.attachEncoderSettings(settings);
  writer.createForWriting(path);
  writer.setOutputStream(rate, channels);
  writer.writeBlock(samples);
  writer.commit();
}

}  // namespace tonvale::testing
