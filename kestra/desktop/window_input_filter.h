#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace tonvale::desktop {

// Watches the main window's input before the movie sees it: the mouse button
// events the program keeps from the movie (swallowsMouseButton) are
// swallowed, and local files dropped anywhere on the window go to the program
// as one list of paths.
class WindowInputFilter : public QObject {
 public:
  using DropHandler = std::function<void(const std::vector<std::string>&)>;

  explicit WindowInputFilter(DropHandler onDrop) : onDrop_(std::move(onDrop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropHandler onDrop_;
};

}  // namespace tonvale::desktop
