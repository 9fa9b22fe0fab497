/*
 * Sends notices to the desktop notification server over D-Bus and follows its signals for the Show
 * files action. show makes an asynchronous Notify call that names the notice on screen, so the
 * server replaces it. Only the reply to the latest call records the new id and files. The signal
 * handlers compare against that id, so they act only on the notice shown.
 */
#include "kestra/desktop/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace tonvale::desktop {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString showFilesAction = QStringLiteral("show-files");

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection connection, QString appName,
                                           QString desktopId, FileManagerShow& fileManager)
    : connection_(std::move(connection)),
      appName_(std::move(appName)),
      desktopId_(std::move(desktopId)),
      fileManager_(fileManager) {
  // Without a bus no signals are connected, and show returns at once as well.
  if (!connection_.isConnected()) return;
  connection_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(uint, QString)));
  connection_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(closed(uint, uint)));
}

void DesktopNotifications::show(const Notice& notice) {
  if (!connection_.isConnected()) return;
  QStringList actions;
  if (!notice.files.empty()) actions << showFilesAction << tr("Show files");
  QVariantMap hints;
  // In the notification spec urgency is a byte, where 1 is normal and 2 is critical.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notice.critical ? 2 : 1)));
  if (!desktopId_.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopId_);
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
  // The arguments follow Notify's order: app name, replaces-id, icon, summary, body, actions,
  // hints and timeout. A replaces-id of 0 asks for a new notice, and -1 leaves the timeout to the
  // server.
  call << appName_ << shownId_ << desktopId_ << notice.summary << notice.body.toHtmlEscaped()
       << actions << hints << -1;
  // Numbering each call lets its reply tell whether another show was called after it.
  const quint64 number = ++sent_;
  auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, number, files = notice.files](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<uint> reply = *finished;
            // A later notice is on its way and replaces this one.
            if (number != sent_ || reply.isError()) return;
            shownId_ = reply.value();
            shownFiles_ = files;
          });
}

void DesktopNotifications::actionInvoked(uint id, const QString& action) {
  // Id 0 means that no notice is on screen, so a signal naming 0 is ignored.
  if (id == 0 || id != shownId_ || action != showFilesAction) return;
  fileManager_.show(shownFiles_);
}

void DesktopNotifications::closed(uint id, uint /*reason*/) {
  if (id != shownId_) return;
  shownId_ = 0;
  shownFiles_.clear();
}

}  // namespace tonvale::desktop
