/*
 * Loads the QML movie into the main window and keeps it at the place the program asks for,
 * converting twips to pixels. Variables go straight to the window's store. setPlacement and
 * loadMovie both end in placeMovie, so the placement holds whichever is called first.
 */
#include "kestra/desktop/qt_player.h"

#include <QQmlComponent>
#include <QUrl>

#include "common/run_time_error.h"

namespace tonvale::desktop {
namespace {

// For example, a left of 3000 twips is 200 pixels.
constexpr double twipsPerPixel = 15.0;

std::string describeErrors(const QList<QQmlError>& errors) {
  return errors.isEmpty() ? std::string("unknown fault") : errors.first().toString().toStdString();
}

}  // namespace

void QtPlayer::setPlacement(double left, double top, double width, double height) {
  placement_ = QRectF(left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
                      height / twipsPerPixel);
  placeMovie();
}

void QtPlayer::loadMovie(int /*layer*/, const std::string& path) {
  // One movie plays at a time: a new load replaces what was there, whatever
  // the layer.
  QQmlComponent component(&window_.engine(), QUrl::fromLocalFile(QString::fromStdString(path)),
                          QQmlComponent::PreferSynchronous);
  // Catches faults found while reading and compiling the file, before any object exists.
  if (component.isError()) {
    throw RunTimeError(
        error_number::pathFileAccess,
        "The movie " + path + " could not be loaded: " + describeErrors(component.errors()));
  }
  // Held in a unique_ptr so that a root which is not a visual item is deleted when the throw below
  // leaves.
  std::unique_ptr<QObject> created(component.create());
  auto* item = qobject_cast<QQuickItem*>(created.get());
  if (item == nullptr) {
    throw RunTimeError(error_number::pathFileAccess,
                       "The movie " + path + " could not be played: " +
                           (created ? std::string("its root is not a visual item")
                                    : describeErrors(component.errors())));
  }
  created.release();
  // The window's unique_ptr owns the item, so QML's garbage collector must never delete it as
  // well.
  QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
  window_.setMovie(std::unique_ptr<QQuickItem>(item));
  placeMovie();
}

void QtPlayer::setVariable(const std::string& path, const std::string& value) {
  window_.variables().set(path, value);
}

std::string QtPlayer::getVariable(const std::string& path) {
  return window_.variables().get(path);
}

void QtPlayer::placeMovie() {
  QQuickItem* movie = window_.movie();
  // Before any movie loads, the placement is only kept; loadMovie applies it.
  if (movie == nullptr) return;
  movie->setPosition(placement_.topLeft());
  movie->setSize(placement_.size());
}

}  // namespace tonvale::desktop
