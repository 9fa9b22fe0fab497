#pragma once

#include <optional>
#include <string>

namespace tonvale::desktop {

// A splash file (mp3_splash.spl): a card drawn by the program with a title,
// a line beneath it, its colours, its size in pixels and how long it shows.
// The format is described in kestra/movie/formats.md.
struct SplashCard {
  std::string title;
  std::string subtitle;
  std::string background = "#000000";
  std::string foreground = "#ffffff";
  std::string accent = "#ffffff";
  int width = 360;
  int height = 200;
  int milliseconds = 800;
};

// Nothing when the file is missing or unreadable, has no [Splash] section or
// holds a value that does not read.
[[nodiscard]] std::optional<SplashCard> readSplashCard(const std::string& path);

}  // namespace tonvale::desktop
