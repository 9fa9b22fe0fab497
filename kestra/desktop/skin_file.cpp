/*
 * Reads one named section of a skin file into a SkinPart. The shape must hold four integers with a
 * positive width and height, radius and frame_width must not be negative, and both colours must
 * read; any failure gives nothing.
 */
#include "kestra/desktop/skin_file.h"

#include <limits>
#include <sstream>

#include "kestra/desktop/ini_text.h"

namespace tonvale::desktop {

std::optional<SkinPart> readSkinPart(const std::string& path, const std::string& partName) {
  const auto keys = readIniSection(path, partName);
  if (!keys) return std::nullopt;
  SkinPart part;
  const auto shape = keys->find("shape");
  if (shape == keys->end()) return std::nullopt;
  std::istringstream numbers(shape->second);
  std::string extra;
  // A fifth token, as in "0 0 10 10 4", makes the second read succeed and so fails the part.
  if (!(numbers >> part.left >> part.top >> part.width >> part.height) || (numbers >> extra) ||
      part.width <= 0 || part.height <= 0) {
    return std::nullopt;
  }
  if (!readIniInteger(*keys, "radius", 0, std::numeric_limits<int>::max(), part.cornerRadius) ||
      !readIniInteger(*keys, "frame_width", 0, std::numeric_limits<int>::max(), part.frameWidth) ||
      !readIniColour(*keys, "frame_color", part.frameColor) ||
      !readIniColour(*keys, "background", part.background)) {
    return std::nullopt;
  }
  return part;
}

}  // namespace tonvale::desktop
