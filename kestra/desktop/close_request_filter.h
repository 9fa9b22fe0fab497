#pragma once

#include <QObject>
#include <functional>

namespace tonvale::desktop {

// A request to close the main window (Alt+F4, the window manager's close
// button, the taskbar) is the user quitting: the window is not closed here;
// `onClose` runs instead, as the movie's "quit" would, and ends the program.
class CloseRequestFilter : public QObject {
 public:
  explicit CloseRequestFilter(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onClose_;
};

}  // namespace tonvale::desktop
