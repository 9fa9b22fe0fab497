// The repacking of Layer III frames that joins segment encoders' output:
// main data placed across frames through the bit reservoir comes back intact,
// and a frame whose main data finds too little reservoir gets a higher bit
// rate instead of a reference the decoder would reject.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audiofile/lame/layer3_frame.h"
#include "audiofile/lame/layer3_frame_splitter.h"
#include "audiofile/lame/layer3_packer.h"

namespace tonvale::audio::lame {
namespace {

// An MPEG-1 Layer III frame head at 128 kbit/s, 44.1 kHz, joint stereo,
// whose side information accounts for `bytes` bytes of main data (shared
// among the two granules of both channels, at most 4095 bits each), and that
// much main data.
Layer3Frame frameWithMainData(std::size_t bytes, std::uint8_t fill) {
  Layer3Frame frame;
  // Sized first and filled in place: GCC 12 warns falsely about a short
  // vector grown by resize at -O2.
  frame.head.assign(4 + 32, 0);
  frame.head[0] = 0xFF;
  frame.head[1] = 0xFB;
  frame.head[2] = 0x90;
  frame.head[3] = 0x44;
  std::size_t bitsLeft = bytes * 8;
  for (std::size_t block = 0; block < 4; ++block) {
    // part2_3_length: 12 bits, after 20 bits of common side information and
    // 59 bits for each block before.
    const auto bits = static_cast<std::uint32_t>(std::min<std::size_t>(bitsLeft, 4095));
    bitsLeft -= bits;
    for (std::size_t i = 0; i < 12; ++i) {
      const std::size_t bit = 20 + block * 59 + i;
      if ((bits >> (11 - i)) & 1u) {
        frame.head[4 + bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
      }
    }
  }
  frame.mainData.assign(bytes, fill);
  return frame;
}

struct Packed {
  std::vector<std::uint8_t> stream;
  std::vector<Layer3Frame> frames;  // as the splitter takes them back
};

Packed packAndSplit(std::vector<Layer3Frame> frames) {
  Packed packed;
  Layer3Packer packer([&packed](const std::uint8_t* frame, std::size_t size) {
    packed.stream.insert(packed.stream.end(), frame, frame + size);
  });
  for (auto& frame : frames) packer.place(std::move(frame));
  packer.finish();
  Layer3FrameSplitter splitter(
      [&packed](Layer3Frame&& frame, std::size_t) { packed.frames.push_back(std::move(frame)); },
      false);
  splitter.feed(packed.stream.data(), packed.stream.size());
  splitter.finish();
  return packed;
}

TEST(Layer3Packing, MainDataComesBackIntactAcrossTheReservoir) {
  // 381 bytes of room per frame: the second frame's data starts in the first.
  const std::vector<std::size_t> sizes{100, 500, 381, 0, 600, 200};
  std::vector<Layer3Frame> frames;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    frames.push_back(frameWithMainData(sizes[i], static_cast<std::uint8_t>(i + 1)));
  }
  const Packed packed = packAndSplit(frames);
  ASSERT_EQ(packed.frames.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(packed.frames[i].mainData, frames[i].mainData) << i;
    EXPECT_EQ(packed.frames[i].header().bitrateIndex, 9) << i;
  }
  EXPECT_EQ(mainDataBegin(packed.frames[1]), 281U);
}

TEST(Layer3Packing, AFrameWithoutEnoughReservoirIsWrittenAtAHigherBitRate) {
  // After 300 bytes in the first frame 81 are left; 800 need 719 of room,
  // which 256 kbit/s (799 bytes) is the first rate to offer.
  const std::vector<Layer3Frame> frames{frameWithMainData(300, 1), frameWithMainData(800, 2),
                                        frameWithMainData(100, 3)};
  const Packed packed = packAndSplit(frames);
  ASSERT_EQ(packed.frames.size(), 3U);
  EXPECT_EQ(packed.frames[0].header().bitrateIndex, 9);
  EXPECT_EQ(packed.frames[1].header().bitrateIndex, 13);
  EXPECT_EQ(packed.frames[2].header().bitrateIndex, 9);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(packed.frames[i].mainData, frames[i].mainData) << i;
  }
}

}  // namespace
}  // namespace tonvale::audio::lame
