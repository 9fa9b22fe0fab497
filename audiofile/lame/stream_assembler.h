#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "audiofile/lame/lame_header_frame.h"
#include "audiofile/lame/layer3_packer.h"
#include "audiofile/lame/segment_encoding.h"
#include "audiofile/temporary_output.h"

namespace tonvale::audio::lame {

// Joins the frames of segment encoders, given in stream order, into one
// stream in `output`, from its current position on: the Xing/LAME header
// frame first, then the frames, and at the end that header frame again,
// rewritten to describe the whole stream.
//
// Neighbouring segments overlap by a few frames, each encoder having made
// them from the same audio. The join is placed at the first of those frames
// where the joined stream offers at least the bit reservoir the later
// encoder's own stream did, so that every frame keeps its bit rate. Where no
// such frame exists, at the one that needs the fewest frames raised to a
// higher bit rate; where even the highest bit rate cannot hold the later
// encoder's frames on the reservoir the stream offers (audio that wants more
// than the highest bit rate, frame after frame), the segment does not join.
class StreamAssembler {
 public:
  using JoinObserver = std::function<void(std::uint64_t frame)>;

  // `replayGain`, where there is one, goes into the header frame's LAME
  // extension.
  StreamAssembler(TemporaryOutput& output, int encoderDelay, int frameSamples, JoinObserver onJoin,
                  std::optional<ReplayGain> replayGain = std::nullopt);

  // Takes `segment` (the next in stream order) and returns true; returns
  // false and leaves it as it was when it cannot join the stream.
  [[nodiscard]] bool add(EncodedSegment& segment);
  // Writes the rest; `sourceFrames` is the number of sample frames encoded.
  void finish(std::uint64_t sourceFrames);

 private:
  void start(const EncodedSegment& first);
  [[nodiscard]] std::optional<std::uint64_t> joinFrame(const EncodedSegment& next) const;
  void placeHeld(std::uint64_t until);
  void writeFrame(const std::uint8_t* frame, std::size_t size);
  void flushBuffer();

  TemporaryOutput& output_;
  int encoderDelay_;
  int frameSamples_;
  JoinObserver onJoin_;
  std::optional<ReplayGain> replayGain_;
  Layer3Packer packer_;
  std::optional<EncodedSegment> held_;
  std::uint64_t nextFrame_ = 0;  // of held_, the first not yet placed

  long long headerAt_ = 0;
  std::vector<std::uint8_t> headerFrame_;
  std::vector<std::uint8_t> trailer_;
  StreamSummary summary_;
  SeekPoints seekPoints_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace tonvale::audio::lame
