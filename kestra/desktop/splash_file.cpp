#include "kestra/desktop/splash_file.h"

#include "kestra/desktop/ini_text.h"

namespace tonvale::desktop {
namespace {

using Keys = std::map<std::string, std::string>;

bool readNumber(const Keys& keys, const char* name, int low, int high, int& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  const std::optional<int> value = iniInteger(found->second);
  if (!value || *value < low || *value > high) return false;
  into = *value;
  return true;
}

bool readColour(const Keys& keys, const char* name, std::string& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  if (!isIniColour(found->second)) return false;
  into = found->second;
  return true;
}

}  // namespace

std::optional<SplashCard> readSplashCard(const std::string& path) {
  const auto keys = readIniSection(path, "Splash");
  if (!keys) return std::nullopt;
  SplashCard card;
  if (const auto title = keys->find("title"); title != keys->end()) card.title = title->second;
  if (const auto line = keys->find("subtitle"); line != keys->end()) card.subtitle = line->second;
  // Bounds keep a damaged file from making a huge window or a splash that
  // stays for minutes.
  if (!readColour(*keys, "background", card.background) ||
      !readColour(*keys, "foreground", card.foreground) ||
      !readColour(*keys, "accent", card.accent) ||
      !readNumber(*keys, "width", 64, 1024, card.width) ||
      !readNumber(*keys, "height", 32, 768, card.height) ||
      !readNumber(*keys, "milliseconds", 0, 5000, card.milliseconds)) {
    return std::nullopt;
  }
  return card;
}

}  // namespace tonvale::desktop
