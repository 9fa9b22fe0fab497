/*
 * Filters a window's events. Mouse presses, releases and double clicks are passed to
 * swallowsMouseButton and dropped when it says so. Drags that carry URLs are accepted and reported
 * as hovering, and a drop of local files is handed to onDrop_. hover() reports only changes, so a
 * run of DragMove events calls onHover_ once.
 */
#include "kestra/desktop/window_input_filter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "kestra/ui/mouse_filter.h"

namespace tonvale::desktop {
namespace {

std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    // Only local files count; a drop of web links gives an empty list and is not accepted.
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

MouseButton toButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::left;
    case Qt::RightButton:
      return MouseButton::right;
    case Qt::MiddleButton:
      return MouseButton::middle;
    default:
      return MouseButton::other;
  }
}

ButtonEvent toButtonEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
      return ButtonEvent::press;
    case QEvent::MouseButtonDblClick:
      return ButtonEvent::doubleClick;
    default:
      // Only the three mouse button types reach this, so anything other than a press or double
      // click is a release.
      return ButtonEvent::release;
  }
}

}  // namespace

bool WindowInputFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (swallowsMouseButton(toButton(mouse->button()), toButtonEvent(event->type()))) {
        return true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // A drag is accepted for any URLs, local or not; the drop itself then keeps only local
      // files.
      if (drag->mimeData() != nullptr && drag->mimeData()->hasUrls()) {
        drag->acceptProposedAction();
        hover(true);
        return true;
      }
      break;
    }
    case QEvent::DragLeave:
      hover(false);
      break;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Hovering ends on every drop, whether the drop is taken or not.
      hover(false);
      const std::vector<std::string> paths = localFiles(drop->mimeData());
      if (!paths.empty()) {
        drop->acceptProposedAction();
        if (onDrop_) onDrop_(paths);
        return true;
      }
      break;
    }
    default:
      break;
  }
  // Events that are not consumed go to the base filter, which lets them through.
  return QObject::eventFilter(watched, event);
}

void WindowInputFilter::hover(bool hovering) {
  if (hovering == hovering_) return;
  hovering_ = hovering;
  if (onHover_) onHover_(hovering);
}

}  // namespace tonvale::desktop
