#pragma once

#include <functional>
#include <map>
#include <string>

#include "kestra/platform/player.h"

namespace tonvale::cli {

// The player of the terminal front end. There is no movie to draw: the
// variables the core sets are kept in a store (so that reading one back gives
// what was set, as a movie's own controls would), and every change is handed
// to one observer, which turns the progress variables into a display.
class TerminalPlayer : public Player {
 public:
  // Called with the variable's path as the store resolves it
  // (resolveVariablePath: "_root.currFPV" for "_root._root.currFPV") and its
  // new value.
  using ChangeObserver = std::function<void(const std::string& path, const std::string& value)>;

  void observeChanges(ChangeObserver observer) { observer_ = std::move(observer); }

  void setPlacement(double left, double top, double width, double height) override;
  void loadMovie(int layer, const std::string& path) override;
  void setVariable(const std::string& path, const std::string& value) override;
  [[nodiscard]] std::string getVariable(const std::string& path) override;

 private:
  std::map<std::string, std::string> variables_;
  ChangeObserver observer_;
};

}  // namespace tonvale::cli
