#include "kestra/desktop/close_request_filter.h"

#include <QEvent>

namespace tonvale::desktop {

bool CloseRequestFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
  // Hiding the window would leave the process converting and holding the
  // one-copy lock, with the options unsaved.
  event->ignore();
  if (onClose_) onClose_();
  return true;
}

}  // namespace tonvale::desktop
