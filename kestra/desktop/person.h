#pragma once

#include <string>
#include <vector>

#include "kestra/platform/dialogs.h"

namespace tonvale::desktop {

// One entry of an open dialog's filter: what the user reads, and the name
// patterns ("*.wav") that it selects.
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

// The places where the desktop program asks the person in front of it. The Qt
// host answers with real dialogs; tests answer from a script.
class Person {
 public:
  virtual ~Person() = default;

  [[nodiscard]] virtual MessageAnswer answerMessage(const std::string& text, MessageButtons buttons,
                                                    MessageIcon icon,
                                                    const std::string& caption) = 0;
  // The chosen files as full paths, in the dialog's order; none when the
  // person cancels.
  [[nodiscard]] virtual std::vector<std::string> chooseFiles(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
  // The chosen folder exactly as the dialog gives it; empty when cancelled.
  [[nodiscard]] virtual std::string chooseFolder(const std::string& title,
                                                 const std::string& initialFolder) = 0;
};

}  // namespace tonvale::desktop
