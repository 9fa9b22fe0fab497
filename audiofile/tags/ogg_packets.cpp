/*
 * Reads the packets of an Ogg file's first logical stream as a ByteSource, through the read_
 * callable. take pulls bytes from the current segment, nextSegment fetches the next lacing value,
 * and loadPage reads, checks and keeps one whole page at a time in page_. bodyAt_, segmentLeft_
 * and lastOfPacket_ hold the position between calls.
 */
#include "audiofile/tags/ogg_packets.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tonvale::audio {
namespace {

constexpr std::size_t pageHeaderBytes = 27;

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not
// reflected, starting from 0, taken with the checksum field zeroed.
std::uint32_t oggChecksum(const std::vector<unsigned char>& page) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      // Each entry is the byte shifted through the top of the register, most significant bit
      // first, which is what the unreflected CRC needs.
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      entries[i] = r;
    }
    return entries;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // Bytes 22 to 25 hold the stored checksum and are counted as zeros, so the page can be checked
    // exactly as it was read.
    const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

std::uint32_t littleEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[1]} << 8 | bytes[0];
}

}  // namespace

bool OggPackets::loadPage() {
  for (;;) {
    if (ended_ || nextPageAt_ + pageHeaderBytes > fileSize_) return false;
    page_.resize(pageHeaderBytes);
    if (read_(nextPageAt_, page_.data(), pageHeaderBytes) != pageHeaderBytes ||
        std::memcmp(page_.data(), "OggS", 4) != 0 || page_[4] != 0)
      return false;
    const std::size_t segments = page_[26];
    page_.resize(pageHeaderBytes + segments);
    if (read_(nextPageAt_ + pageHeaderBytes, page_.data() + pageHeaderBytes, segments) != segments)
      return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += page_[pageHeaderBytes + i];
    const std::size_t whole = pageHeaderBytes + segments + body;
    if (nextPageAt_ + whole > fileSize_) return false;
    page_.resize(whole);
    const std::size_t headerAndTable = pageHeaderBytes + segments;
    if (read_(nextPageAt_ + headerAndTable, page_.data() + headerAndTable, body) != body)
      return false;
    if (oggChecksum(page_) != littleEndian32(page_.data() + 22)) return false;
    nextPageAt_ += whole;

    const std::uint32_t serial = littleEndian32(page_.data() + 14);
    if (!haveSerial_) {
      // The first page accepted must carry the beginning-of-stream flag. Its serial then picks the
      // stream, and pages with other serials are read, checked and passed over.
      if ((page_[5] & 0x02) == 0) return false;  // a stream starts with its first page
      haveSerial_ = true;
      serial_ = serial;
    }
    if (serial != serial_) continue;
    segmentCount_ = segments;
    segmentIndex_ = 0;
    bodyAt_ = headerAndTable;
    return true;
  }
}

bool OggPackets::nextSegment() {
  while (segmentIndex_ == segmentCount_) {
    if (!loadPage()) {
      ended_ = true;
      return false;
    }
  }
  segmentLeft_ = page_[pageHeaderBytes + segmentIndex_];
  ++segmentIndex_;
  // A lacing value of 255 means the packet goes on into the next segment. A 600-byte packet is
  // laced 255, 255, 90, and only the 90 ends it.
  lastOfPacket_ = segmentLeft_ < 255;
  return true;
}

bool OggPackets::take(unsigned char* into, std::uint64_t size) {
  while (size > 0) {
    if (segmentLeft_ == 0) {
      // At the end of a packet a read fails instead of running into the next packet.
      if (lastOfPacket_ || ended_ || !nextSegment()) return false;
      continue;
    }
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size, segmentLeft_));
    if (into != nullptr) {
      std::memcpy(into, page_.data() + bodyAt_, step);
      into += step;
    }
    bodyAt_ += step;
    segmentLeft_ -= step;
    size -= step;
  }
  return true;
}

bool OggPackets::read(unsigned char* into, std::size_t size) {
  return take(into, size);
}

bool OggPackets::skip(std::uint64_t size) {
  return take(nullptr, size);
}

bool OggPackets::nextPacket() {
  // The rest of this packet, segment by segment, up to the one that ends it.
  for (;;) {
    // The unread part of the current segment is stepped over, and any later segments of the packet
    // are fetched and dropped whole.
    bodyAt_ += segmentLeft_;
    segmentLeft_ = 0;
    if (lastOfPacket_) break;
    if (ended_ || !nextSegment()) return false;
  }
  // Cleared so that the next take fetches a new segment instead of failing at the end of the
  // packet.
  lastOfPacket_ = false;
  return !ended_;
}

}  // namespace tonvale::audio
