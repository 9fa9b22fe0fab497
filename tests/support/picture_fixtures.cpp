/*
 * Builds picture fixtures. A small PNG is written by hand, with its CRC-32, stored zlib block and
 * Adler-32 computed here. The FLAC picture structure and base64 are built here too. FLAC, Opus and
 * Ogg Vorbis files are made with libsndfile or opusenc and given pictures or comments by the
 * formats' command-line tools. FileBeside holds each temporary input for a tool and removes it
 * when the writer returns, also when runTool throws.
 */
#include "tests/support/picture_fixtures.h"

#include <sndfile.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/child_process.h"

namespace tonvale::testing {
namespace {

// The CRC starts from all ones and is inverted at the end, as a PNG chunk's CRC is defined.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

void appendBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length.
void appendPngChunk(std::string& png, std::string_view type, std::string_view data) {
  appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  png += typed;
  appendBigEndian32(png, crc32(typed));
}

void runTool(const std::string& program, const std::vector<std::string>& arguments) {
  const ProcessResult result = runProcess(program, arguments);
  // The tool's error stream goes into the exception, so a failing test shows why.
  if (result.status != 0)
    throw std::runtime_error(program + " failed (" + std::to_string(result.status) +
                             "): " + result.err);
}

// A file beside `path` that is gone again when the object goes.
struct FileBeside {
  std::string path;
  FileBeside(const std::string& of, const std::string& suffix, const std::string& bytes)
      : path(of + suffix) {
    writeTextFile(path, bytes);
  }
  ~FileBeside() { std::filesystem::remove(path); }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
};

std::vector<float> fixtureSound() {
  // Every fixture gets the same sound: pictureFixtureFrames frames at 48 kHz stereo.
  return musicLikeSamples(48000, 2, pictureFixtureFrames);
}

}  // namespace

std::string pngPicture(std::size_t atLeastBytes, unsigned seed) {
  constexpr int side = 8;
  std::string header;
  appendBigEndian32(header, side);
  appendBigEndian32(header, side);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace

  // Rows of filter byte 0 and RGB pixels, in one stored (uncompressed)
  // deflate block, with zlib's header and Adler-32.
  std::string raw;
  // 8 rows of 1 + 24 bytes make 200 raw bytes, within the 65535 that one stored block holds.
  for (int y = 0; y < side; ++y) {
    raw += '\0';
    for (int x = 0; x < side * 3; ++x)
      raw += static_cast<char>((x * 29 + y * 53 + seed * 97) & 0xFF);
  }
  // LEN and its ones' complement follow low byte first, so for 200 they are C8 00 and 37 FF.
  std::string zlib("\x78\x01\x01", 3);
  zlib += static_cast<char>(raw.size() & 0xFF);
  zlib += static_cast<char>(raw.size() >> 8);
  zlib += static_cast<char>(~raw.size() & 0xFF);
  zlib += static_cast<char>((~raw.size() >> 8) & 0xFF);
  zlib += raw;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  // The Adler-32 value is stored big-endian, with b in the high half.
  appendBigEndian32(zlib, b << 16 | a);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  appendPngChunk(png, "IHDR", header);
  appendPngChunk(png, "IDAT", zlib);
  constexpr std::size_t chunkOverhead = 12;
  constexpr std::size_t endBytes = 12;
  // Without padding the chunks come to 256 bytes before IEND. For atLeastBytes 1000 the filler is
  // 1000 - 256 - 24 = 720, and the result is exactly 1000 bytes.
  if (png.size() + chunkOverhead + endBytes < atLeastBytes) {
    std::string filler(atLeastBytes - png.size() - chunkOverhead - endBytes, '\0');
    for (std::size_t i = 0; i < filler.size(); ++i)
      filler[i] = static_cast<char>((i * 131 + seed) & 0xFF);
    appendPngChunk(png, "tvFl", filler);
  }
  appendPngChunk(png, "IEND", "");
  return png;
}

std::string flacPictureStructure(std::uint32_t type, std::string_view mimeType,
                                 std::string_view description, std::string_view data) {
  std::string out;
  appendBigEndian32(out, type);
  appendBigEndian32(out, static_cast<std::uint32_t>(mimeType.size()));
  out += mimeType;
  appendBigEndian32(out, static_cast<std::uint32_t>(description.size()));
  out += description;
  // Width, height, depth and colour count are fixed at 8, 8, 24 and 0, which fits the 8 × 8 RGB
  // pictures of pngPicture.
  for (const std::uint32_t value : {8u, 8u, 24u, 0u}) appendBigEndian32(out, value);
  appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  return out;
}

std::string base64(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each 3 bytes become 4 characters, and a short last group is padded with one '=' per missing
  // byte. For example, "ab" gives "YWI=".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(bits >> 18) & 63];
    out += alphabet[(bits >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(bits >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[bits & 63] : '=';
  }
  return out;
}

void insertFlacMetadataBlock(const std::string& path, int type, const std::string& body) {
  std::string flac = readFileBytes(path);
  // The 4-byte marker, STREAMINFO's 4-byte block header and its 34-byte body put the new block at
  // byte 42.
  constexpr std::size_t streamInfoEnd = 4 + 4 + 34;
  if (flac.size() < streamInfoEnd || flac.compare(0, 4, "fLaC") != 0)
    throw std::runtime_error(path + " is not a FLAC file");
  // STREAMINFO stays first; the new block takes over its "last" mark.
  const char last = static_cast<char>(flac[4] & 0x80);
  flac[4] = static_cast<char>(flac[4] & 0x7F);
  std::string block(1, static_cast<char>(last | type));
  // The body length takes 24 bits, big-endian.
  block += static_cast<char>((body.size() >> 16) & 0xFF);
  block += static_cast<char>((body.size() >> 8) & 0xFF);
  block += static_cast<char>(body.size() & 0xFF);
  block += body;
  flac.insert(streamInfoEnd, block);
  writeTextFile(path, flac);
}

void writeFlacWithPicture(const std::string& path, const std::string& picture, int type,
                          const std::string& description) {
  writeSoundFile(path, 48000, 2, fixtureSound(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const FileBeside png(path, ".cover.png", picture);
  runTool("/usr/bin/metaflac", {"--import-picture-from=" + std::to_string(type) + "|image/png|" +
                                    description + "||" + png.path,
                                path});
}

void writeOpusWithPicture(const std::string& path, const std::string& picture) {
  const FileBeside png(path, ".cover.png", picture);
  // This FileBeside starts empty and only owns the path. writeWav fills it, and it is removed
  // after opusenc has run.
  const FileBeside wav(path, ".source.wav", "");
  writeWav(wav.path, 48000, 2, fixtureSound());
  runTool("/usr/bin/opusenc", {"--quiet", "--picture", png.path, wav.path, path});
}

void writeVorbisWithComment(const std::string& path, const std::string& comment) {
  writeSoundFile(path, 48000, 2, fixtureSound(), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  // From a file: a picture's base64 outgrows the longest argument allowed.
  const FileBeside comments(path, ".comments.txt", comment + "\n");
  // "-a" appends to the comments libsndfile wrote instead of replacing them, and "-c" reads them
  // from the file.
  runTool("/usr/bin/vorbiscomment", {"-a", "-c", comments.path, path});
}

}  // namespace tonvale::testing
