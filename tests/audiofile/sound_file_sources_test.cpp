// FLAC, AIFF/AIFC, CAF, Wave64, RF64, Ogg Vorbis and Opus sources, made by
// libsndfile here and read back through AudioFile: length, layout, sound,
// text, and what happens when a name and its content disagree.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

// One libsndfile format per case, written by the fixture and read back through AudioFile.
struct SourceCase {
  const char* name;
  const char* fileName;
  int format;
  int rate;
  int channels;
  double snrFloor;  // against the float source; the lossy codecs get low floors
  int maxLag;       // frames the decoded sound may lag the source by
};

class SoundFileSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SoundFileSource, GivesRateChannelsExactLengthAndTheSound) {
  const SourceCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file(c.fileName);
  // Half a second plus 4099 frames, e.g. 22050 + 4099 = 26149 at 44.1 kHz, an odd count, so it is
  // no whole number of seconds nor of any power-of-two block.
  const std::int64_t frames = c.rate / 2 + 4099;
  const auto source = testing::musicLikeSamples(c.rate, c.channels, frames);
  // format goes straight to libsndfile, so the container and encoding come from it, whatever the
  // extension.
  testing::writeSoundFile(path, c.rate, c.channels, source, c.format);

  const auto decoded = testing::readAllFrames(path, 1001);

  EXPECT_EQ(decoded.rate, c.rate);
  EXPECT_EQ(decoded.channels, c.channels);
  // Both the announced length and the delivered frames must equal what was written, lossy codecs
  // included; only the sound may lag by up to maxLag frames and fall to a lower SNR.
  EXPECT_EQ(decoded.length, frames);
  EXPECT_EQ(decoded.frames(), frames);
  // The source and the decoded samples are lined up within maxLag frames before the SNR is taken;
  // the floor is 60 for lossless and float kinds, 8 for Vorbis and 6 for Opus.
  EXPECT_GT(testing::snrAfterAlignment(source, decoded.samples, c.channels, c.maxLag), c.snrFloor);
}

