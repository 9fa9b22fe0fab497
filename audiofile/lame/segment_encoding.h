#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "audiofile/lame/layer3_frame.h"
#include "audiofile/lame_configuration.h"

namespace tonvale::audio::lame {

// One encoder's share of a stream. Frames are numbered along the whole
// stream: frame n of a single encoder holds samples from n × frameSamples on
// (less the encoder delay), so an encoder started at a frame boundary makes
// frames that line up with the single encoder's.
struct SegmentTask {
  std::vector<float> samples;  // interleaved, from firstFrame × frameSamples on
  std::uint64_t firstFrame = 0;
  std::uint64_t keepFrom = 0;                                           // the first frame kept
  std::uint64_t keepUntil = std::numeric_limits<std::uint64_t>::max();  // one past the last
};

struct EncodedSegment {
  std::uint64_t firstKept = 0;
  std::vector<Layer3Frame> frames;
  // The bit reservoir each kept frame finds in this encoder's own stream
  // (packed as Layer3Packer packs); a joined stream that offers a frame at
  // least as much holds it and all that follow without a raised bit rate.
  std::vector<std::size_t> ownReservoir;
  std::vector<std::uint8_t> leadingTag;   // an ID3v2 tag LAME wrote in front
  std::vector<std::uint8_t> headerFrame;  // LAME's Xing/LAME frame after the flush
  std::vector<std::uint8_t> trailer;      // an ID3v1 tag LAME wrote after the frames

  [[nodiscard]] std::uint64_t endFrame() const { return firstKept + frames.size(); }
};

// Encodes the task's samples with `encoder` (1 or 2 channels) and flushes.
// Stops early, with what it has, once `cancelled` is set. Throws
// RunTimeError naming `destination` when LAME fails.
[[nodiscard]] EncodedSegment encodeSegment(const SegmentTask& task, LameHandle encoder,
                                           int channels, const std::atomic<bool>& cancelled,
                                           const std::string& destination);

}  // namespace tonvale::audio::lame
