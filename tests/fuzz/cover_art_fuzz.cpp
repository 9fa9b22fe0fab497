// The cover-picture readers of FLAC and Ogg files on arbitrary bytes: they
// end without reading outside the file, and what they hand on is a picture
// an ID3 tag may carry (some bytes, at most maxCoverBytes, a printable MIME
// type, a picture type of ID3's list) or the size of one too large.
#include <algorithm>
#include <cstring>

#include "audiofile/tags/apic_frame.h"
#include "audiofile/tags/cover_art_reading.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using namespace tonvale::audio;
using tonvale::fuzz::require;

void check(const TagSet& tags) {
  if (const auto& cover = tags.cover()) {
    require(!cover->data.empty() && cover->data.size() <= maxCoverBytes, "picture size");
    require(cover->type <= 20, "picture type");
    require(!cover->mimeType.empty() && std::all_of(cover->mimeType.begin(), cover->mimeType.end(),
                                                    [](char c) { return c >= 0x20 && c <= 0x7E; }),
            "MIME type");
    require(tags.leftOutCoverBytes() == 0, "a picture and a left-out one");
    // The frame that carries it on is built without a fault.
    const std::vector<unsigned char> tag = withApicFrame({}, *cover);
    require(tag.size() > cover->data.size() + 10, "APIC frame");
  } else if (tags.leftOutCoverBytes() != 0) {
    require(tags.leftOutCoverBytes() > maxCoverBytes, "left-out size");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ReadBytesAt read = [data, size](std::uint64_t offset, unsigned char* into,
                                        std::size_t wanted) {
    if (offset >= size) return std::size_t{0};
    const std::size_t got = std::min<std::size_t>(wanted, size - offset);
    std::memcpy(into, data + offset, got);
    return got;
  };
  TagSet flac;
  for (const std::uint64_t at : readFlacCoverArt(read, size, flac))
    require(at < size && (data[at] & 0x7F) == 6, "a PICTURE block's header");
  check(flac);
  TagSet ogg;
  readOggCoverArt(read, size, ogg);
  check(ogg);
  return 0;
}
