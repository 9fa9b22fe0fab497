/*
 * Checks that text tags written through AudioFile, or put into files by hand or by libsndfile,
 * come back from AudioFile's tags(). writeTagged writes and commits a short file with the given
 * tags, and tagsOf opens a path and returns its tags; most tests pair the two and then inspect the
 * raw bytes for where each container keeps the text: INFO chunk names in WAV, an ID3v2.3 tag, the
 * LAME header frame and an ID3v1 trailer in MP3. Hand-built WAV files test the track stored as
 * IPRT, and appended ID3v1 tags and libsndfile's Latin-1 INFO text test the conversion to UTF-8.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <string>
#include <utility>
#include <vector>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {

// gtest prints a TagSet through this on a failed comparison, listing every field in allTagFields
// with its text in quotes.
void PrintTo(const TagSet& tags, std::ostream* out) {
  for (const TagField field : allTagFields)
    *out << tagFieldName(field) << "=\"" << tags.get(field) << "\" ";
}

namespace {

using testing::TemporaryFolder;

// Every field, with text inside and outside ISO 8859-1.
TagSet mixedTags() {
  TagSet tags;
  // The title's multibyte characters lie outside ISO 8859-1 while those of the artist and the
  // comment lie inside it; the MP3 test's ID3v1 checks rely on this split.
  tags.set(TagField::title, "Nachtfahrt \xe2\x80\x94 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8c\x83");
  tags.set(TagField::artist, "Bj\xc3\xb6rk Gu\xc3\xb0mundsd\xc3\xb3ttir");
  // The literal is split because "\xa9b" would be read as one hex escape; the same holds for the
  // comment's "\x9fe" below.
  tags.set(TagField::album,
           "D\xc3\xa9"
           "but");
  tags.set(TagField::year, "1993");
  tags.set(TagField::track, "7");
  tags.set(TagField::genre, "Electronic");
  tags.set(TagField::comment,
           "Gr\xc3\xbc\xc3\x9f"
           "e aus Z\xc3\xbcrich");
  return tags;
}

void writeTagged(const std::string& path, const TagSet& tags, int rate, int channels,
                 const std::vector<float>& samples) {
  AudioFile writer;
  // The settings carry the same rate and channel count the stream is then set to.
  writer.attachEncoderSettings(testing::customMp3Settings(rate, 128, channels));
  writer.createForWriting(path);
  // Tags are given after createForWriting and before any audio is written.
  writer.setTags(tags);
  writer.setOutputStream(rate, channels);
  writer.writeBlock(samples);
  writer.commit();
}

TagSet tagsOf(const std::string& path) {
  AudioFile reader;
  reader.openForReading(path);
  return reader.tags();
}

TEST(Tags, WavInfoTextComesBackAsWritten) {
  TemporaryFolder folder;
  const std::string path = folder.file("tagged.wav");
  writeTagged(path, mixedTags(), 44100, 2, testing::musicLikeSamples(44100, 2, 4410));

  // Besides the round trip, each field must be stored under its own INFO chunk name, found
  // anywhere in the file's bytes.
  EXPECT_EQ(tagsOf(path), mixedTags());
  const std::string bytes = testing::readFileBytes(path);
  for (const char* chunk : {"INAM", "IART", "IPRD", "ICRD", "ITRK", "IGNR", "ICMT"})
    EXPECT_NE(bytes.find(chunk), std::string::npos) << chunk;
}

// A WAV file as ffmpeg lays it out: "fmt ", a LIST/INFO chunk and the data,
// or the list after the data as other programs put it.
std::string chunk(const std::string& id, const std::string& body) {
  std::string bytes = id;
  // A little-endian 32-bit body length, then the body and a pad byte for an odd length, as in the
  // RIFF walk test's helper.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  bytes += body;
  if (body.size() % 2 != 0) bytes += '\0';
  return bytes;
}

std::string wavWithInfo(const std::vector<std::pair<std::string, std::string>>& info,
                        bool listAfterData) {
  const std::string format("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00",
                           16);  // PCM, mono, 8000 Hz, 16 bits
  std::string list = "INFO";
  // Each text gets a terminating zero byte, so "Take" becomes a 5-byte body padded to 6.
  for (const auto& [id, text] : info) list += chunk(id, text + '\0');
  // 1600 zero bytes are 800 frames of silence at 16-bit mono.
  const std::string data = chunk("data", std::string(1600, '\0'));
  const std::string body = chunk("fmt ", format) + (listAfterData ? data + chunk("LIST", list)
                                                                  : chunk("LIST", list) + data);
  // The outer RIFF chunk reuses chunk(), so its size counts "WAVE" and the body; every inner chunk
  // is padded to even, so the RIFF gets no pad byte.
  return chunk("RIFF", "WAVE" + body);
}

TEST(Tags, AWavTrackNumberStoredAsIprtIsReadWhenItrkIsMissing) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> info;
    bool listAfterData;
    const char* track;
  } cases[] = {
      {"as ffmpeg writes it", {{"INAM", "Take"}, {"IPRT", "7"}}, false, "7"},
      {"the list after the data", {{"INAM", "Take"}, {"IPRT", "12/14"}}, true, "12/14"},
      {"ITRK wins over IPRT", {{"INAM", "Take"}, {"ITRK", "3"}, {"IPRT", "9"}}, false, "3"},
      {"no track at all", {{"INAM", "Take"}}, false, ""},
  };
  TemporaryFolder folder;
  for (const auto& c : cases) {
    // SCOPED_TRACE names the case in any failure, since every case overwrites the same take.wav.
    SCOPED_TRACE(c.name);
    const std::string path = folder.file("take.wav");
    testing::writeTextFile(path, wavWithInfo(c.info, c.listAfterData));
    const TagSet tags = tagsOf(path);
    EXPECT_EQ(tags.get(TagField::track), c.track);
    EXPECT_EQ(tags.get(TagField::title), "Take");
  }
}

TEST(Tags, Mp3CarriesId3v23FirstAndTheLameHeaderRightAfterIt) {
  TemporaryFolder folder;
  const std::string path = folder.file("tagged.mp3");
  const std::int64_t frames = 44100 + 777;
  writeTagged(path, mixedTags(), 44100, 2, testing::musicLikeSamples(44100, 2, frames));

  EXPECT_EQ(tagsOf(path), mixedTags());
  const std::string bytes = testing::readFileBytes(path);
  ASSERT_EQ(bytes.substr(0, 4), std::string("ID3\x03", 4));
  // Each of the four size bytes after the ID3 header carries 7 bits; bytes 0, 0, 2, 1 would give 2
  // << 7 | 1 = 257, putting the audio at 10 + 257 = 267.
  const auto syncsafe = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) & 0x7F);
  };
  const std::size_t audioStart =
      10 + (syncsafe(6) << 21 | syncsafe(7) << 14 | syncsafe(8) << 7 | syncsafe(9));
  ASSERT_LT(audioStart + 200, bytes.size());
  // An MPEG frame begins with a 0xFF sync byte, so the tag's size must lead exactly to the first
  // frame with no gap.
  EXPECT_EQ(static_cast<unsigned char>(bytes[audioStart]), 0xFF) << "a frame starts the audio";
  const std::string firstFrame = bytes.substr(audioStart, 200);
  // An "Info" or "Xing" marker within the first 200 bytes shows the first frame is the LAME header
  // frame, not audio.
  EXPECT_TRUE(firstFrame.find("Info") != std::string::npos ||
              firstFrame.find("Xing") != std::string::npos)
      << "the LAME header frame is the first frame after the ID3v2 tag";
  // Gapless: the header frame was filled in at its real place.
  const auto decoded = testing::readAllFrames(path);
  // 44100 + 777 frames, so both counts must come out exact, not rounded to whole MP3 frames.
  EXPECT_EQ(decoded.length, frames);
  EXPECT_EQ(decoded.frames(), frames);

  // ID3v1 holds what ISO 8859-1 can: the artist, not the title.
  const std::string v1 = bytes.substr(bytes.size() - 128);
  ASSERT_EQ(v1.substr(0, 3), "TAG");
  // The 30 title bytes at offset 3 stay all zero, since the title cannot be put in ISO 8859-1.
  EXPECT_EQ(v1.substr(3, 30).find_first_not_of('\0'), std::string::npos) << "no title";
  // The artist field starts at offset 33; its first 11 bytes hold the artist in Latin-1, one byte
  // per letter.
  EXPECT_EQ(v1.substr(33, 11), "Bj\xf6rk Gu\xf0mu");
}

TEST(Tags, TextOutsideLatin1AloneMakesNoId3v1Tag) {
  TemporaryFolder folder;
  const std::string path = folder.file("kana.mp3");
  TagSet tags;
  // The title alone, outside ISO 8859-1, so an ID3v1 tag would hold nothing.
  tags.set(TagField::title, "\xe3\x81\x8b\xe3\x81\xaa");
  writeTagged(path, tags, 44100, 2, testing::musicLikeSamples(44100, 2, 4410));

  EXPECT_EQ(tagsOf(path), tags);
  const std::string bytes = testing::readFileBytes(path);
  EXPECT_NE(bytes.substr(bytes.size() - 128, 3), "TAG");
}

TEST(Tags, AnId3v1OnlyFileGivesItsLatin1TextTrackAndGenreName) {
  TemporaryFolder folder;
  const std::string path = folder.file("old.mp3");
  writeTagged(path, {}, 44100, 2, testing::musicLikeSamples(44100, 2, 4410));
  // ID3v1 layout used: "TAG" at 0, title at 3, artist at 33, year at 93, comment at 97, a zero at
  // 125 and the track at 126, the genre index at 127.
  std::string v1(128, '\0');
  v1.replace(0, 3, "TAG");
  v1.replace(3, 6, "Caf\xe9 9");
  v1.replace(33, 6, "Nobody");
  v1.replace(93, 4, "1987");
  v1.replace(97, 4, "Note");
  v1[126] = 12;  // ID3v1.1 track
  v1[127] = 17;  // "Rock"
  testing::writeTextFile(path, testing::readFileBytes(path) + v1);

  const TagSet tags = tagsOf(path);
  // The title's Latin-1 byte comes back as its two-byte UTF-8 form.
  EXPECT_EQ(tags.get(TagField::title), "Caf\xc3\xa9 9");
  EXPECT_EQ(tags.get(TagField::artist), "Nobody");
  EXPECT_EQ(tags.get(TagField::year), "1987");
  EXPECT_EQ(tags.get(TagField::comment), "Note");
  // The track byte 12 comes back as the text "12" and genre index 17 as its name.
  EXPECT_EQ(tags.get(TagField::track), "12");
  EXPECT_EQ(tags.get(TagField::genre), "Rock");
}

TEST(Tags, Latin1InfoTextFromOtherProgramsIsReadAsLatin1) {
  TemporaryFolder folder;
  const std::string path = folder.file("latin1.wav");
  // libsndfile is used directly, so the artist text is what sf_set_string is handed: a single
  // Latin-1 byte for the letter, not UTF-8 from AudioFile.
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  sf_set_string(file, SF_STR_ARTIST, "Bj\xf6rk");
  const short silence[100] = {};
  sf_write_short(file, silence, 100);
  sf_close(file);

  // The reader has to turn that byte into its two-byte UTF-8 form.
  EXPECT_EQ(tagsOf(path).get(TagField::artist), "Bj\xc3\xb6rk");
}

TEST(Tags, FieldsWithNoCounterpartAreLeftOut) {
  // Made by the lame tool: title and artist in UTF-16, plus the encoder
  // (TSSE) and length (TLEN) frames, which have no INFO field.
  TagSet expected;
  expected.set(TagField::title, "Fixture tone");
  expected.set(TagField::artist, "Tonvale tests");
  // Only title and artist are expected, so the fixture's TSSE and TLEN frames must be dropped, not
  // mapped onto a field.
  EXPECT_EQ(tagsOf(testing::fixturePath("vbr-id3-44k-stereo.mp3")), expected);
}

TEST(Tags, AnUntaggedSourceGivesAnEmptySet) {
  EXPECT_TRUE(tagsOf(testing::fixturePath("tone-48k-stereo.mp2")).empty());
}

}  // namespace
}  // namespace tonvale::audio
