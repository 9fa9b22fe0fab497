#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kestra/platform/player.h"
#include "kestra/platform/variable_path.h"

namespace tonvale::testing {

// A movie played by a test: it records every variable the program sets, in
// order, and holds the variables the movie owns (such as _root.currItem),
// which a test sets directly. Commands are raised by calling the core's
// PlayerEvents with `raise`.
class ScriptedMovie : public Player {
 public:
  std::vector<std::pair<std::string, std::string>> sets;  // path as written, value
  std::map<std::string, std::string> variables;           // by resolveVariablePath
  std::vector<std::pair<int, std::string>> loadedMovies;
  std::vector<std::vector<double>> placements;
  PlayerEvents* events = nullptr;
  // Runs before every set the program makes; a test throws from it to play a
  // movie (or player) that fails.
  std::function<void(const std::string& path, const std::string& value)> beforeSet;

  void setPlacement(double left, double top, double width, double height) override {
    placements.push_back({left, top, width, height});
  }
  void loadMovie(int layer, const std::string& path) override {
    loadedMovies.emplace_back(layer, path);
  }
  void setVariable(const std::string& path, const std::string& value) override {
    if (beforeSet) beforeSet(path, value);
    sets.emplace_back(path, value);
    variables[resolveVariablePath(path)] = value;
  }
  std::string getVariable(const std::string& path) override {
    const auto found = variables.find(resolveVariablePath(path));
    return found == variables.end() ? std::string() : found->second;
  }

  // The movie writes one of its own variables (a control changed).
  void movieWrites(const std::string& path, const std::string& value) {
    variables[resolveVariablePath(path)] = value;
  }

  void raise(const std::string& command, const std::string& argument = "") {
    events->onCommand(command, argument);
  }

  // The sets in order, leaving out the files' outcomes that go with every
  // list and every file (for tests about something else).
  using Sets = std::vector<std::pair<std::string, std::string>>;
  [[nodiscard]] static Sets withoutOutcomes(const Sets& some) {
    Sets kept;
    for (const auto& set : some)
      if (set.first != "_root.mainData.fileStatus" &&
          set.first != "_root.mainData.fileStatusText" &&
          set.first != "_root.mainData.fileOutput" && set.first != "_root.mainData.outcomeSummary")
        kept.push_back(set);
    return kept;
  }
  [[nodiscard]] Sets setsWithoutOutcomes() const { return withoutOutcomes(sets); }

  // The last value set at a path as written, or "" when never set.
  [[nodiscard]] std::string lastSet(const std::string& path) const {
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
      if (it->first == path) return it->second;
    return {};
  }
};

}  // namespace tonvale::testing
