#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "audiofile/lame/layer3_frame.h"

namespace tonvale::audio::lame {

// The bytes of bit reservoir a frame finds behind it after a frame with
// `payload` bytes of room and `mainData` bytes of its own was placed on a
// reservoir of `reservoir` bytes; negative when that frame does not fit.
[[nodiscard]] inline long long reservoirAfter(std::size_t reservoir, std::size_t payload,
                                              std::size_t mainData, std::size_t limit) {
  const long long left =
      static_cast<long long>(reservoir + payload) - static_cast<long long>(mainData);
  return left < 0 ? left : std::min(left, static_cast<long long>(limit));
}

// `header` at the lowest bit rate, from its own up, at which a frame with
// `mainData` bytes of its own fits on `reservoir` bytes (raised headers carry
// no padding); nothing when not even the highest does.
[[nodiscard]] std::optional<Layer3Header> headerHolding(Layer3Header header, std::size_t reservoir,
                                                        std::size_t mainData);

// Writes Layer III frames taken apart by Layer3FrameSplitter as one stream:
// each frame's main data starts as early as the bit reservoir allows, right
// after the previous frame's. A frame whose main data does not fit (because
// the frames before it came from another encoder with less reservoir left)
// is written at the next higher bit rate that holds it.
class Layer3Packer {
 public:
  using FrameSink = std::function<void(const std::uint8_t* frame, std::size_t size)>;

  explicit Layer3Packer(FrameSink sink) : sink_(std::move(sink)) {}

  // The reservoir the next frame finds, at most `limit`.
  [[nodiscard]] std::size_t reservoir(std::size_t limit) const;

  // Throws std::runtime_error when not even the highest bit rate holds it.
  void place(Layer3Frame frame);

  // Writes the frames still waiting for later main data, the rest of their
  // room filled with zeros.
  void finish();

  [[nodiscard]] std::uint64_t raisedFrames() const { return raisedFrames_; }

 private:
  struct Waiting {
    std::vector<std::uint8_t> head;
    std::uint64_t payloadStart;
    std::size_t payload;
  };
  void writeCompleteFrames();

  FrameSink sink_;
  std::deque<Waiting> waiting_;
  // Main data bytes from position streamBase_ of the payload stream on.
  std::vector<std::uint8_t> stream_;
  std::uint64_t streamBase_ = 0;
  std::uint64_t payloadEnd_ = 0;  // payload bytes of the frames placed so far
  std::uint64_t dataEnd_ = 0;     // main data bytes placed so far
  std::uint64_t raisedFrames_ = 0;
  std::vector<std::uint8_t> frameBytes_;
};

}  // namespace tonvale::audio::lame
