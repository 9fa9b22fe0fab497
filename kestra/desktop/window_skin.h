#pragma once

#include <QQuickPaintedItem>
#include <memory>

#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/skin_file.h"

namespace tonvale::desktop {

// Gives the main window the look of a skin part: the window is cut to the
// part's rounded shape, the frame is drawn along its edge above the movie,
// and the colour behind the movie is the part's background.
class WindowSkin {
 public:
  explicit WindowSkin(MovieWindow& window) : window_(window) {}
  ~WindowSkin();
  WindowSkin(const WindowSkin&) = delete;
  WindowSkin& operator=(const WindowSkin&) = delete;

  void apply(const SkinPart& part);

  // The frame item, once a skin with a frame is applied.
  [[nodiscard]] QQuickItem* frame() { return frame_.get(); }

 private:
  MovieWindow& window_;
  std::unique_ptr<QQuickPaintedItem> frame_;
};

}  // namespace tonvale::desktop
