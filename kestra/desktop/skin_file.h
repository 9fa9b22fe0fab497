#pragma once

#include <optional>
#include <string>

namespace tonvale::desktop {

// One part of a skin file (mask.skn): the window's visible shape, a rounded
// rectangle in pixels, the frame drawn along its edge and the colour behind
// the movie. Colours are "#rrggbb" texts. The format is described in
// kestra/movie/formats.md.
struct SkinPart {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int cornerRadius = 0;
  std::string frameColor = "#000000";
  int frameWidth = 0;
  std::string background = "#000000";
};

// The named part of the skin at `path`; nothing when the file is missing,
// unreadable, lacks the part or holds a value that does not read.
[[nodiscard]] std::optional<SkinPart> readSkinPart(const std::string& path,
                                                   const std::string& partName);

}  // namespace tonvale::desktop
