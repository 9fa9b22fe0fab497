// Each converted row says what its output really is, and the encoder line
// promises only what the files then hold: checked against the frames of the
// written files themselves.
#include <gtest/gtest.h>

#include <mpg123.h>

#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/source_fingerprints.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;
using testing::WindowTest;

// One source to write, the exact row text its conversion must show, and the rate and mpg123 mode
// every frame of its MP3 must carry.
struct Written {
  const char* source;
  int rate;
  int channels;
  const char* row;  // after "Converted to <output>: "
  int frameRate;    // of the MP3's frames
  int frameMode;    // mpg123's mode of the MP3's frames
};

class RowTextsTest : public WindowTest {
 protected:
  TemporaryFolder folder;

  // Sets the MP3 options as the panel does.
  void chooseMp3(const char* preset, const char* sampling, const char* mode, const char* bitrate) {
    // The panel's values are written first and mp3optionupdated raised after, so the window reads
    // all four together.
    movie.movieWrites("_root.mp3Preset", preset);
    movie.movieWrites("_root.mp3Sampling", sampling);
    movie.movieWrites("_root.mp3ChannelMode", mode);
    movie.movieWrites("_root.mp3CurrentBitrate", bitrate);
    raise("mp3optionupdated");
  }

  // Each source is a tone of rate / 2 frames, half a second (48000 gives 24000 frames); after the
  // batch every row must be converted, its text exact and each frame match.
  void convertAndCheck(const std::vector<Written>& files) {
    std::vector<std::string> sources;
    for (const Written& file : files) {
      sources.push_back(folder.file(file.source));
      testing::writeToneWav(sources.back(), file.rate, file.channels, file.rate / 2);
    }
    const testing::SourceFingerprints fingerprints(sources);
    window.files().addFilesToList(sources);
    raise("startconversion");
    EXPECT_EQ(fingerprints.changed(), std::vector<std::string>{});

    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i].source);
      const FileOutcome& outcome = window.fileList().outcome(i + 1);
      ASSERT_EQ(outcome.kind, OutcomeKind::converted) << outcome.error;
      EXPECT_EQ(outcome.written, files[i].row);
      const std::vector<testing::MpegFrame> frames = testing::readMpegFrames(outcome.output);
      // An empty frame list would let the loop below pass without checking anything.
      ASSERT_FALSE(frames.empty());
      for (const testing::MpegFrame& frame : frames) {
        ASSERT_EQ(frame.rate, files[i].frameRate);
        ASSERT_EQ(frame.mode, files[i].frameMode);
      }
    }
    const std::string details = movie.lastSet("_root.mainData.fileStatusText");
    // The details text is built from "a.mp3", so the first entry of every call must be "a.wav".
    EXPECT_NE(details.find("Converted to " + folder.file("a.mp3") + ": " + files[0].row),
              std::string::npos)
        << details;
  }
};

// The Standard preset keeps each source's rate, so 48000, 22050 and 8000 Hz stay as they are, and
// the mono 8000 Hz source stays mono instead of joint stereo.
TEST_F(RowTextsTest, APresetKeepsEachSourcesRateAndTheLineAndRowsSaySo) {
  chooseMp3("2", "7", "100", "9");  // Standard
  EXPECT_EQ(movie.lastSet("_root.mp3PresetText"),
            "Preset Standard: VBR quality V2, the source's sampling rate, joint stereo (mono "
            "sources stay mono)");
  convertAndCheck({
      {"a.wav", 48000, 2, "VBR quality V2, 48,000 Hz, joint stereo", 48000, MPG123_M_JOINT},
      {"b.wav", 22050, 2, "VBR quality V2, 22,050 Hz, joint stereo", 22050, MPG123_M_JOINT},
      {"c.wav", 8000, 1, "VBR quality V2, 8,000 Hz, mono", 8000, MPG123_M_MONO},
  });
}

TEST_F(RowTextsTest, AMonoSourceWithStereoChosenStaysMonoAndTheRowSaysSo) {
  // Stereo is chosen, yet the mono source's frames carry MPG123_M_MONO while the stereo source's
  // carry MPG123_M_STEREO.
  chooseMp3("0", "7", "1", "9");  // 44100 Hz, stereo, 128 kbit/s
  EXPECT_EQ(movie.lastSet("_root.mp3PresetText"),
            "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, stereo (mono sources stay mono)");
  convertAndCheck({
      {"a.wav", 44100, 1, "128 kbit/s CBR, 44,100 Hz, mono", 44100, MPG123_M_MONO},
      {"b.wav", 44100, 2, "128 kbit/s CBR, 44,100 Hz, stereo", 44100, MPG123_M_STEREO},
  });
}

TEST_F(RowTextsTest, ABitRateTheRateCannotHoldIsWrittenAsTheNearestAndTheRowSaysWhich) {
  // MPEG-2 Layer III tops out at 160 kbit/s, so 320 is written as 160 and the 44100 Hz stereo
  // source is resampled to 22050 Hz.
  chooseMp3("0", "4", "100", "14");  // 22050 Hz, joint stereo, 320 kbit/s
  EXPECT_EQ(movie.lastSet("_root.mp3PresetText"),
            "MPEG-2 Layer III, 160 kbit/s CBR (320 kbit/s is not possible at 22050 Hz), 22050 "
            "Hz, joint stereo (mono sources stay mono)");
  convertAndCheck({
      {"a.wav", 44100, 2, "160 kbit/s CBR, 22,050 Hz, joint stereo", 22050, MPG123_M_JOINT},
  });
}

// Decoding MP3s to WAV: with the original format kept, each row reports the MP3's own rate and
// channel count.
TEST_F(RowTextsTest, ADecodedRowSaysWhatTheWavFileHolds) {
  testing::writeThroughAudioFile(folder.file("talk.mp3"), 22050, 1,
                                 testing::musicLikeSamples(22050, 1, 11025));
  testing::writeThroughAudioFile(folder.file("song.mp3"), 44100, 2,
                                 testing::musicLikeSamples(44100, 2, 22050));
  window.files().addFilesToList({folder.file("talk.mp3"), folder.file("song.mp3")});
  raise("startconversion");
  EXPECT_EQ(window.fileList().outcome(1).written, "16-bit PCM, 22,050 Hz, mono");
  EXPECT_EQ(window.fileList().outcome(2).written, "16-bit PCM, 44,100 Hz, stereo");
  const testing::DecodedAudio talk = testing::readAllFrames(folder.file("talk.wav"));
  EXPECT_EQ(talk.rate, 22050);
  EXPECT_EQ(talk.channels, 1);

  // CD quality makes every WAV 44,100 Hz stereo, and the rows follow.
  movie.movieWrites("_root.wavAsOriginal", "false");
  raise("wavoptionupdated");
  // The first run left talk.wav and song.wav on disk, so the second run asks twice to overwrite;
  // both answers are Yes.
  desktop.messageAnswers.assign(2, MessageAnswer::yes);
  raise("startconversion");
  EXPECT_EQ(window.fileList().outcome(1).written, "16-bit PCM, 44,100 Hz, stereo");
  // The mono 22050 Hz talk file now reads back with two channels.
  EXPECT_EQ(testing::readAllFrames(folder.file("talk.wav")).channels, 2);
}

}  // namespace
}  // namespace tonvale
