#include "audiofile/tags/riff_info.h"

#include <array>
#include <utility>

#include "audiofile/tags/riff_info_chunk.h"
#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

// libsndfile's string kinds are stored as these INFO chunks in a WAV file.
constexpr std::array<std::pair<TagField, int>, allTagFields.size()> infoStrings{{
    {TagField::title, SF_STR_TITLE},        // INAM
    {TagField::artist, SF_STR_ARTIST},      // IART
    {TagField::album, SF_STR_ALBUM},        // IPRD
    {TagField::year, SF_STR_DATE},          // ICRD
    {TagField::track, SF_STR_TRACKNUMBER},  // ITRK
    {TagField::genre, SF_STR_GENRE},        // IGNR
    {TagField::comment, SF_STR_COMMENT},    // ICMT
}};

}  // namespace

TagSet readRiffInfo(SNDFILE* file, const std::string& path) {
  TagSet tags;
  for (const auto& [field, kind] : infoStrings) {
    if (const char* text = sf_get_string(file, kind); text != nullptr)
      tags.set(field, asUtf8(text));
  }
  // ffmpeg and others store the track number as IPRT, which libsndfile does
  // not read.
  if (tags.get(TagField::track).empty()) {
    if (const auto track = riffInfoText(path, "IPRT"); track && !track->empty())
      tags.set(TagField::track, asUtf8(*track));
  }
  return tags;
}

bool writeRiffInfo(SNDFILE* file, const TagSet& tags) {
  const TagSet fitted = fitToRiffInfo(tags).tags;
  for (const auto& [field, kind] : infoStrings) {
    const std::string& text = fitted.get(field);
    if (!text.empty() && sf_set_string(file, kind, text.c_str()) != 0) return false;
  }
  return true;
}

}  // namespace tonvale::audio
