#include "audiofile/tags/riff_info_fit.h"

#include <string>

namespace tonvale::audio {

RiffInfoFit fitToRiffInfo(const TagSet& tags) {
  RiffInfoFit fit{tags, {}};
  for (const TagField field : allTagFields) {
    const std::string& text = tags.get(field);
    if (text.size() <= maxInfoTextBytes) continue;
    // Back to the first byte of the character the limit falls in.
    std::size_t end = maxInfoTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    fit.tags.set(field, text.substr(0, end));
    fit.cut.push_back(field);
  }
  return fit;
}

}  // namespace tonvale::audio
