#include "kestra/desktop/window_skin.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>

namespace tonvale::desktop {
namespace {

class SkinFrame : public QQuickPaintedItem {
 public:
  SkinFrame(QColor colour, int width, int radius)
      : colour_(colour), width_(width), radius_(radius) {
    setAntialiasing(true);
  }

  void paint(QPainter* painter) override {
    const qreal inset = width_ / 2.0;
    painter->setPen(QPen(colour_, width_));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(boundingRect().adjusted(inset, inset, -inset, -inset), radius_,
                             radius_);
  }

 private:
  QColor colour_;
  int width_;
  int radius_;
};

QRegion roundedRegion(const QRect& shape, int radius) {
  QBitmap bitmap(shape.size());
  bitmap.fill(Qt::color0);
  QPainter painter(&bitmap);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRect(QPoint(0, 0), shape.size()), radius, radius);
  painter.end();
  return QRegion(bitmap).translated(shape.topLeft());
}

}  // namespace

WindowSkin::~WindowSkin() = default;

void WindowSkin::apply(const SkinPart& part) {
  const QRect shape(part.left, part.top, part.width, part.height);
  QQuickWindow& window = window_.window();
  // The mask is in the window's pixels, the part in the stage's.
  const qreal scale = window_.stageScale();
  const auto scaled = [scale](int value) { return qRound(value * scale); };
  window.setMask(roundedRegion(
      QRect(scaled(part.left), scaled(part.top), scaled(part.width), scaled(part.height)),
      scaled(part.cornerRadius)));
  window.setColor(QColor(QString::fromStdString(part.background)));
  frame_.reset();
  if (part.frameWidth > 0) {
    frame_ = std::make_unique<SkinFrame>(QColor(QString::fromStdString(part.frameColor)),
                                         part.frameWidth, part.cornerRadius);
    frame_->setObjectName(QStringLiteral("skinFrame"));
    frame_->setParentItem(&window_.stage());
    frame_->setPosition(shape.topLeft());
    frame_->setSize(shape.size());
    frame_->setZ(900);  // above the movie, below the progress bars
    // The frame only decorates: clicks fall through to the movie.
    frame_->setAcceptedMouseButtons(Qt::NoButton);
  }
}

}  // namespace tonvale::desktop
