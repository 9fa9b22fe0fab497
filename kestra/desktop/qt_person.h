#pragma once

#include <QWindow>

#include "kestra/desktop/person.h"

namespace tonvale::desktop {

// The person answers through Qt's own message boxes and file dialogs, each
// modal over the main window.
class QtPerson : public Person {
 public:
  explicit QtPerson(QWindow* owner = nullptr) : owner_(owner) {}
  // The window the message boxes stand over.
  void setOwner(QWindow* owner) { owner_ = owner; }

  MessageAnswer answerMessage(const std::string& text, MessageButtons buttons, MessageIcon icon,
                              const std::string& caption) override;
  std::vector<std::string> chooseFiles(const std::string& title,
                                       const std::vector<FileFilter>& filters) override;
  std::string chooseFolder(const std::string& title, const std::string& initialFolder) override;

 private:
  QWindow* owner_;
};

}  // namespace tonvale::desktop
