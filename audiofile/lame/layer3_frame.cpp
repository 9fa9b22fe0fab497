/*
 * Reads and rewrites MPEG audio Layer III frame headers and side information bit by bit.
 * parseLayer3Header decodes the four header bytes into a Layer3Header, and its frameBytes and
 * sideInfoBytes give the sizes. The main-data functions read or overwrite bit fields in the side
 * information, which follows the header and its optional 2-byte CRC. setMainDataBegin recomputes
 * that CRC after its change, so the frame's check still matches.
 */
#include "audiofile/lame/layer3_frame.h"

#include <array>

namespace tonvale::audio::lame {
namespace {

// Kilobits per second by bitrate index. Parsing rejects index 0 (free format) and index 15, and
// MPEG-2 and 2.5 share the second table.
constexpr std::array<int, 15> mpeg1Bitrates{0,   32,  40,  48,  56,  64,  80, 96,
                                            112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> mpeg2Bitrates{0,  8,  16, 24,  32,  40,  48, 56,
                                            64, 80, 96, 112, 128, 144, 160};

// Sampling rates by the header's version bits (0 = MPEG-2.5, 2 = MPEG-2,
// 3 = MPEG-1) and rate index.
int samplingRateFor(int versionBits, int rateIndex) {
  constexpr std::array<int, 3> mpeg1Rates{44100, 48000, 32000};
  // Rate index 3 is rejected before this call, so the index stays within 0..2.
  const int rate = mpeg1Rates[static_cast<std::size_t>(rateIndex)];
  switch (versionBits) {
    case 3:
      return rate;
    case 2:
      return rate / 2;
    default:
      return rate / 4;
  }
}

// Bits are read most significant first: offset 9 with count 3 reads bits 6, 5 and 4 of the second
// byte.
std::uint32_t readBits(const std::uint8_t* bytes, std::size_t bitOffset, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t bit = bitOffset + static_cast<std::size_t>(i);
    value = (value << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
  }
  return value;
}

void writeBits(std::uint8_t* bytes, std::size_t bitOffset, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i) {
    const std::size_t bit = bitOffset + static_cast<std::size_t>(i);
    const auto mask = static_cast<std::uint8_t>(1u << (7 - bit % 8));
    // Only the addressed bits change; the neighbouring bits in the same bytes keep their values.
    if ((value >> (count - 1 - i)) & 1u) {
      bytes[bit / 8] |= mask;
    } else {
      bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

// The CRC-16 of MPEG audio (polynomial 0x8005, start 0xFFFF) over the last
// two header bytes and the side information.
std::uint16_t frameCrc(const std::uint8_t* head, std::size_t sideInfoBytes) {
  std::uint16_t crc = 0xFFFF;
  auto feed = [&crc](std::uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (crc & 0x8000) != 0;
      const bool in = ((byte >> bit) & 1) != 0;
      crc = static_cast<std::uint16_t>(crc << 1);
      if (top != in) crc ^= 0x8005;
    }
  };
  // The CRC skips the sync bytes 0..1 and the CRC field at 4..5, so the side information is read
  // from byte 6.
  feed(head[2]);
  feed(head[3]);
  for (std::size_t i = 0; i < sideInfoBytes; ++i) feed(head[6 + i]);
  return crc;
}

}  // namespace

std::size_t Layer3Header::frameBytes() const {
  const int kbps = (mpeg1 ? mpeg1Bitrates : mpeg2Bitrates)[static_cast<std::size_t>(bitrateIndex)];
  const int perKbps = mpeg1 ? 144000 : 72000;
  // Example: MPEG-1 at 128 kbit/s and 44100 Hz gives 144000*128/44100 = 417 bytes, or 418 when
  // padded.
  return static_cast<std::size_t>(perKbps * kbps / samplingRate + (padded ? 1 : 0));
}

std::size_t Layer3Header::sideInfoBytes() const {
  if (mpeg1) return mono ? 17 : 32;
  return mono ? 9 : 17;
}

std::optional<Layer3Header> parseLayer3Header(const std::uint8_t* bytes) {
  // At least four bytes must be readable, and all 11 sync bits must be set.
  if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (bytes[1] >> 3) & 3;
  const int layerBits = (bytes[1] >> 1) & 3;
  const int bitrateIndex = bytes[2] >> 4;
  const int rateIndex = (bytes[2] >> 2) & 3;
  // Rejects the reserved version, layers other than III, free-format and invalid bitrate indices,
  // and the reserved rate index.
  if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return std::nullopt;
  }
  Layer3Header header;
  header.mpeg1 = versionBits == 3;
  // A clear protection bit means a 2-byte CRC follows the header.
  header.protectedByCrc = (bytes[1] & 1) == 0;
  // Channel mode 3 is a single channel.
  header.mono = (bytes[3] >> 6) == 3;
  header.bitrateIndex = bitrateIndex;
  header.samplingRate = samplingRateFor(versionBits, rateIndex);
  header.padded = ((bytes[2] >> 1) & 1) != 0;
  return header;
}

void setBitrateIndex(std::uint8_t* header, int bitrateIndex) {
  // Keeps the rate index and the private bit, and clears the padding bit.
  header[2] = static_cast<std::uint8_t>((bitrateIndex << 4) | (header[2] & 0x0D));
}

std::size_t mainDataBegin(const Layer3Frame& frame) {
  const Layer3Header header = frame.header();
  const std::size_t sideInfo = 4 + (header.protectedByCrc ? 2 : 0);
  // main_data_begin is the first side-information field: 9 bits in MPEG-1 and 8 in MPEG-2.
  return readBits(frame.head.data() + sideInfo, 0, header.mpeg1 ? 9 : 8);
}

void setMainDataBegin(Layer3Frame& frame, std::size_t value) {
  const Layer3Header header = frame.header();
  const std::size_t sideInfo = 4 + (header.protectedByCrc ? 2 : 0);
  writeBits(frame.head.data() + sideInfo, 0, header.mpeg1 ? 9 : 8,
            static_cast<std::uint32_t>(value));
  // The CRC is computed only after the new bits are in place, because it covers them.
  if (header.protectedByCrc) {
    const std::uint16_t crc = frameCrc(frame.head.data(), header.sideInfoBytes());
    frame.head[4] = static_cast<std::uint8_t>(crc >> 8);
    frame.head[5] = static_cast<std::uint8_t>(crc & 0xFF);
  }
}

std::size_t mainDataBytes(const std::uint8_t* head, const Layer3Header& header) {
  const std::uint8_t* sideInfo = head + 4 + (header.protectedByCrc ? 2 : 0);
  const int channels = header.mono ? 1 : 2;
  const int granules = header.mpeg1 ? 2 : 1;
  // Bits before the first granule: main_data_begin, private bits and (MPEG-1)
  // the scale factor selection; then one block of side information per
  // granule and channel, each starting with part2_3_length.
  const std::size_t leading = header.mpeg1 ? (header.mono ? 18 : 20) : (header.mono ? 9 : 10);
  // Example for MPEG-1 stereo: there are 20 leading bits (9 + 3 + 8) and blocks of 59 bits, so the
  // four part2_3_length fields sit at bits 20, 79, 138 and 197.
  const std::size_t perChannel = header.mpeg1 ? 59 : 63;
  std::size_t bits = 0;
  for (int block = 0; block < granules * channels; ++block) {
    bits += readBits(sideInfo, leading + static_cast<std::size_t>(block) * perChannel, 12);
  }
  // Rounded up to whole bytes, so 8003 bits give 1001.
  return (bits + 7) / 8;
}

}  // namespace tonvale::audio::lame
