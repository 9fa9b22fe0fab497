/*
 * Gives Qt Quick progress bars an accessible interface that reports a value. Once installed, the
 * factory is offered each object Qt asks about and builds a ReadableProgressBar only for objects
 * that inherit QQuickProgressBar. The interface reads everything live from the item: the name and
 * description through the QML Accessible attached properties, the value, minimum and maximum from
 * the item's value, from and to properties, and its rectangle mapped to screen coordinates. It has
 * no children, and its parent is the nearest ancestor item that has an accessible interface, or
 * else the window.
 */
#include "kestra/desktop/readable_progress_bars.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace tonvale::desktop {
namespace {

// A progress bar as a screen reader sees it: its name and description from
// the movie's Accessible properties, its place, and its value between
// `from` and `to`; read only.
class ReadableProgressBar : public QAccessibleObject, public QAccessibleValueInterface {
 public:
  explicit ReadableProgressBar(QQuickItem* item) : QAccessibleObject(item) {}

  [[nodiscard]] QWindow* window() const override { return item()->window(); }

  // Walks up the item's ancestors and stops before the window's content item, taking the first one
  // Qt gives an interface for. Beyond that the window's own interface is the parent, and an item
  // with no window has no parent.
  [[nodiscard]] QAccessibleInterface* parent() const override {
    QQuickWindow* window = item()->window();
    for (QQuickItem* up = item()->parentItem(); up != nullptr; up = up->parentItem()) {
      if (window != nullptr && up == window->contentItem()) break;
      if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up)) return found;
    }
    return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
    return -1;
  }

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return attached("Accessible.name");
      case QAccessible::Description:
        return attached("Accessible.description");
      case QAccessible::Value:
        // The raw value is rounded and given a percent sign: 42.6 reads as "43%".
        return QStringLiteral("%1%").arg(qRound(currentValue().toDouble()));
      default:
        return {};
    }
  }

  [[nodiscard]] QRect rect() const override {
    const QQuickWindow* window = item()->window();
    // A hidden item, or one without a window, reports an empty rectangle.
    if (window == nullptr || !item()->isVisible()) return {};
    // The item's own bounds are mapped to scene coordinates, then the top-left corner is mapped to
    // the screen; both are rounded to whole pixels.
    const QRectF place = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
    return {window->mapToGlobal(place.topLeft().toPoint()), place.size().toSize()};
  }

  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ProgressBar; }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    const QQuickWindow* window = item()->window();
    state.invisible = window == nullptr || !window->isVisible() || !item()->isVisible();
    // Read only because setCurrentValue ignores what it is given.
    state.readOnly = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only the value interface is offered; any other interface type gets null.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  [[nodiscard]] QVariant currentValue() const override { return item()->property("value"); }
  void setCurrentValue(const QVariant& /*value*/) override {}
  [[nodiscard]] QVariant maximumValue() const override { return item()->property("to"); }
  [[nodiscard]] QVariant minimumValue() const override { return item()->property("from"); }
  [[nodiscard]] QVariant minimumStepSize() const override { return 0; }

 private:
  [[nodiscard]] QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }

  // The movie's Accessible.name and Accessible.description.
  [[nodiscard]] QString attached(const char* property) const {
    // Read through the item's QML context so that the attached Accessible group resolves; a read
    // that fails gives an empty string.
    return QQmlProperty(item(), QString::fromLatin1(property), qmlContext(item()))
        .read()
        .toString();
  }
};

QAccessibleInterface* readableProgressBar(const QString& /*className*/, QObject* object) {
  // Returning null leaves any other object to the other factories.
  if (object == nullptr || !object->inherits("QQuickProgressBar")) return nullptr;
  // The cast holds because QQuickProgressBar is a QQuickItem.
  return new ReadableProgressBar(static_cast<QQuickItem*>(object));
}

}  // namespace

void installReadableProgressBars() {
  QAccessible::installFactory(readableProgressBar);
}

}  // namespace tonvale::desktop
