#include "kestra/desktop/progress_bars.h"

namespace tonvale::desktop {
namespace {

// Above the movie and above the skin's frame.
constexpr qreal barLayer = 1000;

std::unique_ptr<HostProgressBar> makeBar(MovieWindow& window, QRectF place, const char* name) {
  // Owned here alone: an item with a QObject parent would be freed twice.
  auto bar = std::make_unique<HostProgressBar>();
  bar->setParentItem(&window.stage());
  bar->setObjectName(QString::fromLatin1(name));
  bar->setPosition(place.topLeft());
  bar->setSize(place.size());
  bar->setZ(barLayer);
  return bar;
}

}  // namespace

// Places in pixels: Pro at 3000, 2205 twips (4245 x 165), ProAll at 3000,
// 3120 twips, fifteen twips to the pixel.
ProgressBars::ProgressBars(MovieWindow& window)
    : pro_(makeBar(window, QRectF(200, 147, 283, 11), "Pro")),
      proAll_(makeBar(window, QRectF(200, 208, 283, 11), "ProAll")) {}

}  // namespace tonvale::desktop
