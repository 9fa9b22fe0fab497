#include "kestra/desktop/skin_file.h"

#include <sstream>

#include "kestra/desktop/ini_text.h"

namespace tonvale::desktop {
namespace {

bool readInteger(const std::map<std::string, std::string>& keys, const char* name, int& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  const std::optional<int> value = iniInteger(found->second);
  if (!value || *value < 0) return false;
  into = *value;
  return true;
}

bool readColour(const std::map<std::string, std::string>& keys, const char* name,
                std::string& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  if (!isIniColour(found->second)) return false;
  into = found->second;
  return true;
}

}  // namespace

std::optional<SkinPart> readSkinPart(const std::string& path, const std::string& partName) {
  const auto keys = readIniSection(path, partName);
  if (!keys) return std::nullopt;
  SkinPart part;
  const auto shape = keys->find("shape");
  if (shape == keys->end()) return std::nullopt;
  std::istringstream numbers(shape->second);
  std::string extra;
  if (!(numbers >> part.left >> part.top >> part.width >> part.height) || (numbers >> extra) ||
      part.width <= 0 || part.height <= 0) {
    return std::nullopt;
  }
  if (!readInteger(*keys, "radius", part.cornerRadius) ||
      !readInteger(*keys, "frame_width", part.frameWidth) ||
      !readColour(*keys, "frame_color", part.frameColor) ||
      !readColour(*keys, "background", part.background)) {
    return std::nullopt;
  }
  return part;
}

}  // namespace tonvale::desktop
