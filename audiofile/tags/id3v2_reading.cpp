/*
 * Turns a raw ID3v2.2, 2.3 or 2.4 tag into a TagSet. readId3v2Tag checks the ten-byte header,
 * undoes tag-wide unsynchronisation, steps over any extended header, then walks the frame headers
 * one after another. Each frame's data, once its own flags are dealt with, goes to
 * TagReader::frame, which maps ID3v2.2 names onto the four-letter ones and decodes text through
 * decodeString. TagReader::finish must run last, since the year and the comment are settled only
 * after every frame has been seen.
 */
#include "audiofile/tags/id3v2_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

using Bytes = std::span<const unsigned char>;

// Reads the bytes most significant first, so 00 00 01 02 gives 258; the three-byte sizes of
// ID3v2.2 frames go through the same loop.
std::uint32_t bigEndian(Bytes bytes) {
  std::uint32_t value = 0;
  for (const unsigned char byte : bytes) value = value << 8 | byte;
  return value;
}

// Four 7-bit bytes; nothing when a high bit is set.
std::optional<std::uint32_t> syncsafe(Bytes bytes) {
  // Each byte adds seven bits, so 00 00 02 01 gives 2 << 7 | 1 = 257; four bytes fill only 28
  // bits, so the shift cannot overflow.
  std::uint32_t value = 0;
  for (const unsigned char byte : bytes) {
    if ((byte & 0x80) != 0) return std::nullopt;
    value = value << 7 | byte;
  }
  return value;
}

// Undoes the unsynchronisation scheme: a 0 after each 0xFF was inserted.
std::vector<unsigned char> resynchronised(Bytes bytes) {
  std::vector<unsigned char> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    // Only a 0 directly after 0xFF is dropped: FF 00 E0 becomes FF E0, and a lone FF at the end is
    // kept.
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
  }
  return out;
}

enum class Encoding : unsigned char { latin1 = 0, utf16WithMark = 1, utf16BigEndian = 2, utf8 = 3 };

// One string of `encoding` at the start of `bytes`, up to its terminator;
// `used` gets the bytes it took, terminator included.
std::string decodeString(Encoding encoding, Bytes bytes, std::size_t& used) {
  if (encoding == Encoding::latin1 || encoding == Encoding::utf8) {
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    used = end < bytes.size() ? end + 1 : end;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), end);
    return encoding == Encoding::latin1 ? latin1ToUtf8(text) : asUtf8(text);
  }
  bool bigEndianUnits = encoding == Encoding::utf16BigEndian;
  std::size_t at = 0;
  // Under encoding 1 with no byte-order mark the units are read little-endian; a mark is stepped
  // over and is not part of the text.
  if (encoding == Encoding::utf16WithMark && bytes.size() >= 2) {
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      bigEndianUnits = true;
      at = 2;
    } else if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      at = 2;
    }
  }
  std::u16string units;
  // A trailing odd byte is never read. FF FE 41 00 00 00 gives the one unit 0x0041, stops on the 0
  // unit with at = 6, and so used = 6.
  while (at + 1 < bytes.size()) {
    const auto unit = static_cast<char16_t>(bigEndianUnits ? bytes[at] << 8 | bytes[at + 1]
                                                           : bytes[at + 1] << 8 | bytes[at]);
    at += 2;
    if (unit == 0) break;
    units += unit;
  }
  used = at > bytes.size() ? bytes.size() : at;
  return utf16ToUtf8(units);
}

std::optional<Encoding> encodingOf(unsigned char byte) {
  if (byte > 3) return std::nullopt;
  return static_cast<Encoding>(byte);
}

// A text frame's first value: its encoding byte, then the text.
std::optional<std::string> textFrame(Bytes data) {
  // The encoding byte must be present and between 0 and 3; anything after the first string's
  // terminator is ignored.
  if (data.empty()) return std::nullopt;
  const auto encoding = encodingOf(data[0]);
  if (!encoding) return std::nullopt;
  std::size_t used = 0;
  return decodeString(*encoding, data.subspan(1), used);
}

struct Comment {
  std::string description;
  std::string text;
};

// A comment frame: encoding, three letters of language, a description and
// the text.
std::optional<Comment> commentFrame(Bytes data) {
  // The language in bytes 1 to 3 is passed over; the description's used count, terminator
  // included, places the start of the text.
  if (data.size() < 4) return std::nullopt;
  const auto encoding = encodingOf(data[0]);
  if (!encoding) return std::nullopt;
  std::size_t used = 0;
  Comment comment;
  comment.description = decodeString(*encoding, data.subspan(4), used);
  std::size_t textUsed = 0;
  comment.text = decodeString(*encoding, data.subspan(4 + used), textUsed);
  return comment;
}

// ID3v2.2 names its frames with three letters.
std::string_view currentName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> v22{{
      {"TT2", "TIT2"},
      {"TP1", "TPE1"},
      {"TAL", "TALB"},
      {"TYE", "TYER"},
      {"TRK", "TRCK"},
      {"TCO", "TCON"},
      {"COM", "COMM"},
  }};
  for (const auto& [old, current] : v22)
    if (name == old) return current;
  return name;
}

