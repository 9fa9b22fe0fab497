// The encoder works on a thread of its own: whoever writes waits for it only
// in short slices, between which the waiting hook runs, and the hook may give
// the output up or close the file without leaving anything behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

struct GaveUp {};

// Twenty seconds of stereo audio for the slowest and best encoder settings:
// the encoder takes far longer than handing the blocks over.
class WaitingHookTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  AudioFile writer;
  const std::vector<float> samples = testing::musicLikeSamples(44100, 2, 20 * 44100);

  void SetUp() override {
    Mp3EncoderSettings settings = testing::customMp3Settings(44100, 128, 2);
    settings.setQuality(0);
    writer.attachEncoderSettings(settings);
    writer.createForWriting(folder.file("long.mp3"));
    writer.setOutputStream(44100, 2);
  }

  void writeAll() {
    constexpr std::size_t block = 44100;  // half a second
    for (std::size_t at = 0; at < samples.size(); at += block)
      writer.writeBlock({samples.data() + at, std::min(block, samples.size() - at)});
  }

  [[nodiscard]] std::vector<std::string> filesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(WaitingHookTest, TheHookRunsWhileTheEncoderWorksAndTheOutputIsWhole) {
  int calls = 0;
  writer.setWaitingHook([&] { ++calls; });
  writeAll();
  const int whileWriting = calls;
  writer.commit();

  EXPECT_GT(whileWriting, 0) << "a block waited for the encoder without the hook";
  EXPECT_GT(calls, whileWriting) << "the end waited for the encoder without the hook";
  EXPECT_EQ(writer.committedDescription(), "128 kbit/s CBR, 44,100 Hz, joint stereo");
  const testing::DecodedAudio decoded = testing::readAllFrames(folder.file("long.mp3"));
  EXPECT_EQ(decoded.frames(), 20 * 44100);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{"long.mp3"});

  writer.createForWriting(folder.file("next.mp3"));
  EXPECT_EQ(writer.committedDescription(), "") << "the description belongs to the last output";
}

TEST_F(WaitingHookTest, AHookThatThrowsGivesTheOutputUpAndLeavesNoFile) {
  writer.setWaitingHook([] { throw GaveUp{}; });
  EXPECT_THROW(
      {
        writeAll();
        writer.commit();
      },
      GaveUp);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{});
  // The file is closed for writing: a later block is refused.
  EXPECT_THROW(writer.writeBlock({samples.data(), 2}), RunTimeError);
}

TEST_F(WaitingHookTest, ClosingTheFileFromTheHookEndsTheWaitWithAFailure) {
  writer.setWaitingHook([&] { writer.close(); });
  try {
    writeAll();
    writer.commit();
    FAIL() << "the closed output was written to the end";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), error_number::invalidCall);
  }
  EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tonvale::audio
