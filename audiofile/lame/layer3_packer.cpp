/*
 * Lays the main data of frames end to end in one payload stream, tracked by 64-bit offsets.
 * payloadEnd_ is the room that placed frames provide, and dataEnd_ is where their main data ends.
 * place raises a frame's bit rate until its room plus the reachable reservoir holds its main data,
 * and it zero-fills any gap that main_data_begin cannot reach. Frame heads wait in waiting_ until
 * main data has covered their payload, then go to the sink in order. stream_ keeps only bytes from
 * streamBase_ on.
 */
#include "audiofile/lame/layer3_packer.h"

#include <algorithm>
#include <stdexcept>

namespace tonvale::audio::lame {

// dataEnd_ never passes payloadEnd_; for example, with payloadEnd_ 1000, dataEnd_ 400 and limit
// 511, the result is 511.
std::size_t Layer3Packer::reservoir(std::size_t limit) const {
  return static_cast<std::size_t>(std::min<std::uint64_t>(payloadEnd_ - dataEnd_, limit));
}

std::optional<Layer3Header> headerHolding(Layer3Header header, std::size_t reservoir,
                                          std::size_t mainData) {
  // For example, with a reservoir of 100 and main data of 600, the index rises until the frame's
  // own room is at least 500.
  while (reservoir + header.frameBytes() - header.payloadOffset() < mainData) {
    if (header.bitrateIndex >= 14) return std::nullopt;
    ++header.bitrateIndex;
    header.padded = false;
  }
  return header;
}

void Layer3Packer::place(Layer3Frame frame) {
  const Layer3Header own = frame.header();
  const std::size_t limit = own.reservoirLimit();
  const std::size_t available = reservoir(limit);
  const std::size_t headBytes = own.payloadOffset();
  const std::optional<Layer3Header> fitting = headerHolding(own, available, frame.mainData.size());
  if (!fitting) {
    throw std::runtime_error("a frame's main data does not fit even at the highest bit rate");
  }
  const Layer3Header header = *fitting;
  if (header.bitrateIndex != own.bitrateIndex) {
    setBitrateIndex(frame.head.data(), header.bitrateIndex);
    // This counts index steps, so a frame raised from 9 to 11 adds 2.
    raisedFrames_ += static_cast<std::uint64_t>(header.bitrateIndex - own.bitrateIndex);
  }
  // Reservoir beyond what main_data_begin can reach is filled with zeros.
  const std::uint64_t start = payloadEnd_ - available;
  // start is never below dataEnd_, so this only appends zeros between the previous main data and
  // this frame's.
  stream_.resize(static_cast<std::size_t>(start - streamBase_), 0);
  setMainDataBegin(frame, available);
  stream_.insert(stream_.end(), frame.mainData.begin(), frame.mainData.end());
  dataEnd_ = start + frame.mainData.size();

  const std::size_t payload = header.frameBytes() - headBytes;
  // This frame's payload begins where the room of the frames before it ends.
  waiting_.push_back({std::move(frame.head), payloadEnd_, payload});
  payloadEnd_ += payload;
  writeCompleteFrames();
}

void Layer3Packer::finish() {
  // Zero-filling up to payloadEnd_ completes every waiting frame, so the loop writes them all.
  stream_.resize(static_cast<std::size_t>(payloadEnd_ - streamBase_), 0);
  dataEnd_ = payloadEnd_;
  writeCompleteFrames();
}

void Layer3Packer::writeCompleteFrames() {
  while (!waiting_.empty() &&
         waiting_.front().payloadStart + waiting_.front().payload <= dataEnd_) {
    const Waiting& frame = waiting_.front();
    frameBytes_.assign(frame.head.begin(), frame.head.end());
    const auto from =
        stream_.begin() + static_cast<std::ptrdiff_t>(frame.payloadStart - streamBase_);
    frameBytes_.insert(frameBytes_.end(), from, from + static_cast<std::ptrdiff_t>(frame.payload));
    sink_(frameBytes_.data(), frameBytes_.size());
    waiting_.pop_front();
  }
  // Bytes before the oldest frame still waiting are written; later main data
  // only ever starts after dataEnd_.
  const std::uint64_t keepFrom =
      waiting_.empty() ? dataEnd_ : std::min(waiting_.front().payloadStart, dataEnd_);
  // Trimming waits for 64 KiB of written bytes, so the front of the vector is not erased on every
  // call.
  if (keepFrom > streamBase_ + 65536) {
    stream_.erase(stream_.begin(),
                  stream_.begin() + static_cast<std::ptrdiff_t>(keepFrom - streamBase_));
    streamBase_ = keepFrom;
  }
}

}  // namespace tonvale::audio::lame
