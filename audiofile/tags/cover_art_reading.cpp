/*
 * Finds cover pictures in FLAC and Ogg Vorbis or Opus files by walking their metadata through a
 * ReadBytesAt callback. In FLAC, metadata blocks are walked from the end of any leading ID3v2 tag.
 * PICTURE blocks are parsed directly, while comment blocks are scanned for METADATA_BLOCK_PICTURE
 * entries whose base64 values are decoded as they are read. In Ogg, the first packet identifies
 * the codec and the second holds the comments. Every picture found goes to chooseCover, which
 * fills the TagSet.
 */
#include "audiofile/tags/cover_art_reading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "audiofile/tags/ogg_packets.h"
#include "audiofile/tags/picture_block.h"

namespace tonvale::audio {
namespace {

constexpr char pictureKey[] = "METADATA_BLOCK_PICTURE=";
// sizeof counts the closing 0, so this is the 23 characters of the key.
constexpr std::size_t pictureKeyBytes = sizeof pictureKey - 1;

// Enough for any tagged file; a hostile count of comments or blocks stops
// here, not at the end of a large file.
constexpr std::uint32_t maxComments = 100000;
constexpr int maxFlacBlocks = 4096;

bool isPictureKey(const unsigned char* key) {
  for (std::size_t i = 0; i < pictureKeyBytes; ++i) {
    // Comment keys compare case-insensitively, e.g. "metadata_block_picture=" matches.
    const auto upper = static_cast<unsigned char>(std::toupper(key[i]));
    if (upper != static_cast<unsigned char>(pictureKey[i])) return false;
  }
  return true;
}

// The pictures among Vorbis comments (vendor, count, then length-prefixed
// "KEY=value" texts), up to the first that does not hold together.
void collectCommentPictures(ByteSource& comments, std::vector<FoundPicture>& found) {
  std::uint32_t vendorBytes = 0;
  std::uint32_t count = 0;
  if (!comments.readLittleEndian32(vendorBytes) || !comments.skip(vendorBytes) ||
      !comments.readLittleEndian32(count))
    return;
  for (std::uint32_t i = 0; i < std::min(count, maxComments); ++i) {
    std::uint32_t length = 0;
    if (!comments.readLittleEndian32(length)) return;
    // A comment no longer than the key has no room for the key and any value, so it is skipped
    // whole.
    if (length <= pictureKeyBytes) {
      if (!comments.skip(length)) return;
      continue;
    }
    unsigned char key[pictureKeyBytes];
    if (!comments.read(key, pictureKeyBytes)) return;
    // For example, a length of 1023 leaves 1000 base64 characters after the key.
    const std::uint64_t valueBytes = length - pictureKeyBytes;
    if (!isPictureKey(key)) {
      if (!comments.skip(valueBytes)) return;
      continue;
    }
    Base64Source picture(comments, valueBytes);
    if (auto block = readPictureBlock(picture, picture.decodedBound()))
      found.push_back(std::move(*block));
    // Skipping whatever base64 text the picture parser left unread, whether or not it succeeded,
    // puts the next length prefix in place.
    if (!comments.skip(picture.charsLeft())) return;
  }
}

// Where the stream begins: after an ID3v2 tag that some taggers put first.
std::uint64_t afterId3v2Tag(const ReadBytesAt& read) {
  unsigned char header[10];
  // The ten-byte header holds "ID3", the version, a flags byte at 5 and the size in bytes 6 to 9.
  if (read(0, header, sizeof header) != sizeof header || std::memcmp(header, "ID3", 3) != 0)
    return 0;
  std::uint64_t end = 10;
  // Each size byte carries 7 bits, e.g. 00 00 02 01 give 2*128+1 = 257, so the stream starts at
  // 267; a set top bit means no valid size, and the stream is taken to start at 0.
  for (int i = 6; i < 10; ++i) {
    if (header[i] & 0x80) return 0;
    end += std::uint64_t{header[i]} << (7 * (9 - i));
  }
  // Flag 0x10 marks a ten-byte footer after the tag.
  if (header[5] & 0x10) end += 10;
  return end;
}

}  // namespace

std::vector<std::uint64_t> readFlacCoverArt(const ReadBytesAt& read, std::uint64_t fileSize,
                                            TagSet& tags) {
  std::vector<std::uint64_t> pictureBlocks;
  std::uint64_t at = afterId3v2Tag(read);
  unsigned char magic[4];
  // Without the marker, no positions are returned and tags are left untouched.
  if (read(at, magic, 4) != 4 || std::memcmp(magic, "fLaC", 4) != 0) return pictureBlocks;
  at += 4;
  std::vector<FoundPicture> found;
  for (int block = 0; block < maxFlacBlocks; ++block) {
    unsigned char header[4];
    // A block header is a last-block bit, a 7-bit type and a 24-bit length.
    if (at + 4 > fileSize || read(at, header, 4) != 4) break;
    const int type = header[0] & 0x7F;
    const std::uint64_t length =
        std::uint64_t{header[1]} << 16 | std::uint64_t{header[2]} << 8 | header[3];
    at += 4;
    // FLAC reserves type 127 as invalid; a block running past fileSize also ends the walk, so no
    // length makes it read beyond the file.
    if (type == 127 || at + length > fileSize) break;
    // Type 6 is PICTURE and type 4 the Vorbis comment block; a picture's position is that of its
    // four-byte header.
    if (type == 6) {
      pictureBlocks.push_back(at - 4);
      FileStretch body(read, at, length);
      if (auto picture = readPictureBlock(body, length)) found.push_back(std::move(*picture));
    } else if (type == 4) {
      FileStretch body(read, at, length);
      collectCommentPictures(body, found);
    }
    at += length;
    if (header[0] & 0x80) break;  // the last metadata block; audio follows
  }
  chooseCover(found, tags);
  return pictureBlocks;
}

void readOggCoverArt(const ReadBytesAt& read, std::uint64_t fileSize, TagSet& tags) {
  OggPackets packets(read, fileSize);
  unsigned char identification[8];
  if (!packets.read(identification, sizeof identification)) return;
  // Vorbis identification opens with packet type 1 and "vorbis", seven bytes; Opus with the eight
  // bytes "OpusHead".
  const bool vorbis = std::memcmp(identification, "\x01vorbis", 7) == 0;
  const bool opus = std::memcmp(identification, "OpusHead", 8) == 0;
  if (!vorbis && !opus) return;
  // The comment header is the stream's second packet.
  unsigned char marker[8];
  if (!packets.nextPacket()) return;
  if (vorbis) {
    if (!packets.read(marker, 7) || std::memcmp(marker, "\x03vorbis", 7) != 0) return;
  } else if (!packets.read(marker, 8) || std::memcmp(marker, "OpusTags", 8) != 0) {
    return;
  }
  std::vector<FoundPicture> found;
  // The packet reader continues right after the marker, so the comment parser starts at the vendor
  // length.
  collectCommentPictures(packets, found);
  chooseCover(found, tags);
}

}  // namespace tonvale::audio
