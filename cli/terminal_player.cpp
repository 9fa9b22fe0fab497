#include "cli/terminal_player.h"

#include <string_view>

namespace tonvale::cli {
namespace {

constexpr std::string_view rootSegment = "_root";

}  // namespace

void TerminalPlayer::setPlacement(double /*left*/, double /*top*/, double /*width*/,
                                  double /*height*/) {}

// Nothing to load: the terminal is the whole user interface.
void TerminalPlayer::loadMovie(int /*layer*/, const std::string& /*path*/) {}

void TerminalPlayer::setVariable(const std::string& path, const std::string& value) {
  const std::string key = resolvedPath(path);
  variables_[key] = value;
  if (observer_) observer_(key, value);
}

std::string TerminalPlayer::getVariable(const std::string& path) {
  const auto found = variables_.find(resolvedPath(path));
  return found == variables_.end() ? std::string() : found->second;
}

std::string TerminalPlayer::resolvedPath(const std::string& path) {
  // Everything up to the last "_root" segment is dropped; the root itself is
  // put back in front.
  std::string_view rest = path;
  std::size_t start = 0;
  std::size_t lastRootEnd = std::string_view::npos;
  while (start <= rest.size()) {
    const std::size_t dot = rest.find('.', start);
    const std::size_t end = dot == std::string_view::npos ? rest.size() : dot;
    if (rest.substr(start, end - start) == rootSegment) lastRootEnd = end;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (lastRootEnd == std::string_view::npos) return path;
  return std::string(rootSegment) + std::string(rest.substr(lastRootEnd));
}

}  // namespace tonvale::cli
