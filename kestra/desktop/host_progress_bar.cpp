#include "kestra/desktop/host_progress_bar.h"

#include <QPainter>
#include <algorithm>

namespace tonvale::desktop {

HostProgressBar::HostProgressBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setVisible(false);
}

void HostProgressBar::setValue(float value) {
  value_ = std::clamp(value, 0.0f, 100.0f);
  update();
}

void HostProgressBar::paint(QPainter* painter) {
  const QRectF area = boundingRect();
  const qreal radius = area.height() / 2;
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(0x33, 0x41, 0x55));
  painter->drawRoundedRect(area, radius, radius);
  const qreal filled = area.width() * static_cast<qreal>(value_) / 100.0;
  if (filled > 0) {
    painter->setBrush(QColor(0x2d, 0xd4, 0xbf));
    painter->drawRoundedRect(
        QRectF(area.left(), area.top(), std::max(filled, area.height()), area.height()), radius,
        radius);
  }
}

}  // namespace tonvale::desktop
