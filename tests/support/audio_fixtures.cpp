#include "tests/support/audio_fixtures.h"

#include <mpg123.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "audiofile/audio_file.h"
#include "common/utf8_path.h"

namespace tonvale::testing {

std::vector<float> musicLikeSamples(int rate, int channels, std::int64_t frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  std::mt19937 noise(12345);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  const double twoPi = 2.0 * std::numbers::pi;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    const double t = static_cast<double>(frame) / rate;
    for (int channel = 0; channel < channels; ++channel) {
      const double base = 220.0 * (1.0 + 0.25 * channel);
      const double vibrato = 1.0 + 0.004 * std::sin(twoPi * 5.0 * t);
      const double envelope = 0.6 + 0.4 * std::sin(twoPi * 0.7 * t + channel);
      double value = 0.0;
      for (int harmonic = 1; harmonic <= 5; ++harmonic) {
        value += std::sin(twoPi * base * harmonic * vibrato * t) / harmonic;
      }
      samples[static_cast<std::size_t>(frame * channels + channel)] =
          static_cast<float>(0.2 * envelope * value) + 0.003f * spread(noise);
    }
  }
  return samples;
}

void writeSoundFile(const std::string& path, int rate, int channels,
                    const std::vector<float>& samples, int format, const audio::TagSet& tags) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write test sound file " + path);
  constexpr std::pair<audio::TagField, int> kinds[] = {
      {audio::TagField::title, SF_STR_TITLE},       {audio::TagField::artist, SF_STR_ARTIST},
      {audio::TagField::album, SF_STR_ALBUM},       {audio::TagField::year, SF_STR_DATE},
      {audio::TagField::track, SF_STR_TRACKNUMBER}, {audio::TagField::genre, SF_STR_GENRE},
      {audio::TagField::comment, SF_STR_COMMENT}};
  for (const auto& [field, kind] : kinds) {
    const std::string& text = tags.get(field);
    if (!text.empty() && sf_set_string(file, kind, text.c_str()) != 0) {
      sf_close(file);
      throw std::runtime_error("cannot store the " + std::string(audio::tagFieldName(field)) +
                               " of test sound file " + path);
    }
  }
  const auto frames = static_cast<sf_count_t>(samples.size()) / channels;
  const sf_count_t written = sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  if (written != frames) throw std::runtime_error("short write of test sound file " + path);
}

void writeWav(const std::string& path, int rate, int channels, const std::vector<float>& samples,
              int format) {
  writeSoundFile(path, rate, channels, samples, format);
}

void writeToneWav(const std::string& path, int rate, int channels, std::int64_t frames,
                  int format) {
  writeWav(path, rate, channels, musicLikeSamples(rate, channels, frames), format);
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream(pathFromUtf8(path), std::ios::binary) << text;
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

DecodedAudio readAllFrames(const std::string& path, std::size_t blockSamples) {
  audio::AudioFile reader;
  reader.openForReading(path);
  DecodedAudio decoded;
  decoded.rate = reader.samplingRate();
  decoded.channels = reader.channels();
  decoded.length = reader.length();
  for (auto block = reader.readBlock(blockSamples); !block.empty();
       block = reader.readBlock(blockSamples)) {
    decoded.samples.insert(decoded.samples.end(), block.begin(), block.end());
  }
  return decoded;
}

void writeThroughAudioFile(const std::string& path, int rate, int channels,
                           const std::vector<float>& samples, std::size_t blockSamples) {
  audio::AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(rate, channels);
  for (std::size_t at = 0; at < samples.size(); at += blockSamples) {
    const std::size_t count = std::min(blockSamples, samples.size() - at);
    writer.writeBlock({samples.data() + at, count});
  }
  writer.commit();
}

double snrAfterAlignment(const std::vector<float>& reference, const std::vector<float>& decoded,
                         int channels, int maxLag) {
  const auto frames = [channels](const std::vector<float>& s) {
    return static_cast<long>(s.size()) / channels;
  };
  const long referenceFrames = frames(reference);
  const long decodedFrames = frames(decoded);
  double best = -1e9;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double signal = 0.0;
    double noise = 0.0;
    // A sparse pass over every lag would miss nothing at audio rates, but a
    // full one is cheap enough for the few seconds tests use.
    for (long frame = 0; frame < referenceFrames; ++frame) {
      const long other = frame + lag;
      if (other < 0 || other >= decodedFrames) continue;
      for (int channel = 0; channel < channels; ++channel) {
        const double r = reference[static_cast<std::size_t>(frame * channels + channel)];
        const double d = decoded[static_cast<std::size_t>(other * channels + channel)];
        signal += r * r;
        noise += (r - d) * (r - d);
      }
    }
    if (signal > 0.0) {
      // A bit-exact copy has no noise at all; 300 dB stands for "perfect".
      best = std::max(best, noise > 0.0 ? 10.0 * std::log10(signal / noise) : 300.0);
    }
  }
  return best;
}

std::vector<MpegFrame> readMpegFrames(const std::string& path) {
  mpg123_init();
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  std::vector<MpegFrame> frames;
  if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
    while (true) {
      const int result = mpg123_framebyframe_next(handle);
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
      mpg123_frameinfo2 info{};
      if (mpg123_info2(handle, &info) != MPG123_OK) break;
      const int version = info.version == MPG123_1_0 ? 1 : info.version == MPG123_2_0 ? 2 : 25;
      frames.push_back({version, info.layer, info.bitrate, static_cast<int>(info.rate),
                        static_cast<int>(info.mode)});
    }
  }
  mpg123_close(handle);
  mpg123_delete(handle);
  return frames;
}

std::string fixturePath(const std::string& name) {
  const char* root = std::getenv("TONVALE_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/tests/fixtures/" + name;
}

}  // namespace tonvale::testing
