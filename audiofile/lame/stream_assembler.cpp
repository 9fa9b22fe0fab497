#include "audiofile/lame/stream_assembler.h"

#include <algorithm>
#include <stdexcept>

#include "audiofile/audio_errors.h"
#include "common/run_time_error.h"

namespace tonvale::audio::lame {
namespace {

constexpr std::size_t writeSize = 1 << 16;

}  // namespace

StreamAssembler::StreamAssembler(TemporaryOutput& output, int encoderDelay, int frameSamples,
                                 JoinObserver onJoin)
    : output_(output),
      encoderDelay_(encoderDelay),
      frameSamples_(frameSamples),
      onJoin_(std::move(onJoin)),
      packer_([this](const std::uint8_t* frame, std::size_t size) { writeFrame(frame, size); }) {}

void StreamAssembler::add(EncodedSegment segment) {
  if (!held_) {
    start(segment);
    nextFrame_ = segment.firstKept;
  } else {
    const std::uint64_t join = joinFrame(segment);
    placeHeld(join);
    nextFrame_ = join;
    if (onJoin_) onJoin_(join);
  }
  trailer_ = segment.trailer;
  held_ = std::move(segment);
}

void StreamAssembler::start(const EncodedSegment& first) {
  buffer_.reserve(writeSize);
  if (!first.leadingTag.empty()) output_.write(first.leadingTag.data(), first.leadingTag.size());
  // The audio starts here; the header frame is written now to hold its place
  // and rewritten at the end.
  headerAt_ = output_.position();
  headerFrame_ = first.headerFrame;
  if (!headerFrame_.empty()) output_.write(headerFrame_.data(), headerFrame_.size());
  summary_.streamBytes = headerFrame_.size();
}

std::uint64_t StreamAssembler::joinFrame(const EncodedSegment& next) const {
  const EncodedSegment& held = *held_;
  const std::uint64_t first = std::max(nextFrame_, next.firstKept);
  const std::uint64_t last = std::min(held.endFrame(), next.endFrame() - 1);
  if (first > last || next.frames.empty()) {
    throw std::logic_error("neighbouring segments share no frame");
  }
  const std::size_t limit = next.frames.front().header().reservoirLimit();
  std::size_t reservoir = packer_.reservoir(limit);
  for (std::uint64_t frame = nextFrame_; frame <= last; ++frame) {
    if (frame >= first && reservoir >= next.ownReservoir[frame - next.firstKept]) return frame;
    if (frame == held.endFrame()) break;
    const Layer3Frame& placed = held.frames[frame - held.firstKept];
    const Layer3Header header = placed.header();
    const long long after = reservoirAfter(reservoir, header.frameBytes() - header.payloadOffset(),
                                           placed.mainData.size(), limit);
    reservoir = static_cast<std::size_t>(std::max(after, 0LL));
  }
  // No frame offers enough: join in the middle and let the packer raise the
  // bit rate where it must.
  return first + (last - first) / 2;
}

void StreamAssembler::placeHeld(std::uint64_t until) {
  EncodedSegment& held = *held_;
  for (std::uint64_t frame = nextFrame_; frame < until; ++frame) {
    packer_.place(std::move(held.frames[frame - held.firstKept]));
  }
}

void StreamAssembler::finish(std::uint64_t sourceFrames) {
  if (!held_) return;
  placeHeld(held_->endFrame());
  held_.reset();
  packer_.finish();
  buffer_.insert(buffer_.end(), trailer_.begin(), trailer_.end());
  flushBuffer();
  if (headerFrame_.empty()) return;

  summary_.encoderDelay = encoderDelay_;
  const auto samples = static_cast<long long>(summary_.frames) * frameSamples_;
  summary_.padding = static_cast<int>(
      std::max(0LL, samples - encoderDelay_ - static_cast<long long>(sourceFrames)));
  summary_.seekTable = seekPoints_.table(summary_.streamBytes);
  if (!describeWholeStream(headerFrame_, summary_)) {
    throwAudioError(
        error_number::pathFileAccess,
        "The MP3 encoder's header frame for \"" + output_.destination() + "\" was not understood.");
  }
  output_.writeAt(headerFrame_.data(), headerFrame_.size(), headerAt_);
}

void StreamAssembler::writeFrame(const std::uint8_t* frame, std::size_t size) {
  seekPoints_.addFrame(summary_.streamBytes);
  summary_.musicCrc = lameCrc(summary_.musicCrc, frame, size);
  summary_.streamBytes += size;
  ++summary_.frames;
  buffer_.insert(buffer_.end(), frame, frame + size);
  if (buffer_.size() >= writeSize) flushBuffer();
}

void StreamAssembler::flushBuffer() {
  output_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace tonvale::audio::lame
