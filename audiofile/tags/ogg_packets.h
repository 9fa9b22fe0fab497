#pragma once

#include <cstdint>
#include <vector>

#include "audiofile/tags/byte_source.h"

namespace tonvale::audio {

// The packets of an Ogg file's first logical stream, read front to back
// page by page: pages of other streams are passed over, and a page that is
// not whole, whose checksum is wrong or whose version is unknown ends the
// stream. Reading past the current packet's end fails until nextPacket().
class OggPackets final : public ByteSource {
 public:
  OggPackets(const ReadBytesAt& read, std::uint64_t fileSize) : read_(read), fileSize_(fileSize) {}

  [[nodiscard]] bool read(unsigned char* into, std::size_t size) override;
  [[nodiscard]] bool skip(std::uint64_t size) override;
  // Steps over what is left of the current packet to the start of the next.
  [[nodiscard]] bool nextPacket();

 private:
  bool take(unsigned char* into, std::uint64_t size);
  bool nextSegment();
  bool loadPage();

  const ReadBytesAt& read_;
  std::uint64_t fileSize_;
  std::uint64_t nextPageAt_ = 0;
  bool haveSerial_ = false;
  std::uint32_t serial_ = 0;
  std::vector<unsigned char> page_;
  std::size_t segmentCount_ = 0;
  std::size_t segmentIndex_ = 0;
  std::size_t bodyAt_ = 0;       // the next unread byte of the page
  std::size_t segmentLeft_ = 0;  // bytes of the current segment not yet read
  bool lastOfPacket_ = false;    // the current segment ends its packet
  bool ended_ = false;           // the stream (or what of it holds) is over
};

}  // namespace tonvale::audio
