#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "cli/progress_renderer.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/player.h"
#include "kestra/platform/session.h"

namespace tonvale::cli {

// How the question before overwriting an existing output is answered.
enum class OverwritePolicy { ask, yes, no };

// Thrown by endProcess: the core's "quit" has written the settings and wants
// the process to end; the front end unwinds to its main and returns.
struct ProcessEnded {};

// The dialogs and the session of the terminal front end: message boxes
// become lines on the error stream, the overwrite question is asked at the
// terminal, and a yield handles a pending Ctrl-C by raising "cancel". There
// is no window: the core gets a NoWindow for that.
class TerminalDesktop : public Dialogs, public Session {
 public:
  TerminalDesktop(std::ostream& messages, ProgressRenderer& progress, OverwritePolicy overwrite);

  // Where "cancel" goes when Ctrl-C arrives: the core's command handler.
  void deliverCommandsTo(PlayerEvents& events) { events_ = &events; }

  // The folder the next "browse" picks, as a user would in the dialog.
  void answerNextFolderPick(std::string folder) { nextFolder_ = std::move(folder); }

  // The signal that made the batch cancel, or 0.
  [[nodiscard]] int cancelledBySignal() const { return cancelledBy_; }

  MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                           const std::string& caption) override;
  [[nodiscard]] std::string openFileDialog(const std::string& title,
                                           const std::string& filter) override;
  [[nodiscard]] std::string browseForFolder(const std::string& title,
                                            const std::string& initialFolder) override;
  bool openDocument(const std::string& path) override;
  void showInFolder(const std::vector<std::string>& paths) override;

  void yield() override;
  [[nodiscard]] bool anotherCopyRunning() override;
  [[nodiscard]] std::string programFolder() override;
  [[noreturn]] void endProcess() override;

 private:
  MessageAnswer answerOverwrite(const std::string& question);

  std::ostream& messages_;
  ProgressRenderer& progress_;
  OverwritePolicy overwrite_;
  PlayerEvents* events_ = nullptr;
  std::string nextFolder_;
  int cancelledBy_ = 0;
};

// The message text as terminal lines: the core breaks lines with "\r".
[[nodiscard]] std::string terminalText(std::string text);

}  // namespace tonvale::cli
