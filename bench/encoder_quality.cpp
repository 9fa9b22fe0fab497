// What each step of the encoder-quality slider costs and gains: encodes one
// WAV at every quality from 0 (best) to 9 (fastest) with the converter's own
// audio library, custom settings 44,100 Hz, CBR KBPS, joint stereo, and
// prints the CPU time of the encoding (median of RUNS) and the SNR of the
// decoded MP3 against the source.
//   encoder_quality SOURCE.wav SCRATCH_FOLDER [KBPS] [RUNS]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"

namespace {

using tonvale::audio::AudioFile;

std::vector<float> readAll(const std::string& path, int& channels) {
  AudioFile reader;
  reader.openForReading(path);
  channels = reader.channels();
  std::vector<float> samples;
  for (auto block = reader.readBlock(1 << 16); !block.empty(); block = reader.readBlock(1 << 16))
    samples.insert(samples.end(), block.begin(), block.end());
  return samples;
}

double encodeSeconds(const std::string& source, const std::string& destination, int kbps,
                     int quality) {
  const std::clock_t start = std::clock();
  AudioFile reader;
  AudioFile writer;
  tonvale::audio::Mp3EncoderSettings settings;
  settings.setSamplingFrequency(44100);
  settings.setBitrate(kbps);
  settings.setChannelMode(100);
  settings.setQuality(static_cast<std::int16_t>(quality));
  writer.attachEncoderSettings(settings);
  reader.openForReading(source);
  writer.createForWriting(destination);
  writer.setOutputStream(reader.samplingRate(), reader.channels());
  const auto block = static_cast<std::size_t>(reader.samplingRate() * reader.channels() / 2);
  for (auto samples = reader.readBlock(block); !samples.empty(); samples = reader.readBlock(block))
    writer.writeBlock(samples);
  writer.commit();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The output is gapless, so sample n of the MP3 is sample n of the source.
double snrDecibels(const std::vector<float>& source, const std::vector<float>& decoded) {
  const std::size_t count = std::min(source.size(), decoded.size());
  double signal = 0;
  double noise = 0;
  for (std::size_t i = 0; i < count; ++i) {
    signal += static_cast<double>(source[i]) * source[i];
    const double error = static_cast<double>(decoded[i]) - source[i];
    noise += error * error;
  }
  return 10.0 * std::log10(signal / std::max(noise, 1e-30));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE.wav SCRATCH_FOLDER [KBPS] [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string source = argv[1];
  const std::string scratch = argv[2];
  const int kbps = argc > 3 ? std::stoi(argv[3]) : 128;
  const int runs = argc > 4 ? std::stoi(argv[4]) : 3;
  try {
    int channels = 0;
    const std::vector<float> original = readAll(source, channels);
    const double seconds = static_cast<double>(original.size()) / channels / 44100.0;
    std::printf("| quality | CPU time (median of %d) | real time × | SNR | bytes |\n", runs);
    std::printf("|---|---|---|---|---|\n");
    for (int quality = 0; quality <= 9; ++quality) {
      const std::string mp3 = scratch + "/q" + std::to_string(quality) + ".mp3";
      std::vector<double> times;
      for (int run = 0; run < runs; ++run)
        times.push_back(encodeSeconds(source, mp3, kbps, quality));
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      int decodedChannels = 0;
      const std::vector<float> decoded = readAll(mp3, decodedChannels);
      std::FILE* file = std::fopen(mp3.c_str(), "rb");
      std::fseek(file, 0, SEEK_END);
      const long bytes = std::ftell(file);
      std::fclose(file);
      std::printf("| %d | %.2f s | %.0f | %.2f dB | %ld |\n", quality, median, seconds / median,
                  snrDecibels(original, decoded), bytes);
      std::fflush(stdout);
    }
  } catch (const tonvale::RunTimeError& error) {
    std::fprintf(stderr, "error %d: %s\n", error.number(), error.what());
    return 1;
  }
  return 0;
}
