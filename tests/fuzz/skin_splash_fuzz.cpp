// The skin and splash readers on arbitrary files: they give a part or a
// card whose values lie in the ranges the formats allow, or nothing.
#include "kestra/desktop/ini_text.h"
#include "kestra/desktop/skin_file.h"
#include "kestra/desktop/splash_file.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  using desktop::isIniColour;
  const std::string path = fuzz::writeScratchFile("skin-or-splash", fuzz::asText(data, size));
  if (const auto part = desktop::readSkinPart(path, "Main")) {
    fuzz::require(part->width > 0 && part->height > 0, "a skin part has a size");
    fuzz::require(part->cornerRadius >= 0 && part->frameWidth >= 0, "no negative radius or frame");
    fuzz::require(isIniColour(part->frameColor) && isIniColour(part->background),
                  "a skin's colours are colours");
  }
  if (const auto card = desktop::readSplashCard(path)) {
    fuzz::require(
        card->width >= 64 && card->width <= 1024 && card->height >= 32 && card->height <= 768,
        "a splash card's size lies in its range");
    fuzz::require(card->milliseconds >= 0 && card->milliseconds <= 5000,
                  "a splash card's time lies in its range");
    fuzz::require(
        isIniColour(card->background) && isIniColour(card->foreground) && isIniColour(card->accent),
        "a splash card's colours are colours");
  }
  return 0;
}
