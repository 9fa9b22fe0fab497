#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/mp3_settings.h"
#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::JobBench;

// FNV-1a over the whole file: enough to tell any changed byte.
std::uint64_t fileHash(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : testing::readFileBytes(path)) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hexText(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// A user who never touches the WAV options or the encoder-quality slider gets
// the very files the converter made before those options did anything. The
// expected hashes were taken from that earlier converter for these generated
// sources (libmp3lame 3.100, libmpg123 1.31, libsndfile 1.2); a change of
// library version may change them, a change of ours must not. One exception:
// a source at another rate than the output's is resampled by libsoxr (0.1.3)
// before LAME since the segment encoders take such sources too, so the mono
// 22,050 Hz source, encoded at 44,100 Hz, has the hash of that resampling.
struct UnchangedCase {
  const char* name;
  const char* source;
  std::function<void(const std::string&)> makeSource;
  std::int16_t preset;  // 0: custom 44100 Hz, 128 kbit/s, joint stereo
  const char* expectedHash;
};

void PrintTo(const UnchangedCase& c, std::ostream* out) {
  *out << c.name;
}

class OptionsOff : public ::testing::TestWithParam<UnchangedCase> {};

TEST_P(OptionsOff, GiveTheSameBytesAsBeforeTheOptionsExisted) {
  const UnchangedCase& c = GetParam();
  JobBench bench;
  const Settings defaults;
  bench.settings.wavDecodeToCD = false;
  bench.settings.wavNormalize = false;
  bench.settings.mp3Encoderquality = defaults.mp3Encoderquality;
  bench.settings.mp3PresetType = c.preset;
  bench.settings.mp3SamplingFreq = 7;    // 44100 Hz
  bench.settings.mp3BitRateQuality = 9;  // 128 kbit/s
  bench.settings.mp3ChannelMode = 100;
  audio::Mp3EncoderSettings encoderSettings;
  applyMp3Settings(bench.settings, encoderSettings, bench.audioWrite, bench.desktop);

  const std::string source = bench.file(c.source);
  c.makeSource(source);
  const bool toMp3 = std::string(c.source).ends_with(".wav");
  const FileOutcome outcome =
      toMp3 ? encodeToMp3(source, bench.context) : decodeToWav(source, bench.context);

  ASSERT_EQ(outcome.kind, OutcomeKind::converted);
  ASSERT_TRUE(bench.desktop.messages.empty());
  EXPECT_EQ(hexText(fileHash(outcome.output)), c.expectedHash);
}

void stereoWav(const std::string& path) {
  testing::writeToneWav(path, 44100, 2, 66150);
}
void monoWav(const std::string& path) {
  testing::writeToneWav(path, 22050, 1, 30000);
}
void stereoMp3(const std::string& path) {
  testing::writeMp3(path, 44100, 2, 66150, testing::customMp3Settings(44100, 128, 2));
}
void monoMp3(const std::string& path) {
  testing::writeMp3(path, 22050, 1, 30000, testing::customMp3Settings(22050, 64, 1));
}

INSTANTIATE_TEST_SUITE_P(
    TodaysOutput, OptionsOff,
    ::testing::Values(
        UnchangedCase{"StereoWavToCustomMp3", "stereo.wav", stereoWav, 0, "60c3a2666ecdc2fd"},
        UnchangedCase{"MonoWavToCustomMp3", "mono.wav", monoWav, 0, "b780f67dc3293af6"},
        UnchangedCase{"StereoWavToPresetV2", "stereo.wav", stereoWav, 7, "6ba163a550776896"},
        UnchangedCase{"StereoMp3ToWav", "stereo.mp3", stereoMp3, 0, "d1449c9b094cf1d9"},
        UnchangedCase{"MonoMp3ToWav", "mono.mp3", monoMp3, 0, "877cc3a58b3ec259"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tonvale
