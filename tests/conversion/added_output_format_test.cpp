// An output format that only this test knows: raw 16-bit little-endian PCM
// with no header, added as one row of the table of output formats. The
// converter's job, its writer thread, its temporary output and its commit
// must take it without a change of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "audiofile/audio_writer.h"
#include "audiofile/output_formats.h"
#include "audiofile/temporary_output.h"
#include "common/run_time_error.h"
#include "kestra/conversion/conversion_job.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

class RawPcmWriter final : public audio::AudioWriter {
 public:
  RawPcmWriter(audio::TemporaryOutput& output, int channels)
      : output_(output), channels_(static_cast<std::size_t>(channels)) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    std::vector<unsigned char> bytes;
    bytes.reserve(frames * channels_ * 2);
    for (std::size_t i = 0; i < frames * channels_; ++i) {
      const long value = std::lround(std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) * 32768);
      const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
      bytes.push_back(static_cast<unsigned char>(word & 0xFF));
      bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
    output_.write(bytes.data(), bytes.size());
  }
  void finish() override { finished = true; }

  inline static bool finished = false;

 private:
  audio::TemporaryOutput& output_;
  std::size_t channels_;
};

const audio::OutputFormat& rawFormat() {
  static const audio::OutputFormat& row = []() -> const audio::OutputFormat& {
    audio::OutputFormat raw;
    raw.name = "raw";
    raw.extension = ".pcm";
    raw.title = "Raw PCM";
    raw.options = {{"shift", 0, 8, 0}};
    raw.openWriter = [](audio::TemporaryOutput& output, const audio::EncoderChoices&,
                        const audio::OutputStream& stream, const audio::TagSet&) {
      return std::make_unique<RawPcmWriter>(output, stream.channels);
    };
    raw.describe = [](const audio::EncoderChoices& choices, const audio::OutputStream& stream) {
      return "raw 16-bit PCM, " + std::to_string(stream.samplingRate) + " Hz, " +
             std::to_string(stream.channels) + " channel(s), shift " +
             std::to_string(choices.valueOf({"shift", 0, 8, 0}));
    };
    return audio::registerOutputFormat(std::move(raw));
  }();
  return row;
}

TEST(AddedOutputFormat, IsFoundInTheTableByNameAndByExtension) {
  const audio::OutputFormat& raw = rawFormat();
  EXPECT_EQ(audio::findOutputFormat("RAW"), &raw);
  EXPECT_EQ(audio::outputFormatForPath("/music/Song.PCM"), &raw);
  EXPECT_EQ(audio::outputFormatForPath("/music/song.mp3"), &audio::mp3Format());
  EXPECT_EQ(audio::outputFormatForPath("/music/.pcm"), nullptr) << "a name that is only a dot file";
  EXPECT_EQ(audio::writableExtensionsText(), ".mp3, .wav and .pcm");
  EXPECT_EQ(audio::outputFormats().size(), 3u);
}

TEST(AddedOutputFormat, ASecondRowOfTheSameNameOrExtensionIsRefused) {
  (void)rawFormat();
  audio::OutputFormat again;
  again.name = "Raw";
  again.extension = ".raw";
  EXPECT_THROW((void)audio::registerOutputFormat(again), RunTimeError);
  again.name = "other";
  again.extension = ".WAV";
  EXPECT_THROW((void)audio::registerOutputFormat(again), RunTimeError);
  EXPECT_EQ(audio::outputFormats().size(), 3u);
}

// The job turns a WAV source into the new format through the same path as
// every other output: read, written on the writer's thread into a temporary
// file, moved into place, and described by the row.
TEST(AddedOutputFormat, ConvertsAFileEndToEndThroughTheJob) {
  const audio::OutputFormat& raw = rawFormat();
  testing::JobBench bench;
  bench.audioWrite.chooseFormatOptions({{"shift", 3}});
  const std::string source = bench.file("tone.wav");
  const std::vector<float> samples = testing::musicLikeSamples(22050, 2, 30000);
  testing::writeWav(source, 22050, 2, samples);

  const FileOutcome outcome = convertFile(raw, source, bench.context);

  testing::expectConverted(bench, outcome);
  EXPECT_EQ(outcome.output, bench.file("tone.pcm"));
  EXPECT_EQ(outcome.written, "raw 16-bit PCM, 22050 Hz, 2 channel(s), shift 3");
  EXPECT_TRUE(RawPcmWriter::finished);
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"tone.pcm", "tone.wav"}))
      << "no temporary file is left";
  const std::string bytes = testing::readFileBytes(outcome.output);
  ASSERT_EQ(bytes.size(), samples.size() * 2);
  // The samples came through unchanged (the source is 16-bit already).
  for (std::size_t i = 0; i < samples.size(); i += 997) {
    const auto word =
        static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                  (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    EXPECT_NEAR(word / 32768.0, samples[i], 1.0 / 32768) << "sample " << i;
  }
}

// The extension alone chooses the row when the library is asked by path.
TEST(AddedOutputFormat, AudioFileWritesItByExtension) {
  (void)rawFormat();
  testing::JobBench bench;
  const std::string path = bench.file("by-name.PCM");
  audio::AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(8000, 1);
  const std::vector<float> silence(800, 0.0f);
  writer.writeBlock(silence);
  writer.commit();
  EXPECT_EQ(std::filesystem::file_size(path), 1600u);
}

}  // namespace
}  // namespace tonvale
