#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "cli/progress_renderer.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/questions.h"
#include "kestra/platform/session.h"

namespace tonvale::cli {

// How the question before overwriting an existing output is answered.
enum class OverwritePolicy { ask, yes, no };

// The dialogs, the questions and the session of the terminal front end:
// message boxes and the converter's messages become lines on the error
// stream, the two questions about an existing output are answered by the
// overwrite policy (or asked at the terminal), and a yield handles a pending
// Ctrl-C by cancelling the batch. There is no window: the core gets a
// NoWindow for that.
class TerminalDesktop : public Dialogs, public Questions, public Session {
 public:
  TerminalDesktop(std::ostream& messages, ProgressRenderer& progress, OverwritePolicy overwrite);

  // What a Ctrl-C does once it arrives: cancels the converter's batch.
  void cancelWith(std::function<void()> cancel) { cancel_ = std::move(cancel); }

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

  using Questions::ask;
  Answer ask(const Question& question, const std::function<void()>& meanwhile) override;

  void yield() override;
  [[nodiscard]] bool anotherCopyRunning() override;
  [[nodiscard]] std::string programFolder() override;
  [[noreturn]] void endProcess() override;

 private:
  [[nodiscard]] bool answerOverwrite(const std::string& question,
                                     const std::function<void()>& meanwhile);

  std::ostream& messages_;
  ProgressRenderer& progress_;
  OverwritePolicy overwrite_;
  std::function<void()> cancel_;
  int cancelledBy_ = 0;
};

// The message text as terminal lines: the core breaks lines with "\r".
[[nodiscard]] std::string terminalText(std::string text);

}  // namespace tonvale::cli
