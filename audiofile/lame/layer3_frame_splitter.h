#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "audiofile/lame/layer3_frame.h"

namespace tonvale::audio::lame {

// Takes a Layer III stream apart as an encoder writes it: each audio frame
// comes out with its own main data, gathered from the bytes of the earlier
// frames it started in (the bit reservoir). An ID3v2 tag in front and a
// LAME/Xing header frame are kept aside; bytes after the last frame (an ID3v1
// tag) too.
class Layer3FrameSplitter {
 public:
  using FrameHandler = std::function<void(Layer3Frame&& frame, std::size_t frameBytes)>;

  // An encoder that writes a Xing/LAME header frame starts its stream with a
  // placeholder for it, which says nothing about itself: `headerFirst` tells.
  // Otherwise a first frame that holds a Xing header is recognised as one.
  Layer3FrameSplitter(FrameHandler onFrame, bool headerFirst)
      : onFrame_(std::move(onFrame)), headerFirst_(headerFirst) {}

  // Throws std::runtime_error on a stream that is not one the encoder makes.
  void feed(const std::uint8_t* bytes, std::size_t size);
  // The stream is complete: what is left is the trailer.
  void finish();

  [[nodiscard]] const std::vector<std::uint8_t>& leadingTag() const { return leadingTag_; }
  [[nodiscard]] const std::vector<std::uint8_t>& headerFrame() const { return headerFrame_; }
  [[nodiscard]] const std::vector<std::uint8_t>& trailer() const { return trailer_; }

 private:
  bool takeLeadingTag();
  bool takeFrame();

  FrameHandler onFrame_;
  bool headerFirst_;
  std::vector<std::uint8_t> pending_;
  std::size_t pendingStart_ = 0;
  bool started_ = false;
  bool sawAudio_ = false;
  // The last payload bytes of the frames taken so far, which later frames'
  // main data may begin in.
  std::vector<std::uint8_t> reservoir_;
  std::vector<std::uint8_t> leadingTag_;
  std::vector<std::uint8_t> headerFrame_;
  std::vector<std::uint8_t> trailer_;
};

}  // namespace tonvale::audio::lame
