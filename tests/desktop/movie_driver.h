#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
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

  // The movie's item with this object name that is visible, or null, after
  // the window has drawn what changed (views make their rows only then).
  [[nodiscard]] QQuickItem* item(const char* name) const {
    settle();
    return find(&movie_, QString::fromLatin1(name));
  }

  // Lets the window draw one frame.
  void settle() const {
    bool drawn = false;
    const auto connection =
        QObject::connect(&window_, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    window_.update();
    QElapsedTimer timer;
    timer.start();
    while (!drawn && timer.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QObject::disconnect(connection);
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
  // Walks the visual tree: rows of views and repeaters are not the movie's
  // QObject children.
  static QQuickItem* find(QQuickItem* from, const QString& name) {
    if (!from->isVisible()) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  QQuickWindow& window_;
  QQuickItem& movie_;
};

}  // namespace tonvale::testing
