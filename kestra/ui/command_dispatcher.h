#pragma once

#include <functional>
#include <string>

#include "kestra/conversion/batch_driver.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/filelist/file_list_panel.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/player.h"
#include "kestra/ui/command_table.h"
#include "kestra/ui/option_panels.h"

namespace tonvale {

// What the dispatcher hands commands to; all of it belongs to the main
// window.
struct CommandTargets {
  OptionPanels& options;
  FileListPanel& files;
  BatchDriver& batch;
  const BatchState& batchState;
  Player& movie;
  DesktopServices desktop;
  std::function<void()> saveSettings;  // writes the settings and ends the process
  std::function<void()> dragWindow;
};

// The movie's commands, one at a time: finds the command, applies its guard
// and runs its operation to the end. A failure an operation leaves uncaught
// is shown with the conversion failure message and the program goes on.
class CommandDispatcher : public PlayerEvents {
 public:
  explicit CommandDispatcher(CommandTargets targets);

  void onCommand(const std::string& command, const std::string& argument) override;
  void onProgress(int percent) override;

 private:
  [[nodiscard]] bool guardAllows(CommandGuard guard) const;
  void run(MovieCommand command, const std::string& argument);
  void openHelp();
  void sendVersion();

  CommandTargets targets_;
};

}  // namespace tonvale
