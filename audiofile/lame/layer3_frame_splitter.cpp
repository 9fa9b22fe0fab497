/*
 * Splits an encoder's byte stream, fed in chunks of any size, into Layer III frames that each
 * carry their own main data. Each feed appends to pending_ and advances pendingStart_ over what
 * has been consumed. The first feed with enough bytes skips a leading ID3v2 tag, and then whole
 * frames are taken while they are complete. One frame before any audio may be set aside as the
 * header frame; every audio frame's payload goes into reservoir_, where later frames' main data is
 * gathered from. finish turns whatever is left into the trailer.
 */
#include "audiofile/lame/layer3_frame_splitter.h"

#include "audiofile/lame/id3v2_tag.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tonvale::audio::lame {
namespace {

// Payload bytes kept for later frames: main_data_begin reaches back at most
// 511 bytes.
constexpr std::size_t reservoirKept = 512;

// Called only once the whole frame is buffered, so the four bytes at the payload offset lie inside
// it.
bool isHeaderFrame(const std::uint8_t* frame, const Layer3Header& header) {
  const std::uint8_t* at = frame + header.payloadOffset();
  return std::memcmp(at, "Xing", 4) == 0 || std::memcmp(at, "Info", 4) == 0;
}

}  // namespace

void Layer3FrameSplitter::feed(const std::uint8_t* bytes, std::size_t size) {
  pending_.insert(pending_.end(), bytes, bytes + size);
  if (!started_) {
    // started_ stays false until the tag is settled, so later feeds retry and no frame is taken
    // from inside a tag.
    if (!takeLeadingTag()) return;
    started_ = true;
  }
  while (takeFrame()) {
  }
  // Consumed bytes are erased once per feed rather than once per frame.
  if (pendingStart_ > 0) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
    pendingStart_ = 0;
  }
}

void Layer3FrameSplitter::finish() {
  trailer_.assign(pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_), pending_.end());
  pending_.clear();
  pendingStart_ = 0;
}

bool Layer3FrameSplitter::takeLeadingTag() {
  // Ten bytes is the size of an ID3v2 tag header.
  if (pending_.size() < 10) return false;
  const auto size = id3v2TagSize(pending_.data(), pending_.size());
  if (!size) return true;
  if (pending_.size() < *size) return false;
  leadingTag_.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*size));
  pendingStart_ = *size;
  return true;
}

bool Layer3FrameSplitter::takeFrame() {
  const std::size_t available = pending_.size() - pendingStart_;
  if (available < 4) return false;
  const std::uint8_t* frame = pending_.data() + pendingStart_;
  const auto header = parseLayer3Header(frame);
  if (!header) {
    if (frame[0] == 'T' && frame[1] == 'A' && frame[2] == 'G') return false;  // ID3v1 follows
    throw std::runtime_error("the encoder wrote a stream that is not MPEG Layer III");
  }
  const std::size_t frameBytes = header->frameBytes();
  // pendingStart_ is not advanced, so the same header is parsed again once more bytes arrive.
  if (available < frameBytes) return false;
  pendingStart_ += frameBytes;

  // At most one frame, and only one before any audio, is kept aside; its payload never enters
  // reservoir_, so the first audio frame must have main_data_begin 0 or the check below throws.
  if (!sawAudio_ && headerFrame_.empty() && (headerFirst_ || isHeaderFrame(frame, *header))) {
    headerFrame_.assign(frame, frame + frameBytes);
    return true;
  }
  sawAudio_ = true;

  const std::size_t headBytes = header->payloadOffset();
  Layer3Frame taken;
  taken.head.assign(frame, frame + headBytes);
  const std::size_t back = mainDataBegin(taken);
  const std::size_t size = mainDataBytes(frame, *header);
  const std::size_t payload = frameBytes - headBytes;
  // For example, with back 100, size 300 and payload 250, 100 bytes come from the reservoir's tail
  // and 200 from this payload; a size above 350 would run past this frame.
  if (back > reservoir_.size() || size > back + payload) {
    throw std::runtime_error("the encoder wrote a frame whose main data lies outside the stream");
  }
  // The main data starts `back` bytes before this frame's payload and runs on
  // into it.
  const std::size_t fromReservoir = std::min(back, size);
  const auto reservoirStart = reservoir_.end() - static_cast<std::ptrdiff_t>(back);
  taken.mainData.assign(reservoirStart,
                        reservoirStart + static_cast<std::ptrdiff_t>(fromReservoir));
  taken.mainData.insert(taken.mainData.end(), frame + headBytes,
                        frame + headBytes + (size - fromReservoir));

  // The whole payload is kept, not just the main data, because the next frame's main_data_begin
  // counts back over all of these bytes.
  reservoir_.insert(reservoir_.end(), frame + headBytes, frame + frameBytes);
  if (reservoir_.size() > reservoirKept) {
    reservoir_.erase(reservoir_.begin(),
                     reservoir_.end() - static_cast<std::ptrdiff_t>(reservoirKept));
  }
  onFrame_(std::move(taken), frameBytes);
  return true;
}

}  // namespace tonvale::audio::lame
