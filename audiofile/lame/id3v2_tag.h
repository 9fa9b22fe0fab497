#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tonvale::audio::lame {

// The size in bytes of the ID3v2 tag at `bytes` (header, body and footer),
// nothing when no tag starts there, or when fewer than its 10-byte header are
// at hand.
[[nodiscard]] std::optional<std::size_t> id3v2TagSize(const std::uint8_t* bytes,
                                                      std::size_t available);

}  // namespace tonvale::audio::lame
