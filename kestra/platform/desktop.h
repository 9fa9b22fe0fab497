#pragma once

#include <string>

namespace tonvale {

enum class MessageButtons { ok, yesNo };
enum class MessageIcon { none, error, question, warning, information };
enum class MessageAnswer { ok, yes, no };
enum class ProgressBar { pro, proAll };

// Everything else the converter needs of its platform. The Qt host, the
// terminal front end and the tests' scripted desktop implement it.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // A modal message box; returns the button the user chose.
  virtual MessageAnswer messageBox(const std::string& text, MessageButtons buttons,
                                   MessageIcon icon, const std::string& caption) = 0;

  // Handles every event pending for the user interface once, then returns.
  virtual void yield() = 0;

  virtual void setProgressVisible(ProgressBar bar, bool visible) = 0;
  virtual void setProgressValue(ProgressBar bar, float value) = 0;
  virtual void redrawNow() = 0;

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

  // The skin (window shape and frame) and the splash; a file that is missing
  // or unreadable is skipped silently.
  virtual void applySkin(const std::string& skinPath, const std::string& partName) = 0;
  virtual void showSplash(const std::string& splashPath) = 0;

  virtual void minimize() = 0;
  // Starts the window system's interactive move of the main window; returns
  // when the move has ended (or at once where the platform moves on its own).
  virtual void startWindowDrag() = 0;

  [[nodiscard]] virtual bool anotherCopyRunning() = 0;
  // The folder of the program file, without a trailing separator.
  [[nodiscard]] virtual std::string programFolder() = 0;
  // Ends the process at once. No handler of the window runs afterwards.
  [[noreturn]] virtual void endProcess() = 0;
};

}  // namespace tonvale
