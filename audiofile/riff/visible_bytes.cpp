/*
 * Clips each read at the layout's visible length, reads through `read`, then writes the padding
 * name over any hidden chunk's name bytes that fall inside what was read, so the decoder sees
 * those chunks as padding.
 */
#include "audiofile/riff/visible_bytes.h"

#include <algorithm>

namespace tonvale::audio::riff {

std::size_t readVisible(const ChunkLayout& layout, const ReadAt& read, std::uint64_t offset,
                        unsigned char* into, std::size_t size) {
  if (offset >= layout.visibleLength) return 0;
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, layout.visibleLength - offset));
  const std::size_t got = read(offset, into, size);
  const std::uint64_t end = offset + got;
  // The walk lists hidden chunks in file order; a name is at most 16 bytes.
  auto hidden = std::lower_bound(layout.hidden.begin(), layout.hidden.end(), offset,
                                 [](const HiddenChunk& chunk, std::uint64_t at) {
                                   // A name that starts before `offset` may still reach into the
                                   // read: a 4-byte name at 100, read from 102, has bytes 102 and
                                   // 103 replaced.
                                   return chunk.offset + chunk.name.size() <= at;
                                 });
  for (; hidden != layout.hidden.end() && hidden->offset < end; ++hidden) {
    for (std::size_t i = 0; i < hidden->name.size(); ++i) {
      const std::uint64_t at = hidden->offset + i;
      // Only bytes actually read are renamed, so a short read never writes past `got`.
      if (at >= offset && at < end) into[at - offset] = hidden->name[i];
    }
  }
  return got;
}

}  // namespace tonvale::audio::riff
