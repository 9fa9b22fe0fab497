#pragma once

#include <cstddef>
#include <cstdint>

#include "audiofile/riff/chunk_walk.h"

namespace tonvale::audio::riff {

// Reads the file as `layout` says the decoder is to see it: nothing past its
// visible length, and the hidden chunks under the padding chunk's name.
// Returns how many bytes it read, fewer only at the visible end.
[[nodiscard]] std::size_t readVisible(const ChunkLayout& layout, const ReadAt& read,
                                      std::uint64_t offset, unsigned char* into, std::size_t size);

}  // namespace tonvale::audio::riff
