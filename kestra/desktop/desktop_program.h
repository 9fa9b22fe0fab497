#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/desktop/close_request_filter.h"
#include "kestra/desktop/desktop_batch_feedback.h"
#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/local_socket_handoff.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/person.h"
#include "kestra/desktop/qt_desktop.h"
#include "kestra/desktop/qt_player.h"
#include "kestra/desktop/termination_signals.h"
#include "kestra/desktop/window_input_filter.h"
#include "kestra/startup/main_program.h"
#include "registry/registry_backend.h"

namespace tonvale::desktop {

// The desktop converter put together: the Qt window, player and desktop
// services around the core's program. The executable and the tests build it
// the same way; only the person differs.
class DesktopProgram {
 public:
  // `settingsRegistry`: where the settings are kept; `programFolder`: where
  // the movie and the other resource files are; `lockPath`: the one-copy
  // lock, beside which the socket lies that hands later starts' files to
  // this copy.
  DesktopProgram(Person& person, const std::string& programFolder,
                 std::unique_ptr<registry::RegistryBackend> settingsRegistry,
                 const std::string& lockPath = InstanceLock::defaultPath());
  // The same over the hive file at `hivePath`, for a program of its own
  // settings (the tests).
  DesktopProgram(Person& person, const std::string& programFolder, const std::string& hivePath,
                 const std::string& lockPath = InstanceLock::defaultPath());
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // The core's start with these command-line paths; the window shows at the
  // point the core chooses. The event loop runs afterwards, in the caller.
  void start(const std::vector<std::string>& commandLinePaths);

  [[nodiscard]] MovieWindow& window() { return window_; }
  [[nodiscard]] QtDesktop& desktop() { return desktop_; }
  [[nodiscard]] QtPlayer& player() { return player_; }
  [[nodiscard]] MainProgram& program() { return *program_; }
  [[nodiscard]] DesktopBatchFeedback& batchFeedback() { return *batchFeedback_; }

 private:
  // After a later start's files have been added.
  void raiseWindow();

  MovieWindow window_;
  InstanceLock lock_;
  LocalSocketHandoff handoff_;
  QtDesktop desktop_;
  QtPlayer player_;
  std::unique_ptr<registry::RegistryBackend> registry_;
  std::unique_ptr<MainProgram> program_;
  std::unique_ptr<DesktopBatchFeedback> batchFeedback_;
  std::unique_ptr<WindowInputFilter> input_;
  std::unique_ptr<CloseRequestFilter> closeRequests_;
  std::unique_ptr<TerminationSignals> terminationSignals_;
};

}  // namespace tonvale::desktop
