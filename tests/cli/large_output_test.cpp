// A decode whose WAV passes the 4 GiB a RIFF file can count: a long MP3 of
// silence through kestra-cli, read back in full by libsndfile and ffmpeg.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace tonvale::testing {
namespace {

// An MPEG-1 Layer III frame at 48 kHz, 32 kbit/s, stereo: its header, side
// information of zeros (no bits for any granule) and an empty main data
// area. It decodes to 1,152 frames of silence, and decoders decode it about
// as fast as they read it.
constexpr std::size_t silentFrameBytes = 96;
constexpr std::int64_t framesPerMp3Frame = 1152;

// 6 h 16 min at 48 kHz stereo: 4,331,520,000 bytes of 16-bit samples, past
// the 4,294,967,295 a RIFF size field holds.
constexpr std::int64_t mp3Frames = 940000;
constexpr std::int64_t expectedFrames = mp3Frames * framesPerMp3Frame;

void writeSilentMp3(const std::string& path) {
  std::vector<char> frame(silentFrameBytes, 0);
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(0xFB);
  frame[2] = 0x14;  // 32 kbit/s, 48 kHz, no padding
  std::vector<char> block;
  for (int i = 0; i < 1000; ++i) block.insert(block.end(), frame.begin(), frame.end());
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t written = 0; written < mp3Frames; written += 1000)
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  ASSERT_TRUE(out.good());
}

// Every frame libsndfile delivers from start to end, and whether all of them
// are silent.
struct ReadBack {
  SF_INFO info{};
  std::int64_t frames = 0;
  bool silent = true;
};

ReadBack readWithLibsndfile(const std::string& path) {
  ReadBack result;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
  if (file == nullptr) {
    ADD_FAILURE() << sf_strerror(nullptr);
    return result;
  }
  std::vector<short> block(1 << 20);
  for (;;) {
    const sf_count_t got = sf_readf_short(file, block.data(), (1 << 20) / result.info.channels);
    if (got <= 0) break;
    result.frames += got;
    for (sf_count_t i = 0; i < got * result.info.channels; ++i)
      if (block[static_cast<std::size_t>(i)] != 0) result.silent = false;
  }
  sf_close(file);
  return result;
}

// The last "out_time_us" ffmpeg reports after decoding the whole file.
std::int64_t ffmpegDecodedMicroseconds(const std::string& path) {
  const ProcessResult result =
      runProcess("/usr/bin/ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "null",
                                     "-progress", "pipe:1", "-nostats", "-"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string key = "out_time_us=";
  const std::size_t at = result.out.rfind(key);
  if (at == std::string::npos) {
    ADD_FAILURE() << result.out;
    return 0;
  }
  return std::stoll(result.out.substr(at + key.size()));
}

std::string ffprobeStream(const std::string& path) {
  const ProcessResult result =
      runProcess("/usr/bin/ffprobe", {"-v", "error", "-show_entries",
                                      "stream=codec_name,sample_rate,channels,duration_ts", "-of",
                                      "default=noprint_wrappers=1", path});
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

using LargeOutputTest = CliTest;

TEST_F(LargeOutputTest, ADecodePastFourGibibytesIsWrittenAsRf64AndReadsBackInFull) {
  writeSilentMp3(file("night.mp3"));
  const ProcessResult result = run({file("night.mp3")});
  ASSERT_EQ(result.status, 0) << result.err;
  std::filesystem::remove(file("night.mp3"));
  const std::string wav = file("night.wav");
  EXPECT_GT(std::filesystem::file_size(wav), std::uintmax_t{expectedFrames} * 4);

  std::string header(16, '\0');
  std::ifstream(wav, std::ios::binary).read(header.data(), 16);
  EXPECT_EQ(header.substr(0, 4), "RF64");
  EXPECT_EQ(header.substr(8, 8), "WAVEds64");

  const ReadBack sndfile = readWithLibsndfile(wav);
  EXPECT_EQ(sndfile.info.format, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  EXPECT_EQ(sndfile.info.samplerate, 48000);
  EXPECT_EQ(sndfile.info.channels, 2);
  EXPECT_EQ(sndfile.info.frames, expectedFrames);
  EXPECT_EQ(sndfile.frames, expectedFrames);
  EXPECT_TRUE(sndfile.silent);

  const std::string stream = ffprobeStream(wav);
  EXPECT_NE(stream.find("codec_name=pcm_s16le"), std::string::npos) << stream;
  EXPECT_NE(stream.find("duration_ts=" + std::to_string(expectedFrames)), std::string::npos)
      << stream;
  EXPECT_NEAR(static_cast<double>(ffmpegDecodedMicroseconds(wav)),
              static_cast<double>(expectedFrames) * 1e6 / 48000.0, 1e5);
}

}  // namespace
}  // namespace tonvale::testing
