/*
 * Maps each TagField to the lowercase name used in messages and test output.
 */
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

std::string_view tagFieldName(TagField field) {
  switch (field) {
    case TagField::title:
      return "title";
    case TagField::artist:
      return "artist";
    case TagField::album:
      return "album";
    case TagField::year:
      return "year";
    case TagField::track:
      return "track";
    case TagField::genre:
      return "genre";
    case TagField::comment:
      return "comment";
  }
  // Reached only for a value outside the enumerators, such as one cast from an out-of-range
  // integer.
  return "field";
}

}  // namespace tonvale::audio
