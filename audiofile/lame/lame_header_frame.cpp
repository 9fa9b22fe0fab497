/*
 * Fills in the Xing/LAME header frame that LAME produces. lameCrc supplies the tag CRC, and
 * SeekPoints records byte positions while frames are written and later turns them into the
 * 100-byte seek table. describeWholeStream and putReplayGain find the LAME extension through the
 * Xing flags, overwrite fields in place and then recompute the tag CRC. That CRC covers every byte
 * before it, so it must be written last. Both return false and leave the frame untouched when it
 * is not a Xing or Info frame.
 */
#include "audiofile/lame/lame_header_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "audiofile/lame/layer3_frame.h"

namespace tonvale::audio::lame {
namespace {

// Xing flag bits. Each set bit means its optional field is present, in this order: frame count (4
// bytes), byte count (4), seek table (100), quality (4).
constexpr std::uint32_t hasFrames = 1;
constexpr std::uint32_t hasBytes = 2;
constexpr std::uint32_t hasSeekTable = 4;
constexpr std::uint32_t hasQuality = 8;

// Offsets inside LAME's extension, which follows the Xing part.
constexpr std::size_t peakAmplitude = 11;
// The radio and audiophile gains are 16-bit fields, and delay and padding share three bytes.
constexpr std::size_t radioGain = 15;
constexpr std::size_t audiophileGain = 17;
constexpr std::size_t delayAndPadding = 21;
constexpr std::size_t musicLength = 28;
constexpr std::size_t musicCrc = 32;
constexpr std::size_t tagCrc = 34;
// Bytes the extension must hold to reach the end of the 2-byte tag CRC.
constexpr std::size_t extensionBytes = 36;

// Values past 32 bits saturate at 0xFFFFFFFF instead of wrapping, so a stream over 4 GiB reports
// the largest count.
void putBigEndian32(std::uint8_t* at, std::uint64_t value) {
  const auto v = static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

void putBigEndian16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
}

std::uint32_t bigEndian32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         at[3];
}

}  // namespace

// The CRC is table-driven with the reflected polynomial 0xA001, and the table is built once on the
// first call. Passing `crc` in lets a caller continue a running value across pieces.
std::uint16_t lameCrc(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size) {
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> entries{};
    for (std::size_t value = 0; value < entries.size(); ++value) {
      auto crc = static_cast<std::uint16_t>(value);
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                             : static_cast<std::uint16_t>(crc >> 1);
      }
      entries[value] = crc;
    }
    return entries;
  }();
  for (std::size_t i = 0; i < size; ++i) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
  }
  return crc;
}

void SeekPoints::addFrame(std::uint64_t bytesSoFar) {
  // seen_ counts every frame, but only every stride_-th one is recorded; with stride 2 that is the
  // 2nd, 4th, 6th and so on.
  if (++seen_ % stride_ != 0) return;
  points_.push_back(bytesSoFar);
  // Example: with stride 1, 400 points cover frames 1 to 400. The odd indices hold frames 2, 4,
  // ..., 400, so 200 points remain, and the next point is recorded at frame 402.
  if (points_.size() == capacity) {
    // Keep every other point: the ones at multiples of the doubled stride.
    for (std::size_t i = 1; i < capacity; i += 2) points_[i / 2] = points_[i];
    points_.resize(capacity / 2);
    stride_ *= 2;
  }
}

std::array<std::uint8_t, 100> SeekPoints::table(std::uint64_t totalBytes) const {
  std::array<std::uint8_t, 100> table{};
  if (points_.empty() || totalBytes == 0) return table;
  // Entry 0 stays 0. Entry i reads the point i percent along and scales it to 256ths of the total,
  // capped at 255. With 200 points, i = 50 reads point 100, and 5 000 000 of 10 000 000 bytes
  // gives 128.
  for (std::size_t i = 1; i < table.size(); ++i) {
    const std::size_t index = std::min(points_.size() * i / 100, points_.size() - 1);
    table[i] =
        static_cast<std::uint8_t>(std::min<std::uint64_t>(256 * points_[index] / totalBytes, 255));
  }
  return table;
}

