#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tonvale {

enum class MessageButtons { ok, yesNo };
enum class MessageIcon { none, error, question, warning, information };
enum class MessageAnswer { ok, yes, no };

// Where the converter asks or tells the person in front of it: message boxes,
// the open dialog, the folder picker, and handing a document to the desktop.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal message box; returns the button the user chose.
  virtual MessageAnswer messageBox(const std::string& text, MessageButtons buttons,
                                   MessageIcon icon, const std::string& caption) = 0;

  // The same box, with `meanwhile` run over and over while it waits for the
  // user (about once per display frame, from the event loop the box runs;
  // it never throws). A host that cannot do that shows the plain box.
  virtual MessageAnswer messageBoxWhile(const std::string& text, MessageButtons buttons,
                                        MessageIcon icon, const std::string& caption,
                                        const std::function<void()>& /*meanwhile*/) {
    return messageBox(text, buttons, icon, caption);
  }

  // The multi-select open dialog. Returns the selection as the platform's
  // dialog hands it over: empty when cancelled, one full path for one file,
  // or the folder followed by each chosen name, all separated by NUL.
  [[nodiscard]] virtual std::string openFileDialog(const std::string& title,
                                                   const std::string& filter) = 0;

  // The folder picker: the chosen folder's path exactly as the platform gives
  // it, or empty when the user cancels.
  [[nodiscard]] virtual std::string browseForFolder(const std::string& title,
                                                    const std::string& initialFolder) = 0;

  // Opens a document with the desktop's default handler; false when nothing
  // could open it.
  virtual bool openDocument(const std::string& path) = 0;

  // Shows the files in the desktop's file manager, selected where it can
  // (else their folder). Nothing for an empty list.
  virtual void showInFolder(const std::vector<std::string>& paths) = 0;
};

}  // namespace tonvale
