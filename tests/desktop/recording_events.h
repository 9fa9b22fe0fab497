/*
 * A PlayerEvents that records each command with its argument, and each progress percent, in
 * arrival order, and can run a hook per command so a test can act while that command is being
 * handled.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kestra/platform/player.h"

namespace tonvale::testing {

// PlayerEvents that keep what the movie raised, in order.
struct RecordingEvents : PlayerEvents {
  std::vector<std::pair<std::string, std::string>> commands;
  std::vector<int> progress;
  std::function<void(const std::string&)> onEach;

  void onCommand(const std::string& command, const std::string& argument) override {
    commands.emplace_back(command, argument);
    if (onEach) onEach(command);
  }
  void onProgress(int percent) override { progress.push_back(percent); }
};

}  // namespace tonvale::testing
