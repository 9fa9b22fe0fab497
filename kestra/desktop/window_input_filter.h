#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace tonvale::desktop {

// Watches the main window's input before the movie sees it: mouse presses the
// program keeps from the movie are swallowed, and local files dropped
// anywhere on the window go to the program as one list of paths.
class WindowInputFilter : public QObject {
 public:
  using DropHandler = std::function<void(const std::vector<std::string>&)>;
  using PressRule = std::function<bool(bool rightButton)>;

  // `keepFromMovie` tells, for a press, whether the movie must not see it.
  WindowInputFilter(PressRule keepFromMovie, DropHandler onDrop)
      : keepFromMovie_(std::move(keepFromMovie)), onDrop_(std::move(onDrop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PressRule keepFromMovie_;
  DropHandler onDrop_;
};

}  // namespace tonvale::desktop
