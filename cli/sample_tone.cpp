// Writes a short sample WAV for `make run` without a display: something for
// kestra-cli to convert on a machine that has no audio files at hand. Written
// through the converter's own audio library, so it needs nothing else.
#include <cmath>
#include <exception>
#include <iostream>
#include <numbers>
#include <vector>

#include "audiofile/audio_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kestra-sample-tone OUTPUT.wav\n";
    return 2;
  }
  constexpr int rate = 44100;
  constexpr int seconds = 5;
  // A major chord that swells, a different voicing in each channel.
  std::vector<float> samples(static_cast<std::size_t>(rate) * seconds * 2);
  for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
    const double t = static_cast<double>(frame) / rate;
    const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.5 * t);
    const auto tone = [t](double hz) { return std::sin(2 * std::numbers::pi * hz * t); };
    samples[2 * frame] = static_cast<float>(swell * (0.2 * tone(261.63) + 0.1 * tone(329.63)));
    samples[2 * frame + 1] = static_cast<float>(swell * (0.2 * tone(196.0) + 0.1 * tone(392.0)));
  }
  try {
    tonvale::audio::AudioFile wav;
    wav.createForWriting(argv[1]);
    wav.setOutputStream(rate, 2);
    wav.writeBlock(samples);
    wav.commit();
  } catch (const std::exception& error) {
    std::cerr << "kestra-sample-tone: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
