#include "audiofile/tags/id3_reading.h"

#include <lame/lame.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "audiofile/tags/id3v2_reading.h"
#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

// A fixed-size ID3v1 field: ISO 8859-1, ended by a 0 or by its size, padded
// with spaces by some writers.
std::string v1Text(const char* field, std::size_t size) {
  std::string text(field, ::strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return latin1ToUtf8(text);
}

struct GenreLookup {
  int wanted;
  std::string name;
};

// The ID3v1 genre list as LAME knows it.
std::string genreName(int number) {
  GenreLookup lookup{number, {}};
  id3tag_genre_list(
      [](int index, const char* name, void* cookie) {
        auto* wanted = static_cast<GenreLookup*>(cookie);
        if (index == wanted->wanted) wanted->name = name;
      },
      &lookup);
  return lookup.name;
}

// ID3v2.3 writes a list genre as "(17)", sometimes followed by its name. A
// number that is not on the list (or not a number a list could hold) leaves
// the text as it is: a genre never stops the audio from being read.
std::string genreText(const std::string& text) {
  if (text.size() < 3 || text.front() != '(' || text[1] == '(') return text;
  const std::size_t close = text.find(')');
  if (close == std::string::npos) return text;
  if (close + 1 < text.size()) return text.substr(close + 1);
  int number = -1;
  const char* first = text.data() + 1;
  const char* last = text.data() + close;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || number < 0) return text;
  const std::string name = genreName(number);
  return name.empty() ? text : name;
}

// The 128 bytes of an ID3v1 tag: "TAG", then fixed fields.
struct Id3v1Fields {
  char tag[3];
  char title[30];
  char artist[30];
  char album[30];
  char year[4];
  char comment[30];
  unsigned char genre;
};
static_assert(sizeof(Id3v1Fields) == 128);

void fillGapsFromV1(TagSet& tags, const Id3v1Fields& tag) {
  const auto fill = [&](TagField field, std::string text) {
    if (tags.get(field).empty()) tags.set(field, std::move(text));
  };
  fill(TagField::title, v1Text(tag.title, sizeof tag.title));
  fill(TagField::artist, v1Text(tag.artist, sizeof tag.artist));
  fill(TagField::album, v1Text(tag.album, sizeof tag.album));
  fill(TagField::year, v1Text(tag.year, sizeof tag.year));
  // ID3v1.1: a 0 in the comment's next-to-last byte makes the last the track.
  const bool hasTrack = tag.comment[28] == 0 && tag.comment[29] != 0;
  fill(TagField::comment, v1Text(tag.comment, hasTrack ? 28 : sizeof tag.comment));
  if (hasTrack) fill(TagField::track, std::to_string(static_cast<unsigned char>(tag.comment[29])));
  if (tag.genre != 255) fill(TagField::genre, genreName(tag.genre));
}

}  // namespace

TagSet readMpegTags(mpg123_handle* handle) {
  unsigned char* v1 = nullptr;
  unsigned char* v2 = nullptr;
  std::size_t v1Size = 0;
  std::size_t v2Size = 0;
  if (mpg123_id3_raw(handle, &v1, &v1Size, &v2, &v2Size) != MPG123_OK) return {};
  TagSet tags;
  if (v2 != nullptr) {
    tags = readId3v2Tag({v2, v2Size});
    tags.set(TagField::genre, genreText(tags.get(TagField::genre)));
  }
  // libmpg123 keeps a file's last 128 bytes whether or not they are a tag.
  if (v1 != nullptr && v1Size == sizeof(Id3v1Fields) && std::memcmp(v1, "TAG", 3) == 0) {
    Id3v1Fields fields{};
    std::memcpy(&fields, v1, sizeof fields);
    fillGapsFromV1(tags, fields);
  }
  return tags;
}

}  // namespace tonvale::audio
