#include "kestra/desktop/movie_window.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QScreen>
#include <algorithm>
#include <cmath>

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
  // Sized now rather than when first shown, so that the movie can lay itself
  // out against the stage from the moment it loads.
  stage_ = std::make_unique<QQuickItem>();
  stage_->setObjectName(QStringLiteral("windowStage"));
  stage_->setParentItem(window_->contentItem());
  stage_->setSize(QSizeF(clientWidth, clientHeight));
  stage_->setTransformOrigin(QQuickItem::TopLeft);
  const QScreen* screen = window_->screen();
  fitTo(screen != nullptr ? screen->availableGeometry() : QRect(0, 0, clientWidth, clientHeight));
  window_->setColor(Qt::black);
}

void MovieWindow::fitTo(const QRect& area) {
  const qreal scale = std::min({1.0, static_cast<qreal>(area.width()) / clientWidth,
                                static_cast<qreal>(area.height()) / clientHeight});
  stage_->setScale(scale);
  const QSize size(static_cast<int>(std::floor(clientWidth * scale)),
                   static_cast<int>(std::floor(clientHeight * scale)));
  window_->setMinimumSize(size);
  window_->setMaximumSize(size);
  window_->resize(size);
  window_->contentItem()->setSize(size);
}

MovieWindow::~MovieWindow() {
  // The movie's items go before the stage and the window that render them.
  movie_.reset();
  stage_.reset();
}

void MovieWindow::setMovie(std::unique_ptr<QQuickItem> movie) {
  movie_ = std::move(movie);
  if (movie_) movie_->setParentItem(stage_.get());
}

void MovieWindow::show() {
  if (const QScreen* screen = window_->screen()) placeOn(screen->availableGeometry());
  window_->show();
}

void MovieWindow::placeOn(const QRect& area) {
  fitTo(area);
  const QPoint centred = area.center() - QPoint(window_->width() / 2, window_->height() / 2);
  window_->setPosition(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

}  // namespace tonvale::desktop
