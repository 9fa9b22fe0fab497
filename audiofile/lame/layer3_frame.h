#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonvale::audio::lame {

// The fixed part of an MPEG audio Layer III frame: what its 4-byte header
// says and the sizes that follow from it.
struct Layer3Header {
  bool mpeg1 = true;  // MPEG-1; otherwise MPEG-2 or MPEG-2.5
  bool protectedByCrc = false;
  bool mono = false;
  int bitrateIndex = 0;  // 1..14; 0 (free format) is not supported
  int samplingRate = 0;
  bool padded = false;

  // Bytes of the whole frame, header included.
  [[nodiscard]] std::size_t frameBytes() const;
  // Bytes of the side information that follows the header (and its CRC).
  [[nodiscard]] std::size_t sideInfoBytes() const;
  // Where the main data may begin: header, CRC and side information.
  [[nodiscard]] std::size_t payloadOffset() const {
    return 4 + (protectedByCrc ? 2 : 0) + sideInfoBytes();
  }
  // How far back into earlier frames main data may start (main_data_begin).
  [[nodiscard]] std::size_t reservoirLimit() const { return mpeg1 ? 511 : 255; }
};

// The header at `bytes` if it is one of a Layer III frame this code can
// repack (not free format); nothing otherwise.
[[nodiscard]] std::optional<Layer3Header> parseLayer3Header(const std::uint8_t* bytes);

// `header` (the 4 bytes of a frame) with another bit rate index and no
// padding.
void setBitrateIndex(std::uint8_t* header, int bitrateIndex);

// One frame taken apart: its header and side information as they stand in
// the stream (main_data_begin included), and its own main data, which in the
// stream may have started in earlier frames' bytes.
struct Layer3Frame {
  std::vector<std::uint8_t> head;  // header, CRC if any, side information
  std::vector<std::uint8_t> mainData;

  [[nodiscard]] Layer3Header header() const { return *parseLayer3Header(head.data()); }
};

// main_data_begin of the side information in `head`.
[[nodiscard]] std::size_t mainDataBegin(const Layer3Frame& frame);
// Sets main_data_begin and recomputes the frame's CRC if it carries one.
void setMainDataBegin(Layer3Frame& frame, std::size_t value);
// Bytes of main data the side information accounts for (the sum of the
// granules' part2_3_length, rounded up to whole bytes).
[[nodiscard]] std::size_t mainDataBytes(const std::uint8_t* head, const Layer3Header& header);

}  // namespace tonvale::audio::lame
