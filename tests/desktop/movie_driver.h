#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <string>

namespace tonvale::testing {

// Works the real movie the way a person does: clicks on its items, found by
// object name, and keys into the focused item.
class MovieDriver {
 public:
  MovieDriver(QQuickWindow& window, QQuickItem& movie) : window_(window), movie_(movie) {}

  // The movie's item with this object name that is visible, or null.
  [[nodiscard]] QQuickItem* item(const char* name) const {
    for (QQuickItem* found : movie_.findChildren<QQuickItem*>(QString::fromLatin1(name))) {
      if (found->isVisible()) return found;
    }
    return nullptr;
  }

  // A left click at a point of the item given as fractions of its size.
  bool click(const char* name, double across = 0.5, double down = 0.5) const {
    QQuickItem* target = item(name);
    if (target == nullptr || !target->isEnabled()) return false;
    const QPointF local(target->width() * across, target->height() * down);
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier,
                      target->mapToScene(local).toPoint());
    return true;
  }

  bool focusAndPress(const char* name, Qt::Key key) const {
    QQuickItem* target = item(name);
    if (target == nullptr) return false;
    target->forceActiveFocus();
    QTest::keyClick(&window_, key);
    return true;
  }

  [[nodiscard]] QVariant property(const char* name, const char* property) const {
    QQuickItem* target = item(name);
    return target == nullptr ? QVariant() : target->property(property);
  }

 private:
  QQuickWindow& window_;
  QQuickItem& movie_;
};

}  // namespace tonvale::testing
