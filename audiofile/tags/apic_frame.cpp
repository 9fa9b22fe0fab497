/*
 * Builds an ID3v2.3 APIC frame body from a CoverPicture and inserts it into a tag. The body is
 * laid out in order: an encoding byte, then the MIME type ended by a 0, then the picture type. The
 * description follows, ended by one or two zero bytes depending on its encoding, and the picture's
 * bytes close the body unchanged.
 */
#include "audiofile/tags/apic_frame.h"

#include <optional>
#include <string>
#include <utility>

#include "audiofile/tags/id3v2_frames.h"
#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

std::vector<unsigned char> apicBody(const CoverPicture& picture) {
  std::vector<unsigned char> body;
  const std::optional<std::string> latin1 = utf8ToLatin1(picture.description);
  // 0 marks ISO 8859-1 and 1 marks UTF-16, chosen by whether the description converts to ISO
  // 8859-1.
  body.push_back(latin1 ? 0 : 1);  // the description's encoding
  body.insert(body.end(), picture.mimeType.begin(), picture.mimeType.end());
  body.push_back(0);
  body.push_back(picture.type);
  if (latin1) {
    body.insert(body.end(), latin1->begin(), latin1->end());
    body.push_back(0);
  } else {
    // Little-endian with its byte-order mark, ended by a 0 unit.
    for (const char16_t unit : utf8ToUtf16WithMark(picture.description)) {
      // Each 16-bit unit goes out low byte first, so the mark U+FEFF is written as FF FE.
      body.push_back(static_cast<unsigned char>(unit & 0xFF));
      body.push_back(static_cast<unsigned char>(unit >> 8));
    }
    body.push_back(0);
    body.push_back(0);
  }
  body.insert(body.end(), picture.data.begin(), picture.data.end());
  return body;
}

}  // namespace

std::vector<unsigned char> withApicFrame(std::vector<unsigned char> tag,
                                         const CoverPicture& picture) {
  // withId3v2Frame hands back a tag unchanged when it is not a plain ID3v2.3 tag, so the picture
  // is then left out.
  return withId3v2Frame(std::move(tag), id3v2Frame("APIC", apicBody(picture)));
}

}  // namespace tonvale::audio
