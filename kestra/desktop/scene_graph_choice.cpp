#include "kestra/desktop/scene_graph_choice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace tonvale::desktop {

void chooseSceneGraph() {
  // Qt takes the choice once, before its first window; a later window (the
  // tests make many) keeps it.
  static const bool chosen = [] {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
      return false;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
  }();
  static_cast<void>(chosen);
}

}  // namespace tonvale::desktop