namespace {

// Where LAME's extension begins in a Xing/LAME header frame, found through
// the Xing part's flags; nothing when `frame` is no such frame.
std::optional<std::size_t> lameExtension(const std::vector<std::uint8_t>& frame) {
  // Four header bytes must be present before parsing, and eight bytes at the payload offset for
  // the tag and flags.
  if (frame.size() < 4) return std::nullopt;
  const auto header = parseLayer3Header(frame.data());
  if (!header) return std::nullopt;
  const std::size_t xing = header->payloadOffset();
  if (frame.size() < xing + 8) return std::nullopt;
  const std::uint8_t* at = frame.data() + xing;
  if (std::memcmp(at, "Xing", 4) != 0 && std::memcmp(at, "Info", 4) != 0) return std::nullopt;
  const std::uint32_t flags = bigEndian32(at + 4);
  // The optional Xing fields are skipped in flag order to reach the extension.
  std::size_t extension = xing + 8;
  if ((flags & hasFrames) != 0) extension += 4;
  if ((flags & hasBytes) != 0) extension += 4;
  if ((flags & hasSeekTable) != 0) extension += 100;
  if ((flags & hasQuality) != 0) extension += 4;
  if (frame.size() < extension + extensionBytes) return std::nullopt;
  return extension;
}

// The Xing part's fields, where its flags say it has them.
struct XingFields {
  std::uint8_t* frames = nullptr;
  std::uint8_t* bytes = nullptr;
  std::uint8_t* seekTable = nullptr;
};

XingFields xingFields(std::vector<std::uint8_t>& frame, std::size_t xing) {
  XingFields fields;
  const std::uint32_t flags = bigEndian32(frame.data() + xing + 4);
  std::uint8_t* at = frame.data() + xing + 8;
  // std::exchange returns the field's start and moves past its 4 bytes, so the fields follow each
  // other as the flags say. Callers reach this only after lameExtension has checked the frame's
  // size.
  if ((flags & hasFrames) != 0) fields.frames = std::exchange(at, at + 4);
  if ((flags & hasBytes) != 0) fields.bytes = std::exchange(at, at + 4);
  if ((flags & hasSeekTable) != 0) fields.seekTable = at;
  return fields;
}

void putTagCrc(std::vector<std::uint8_t>& frame, std::size_t extension) {
  // The CRC runs from the frame's first byte up to the CRC field itself.
  putBigEndian16(frame.data() + extension + tagCrc, lameCrc(0, frame.data(), extension + tagCrc));
}

// A ReplayGain field of the LAME tag: the name code (1 radio, 2 audiophile),
// the originator 3 ("set automatically"), the sign and the gain in tenths
// of a dB.
std::uint16_t gainField(std::uint16_t nameCode, double gainDb) {
  constexpr std::uint16_t setAutomatically = 3;
  // Nine bits hold the magnitude, so the tenths are capped at 511 (51.1 dB).
  const auto tenths =
      static_cast<std::uint16_t>(std::min(std::lround(std::fabs(gainDb) * 10.0), 511L));
  // A gain that rounds to 0 carries no sign bit. Example: -6.54 dB gives 65 tenths and sign 1, so
  // the radio field is (1<<13)|(3<<10)|(1<<9)|65 = 0x2E41.
  const std::uint16_t sign = gainDb < 0 && tenths != 0 ? 1 : 0;
  return static_cast<std::uint16_t>((nameCode << 13) | (setAutomatically << 10) | (sign << 9) |
                                    tenths);
}

}  // namespace

bool describeWholeStream(std::vector<std::uint8_t>& frame, const StreamSummary& summary) {
  const std::optional<std::size_t> extension = lameExtension(frame);
  if (!extension) return false;
  // This parse cannot fail, because lameExtension has just succeeded on the same bytes.
  const XingFields xing = xingFields(frame, parseLayer3Header(frame.data())->payloadOffset());
  if (xing.frames != nullptr) putBigEndian32(xing.frames, summary.frames);
  if (xing.bytes != nullptr) putBigEndian32(xing.bytes, summary.streamBytes);
  if (xing.seekTable != nullptr) {
    std::copy(summary.seekTable.begin(), summary.seekTable.end(), xing.seekTable);
  }

  std::uint8_t* lame = frame.data() + *extension;
  // Delay and padding are 12 bits each, clamped to 0..4095 and packed into three bytes. Delay 576
  // and padding 1000 give 0x24, 0x03, 0xE8.
  const auto delay = static_cast<std::uint32_t>(std::clamp(summary.encoderDelay, 0, 4095));
  const auto padding = static_cast<std::uint32_t>(std::clamp(summary.padding, 0, 4095));
  lame[delayAndPadding] = static_cast<std::uint8_t>(delay >> 4);
  lame[delayAndPadding + 1] = static_cast<std::uint8_t>(((delay & 0xF) << 4) | (padding >> 8));
  lame[delayAndPadding + 2] = static_cast<std::uint8_t>(padding & 0xFF);
  putBigEndian32(lame + musicLength, summary.streamBytes);
  putBigEndian16(lame + musicCrc, summary.musicCrc);
  // This comes last because the tag CRC covers every field written above.
  putTagCrc(frame, *extension);
  return true;
}

bool putReplayGain(std::vector<std::uint8_t>& frame, const ReplayGain& gain) {
  const std::optional<std::size_t> extension = lameExtension(frame);
  if (!extension) return false;
  std::uint8_t* lame = frame.data() + *extension;
  // LAME keeps the peak as a fixed-point number, full scale at 2^23.
  const double scaled = std::clamp(gain.trackPeak, 0.0, 255.0) * (1 << 23);
  // A peak of 1.0 becomes 0x00800000. The clamp to 255 keeps the product within 32 bits.
  putBigEndian32(lame + peakAmplitude, static_cast<std::uint64_t>(std::llround(scaled)));
  putBigEndian16(lame + radioGain, gainField(1, gain.trackGainDb));
  // Without an album gain, the audiophile field is all zero.
  putBigEndian16(lame + audiophileGain, gain.albumGainDb ? gainField(2, *gain.albumGainDb) : 0);
  putTagCrc(frame, *extension);
  return true;
}

}  // namespace tonvale::audio::lame
