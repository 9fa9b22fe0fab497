#include "audiofile/tags/id3_writing.h"

#include <array>
#include <optional>
#include <string>

#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

using Latin1Setter = void (*)(lame_global_flags*, const char*);

struct Id3Field {
  TagField field;
  const char* frame;  // the ID3v2 frame
};

constexpr std::array<Id3Field, allTagFields.size()> id3Fields{{
    {TagField::title, "TIT2"},
    {TagField::artist, "TPE1"},
    {TagField::album, "TALB"},
    {TagField::year, "TYER"},
    {TagField::track, "TRCK"},
    {TagField::genre, "TCON"},
    {TagField::comment, "COMM"},
}};

// LAME's own setters fill the ID3v1 field and the ID3v2 frame together.
// Returns whether the text went into the ID3v1 tag too.
bool setLatin1(lame_global_flags* lame, const Id3Field& field, const std::string& text) {
  switch (field.field) {
    case TagField::title:
      id3tag_set_title(lame, text.c_str());
      return true;
    case TagField::artist:
      id3tag_set_artist(lame, text.c_str());
      return true;
    case TagField::album:
      id3tag_set_album(lame, text.c_str());
      return true;
    case TagField::year:
      id3tag_set_year(lame, text.c_str());
      return true;
    case TagField::comment:
      id3tag_set_comment(lame, text.c_str());
      return true;
    case TagField::track:
      // ID3v1 holds a track number of 1 to 255 only; other text ("A1") still
      // goes into the ID3v2 frame.
      if (id3tag_set_track(lame, text.c_str()) == 0) return true;
      break;
    case TagField::genre:
      // A name outside ID3v1's list is kept in ID3v2 and shown as "Other"
      // by ID3v1 readers, as LAME does it.
      if (id3tag_set_genre(lame, text.c_str()) == 0) return true;
      break;
  }
  id3tag_set_textinfo_latin1(lame, field.frame, text.c_str());
  return false;
}

void setUtf16(lame_global_flags* lame, const Id3Field& field, const std::string& text) {
  const std::u16string utf16 = utf8ToUtf16WithMark(text);
  const auto* units = reinterpret_cast<const unsigned short*>(utf16.c_str());
  if (field.field == TagField::comment) {
    const std::u16string noDescription = utf8ToUtf16WithMark("");
    id3tag_set_comment_utf16(lame, "eng",
                             reinterpret_cast<const unsigned short*>(noDescription.c_str()), units);
  } else {
    id3tag_set_textinfo_utf16(lame, field.frame, units);
  }
}

std::vector<unsigned char> tagBytes(lame_global_flags* lame,
                                    std::size_t (*get)(lame_global_flags*, unsigned char*,
                                                       std::size_t)) {
  std::vector<unsigned char> bytes(4096);
  std::size_t size = get(lame, bytes.data(), bytes.size());
  if (size > bytes.size()) {
    bytes.resize(size);
    size = get(lame, bytes.data(), bytes.size());
  }
  bytes.resize(size <= bytes.size() ? size : 0);
  return bytes;
}

}  // namespace

void setId3Tags(lame_global_flags* lame, const TagSet& tags) {
  if (tags.empty()) return;
  id3tag_init(lame);
  id3tag_add_v2(lame);
  bool anyInV1 = false;
  for (const Id3Field& field : id3Fields) {
    const std::string& text = tags.get(field.field);
    if (text.empty()) continue;
    if (const std::optional<std::string> latin1 = utf8ToLatin1(text)) {
      anyInV1 = setLatin1(lame, field, *latin1) || anyInV1;
    } else {
      setUtf16(lame, field, text);
    }
  }
  // An ID3v1 tag with no text would only add an empty tag to the file.
  if (!anyInV1) id3tag_v2_only(lame);
}

std::vector<unsigned char> id3v2TagBytes(lame_global_flags* lame) {
  return tagBytes(lame, lame_get_id3v2_tag);
}

std::vector<unsigned char> id3v1TagBytes(lame_global_flags* lame) {
  return tagBytes(lame, lame_get_id3v1_tag);
}

}  // namespace tonvale::audio
