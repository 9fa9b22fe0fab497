#include "kestra/desktop/scene_graph_choice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace tonvale::desktop {

void chooseSceneGraph() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
      qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
    return;
  }
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace tonvale::desktop
