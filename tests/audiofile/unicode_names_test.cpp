/*
 * Checks that AudioFile creates, reads, encodes, replaces and refuses to replace files whose
 * names, and the folder holding them, contain non-ASCII letters and blanks. SetUp gives each test
 * a new folder of such a name and writes a stereo WAV source of 44100 + 77 frames into it. namesIn
 * lists the folder through the UTF-8 path conversions, so a changed name shows up as a missing or
 * extra entry. copyThroughAudioFile opens a reader and a writer, copies the audio in blocks and
 * then commits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "common/utf8_path.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

// Names outside ASCII and with blanks, in a folder of such a name: what a
// user's music folder holds. On Windows they cross to the system through the
// wide-character calls, so a lost or changed letter shows here.
namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

constexpr const char* folderName = "Müsik Ordner";
constexpr const char* sourceName = "Grüße ½ — ♫ 日本.wav";
constexpr const char* encodedName = "Grüße ½ — ♫ 日本.mp3";
constexpr const char* decodedName = "Grüße ½ — ♫ 日本 zurück.wav";

// Each entry's filename is converted back to UTF-8 so it can be compared byte for byte with the
// constants above. A set makes the comparison ignore directory order.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(folder)))
    names.insert(utf8FromPath(entry.path().filename()));
  return names;
}

// MP3 encoder settings are attached before createForWriting. The output stream takes the reader's
// rate and channels. `existing` is passed to commit, and the tests use it to choose between
// replacing and keeping a file already at `to`.
void copyThroughAudioFile(const std::string& from, const std::string& to,
                          ExistingOutput existing = ExistingOutput::replace) {
  AudioFile reader;
  reader.openForReading(from);
  AudioFile writer;
  writer.attachEncoderSettings(testing::customMp3Settings(44100, 128, 2));
  writer.createForWriting(to);
  writer.setOutputStream(reader.samplingRate(), reader.channels());
  while (true) {
    const auto block = reader.readBlock(8192);
    // Only an empty block ends the copy; a short final block is still written.
    if (block.empty()) break;
    writer.writeBlock(block);
  }
  writer.commit(existing);
}

class UnicodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tmp_.file(folderName);
    // The folder is created from the UTF-8 string through pathFromUtf8, so its non-ASCII name
    // reaches the file system the same way the files inside it do.
    std::filesystem::create_directory(pathFromUtf8(folder_));
    source_ = folder_ + "/" + sourceName;
    testing::writeThroughAudioFile(source_, 44100, 2, samples_);
  }

  [[nodiscard]] std::string inFolder(const char* name) const { return folder_ + "/" + name; }

  TemporaryFolder tmp_;
  std::string folder_;
  std::string source_;
  // This is initialised at construction, before SetUp writes it out. One second plus 77 frames is
  // not a whole number of 8192-sample blocks, so a lost or padded last block changes the length
  // checks.
  std::vector<float> samples_ = testing::musicLikeSamples(44100, 2, 44100 + 77);
};

TEST_F(UnicodeNames, AWavWrittenUnderSuchANameIsThereByThatNameAndReadsBackWhole) {
  // Straight after SetUp, the folder holds only the source, under exactly the name given.
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{sourceName});
  const auto decoded = testing::readAllFrames(source_);
  EXPECT_EQ(decoded.channels, 2);
  EXPECT_EQ(decoded.frames(), 44100 + 77);
}

TEST_F(UnicodeNames, EncodingAndDecodingKeepTheNamesAndTheLength) {
  copyThroughAudioFile(source_, inFolder(encodedName));
  copyThroughAudioFile(inFolder(encodedName), inFolder(decodedName));

  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{sourceName, encodedName, decodedName}));
  const auto decoded = testing::readAllFrames(inFolder(decodedName));
  EXPECT_EQ(decoded.frames(), 44100 + 77);  // gapless through the LAME header frame
  // A floor of 15 suits a round trip through lossy MP3.
  EXPECT_GT(testing::snrAfterAlignment(samples_, decoded.samples, 2, 0), 15.0);
}

TEST_F(UnicodeNames, AnOutputReplacesTheFileOfItsNameAndLeavesNoTemporaryFile) {
  testing::writeTextFile(inFolder(encodedName), "an older file of that name");
  copyThroughAudioFile(source_, inFolder(encodedName));

  // Exactly two names are left: the older file was replaced under its own name, and no file of any
  // other name remains.
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{sourceName, encodedName}));
  // The full frame count shows that the new audio, not the text, is under the name.
  EXPECT_EQ(testing::readAllFrames(inFolder(encodedName)).frames(), 44100 + 77);
}

TEST_F(UnicodeNames, AnOutputThatMustNotReplaceLeavesTheFileOfItsNameAsItWas) {
  testing::writeTextFile(inFolder(encodedName), "a file that appeared meanwhile");
  try {
    // With keep, commit has to throw a RunTimeError; an exception of another type escapes the try,
    // and gtest reports it as a failure.
    copyThroughAudioFile(source_, inFolder(encodedName), ExistingOutput::keep);
    ADD_FAILURE() << "the commit replaced the file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), error_number::fileAlreadyExists) << error.what();
  }
  // The text's bytes are unchanged and nothing else was left in the folder.
  EXPECT_EQ(testing::readFileBytes(inFolder(encodedName)), "a file that appeared meanwhile");
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{sourceName, encodedName}));
}

TEST_F(UnicodeNames, AMissingSourceIsReportedByItsName) {
  AudioFile reader;
  try {
    reader.openForReading(inFolder("Fehlt ö.wav"));
    ADD_FAILURE() << "opened a file that is not there";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), error_number::fileNotFound);
    // The message must contain the missing file's name as it was given, non-ASCII letter included.
    EXPECT_NE(std::string(error.what()).find("Fehlt ö.wav"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tonvale::audio
