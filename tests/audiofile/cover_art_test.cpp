// Cover pictures of FLAC, Ogg Vorbis and Opus sources: found where the
// formats' own tools put them, the right one chosen, the limit kept, and
// nothing a damaged picture says keeps the audio from being read.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

// FLAC's metadata block type number for a PICTURE block. insertFlacMetadataBlock takes it to add
// extra or damaged pictures next to the ones the writers make.
constexpr int pictureBlock = 6;
// FLAC's metadata block type number for a VORBIS_COMMENT block. It lets a FLAC file carry its
// picture as a comment rather than as a PICTURE block.
constexpr int commentBlock = 4;

// Copies the cover's bytes into a string, so they compare directly with the fixture picture, which
// the helpers return as a string.
std::string asString(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The source's tags, after checking that its audio still reads in full.
TagSet tagsReadWithTheAudio(const std::string& path) {
  // The audio is decoded before the tags are read, so a picture that breaks decoding fails the
  // test even when the tags come out right. Every file read here, including the ones built by hand
  // below, must hold exactly testing::pictureFixtureFrames frames, or this check fails.
  const auto decoded = testing::readAllFrames(path);
  EXPECT_EQ(decoded.frames(), testing::pictureFixtureFrames) << path;
  AudioFile reader;
  reader.openForReading(path);
  return reader.tags();
}

TEST(CoverArt, MetaflacsPictureIsReadWithItsTypeMimeTypeAndDescription) {
  TemporaryFolder folder;
  const std::string path = folder.file("album.flac");
  const std::string png = testing::pngPicture(20000);
  // Type 3 is the front cover in the picture type list that FLAC shares with ID3v2. The non-ASCII
  // dash in the description checks that UTF-8 text survives the round trip.
  testing::writeFlacWithPicture(path, png, 3, "Vorderseite – scan");

  const TagSet tags = tagsReadWithTheAudio(path);

  ASSERT_TRUE(tags.cover());
  EXPECT_EQ(tags.cover()->type, 3);
  EXPECT_EQ(tags.cover()->mimeType, "image/png");
  EXPECT_EQ(tags.cover()->description, "Vorderseite – scan");
  EXPECT_EQ(asString(tags.cover()->data), png);
  // A picture within the size limit leaves nothing counted as left out.
  EXPECT_EQ(tags.leftOutCoverBytes(), 0u);
}

TEST(CoverArt, OpusencsAndVorbiscommentsPicturesAreRead) {
  TemporaryFolder folder;
  const std::string png = testing::pngPicture(150000, 7);
  testing::writeOpusWithPicture(folder.file("talk.opus"), png);
  // The Vorbis file carries its picture the way Ogg formats do: a FLAC picture structure,
  // base64-encoded, as the value of a METADATA_BLOCK_PICTURE comment.
  testing::writeVorbisWithComment(
      folder.file("song.ogg"),
      "METADATA_BLOCK_PICTURE=" +
          testing::base64(testing::flacPictureStructure(3, "image/png", "", png)));

  // Both files go through the same checks, and the file name is streamed into each message so a
  // failure shows which format broke.
  for (const char* name : {"talk.opus", "song.ogg"}) {
    const TagSet tags = tagsReadWithTheAudio(folder.file(name));
    ASSERT_TRUE(tags.cover()) << name;
    EXPECT_EQ(tags.cover()->mimeType, "image/png") << name;
    EXPECT_EQ(asString(tags.cover()->data), png) << name;
  }
}

// Of several pictures the front cover travels, wherever it stands.
TEST(CoverArt, TheFrontCoverIsChosenOverABackCoverAndAnIcon) {
  TemporaryFolder folder;
  const std::string path = folder.file("booklet.flac");
  const std::string front = testing::pngPicture(3000, 1);
  // Types 3, 4 and 1 are front cover, back cover and file icon. With three PICTURE blocks in the
  // file, the reader has to choose by type, not take the only picture there is.
  testing::writeFlacWithPicture(path, front, 3, "front");
  testing::insertFlacMetadataBlock(
      path, pictureBlock,
      testing::flacPictureStructure(4, "image/png", "back", testing::pngPicture(3000, 2)));
  testing::insertFlacMetadataBlock(
      path, pictureBlock,
      testing::flacPictureStructure(1, "image/png", "icon", testing::pngPicture(300, 3)));

  const TagSet tags = tagsReadWithTheAudio(path);

  ASSERT_TRUE(tags.cover());
  EXPECT_EQ(tags.cover()->description, "front");
  EXPECT_EQ(asString(tags.cover()->data), front);
}

TEST(CoverArt, APictureOfOneMegabyteTravelsAndOneByteMoreIsLeftOutAndCounted) {
  TemporaryFolder folder;
  // Both sides of the limit run in one loop. Exactly maxCoverBytes is kept whole. One byte more
  // drops the picture and counts all of its bytes in leftOutCoverBytes, not just the excess.
  for (const std::size_t size : {maxCoverBytes, maxCoverBytes + 1}) {
    const std::string path = folder.file("cover-" + std::to_string(size) + ".flac");
    const std::string png = testing::pngPicture(size);
    // The helper must produce a picture of exactly the requested size, or the boundary would not
    // be tested at all.
    ASSERT_EQ(png.size(), size);
    testing::writeFlacWithPicture(path, png, 3, "");

    const TagSet tags = tagsReadWithTheAudio(path);

    if (size <= maxCoverBytes) {
      ASSERT_TRUE(tags.cover());
      EXPECT_EQ(tags.cover()->data.size(), size);
      EXPECT_EQ(tags.leftOutCoverBytes(), 0u);
    } else {
      EXPECT_FALSE(tags.cover());
      EXPECT_EQ(tags.leftOutCoverBytes(), size);
    }
  }
}

// A FLAC file may hold its picture as a comment too, as Ogg files do.
TEST(CoverArt, AFlacsPictureCommentIsReadWhenItHoldsTogether) {
  TemporaryFolder folder;
  const std::string path = folder.file("comment.flac");
  // A plain FLAC file from libsndfile, with no picture. The comment block that holds the picture
  // is added by hand afterwards.
  testing::writeSoundFile(path, 48000, 2, testing::musicLikeSamples(48000, 2, 96000),
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string png = testing::pngPicture(5000);
  const std::string comment =
      "METADATA_BLOCK_PICTURE=" +
      testing::base64(testing::flacPictureStructure(3, "image/png", "", png));
  // The length is given explicitly because the literal contains zero bytes, where a C-string
  // constructor would stop. These 13 bytes open the comment block, ahead of the one comment's
  // length and text.
  std::string block("\x05\x00\x00\x00tests\x01\x00\x00\x00", 13);
  // The comment's length follows as four little-endian bytes, with the top byte always zero, so a
  // comment must stay below 2^24 bytes. For example, a length of 0x01A2B3 is written as B3 A2 01
  // 00.
  block += static_cast<char>(comment.size() & 0xFF);
  block += static_cast<char>((comment.size() >> 8) & 0xFF);
  block += static_cast<char>((comment.size() >> 16) & 0xFF);
  block += '\0';
  // The block body is the opening bytes, the length and the comment text, inserted under the
  // comment block type.
  testing::insertFlacMetadataBlock(path, commentBlock, block + comment);

  const TagSet tags = tagsReadWithTheAudio(path);

  ASSERT_TRUE(tags.cover());
  EXPECT_EQ(asString(tags.cover()->data), png);
}

// One damaged case. The name becomes the gtest test name, and the body is inserted unchanged as a
// PICTURE block.
struct DamagedPicture {
  const char* name;
  std::string body;  // a PICTURE block's body
};

// Writes the value as four bytes, most significant first, the way the FLAC picture structure
// stores its numbers. For example, 3 becomes 00 00 00 03.
std::string bigEndian32(std::uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
  return out;
}

class DamagedFlacPicture : public ::testing::TestWithParam<DamagedPicture> {};

TEST_P(DamagedFlacPicture, IsPassedOverAndTheAudioReadsInFull) {
  TemporaryFolder folder;
  const std::string path = folder.file("damaged.flac");
  testing::writeSoundFile(path, 48000, 2, testing::musicLikeSamples(48000, 2, 96000),
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  testing::insertFlacMetadataBlock(path, pictureBlock, GetParam().body);

  const TagSet tags = tagsReadWithTheAudio(path);

  // A damaged picture is neither returned nor counted as left out. leftOutCoverBytes counts only
  // pictures dropped for being over the size limit.
  EXPECT_FALSE(tags.cover());
  EXPECT_EQ(tags.leftOutCoverBytes(), 0u);
}

// Built once at namespace scope and shared by the damaged cases and the Ogg test, so every damaged
// variant starts from the same well-formed structure around a 500-byte picture.
const std::string png = testing::pngPicture(500);
const std::string good = testing::flacPictureStructure(3, "image/png", "", png);

// Each case breaks one rule. The cases are: data one byte past the block's end; MIME type and
// description lengths claiming far more bytes than the block holds; a MIME type with a newline;
// type 21, past the end of the 0 to 20 list; the "-->" MIME type that FLAC uses to mark the data
// as a link; empty data; data without a MIME type; and a structure that ends after its type field.
INSTANTIATE_TEST_SUITE_P(
    Hostile, DamagedFlacPicture,
    ::testing::Values(
        DamagedPicture{"DataPastTheBlocksEnd", good.substr(0, good.size() - 1)},
        DamagedPicture{"MimeTypeOfFourGigabytes",
                       bigEndian32(3) + bigEndian32(0xFFFFFFFF) + "image/png"},
        DamagedPicture{"MimeTypeWithAControlCharacter",
                       testing::flacPictureStructure(3, "image/\npng", "", png)},
        DamagedPicture{"PictureTypeOutsideTheList",
                       testing::flacPictureStructure(21, "image/png", "", png)},
        DamagedPicture{"ALinkInsteadOfAPicture",
                       testing::flacPictureStructure(3, "-->", "", "http://example.org/a.png")},
        DamagedPicture{"NoPictureData", testing::flacPictureStructure(3, "image/png", "", "")},
        DamagedPicture{"UnknownBytesWithoutAMimeType",
                       testing::flacPictureStructure(3, "", "", "not a picture")},
        DamagedPicture{"DescriptionOfFourGigabytes",
                       bigEndian32(3) + bigEndian32(9) + "image/png" + bigEndian32(0xFFFFFFF0)},
        DamagedPicture{"CutAfterTheType", bigEndian32(3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoverArt, DamagedPictureCommentsInAnOggFileArePassedOver) {
  TemporaryFolder folder;
  const std::string picture = testing::flacPictureStructure(3, "image/png", "", png);
  const std::string encoded = testing::base64(picture);
  // Four ways a comment value can fail: characters outside base64, text cut short by four
  // characters, a padding sign in place of the first character, and valid base64 of a picture
  // structure cut after 30 bytes.
  for (const std::string& value : {
           std::string("!!!not base64!!!"), encoded.substr(0, encoded.size() - 4),  // cut short
           "=" + encoded.substr(1),                                                 // padding first
           testing::base64(picture.substr(0, 30)),  // a structure cut inside
       }) {
    // Every case rewrites the same file name, so the file holds only the current value.
    const std::string path = folder.file("damaged.ogg");
    testing::writeVorbisWithComment(path, "METADATA_BLOCK_PICTURE=" + value);

    const TagSet tags = tagsReadWithTheAudio(path);

    // The first 20 characters of the value identify the failing case in the message.
    EXPECT_FALSE(tags.cover()) << value.substr(0, 20);
  }
}

}  // namespace
}  // namespace tonvale::audio
