// Inputs that once hung the reader or made it refuse good audio. Each is read
// to its end; a hang is caught by the test's timeout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/hostile_inputs.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

TEST(HostileInput, TheCommittedFixturesAreTheInputsTheTestsMake) {
  EXPECT_EQ(testing::readFileBytes(testing::fixturePath("runaway-info-chunk.wav")),
            testing::wavWithRunawayInfoSubchunk());
}

TEST(HostileInput, ARunawayInfoSubchunkLeavesItsTextOutAndTheAudioIn) {
  const testing::DecodedAudio decoded =
      testing::readAllFrames(testing::fixturePath("runaway-info-chunk.wav"));
  EXPECT_EQ(decoded.rate, 8000);
  EXPECT_EQ(decoded.channels, 1);
  EXPECT_EQ(decoded.length, 106);
  EXPECT_EQ(decoded.frames(), 106);
  AudioFile reader;
  reader.openForReading(testing::fixturePath("runaway-info-chunk.wav"));
  EXPECT_TRUE(reader.tags().empty());
}

// What the ID3v2 genre text reads as: a list number becomes its name; a
// number the list cannot hold (it made std::stoi throw and the MP3 was
// refused) stays as written, and the audio is read.
TEST(HostileInput, AGenreThatIsNoListNumberStaysAsWrittenAndTheAudioReads) {
  struct Case {
    const char* written;
    const char* read;
  };
  const Case cases[] = {{"(99999999999)", "(99999999999)"},
                        {"(17)", "Rock"},
                        {"(300)", "(300)"},
                        {"(-5)", "(-5)"},
                        {"(2147483648)", "(2147483648)"}};
  TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string path = folder.file("genre.mp3");
    TagSet tags;
    tags.set(TagField::genre, c.written);
    AudioFile writer;
    writer.attachEncoderSettings(testing::customMp3Settings(22050, 64, 1, 3));
    writer.createForWriting(path);
    writer.setTags(tags);
    writer.setOutputStream(22050, 1);
    writer.writeBlock(testing::musicLikeSamples(22050, 1, 11025));
    writer.commit();

    const testing::DecodedAudio decoded = testing::readAllFrames(path);
    EXPECT_EQ(decoded.frames(), 11025);
    AudioFile reader;
    reader.openForReading(path);
    EXPECT_EQ(reader.tags().get(TagField::genre), c.read);
  }
  EXPECT_EQ(testing::readAllFrames(testing::fixturePath("genre-99999999999.mp3")).frames(), 2205);
}

// libmpg123 parses such a tag in time that grows with the square of its
// frames (38 s for this one); it is read in one pass instead.
TEST(HostileInput, AnId3TagOfAHundredThousandFramesIsReadWithTheAudio) {
  TemporaryFolder folder;
  const std::string plain = folder.file("plain.mp3");
  testing::writeThroughAudioFile(plain, 22050, 1, testing::musicLikeSamples(22050, 1, 22050));
  const std::string path = folder.file("many-frames.mp3");
  const std::string tag = testing::id3v2TagWithFrames("Many frames", 100000);
  ASSERT_GT(tag.size(), 1'900'000u);
  testing::writeTextFile(path, tag + testing::readFileBytes(plain));

  const testing::DecodedAudio decoded = testing::readAllFrames(path);
  EXPECT_EQ(decoded.length, 22050);
  EXPECT_EQ(decoded.frames(), 22050);
  AudioFile reader;
  reader.openForReading(path);
  EXPECT_EQ(reader.tags().get(TagField::title), "Many frames");
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Two MP3s of different rates and channel counts joined with `cat`: the
// whole stream comes out in the first part's format, the second part
// resampled and remixed, and the announced length is what is delivered.
TEST(HostileInput, AJoinedStreamOfTwoFormatsIsReadWholeInTheFirstOnesFormat) {
  struct Case {
    const char* name;
    testing::Mp3Part first;
    testing::Mp3Part second;
  };
  const Case cases[] = {
      {"StereoThenMono", {44100, 2, 2 * 44100}, {22050, 1, 2 * 22050}},
      {"MonoThenStereo", {22050, 1, 2 * 22050}, {44100, 2, 2 * 44100}},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(std::string(c.name) + ".mp3");
    testing::writeJoinedMp3(path, {c.first, c.second});

    const testing::DecodedAudio decoded = testing::readAllFrames(path);
    EXPECT_EQ(decoded.rate, c.first.rate);
    EXPECT_EQ(decoded.channels, c.first.channels);
    EXPECT_EQ(decoded.length, decoded.frames()) << "the length announced is the length read";
    // All four seconds, and the second part's encoder delay, padding and
    // header frame on top: only the first part's LAME header tells a
    // decoder what to drop.
    EXPECT_GE(decoded.frames(), 4 * c.first.rate);
    EXPECT_LT(decoded.frames(), 4 * c.first.rate + c.first.rate / 5);
    // The second part carries its music, not silence or noise.
    const auto channels = static_cast<std::size_t>(decoded.channels);
    const auto rate = static_cast<std::size_t>(decoded.rate);
    const double firstLevel = rms(decoded.samples, channels * rate / 2, channels * rate * 3 / 2);
    const double secondLevel =
        rms(decoded.samples, channels * rate * 5 / 2, channels * rate * 7 / 2);
    EXPECT_GT(secondLevel, firstLevel / 2);
    EXPECT_LT(secondLevel, firstLevel * 2);
  }
  const testing::DecodedAudio committed =
      testing::readAllFrames(testing::fixturePath("joined-44k-stereo-22k-mono.mp3"));
  EXPECT_EQ(committed.length, committed.frames());
  EXPECT_GE(committed.frames(), 44100);
  EXPECT_LT(committed.frames(), 44100 + 44100 / 5);
}

// A pipe or a device under an audio file's name: opening it would wait for a
// writer, or read for ever.
TEST(HostileInput, APipeOrADeviceIsRefusedWithoutWaitingOnIt) {
  TemporaryFolder folder;
  const std::string pipe = folder.file("pipe.wav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = folder.file("zero.mp3");
  std::filesystem::create_symlink("/dev/zero", device);
  for (const std::string& path : {pipe, device}) {
    SCOPED_TRACE(path);
    AudioFile reader;
    try {
      reader.openForReading(path);
      FAIL() << "opened";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 32001);
      EXPECT_NE(error.description().find("a pipe or a device"), std::string::npos)
          << error.description();
    }
  }
}

}  // namespace
}  // namespace tonvale::audio
