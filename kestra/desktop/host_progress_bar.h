#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace tonvale::desktop {

// One of the two progress bars the program draws above the movie (range 0 to
// 100), hidden until the program shows it.
class HostProgressBar : public QQuickPaintedItem {
 public:
  explicit HostProgressBar(QQuickItem* parent = nullptr);

  void setValue(float value);
  [[nodiscard]] float value() const { return value_; }

  void paint(QPainter* painter) override;

 private:
  [[nodiscard]] int filledPixels(float value) const;

  float value_ = 0.0f;
};

}  // namespace tonvale::desktop
