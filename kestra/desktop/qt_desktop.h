#pragma once

#include <QElapsedTimer>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "kestra/desktop/file_manager_show.h"
#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/person.h"
#include "kestra/desktop/progress_bars.h"
#include "kestra/desktop/splash_screen.h"
#include "kestra/desktop/window_skin.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/session.h"
#include "kestra/platform/window_control.h"

namespace tonvale::desktop {

// The desktop services on Qt for the main window: the dialogs, the window
// control and the session in one object. Everything that asks the
// person goes through `person`, so that tests can answer in its place.
class QtDesktop : public Dialogs, public WindowControl, public Session {
 public:
  QtDesktop(MovieWindow& window, Person& person, std::string programFolder,
            InstanceLock& instanceLock);

  MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                           const std::string& caption) override;
  // The box's own event loop runs `meanwhile` about once per display frame.
  MessageAnswer messageBoxWhile(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                const std::string& caption,
                                const std::function<void()>& meanwhile) override;
  void yield() override;
  void setProgressVisible(ProgressBar bar, bool visible) override;
  void setProgressValue(ProgressBar bar, float value) override;
  void redrawNow() override;
  std::string openFileDialog(const std::string& title, const std::string& filter) override;
  std::string browseForFolder(const std::string& title, const std::string& initialFolder) override;
  bool openDocument(const std::string& path) override;
  void showInFolder(const std::vector<std::string>& paths) override;
  void applySkin(const std::string& skinPath, const std::string& partName) override;
  void showSplash(const std::string& splashPath) override;
  void minimize() override;
  void startWindowDrag() override;
  bool anotherCopyRunning() override;
  std::string programFolder() override { return programFolder_; }
  [[noreturn]] void endProcess() override;

  [[nodiscard]] ProgressBars& progressBars() { return bars_; }
  [[nodiscard]] WindowSkin& skin() { return skin_; }

 private:
  // Nanoseconds between two frames of the display the window is on.
  [[nodiscard]] qint64 frameInterval() const;

  MovieWindow& window_;
  Person& person_;
  std::string programFolder_;
  InstanceLock& instanceLock_;
  FileManagerShow fileManager_;
  ProgressBars bars_;
  WindowSkin skin_;
  SplashScreen splash_;
  // The program's own window for a document no desktop handler opens.
  std::unique_ptr<QTextBrowser> documentWindow_;
  QElapsedTimer sinceEvents_;
};

}  // namespace tonvale::desktop
