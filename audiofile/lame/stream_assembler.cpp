#include "audiofile/lame/stream_assembler.h"

#include <algorithm>
#include <stdexcept>

#include "audiofile/audio_errors.h"
#include "common/run_time_error.h"

namespace tonvale::audio::lame {
namespace {

constexpr std::size_t writeSize = 1 << 16;

// The reservoir after `frame` is placed on `reservoir` bytes as the packer
// places it, raising its bit rate where it must (counted in `raises`);
// nothing when not even the highest bit rate holds it.
std::optional<std::size_t> placedReservoir(const Layer3Frame& frame, std::size_t reservoir,
                                           std::size_t limit, int& raises) {
  const Layer3Header own = frame.header();
  const std::optional<Layer3Header> header = headerHolding(own, reservoir, frame.mainData.size());
  if (!header) return std::nullopt;
  raises += header->bitrateIndex - own.bitrateIndex;
  return static_cast<std::size_t>(reservoirAfter(
      reservoir, header->frameBytes() - header->payloadOffset(), frame.mainData.size(), limit));
}

// How many of `next`'s frames from `join` on must be raised when the stream
// offers `reservoir` bytes at the join; nothing when one does not fit at
// all. Once the stream offers a frame as much as the segment's own stream
// did, it holds every later frame as the segment's own stream did.
std::optional<int> raisesFrom(const EncodedSegment& next, std::uint64_t join, std::size_t reservoir,
                              std::size_t limit) {
  int raises = 0;
  for (std::size_t i = static_cast<std::size_t>(join - next.firstKept); i < next.frames.size();
       ++i) {
    if (reservoir >= next.ownReservoir[i]) return raises;
    const auto after = placedReservoir(next.frames[i], reservoir, limit, raises);
    if (!after) return std::nullopt;
    reservoir = *after;
  }
  return raises;
}

}  // namespace

StreamAssembler::StreamAssembler(TemporaryOutput& output, int encoderDelay, int frameSamples,
                                 JoinObserver onJoin, std::optional<ReplayGain> replayGain)
    : output_(output),
      encoderDelay_(encoderDelay),
      frameSamples_(frameSamples),
      onJoin_(std::move(onJoin)),
      replayGain_(std::move(replayGain)),
      packer_([this](const std::uint8_t* frame, std::size_t size) { writeFrame(frame, size); }) {}

bool StreamAssembler::add(EncodedSegment& segment) {
  if (!held_) {
    start(segment);
    nextFrame_ = segment.firstKept;
  } else {
    const std::optional<std::uint64_t> join = joinFrame(segment);
    if (!join) return false;
    placeHeld(*join);
    nextFrame_ = *join;
    if (onJoin_) onJoin_(*join);
  }
  trailer_ = segment.trailer;
  held_ = std::move(segment);
  return true;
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

std::optional<std::uint64_t> StreamAssembler::joinFrame(const EncodedSegment& next) const {
  const EncodedSegment& held = *held_;
  const std::uint64_t first = std::max(nextFrame_, next.firstKept);
  const std::uint64_t last = std::min(held.endFrame(), next.endFrame() - 1);
  if (first > last || next.frames.empty()) {
    throw std::logic_error("neighbouring segments share no frame");
  }
  const std::size_t limit = next.frames.front().header().reservoirLimit();
  std::size_t reservoir = packer_.reservoir(limit);
  std::optional<std::uint64_t> best;
  int fewestRaises = 0;
  for (std::uint64_t frame = nextFrame_; frame <= last; ++frame) {
    if (frame >= first) {
      if (reservoir >= next.ownReservoir[frame - next.firstKept]) return frame;
      const std::optional<int> raises = raisesFrom(next, frame, reservoir, limit);
      if (raises && (!best || *raises < fewestRaises)) {
        best = frame;
        fewestRaises = *raises;
      }
    }
    if (frame == held.endFrame()) break;
    int heldRaises = 0;
    const auto after =
        placedReservoir(held.frames[frame - held.firstKept], reservoir, limit, heldRaises);
    if (!after) break;  // the packer will say so when it gets there
    reservoir = *after;
  }
  return best;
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
  if (!describeWholeStream(headerFrame_, summary_) ||
      (replayGain_ && !putReplayGain(headerFrame_, *replayGain_))) {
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
