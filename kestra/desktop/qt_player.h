#pragma once

#include "kestra/desktop/movie_window.h"
#include "kestra/platform/player.h"

namespace tonvale::desktop {

// The player on Qt Quick: the movie is a QML file loaded at run time into the
// main window; its variables live in the window's store and its commands
// arrive through player.fscommand().
class QtPlayer : public Player {
 public:
  explicit QtPlayer(MovieWindow& window) : window_(window) {}

  void setEvents(PlayerEvents* events) { window_.commands().setEvents(events); }

  void setPlacement(double left, double top, double width, double height) override;
  // Loads the movie at once from the local file; raises no progress event.
  // A movie that does not load is a RunTimeError naming the file and the
  // first fault the engine found.
  void loadMovie(int layer, const std::string& path) override;
  void setVariable(const std::string& path, const std::string& value) override;
  [[nodiscard]] std::string getVariable(const std::string& path) override;

 private:
  void placeMovie();

  MovieWindow& window_;
  // In pixels; until the program places the player it covers the window.
  QRectF placement_{0, 0, MovieWindow::clientWidth, MovieWindow::clientHeight};
};

}  // namespace tonvale::desktop
