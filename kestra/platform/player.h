#pragma once

#include <string>

namespace tonvale {

// What the movie raises towards the program. The host delivers every
// fscommand(name, arg) of the movie and every progress event of the player
// here, on the user-interface thread, one at a time.
class PlayerEvents {
 public:
  virtual ~PlayerEvents() = default;
  virtual void onCommand(const std::string& command, const std::string& argument) = 0;
  virtual void onProgress(int percent) = 0;
};

// The player that plays the movie. Variables are addressed by their full path
// ("_root.mainData.fileString"); a "_root" segment inside a path resolves to
// the root, so "_root._root.currFPV" and "_root.currFPV" name one variable.
// Set and get are synchronous.
class Player {
 public:
  virtual ~Player() = default;

  // Placement of the player in the main window, in twips relative to the
  // client area's top-left corner.
  virtual void setPlacement(double left, double top, double width, double height) = 0;
  virtual void loadMovie(int layer, const std::string& path) = 0;
  virtual void setVariable(const std::string& path, const std::string& value) = 0;
  [[nodiscard]] virtual std::string getVariable(const std::string& path) = 0;
};

}  // namespace tonvale