// Only the Opus cases get maxLag 400, all others 0; "OpusInAnOggName" and "VorbisMonoAsOga" check
// Opus under .ogg and Vorbis under .oga.
INSTANTIATE_TEST_SUITE_P(
    EveryNewKind, SoundFileSource,
    ::testing::Values(
        SourceCase{"Flac16Stereo44k", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 60, 0},
        SourceCase{"Flac24Mono96k", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 1, 60, 0},
        SourceCase{"Aiff16Stereo44k", "a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, 60, 0},
        SourceCase{"Aif24Mono48k", "a.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, 1, 60, 0},
        SourceCase{"AifcFloatStereo", "a.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 32000, 2, 60, 0},
        SourceCase{"Caf16Stereo48k", "a.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 48000, 2, 60, 0},
        SourceCase{"CafAlacStereo", "a.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 44100, 2, 60, 0},
        SourceCase{"W64Pcm24Stereo", "a.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 44100, 2, 60, 0},
        SourceCase{"Rf64FloatSixChannels", "a.rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 48000, 6, 60,
                   0},
        SourceCase{"VorbisStereo44k", "a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 8, 0},
        SourceCase{"VorbisMonoAsOga", "a.oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 8, 0},
        SourceCase{"OpusStereo48k", "a.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 6, 400},
        SourceCase{"OpusInAnOggName", "a.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, 6, 400}),
    [](const auto& info) { return std::string(info.param.name); });

// Some taggers put an ID3v2 tag in front of a FLAC file.
TEST(SoundFileSources, AFlacBehindAnId3TagIsReadInFull) {
  TemporaryFolder folder;
  const std::string path = folder.file("tagged.flac");
  const auto source = testing::musicLikeSamples(44100, 2, 7000);
  testing::writeSoundFile(path, 44100, 2, source, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string tag =
      std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
  // A ten-byte ID3v2 header plus 20 zero bytes is prepended to the finished FLAC bytes, so the
  // file starts with "ID3" instead of "fLaC".
  testing::writeTextFile(path, tag + testing::readFileBytes(path));

  const auto decoded = testing::readAllFrames(path);

  // The tag must neither cost frames nor be decoded as sound: length, delivered frames and the SNR
  // at zero lag stay as for an untagged file.
  EXPECT_EQ(decoded.length, 7000);
  EXPECT_EQ(decoded.frames(), 7000);
  EXPECT_GT(testing::snrAfterAlignment(source, decoded.samples, 2, 0), 60);
}

struct TextCase {
  const char* name;
  const char* fileName;
  int format;
};

class SoundFileText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SoundFileText, TravelsAsTheFilesTags) {
  const TextCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file(c.fileName);
  // The text fields hold non-ASCII letters, so the round trip also checks that UTF-8 survives the
  // container's comments.
  TagSet tags;
  tags.set(TagField::title, "Früh am Morgen");
  tags.set(TagField::artist, "Ørjan Ensemble");
  tags.set(TagField::album, "Ströme");
  tags.set(TagField::year, "2019");
  tags.set(TagField::track, "7");
  tags.set(TagField::genre, "Folk");
  tags.set(TagField::comment, "live, first take");
  testing::writeSoundFile(path, 48000, 2, testing::musicLikeSamples(48000, 2, 9000), c.format,
                          tags);

  AudioFile reader;
  reader.openForReading(path);
  const TagSet read = reader.tags();
  // Comparing field by field, with the field's name in the message, shows which tag was lost
  // instead of one whole-set mismatch.
  for (const TagField field : allTagFields) {
    EXPECT_EQ(read.get(field), tags.get(field)) << tagFieldName(field);
  }
}

// FLAC, Ogg Vorbis and Opus all store Vorbis comments, hence one suite for the three.
INSTANTIATE_TEST_SUITE_P(
    VorbisComments, SoundFileText,
    ::testing::Values(TextCase{"Flac", "t.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                      TextCase{"Vorbis", "t.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                      TextCase{"Opus", "t.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS}),
    [](const auto& info) { return std::string(info.param.name); });

// AIFF has chunks for the name, the author and annotations only.
TEST(SoundFileText, AiffNameAuthorAndAnnotationTravel) {
  TemporaryFolder folder;
  const std::string path = folder.file("t.aiff");
  TagSet tags;
  tags.set(TagField::title, "Night Walk");
  tags.set(TagField::artist, "M. Keller");
  tags.set(TagField::comment, "recorded at home");
  testing::writeSoundFile(path, 44100, 2, testing::musicLikeSamples(44100, 2, 4000),
                          SF_FORMAT_AIFF | SF_FORMAT_PCM_16, tags);

  AudioFile reader;
  reader.openForReading(path);
  // Only fields AIFF has chunks for are set, so the whole set can be compared at once.
  EXPECT_EQ(reader.tags(), tags);
}

// Makes a file of `format` under `name`: what the user's file holds.
struct MismatchCase {
  const char* name;
  const char* fileName;
  int format;  // 0: a text file
  // The part of the refusal message the case expects.
  const char* words;
};

class NameAndContent : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(NameAndContent, ThatDisagreeFailWithAMessageSayingSo) {
  const MismatchCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file(c.fileName);
  // A format of 0 writes 3000 bytes of 'x' instead of audio, content no known format matches.
  if (c.format == 0) {
    testing::writeTextFile(path, std::string(3000, 'x'));
  } else {
    testing::writeSoundFile(path, 44100, 2, testing::musicLikeSamples(44100, 2, 3000), c.format);
  }
  AudioFile reader;
  try {
    reader.openForReading(path);
    FAIL() << "opened " << path;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 32001);
    EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
    EXPECT_NE(error.description().find(c.words), std::string::npos) << error.description();
  }
}

// Two kinds of message: an extension naming a format the content is not ("is not the ... file its
// extension says", with .w64 reported as WAV), and .wav, .mp3 or no extension over other content,
// which asks for a rename to the content's extension.
INSTANTIATE_TEST_SUITE_P(
    Refused, NameAndContent,
    ::testing::Values(
        MismatchCase{"WavNamedFlac", "x.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                     "is not the FLAC file its extension says: it holds WAV audio"},
        MismatchCase{"FlacNamedOgg", "x.ogg", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                     "is not the Ogg file its extension says: it holds FLAC audio"},
        MismatchCase{"AiffNamedCaf", "x.caf", SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
                     "is not the CAF file its extension says: it holds AIFF audio"},
        MismatchCase{"TextNamedOpus", "x.opus", 0,
                     "is not the Ogg file its extension says: its content is not Ogg audio"},
        MismatchCase{"FlacNamedW64", "x.w64", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                     "is not the WAV file its extension says: it holds FLAC audio"},
        MismatchCase{"FlacNamedWav", "x.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                     "holds FLAC audio, which its extension does not say; rename it to .flac"},
        MismatchCase{"OggNamedMp3", "x.mp3", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                     "holds Ogg audio, which its extension does not say; rename it to .ogg"},
        MismatchCase{"CafWithoutExtension", "x", SF_FORMAT_CAF | SF_FORMAT_PCM_16,
                     "holds CAF audio, which its extension does not say; rename it to .caf"}),
    [](const auto& info) { return std::string(info.param.name); });

// A header that says FLAC over content that is none gets no further than
// libsndfile's refusal.
TEST(NameAndContent, AFlacHeaderOverGarbageIsRefused) {
  TemporaryFolder folder;
  const std::string path = folder.file("cut.flac");
  // Only the four-byte "fLaC" start is real and the 500 bytes after it are not, so name and
  // content agree and the refusal is the cannot-be-read message, not a mismatch.
  testing::writeTextFile(path, "fLaC" + std::string(500, '\x7f'));
  AudioFile reader;
  try {
    reader.openForReading(path);
    FAIL() << "opened " << path;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 32001);
    EXPECT_NE(error.description().find("is not a FLAC file that can be read"), std::string::npos)
        << error.description();
  }
}

}  // namespace
}  // namespace tonvale::audio
