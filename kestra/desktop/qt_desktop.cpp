#include "kestra/desktop/qt_desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "kestra/desktop/open_dialog_text.h"
#include "kestra/settings/program_identity.h"

namespace tonvale::desktop {

QtDesktop::QtDesktop(MovieWindow& window, Person& person, std::string programFolder,
                     InstanceLock& instanceLock)
    : window_(window),
      person_(person),
      programFolder_(std::move(programFolder)),
      instanceLock_(instanceLock),
      fileManager_(QDBusConnection::sessionBus()),
      bars_(window),
      skin_(window) {}

MessageAnswer QtDesktop::messageBox(const std::string& text, MessageButtons buttons,
                                    MessageIcon icon, const std::string& caption) {
  return person_.answerMessage(text, buttons, icon, caption);
}

MessageAnswer QtDesktop::messageBoxWhile(const std::string& text, MessageButtons buttons,
                                         MessageIcon icon, const std::string& caption,
                                         const std::function<void()>& meanwhile) {
  QTimer work;
  work.setInterval(static_cast<int>(frameInterval() / 1000000));
  QObject::connect(&work, &QTimer::timeout, [&meanwhile] { meanwhile(); });
  work.start();
  return person_.answerMessage(text, buttons, icon, caption);
}

void QtDesktop::yield() {
  // The core yields several times for every block it converts, a few
  // milliseconds apart. Handling events each time would draw a frame of the
  // window each time, at a cost beyond the conversion's; once per display
  // frame keeps the bars as smooth as the display shows them and a click
  // waits at most one frame.
  if (sinceEvents_.isValid() && sinceEvents_.nsecsElapsed() < frameInterval()) return;
  QCoreApplication::processEvents();
  sinceEvents_.start();
}

qint64 QtDesktop::frameInterval() const {
  const QScreen* screen = window_.window().screen();
  const double rate =
      screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
  return static_cast<qint64>(1e9 / rate);
}

void QtDesktop::setProgressVisible(ProgressBar bar, bool visible) {
  bars_.bar(bar).setVisible(visible);
}

void QtDesktop::setProgressValue(ProgressBar bar, float value) {
  bars_.bar(bar).setValue(value);
}

void QtDesktop::redrawNow() {
  window_.window().update();
  // Paint now, but let no click or key in: the caller is in the middle of
  // changing state.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string QtDesktop::openFileDialog(const std::string& title, const std::string& filter) {
  return selectionToDialogText(person_.chooseFiles(title, parseDialogFilter(filter)));
}

std::string QtDesktop::browseForFolder(const std::string& title, const std::string& initialFolder) {
  return person_.chooseFolder(title, initialFolder);
}

namespace {

// xdg-open starts (and reports success) even when no program is set up for
// web pages, and then shows nothing; xdg-mime tells beforehand.
bool desktopOpensWebPages() {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return true;  // another desktop: let it try
  QProcess query;
  query.start(xdgMime,
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  if (!query.waitForFinished(3000)) return true;
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void QtDesktop::showInFolder(const std::vector<std::string>& paths) {
  fileManager_.show(paths);
}

bool QtDesktop::openDocument(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) return false;
  if (desktopOpensWebPages() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return true;
  // Qt's text browser reads our HTML: the help shows in a window of our own.
  if (!documentWindow_) {
    documentWindow_ = std::make_unique<QTextBrowser>();
    documentWindow_->setOpenExternalLinks(true);
    // As large as it reads well, and never larger than the screen's free
    // area, whatever the scale factor.
    QSize size(640, 560);
    if (const QScreen* screen = window_.window().screen()) {
      const QRect area = screen->availableGeometry();
      size = size.boundedTo(area.size() * 9 / 10);
      documentWindow_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    documentWindow_->resize(size);
  }
  documentWindow_->setWindowTitle(QString::fromUtf8(programTitle) + QStringLiteral(" \u2013 Help"));
  documentWindow_->setSource(QUrl::fromLocalFile(file));
  documentWindow_->show();
  documentWindow_->raise();
  documentWindow_->activateWindow();
  return true;
}

void QtDesktop::applySkin(const std::string& skinPath, const std::string& partName) {
  if (const auto part = readSkinPart(skinPath, partName)) skin_.apply(*part);
}

void QtDesktop::showSplash(const std::string& splashPath) {
  if (const auto card = readSplashCard(splashPath)) splash_.show(*card);
}

void QtDesktop::minimize() {
  window_.window().showMinimized();
}

void QtDesktop::startWindowDrag() {
  // The window system moves the window on its own from here; the call
  // returns at once.
  window_.window().startSystemMove();
}

bool QtDesktop::anotherCopyRunning() {
  return instanceLock_.heldElsewhere();
}

void QtDesktop::endProcess() {
  // The program has saved what it keeps; nothing of the window may run any
  // more, so no destructor and no exit handler runs either.
  instanceLock_.release();
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace tonvale::desktop
