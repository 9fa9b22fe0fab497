// The conversion loop of the converter's jobs, without the user interface:
// read blocks from one file through AudioFile and write them into another.
//   audio_codec_speed convert SOURCE DESTINATION [KBPS [ENCODERS]]
//   audio_codec_speed material DESTINATION.wav SECONDS
// compare-codec-speed.sh times it against lame and mpg123.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "audiofile/mp3_encoder_threads.h"
#include "common/run_time_error.h"

namespace {

using tonvale::audio::AudioFile;

void convert(const std::string& source, const std::string& destination, int kbps) {
  AudioFile reader;
  AudioFile writer;
  tonvale::audio::Mp3EncoderSettings settings;
  settings.setBitrate(kbps);
  writer.attachEncoderSettings(settings);
  reader.openForReading(source);
  writer.createForWriting(destination);
  writer.setOutputStream(reader.samplingRate(), reader.channels());
  // Half a second per block, as the jobs read a stereo source.
  const auto block = static_cast<std::size_t>(reader.samplingRate() * reader.channels() / 2);
  for (auto samples = reader.readBlock(block); !samples.empty();
       samples = reader.readBlock(block)) {
    writer.writeBlock(samples);
  }
  writer.commit();
}

// 44.1 kHz stereo, a few drifting harmonics with some noise: enough for the
// encoder to work as hard as on music.
void material(const std::string& destination, int seconds) {
  constexpr int rate = 44100;
  AudioFile writer;
  writer.createForWriting(destination);
  writer.setOutputStream(rate, 2);
  std::vector<float> block(2 * rate);
  unsigned noise = 1;
  for (int second = 0; second < seconds; ++second) {
    for (int frame = 0; frame < rate; ++frame) {
      const double t = second + static_cast<double>(frame) / rate;
      for (int channel = 0; channel < 2; ++channel) {
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
          value += std::sin(2.0 * std::numbers::pi * (196.0 + 3.0 * std::sin(t) + 55.0 * channel) *
                            harmonic * t) /
                   harmonic;
        }
        noise = noise * 1664525u + 1013904223u;
        block[2 * frame + channel] = static_cast<float>(0.15 * value) +
                                     0.01f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
      }
    }
    writer.writeBlock(block);
  }
  writer.commit();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "convert") {
      if (args.size() > 4)
        tonvale::audio::setMp3Parallelism(
            {std::stoi(args[4]), tonvale::audio::Mp3Parallelism{}.segmentFrames, {}});
      convert(args[1], args[2], args.size() > 3 ? std::stoi(args[3]) : 128);
    } else if (args.size() == 3 && args[0] == "material") {
      material(args[1], std::stoi(args[2]));
    } else {
      std::fprintf(
          stderr,
          "usage: %s convert SOURCE DESTINATION [KBPS [ENCODERS]] | material OUT.wav SECONDS\n",
          argv[0]);
      return 2;
    }
  } catch (const tonvale::RunTimeError& error) {
    std::fprintf(stderr, "error %d: %s\n", error.number(), error.what());
    return 1;
  }
  return 0;
}
