#pragma once

#include <vector>

#include "audiofile/tags/cover_picture.h"

namespace tonvale::audio {

// `tag`, an ID3v2.3 tag as LAME makes it (empty for none), with an APIC
// frame that carries `picture`: its MIME type, picture type and
// description (ISO 8859-1 where it fits, else UTF-16) and its bytes as
// they are. LAME's own picture call would keep only JPEG, PNG and GIF and
// call every picture "other".
[[nodiscard]] std::vector<unsigned char> withApicFrame(std::vector<unsigned char> tag,
                                                       const CoverPicture& picture);

}  // namespace tonvale::audio
