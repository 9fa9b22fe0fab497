#include "audiofile/tags/id3_reading.h"

#include <lame/lame.h>

#include <cstring>
#include <string>
#include <string_view>

#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

std::string textOf(const mpg123_string* text) {
  if (text == nullptr || text->p == nullptr || text->fill == 0) return {};
  // ID3v2.4 separates several values with a 0; the first one is the value.
  return std::string(text->p, ::strnlen(text->p, text->fill));
}

std::string frameText(const mpg123_id3v2& tag, std::string_view frame) {
  std::string found;
  for (std::size_t i = 0; i < tag.texts; ++i) {
    if (std::string_view(tag.text[i].id, 4) == frame) found = textOf(&tag.text[i].text);
  }
  return found;
}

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

// ID3v2.3 writes a list genre as "(17)", sometimes followed by its name.
std::string genreText(const std::string& text) {
  if (text.size() < 3 || text.front() != '(' || text[1] == '(') return text;
  const std::size_t close = text.find(')');
  if (close == std::string::npos) return text;
  if (close + 1 < text.size()) return text.substr(close + 1);
  const std::string number = text.substr(1, close - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return text;
  const std::string name = genreName(std::stoi(number));
  return name.empty() ? text : name;
}

void fillFromV2(TagSet& tags, const mpg123_id3v2& tag) {
  tags.set(TagField::title, textOf(tag.title));
  tags.set(TagField::artist, textOf(tag.artist));
  tags.set(TagField::album, textOf(tag.album));
  tags.set(TagField::year, textOf(tag.year));
  tags.set(TagField::track, frameText(tag, "TRCK"));
  tags.set(TagField::genre, genreText(textOf(tag.genre)));
  tags.set(TagField::comment, textOf(tag.comment));
}

void fillGapsFromV1(TagSet& tags, const mpg123_id3v1& tag) {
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
  TagSet tags;
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  if ((mpg123_meta_check(handle) & MPG123_ID3) == 0 || mpg123_id3(handle, &v1, &v2) != MPG123_OK)
    return tags;
  if (v2 != nullptr) fillFromV2(tags, *v2);
  if (v1 != nullptr) fillGapsFromV1(tags, *v1);
  return tags;
}

}  // namespace tonvale::audio
