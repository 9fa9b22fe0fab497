#pragma once

#include <string_view>
#include <vector>

namespace tonvale::audio {

// One ID3v2.3 frame: its four-letter id, a plain 32-bit size, no flags and
// `body`.
[[nodiscard]] std::vector<unsigned char> id3v2Frame(std::string_view id,
                                                    const std::vector<unsigned char>& body);

// `tag`, an ID3v2.3 tag as LAME makes it (empty for none: a tag is begun),
// with `frame` added and its size brought up to date. A tag of another
// version or with flags is returned as it is.
[[nodiscard]] std::vector<unsigned char> withId3v2Frame(std::vector<unsigned char> tag,
                                                        const std::vector<unsigned char>& frame);

}  // namespace tonvale::audio
