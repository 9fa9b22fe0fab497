#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audiofile/tags/replay_gain.h"

namespace tonvale::audio::lame {

// CRC-16 as the LAME header uses it (polynomial 0x8005 reflected, start 0).
[[nodiscard]] std::uint16_t lameCrc(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size);

// Byte positions along a stream, sampled at a stride that doubles whenever
// the table fills, so it stays small for any length; it gives the 100-entry
// seek table of the Xing header.
class SeekPoints {
 public:
  void addFrame(std::uint64_t bytesSoFar);
  [[nodiscard]] std::array<std::uint8_t, 100> table(std::uint64_t totalBytes) const;

 private:
  static constexpr std::size_t capacity = 400;
  std::vector<std::uint64_t> points_;  // bytes after every stride_-th frame
  std::uint64_t stride_ = 1;
  std::uint64_t seen_ = 0;
};

// What the Xing/LAME header frame says about the whole stream.
struct StreamSummary {
  std::uint64_t frames = 0;       // audio frames, the header frame not counted
  std::uint64_t streamBytes = 0;  // header frame and audio frames
  std::uint16_t musicCrc = 0;     // of the audio frames' bytes
  std::array<std::uint8_t, 100> seekTable{};
  int encoderDelay = 0;
  int padding = 0;
};

// Rewrites the counts, seek table, delay and padding, music length and both
// CRCs of the header frame LAME made (lame_get_lametag_frame) so that it
// describes `summary`. Returns false when `frame` is not such a frame.
[[nodiscard]] bool describeWholeStream(std::vector<std::uint8_t>& frame,
                                       const StreamSummary& summary);

// Puts `gain` into the LAME extension of the header frame: the track's peak
// as the peak signal amplitude, the track gain as the radio gain and the
// album gain (none where there is none) as the audiophile gain, both
// "set automatically", and the tag's CRC anew. Returns false when `frame`
// is not such a frame.
[[nodiscard]] bool putReplayGain(std::vector<std::uint8_t>& frame, const ReplayGain& gain);

}  // namespace tonvale::audio::lame