class TagReader {
 public:
  void frame(std::string_view name, Bytes data) {
    name = currentName(name);
    // A COMM frame with an empty description replaces plainComment_, and one with a description
    // replaces lastComment_, so each keeps the last frame of its kind; a comment that does not
    // parse changes neither.
    if (name == "COMM") {
      if (auto comment = commentFrame(data)) {
        if (comment->description.empty()) {
          plainComment_ = std::move(comment->text);
        } else {
          lastComment_ = std::move(comment->text);
        }
      }
      return;
    }
    static constexpr std::array<std::pair<std::string_view, TagField>, 6> textFields{{
        {"TIT2", TagField::title},
        {"TPE1", TagField::artist},
        {"TALB", TagField::album},
        {"TYER", TagField::year},
        {"TRCK", TagField::track},
        {"TCON", TagField::genre},
    }};
    for (const auto& [frameName, field] : textFields) {
      if (name != frameName) continue;
      // A text frame that does not parse leaves the field as it was; each valid copy of a frame is
      // set again in turn.
      if (auto text = textFrame(data)) tags_.set(field, std::move(*text));
      return;
    }
    // TDRC is held apart instead of being set as the year, so that a TYER anywhere in the tag,
    // before or after it, wins in finish.
    if (name == "TDRC") {
      if (auto text = textFrame(data)) recordingTime_ = std::move(*text);
    }
  }

  TagSet finish() {
    if (tags_.get(TagField::year).empty() && recordingTime_)
      tags_.set(TagField::year, *recordingTime_);
    if (plainComment_) {
      tags_.set(TagField::comment, std::move(*plainComment_));
    } else if (lastComment_) {
      tags_.set(TagField::comment, std::move(*lastComment_));
    }
    return std::move(tags_);
  }

 private:
  TagSet tags_;
  std::optional<std::string> recordingTime_;
  std::optional<std::string> plainComment_;
  std::optional<std::string> lastComment_;
};

// Frame names are upper-case letters and digits; a 0 byte, such as padding after the last frame,
// ends the frame walk.
bool isFrameNameCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr unsigned char unsynchronisedFlag = 0x80;
constexpr unsigned char extendedHeaderFlag = 0x40;  // compression in ID3v2.2

}  // namespace

TagSet readId3v2Tag(Bytes tag) {
  TagReader reader;
  if (tag.size() < 10 || tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3') return {};
  const unsigned char major = tag[3];
  const unsigned char flags = tag[5];
  const auto size = syncsafe(tag.subspan(6, 4));
  if (major < 2 || major > 4 || !size) return {};
  if (major == 2 && (flags & extendedHeaderFlag) != 0) return {};  // no agreed compression
  // The body is cut to the declared size, or to what `tag` holds when that is shorter, so a
  // truncated tag is still read as far as it goes.
  Bytes body = tag.subspan(10, std::min<std::size_t>(*size, tag.size() - 10));

  // ID3v2.3 unsynchronises the whole tag after its header; ID3v2.4 each
  // frame, with the frame's own flag set.
  const bool wholeTagUnsynchronised = (flags & unsynchronisedFlag) != 0;
  std::vector<unsigned char> resynced;
  if (major < 4 && wholeTagUnsynchronised) {
    resynced = resynchronised(body);
    body = resynced;
  }

  std::size_t at = 0;
  // An ID3v2.3 extended header's size leaves out its own four size bytes, hence the added 4, while
  // ID3v2.4 counts them. If `at` lands past the body, the frame loop simply does not run.
  if (major > 2 && (flags & extendedHeaderFlag) != 0) {
    if (body.size() < 4) return {};
    if (major == 3) {
      at = 4 + static_cast<std::size_t>(bigEndian(body.subspan(0, 4)));
    } else {
      const auto extended = syncsafe(body.subspan(0, 4));
      if (!extended) return {};
      at = *extended;
    }
  }

  const std::size_t nameSize = major == 2 ? 3 : 4;
  const std::size_t headerSize = major == 2 ? 6 : 10;
  while (at + headerSize <= body.size() && isFrameNameCharacter(body[at])) {
    const Bytes header = body.subspan(at, headerSize);
    const std::string_view name(reinterpret_cast<const char*>(header.data()), nameSize);
    std::optional<std::uint32_t> frameSize;
    if (major == 2) {
      frameSize = bigEndian(header.subspan(3, 3));
    } else if (major == 3) {
      frameSize = bigEndian(header.subspan(4, 4));
    } else {
      frameSize = syncsafe(header.subspan(4, 4));
    }
    // The loop condition keeps at + headerSize within the body, so this subtraction cannot wrap; a
    // frame that runs past the body ends the walk.
    if (!frameSize || *frameSize > body.size() - at - headerSize) break;
    Bytes data = body.subspan(at + headerSize, *frameSize);
    // `at` moves past the frame before its flags are checked, so a frame skipped by continue below
    // does not stop the walk.
    at += headerSize + *frameSize;

    const unsigned char format = major == 2 ? 0 : header[9];
    std::vector<unsigned char> frameResynced;
    if (major == 3) {
      if ((format & 0xC0) != 0) continue;  // compressed or encrypted
      if ((format & 0x20) != 0) data = data.subspan(data.empty() ? 0 : 1);  // group
    } else if (major == 4) {
      if ((format & 0x0C) != 0) continue;  // compressed or encrypted
      // Everything after the frame's header is unsynchronised, the group
      // byte and the data length that precede the data included.
      if ((format & 0x02) != 0 || wholeTagUnsynchronised) {
        frameResynced = resynchronised(data);
        data = frameResynced;
      }
      if ((format & 0x40) != 0) data = data.subspan(data.empty() ? 0 : 1);  // group
      // A data-length indicator puts four bytes before the data, and they are dropped; with fewer
      // than four bytes the data is left empty.
      if ((format & 0x01) != 0) data = data.subspan(data.size() < 4 ? data.size() : 4);
    }
    reader.frame(name, data);
  }
  return reader.finish();
}

}  // namespace tonvale::audio
