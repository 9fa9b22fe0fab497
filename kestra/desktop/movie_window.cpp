#include "kestra/desktop/movie_window.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QScreen>

#include "kestra/desktop/scene_graph_choice.h"
#include "kestra/settings/program_identity.h"

namespace tonvale::desktop {
namespace {

std::unique_ptr<QQuickWindow> makeWindow() {
  chooseSceneGraph();
  return std::make_unique<QQuickWindow>();
}

}  // namespace

MovieWindow::MovieWindow() : window_(makeWindow()) {
  engine_.setNetworkAccessManagerFactory(&networkFactory_);
  engine_.rootContext()->setContextProperty(QStringLiteral("vars"), variables_.movieView());
  engine_.rootContext()->setContextProperty(QStringLiteral("player"), &commands_);

  window_->setTitle(QString::fromUtf8(programTitle));
  // A frameless window with a minimise entry in the taskbar and no maximise:
  // the movie draws its own title bar.
  window_->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
  const QSize size(clientWidth, clientHeight);
  window_->resize(size);
  window_->setMinimumSize(size);
  window_->setMaximumSize(size);
  // Sized now rather than when first shown, so that the movie can lay itself
  // out against the window from the moment it loads.
  window_->contentItem()->setSize(size);
  window_->setColor(Qt::black);
}

MovieWindow::~MovieWindow() {
  // The movie's items go before the window that renders them.
  movie_.reset();
}

void MovieWindow::setMovie(std::unique_ptr<QQuickItem> movie) {
  movie_ = std::move(movie);
  if (movie_) movie_->setParentItem(window_->contentItem());
}

void MovieWindow::show() {
  if (const QScreen* screen = window_->screen()) {
    const QRect area = screen->availableGeometry();
    window_->setPosition(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
  }
  window_->show();
}

}  // namespace tonvale::desktop
