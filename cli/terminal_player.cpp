#include "cli/terminal_player.h"

#include "kestra/platform/variable_path.h"

namespace tonvale::cli {

void TerminalPlayer::setPlacement(double /*left*/, double /*top*/, double /*width*/,
                                  double /*height*/) {}

// Nothing to load: the terminal is the whole user interface.
void TerminalPlayer::loadMovie(int /*layer*/, const std::string& /*path*/) {}

void TerminalPlayer::setVariable(const std::string& path, const std::string& value) {
  const std::string key = resolveVariablePath(path);
  variables_[key] = value;
  if (observer_) observer_(key, value);
}

std::string TerminalPlayer::getVariable(const std::string& path) {
  const auto found = variables_.find(resolveVariablePath(path));
  return found == variables_.end() ? std::string() : found->second;
}

}  // namespace tonvale::cli
