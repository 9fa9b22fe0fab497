#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace tonvale::desktop {

// Watches the main window's input before the movie sees it: the mouse button
// events the program keeps from the movie (swallowsMouseButton) are
// swallowed, and local files dropped anywhere on the window go to the program
// as one list of paths. While files hover over the window, `onHover` hears
// true, and false once they leave or are dropped.
class WindowInputFilter : public QObject {
 public:
  using DropHandler = std::function<void(const std::vector<std::string>&)>;
  using HoverHandler = std::function<void(bool hovering)>;

  explicit WindowInputFilter(DropHandler onDrop, HoverHandler onHover = {})
      : onDrop_(std::move(onDrop)), onHover_(std::move(onHover)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hover(bool hovering);

  DropHandler onDrop_;
  HoverHandler onHover_;
  bool hovering_ = false;
};

}  // namespace tonvale::desktop
