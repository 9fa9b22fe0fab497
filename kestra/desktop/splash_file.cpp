#include "kestra/desktop/splash_file.h"

#include "kestra/desktop/ini_text.h"

namespace tonvale::desktop {

std::optional<SplashCard> readSplashCard(const std::string& path) {
  const auto keys = readIniSection(path, "Splash");
  if (!keys) return std::nullopt;
  SplashCard card;
  if (const auto title = keys->find("title"); title != keys->end()) card.title = title->second;
  if (const auto line = keys->find("subtitle"); line != keys->end()) card.subtitle = line->second;
  // Bounds keep a damaged file from making a huge window or a splash that
  // stays for minutes.
  if (!readIniColour(*keys, "background", card.background) ||
      !readIniColour(*keys, "foreground", card.foreground) ||
      !readIniColour(*keys, "accent", card.accent) ||
      !readIniInteger(*keys, "width", 64, 1024, card.width) ||
      !readIniInteger(*keys, "height", 32, 768, card.height) ||
      !readIniInteger(*keys, "milliseconds", 0, 5000, card.milliseconds)) {
    return std::nullopt;
  }
  return card;
}

}  // namespace tonvale::desktop
