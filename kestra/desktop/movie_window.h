#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "kestra/desktop/local_only_network.h"
#include "kestra/desktop/movie_commands.h"
#include "kestra/desktop/variable_store.h"

namespace tonvale::desktop {

// The window that plays the movie: the converter's one window on screen,
// whose logic is the core's MainWindow. Frameless, 624 x 517 pixels, titled
// "Tonvale Converter", no maximise, centred when shown. It holds the movie's
// engine, the variable store the movie binds to, and the object through
// which the movie raises its commands; the player and the desktop services
// both work on it.
//
// Everything the window shows (the movie, the bars, the skin's frame) lies
// on one stage of 624 x 517 pixels. On a screen too small for it (a small
// laptop at a large scale factor) the stage is drawn smaller and the window
// with it, so that the whole window, its title bar first, is on the screen.
class MovieWindow {
 public:
  static constexpr int clientWidth = 624;
  static constexpr int clientHeight = 517;

  MovieWindow();
  ~MovieWindow();
  MovieWindow(const MovieWindow&) = delete;
  MovieWindow& operator=(const MovieWindow&) = delete;

  [[nodiscard]] QQuickWindow& window() { return *window_; }
  // What the movie and the program's own items are placed on, in the
  // movie's pixels.
  [[nodiscard]] QQuickItem& stage() { return *stage_; }
  // How much smaller than the movie's pixels the window is drawn (1: not).
  [[nodiscard]] qreal stageScale() const { return stage_->scale(); }
  [[nodiscard]] QQmlEngine& engine() { return engine_; }
  [[nodiscard]] VariableStore& variables() { return variables_; }
  [[nodiscard]] MovieCommands& commands() { return commands_; }

  // The movie's root item, once one is loaded (null before).
  [[nodiscard]] QQuickItem* movie() { return movie_.get(); }
  void setMovie(std::unique_ptr<QQuickItem> movie);

  // Shows the window centred on its screen, wholly on it.
  void show();

  // Sizes the window and the stage for a screen's free area and places the
  // window in it, centred but never above or left of it: the title bar is
  // where the window is moved from.
  void placeOn(const QRect& area);

 private:
  // Declared first so that they outlive the engine and every item bound to
  // them.
  VariableStore variables_;
  MovieCommands commands_;
  LocalOnlyNetworkFactory networkFactory_;
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;
  std::unique_ptr<QQuickItem> stage_;
  std::unique_ptr<QQuickItem> movie_;

  // Sizes the window and the stage for the screen's free area.
  void fitTo(const QRect& area);
};

}  // namespace tonvale::desktop
