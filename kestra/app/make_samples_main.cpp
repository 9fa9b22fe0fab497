// Writes two short sample files for trying the converter: a WAV tone and the
// same tone as MP3, through the converter's own audio library.
// Usage: kestra-make-samples FOLDER
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"

namespace {

// Three seconds of a soft chord, stereo at 44.1 kHz.
std::vector<float> chord() {
  constexpr int rate = 44100;
  constexpr int frames = rate * 3;
  constexpr double pi = 3.14159265358979;
  std::vector<float> samples;
  samples.reserve(frames * 2);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double fade = std::min(1.0, std::min(t, 3.0 - t) * 8);
    const double left = std::sin(2 * pi * 220 * t) + 0.6 * std::sin(2 * pi * 277.18 * t);
    const double right = std::sin(2 * pi * 220 * t) + 0.6 * std::sin(2 * pi * 329.63 * t);
    samples.push_back(static_cast<float>(0.25 * fade * left));
    samples.push_back(static_cast<float>(0.25 * fade * right));
  }
  return samples;
}

void write(const std::string& path, const std::vector<float>& samples) {
  tonvale::audio::AudioFile file;
  file.setMp3Parameters(44100, 128, 2);
  file.createForWriting(path);
  file.setOutputStream(44100, 2);
  file.writeBlock(samples);
  file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestra-make-samples FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    const std::vector<float> samples = chord();
    write(folder + "/sample chord.wav", samples);
    write(folder + "/sample chord.mp3", samples);
  } catch (const tonvale::RunTimeError& error) {
    std::fprintf(stderr, "kestra-make-samples: error %d: %s\n", error.number(),
                 error.description().c_str());
    return 1;
  }
  return 0;
}
