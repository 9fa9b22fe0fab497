#include "kestra/desktop/host_progress_bar.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>

namespace tonvale::desktop {

HostProgressBar::HostProgressBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setVisible(false);
}

void HostProgressBar::setValue(float value) {
  const float clamped = std::clamp(value, 0.0f, 100.0f);
  // The core reports progress many times a second; a frame is drawn only
  // when the filled part grows or shrinks by a whole device pixel.
  const bool redraw = filledPixels(clamped) != filledPixels(value_);
  value_ = clamped;
  if (redraw) update();
}

int HostProgressBar::filledPixels(float value) const {
  if (value <= 0.0f) return 0;
  // Any progress at all shows (paint() draws at least a round cap).
  const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
  return std::max(1, qRound(width() * ratio * static_cast<qreal>(value) / 100.0));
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
