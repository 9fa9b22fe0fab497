/*
 * Runs the inhibitor as two asynchronous D-Bus requests: logind first, then the desktop portal
 * when the system bus is down, the call cannot be sent or logind refuses. asking_ keeps one
 * request in flight at a time. wanted_ decides when an answer arrives whether it is kept or let
 * go, so a release() between asking and answering still leaves no lock held. held() is true while
 * either the logind descriptor or the portal request path is kept.
 */
#include "kestra/desktop/sleep_inhibitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <utility>

namespace tonvale::desktop {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");

// The portal's flags for what logind calls "sleep:idle": suspending, and the
// session going idle.
constexpr uint portalSuspend = 4;
constexpr uint portalIdle = 8;

}  // namespace

SleepInhibitor::SleepInhibitor(QDBusConnection system, QDBusConnection session, QString who,
                               QString why)
    : system_(std::move(system)),
      session_(std::move(session)),
      who_(std::move(who)),
      why_(std::move(why)) {}

void SleepInhibitor::take() {
  wanted_ = true;
  // A take() while a request is on its way only sets wanted_, which that answer then finds.
  if (held() || asking_) return;
  if (!system_.isConnected()) return askPortal();
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  // logind's Inhibit takes what, who, why and mode; "block" holds off the listed actions until the
  // descriptor is closed.
  call << QStringLiteral("sleep:idle") << who_ << why_ << QStringLiteral("block");
  asking_ = true;
  // callWithCallback returns false when the call cannot be sent, and then no answer will come, so
  // asking_ is cleared here.
  if (!system_.callWithCallback(call, this, SLOT(granted(QDBusMessage)),
                                SLOT(refused(QDBusError)))) {
    asking_ = false;
    askPortal();
  }
}

void SleepInhibitor::granted(const QDBusMessage& answer) {
  asking_ = false;
  const QList<QVariant> values = answer.arguments();
  // A reply that does not hold exactly one value is dropped, and nothing is held.
  if (values.size() != 1) return;
  const auto lock = values.front().value<QDBusUnixFileDescriptor>();
  // Not wanted any more: dropping the last copy closes the descriptor, which
  // releases the lock at once.
  if (wanted_) lock_ = lock;
}

void SleepInhibitor::refused(const QDBusError& /*error*/) {
  asking_ = false;
  if (wanted_) askPortal();
}

void SleepInhibitor::askPortal() {
  if (!session_.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      portalService, QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
  // No window handle: the lock is the program's, not one window's.
  call << QString() << (portalSuspend | portalIdle)
       << QVariantMap{{QStringLiteral("reason"), why_}};
  asking_ = true;
  // An error (no portal either) leaves the computer's idle rules as they are.
  if (!session_.callWithCallback(call, this, SLOT(portalGranted(QDBusMessage)),
                                 SLOT(portalRefused(QDBusError)))) {
    asking_ = false;
  }
}

void SleepInhibitor::portalGranted(const QDBusMessage& answer) {
  asking_ = false;
  const QList<QVariant> values = answer.arguments();
  if (values.size() != 1) return;
  const QString request = values.front().value<QDBusObjectPath>().path();
  if (request.isEmpty()) return;
  if (wanted_) {
    portalRequest_ = request;
  } else {
    // release() came before the answer, so the new request is closed at once.
    closePortalRequest(request);
  }
}

void SleepInhibitor::portalRefused(const QDBusError& /*error*/) {
  asking_ = false;
}

void SleepInhibitor::closePortalRequest(const QString& path) {
  QDBusMessage close = QDBusMessage::createMethodCall(
      portalService, path, QStringLiteral("org.freedesktop.portal.Request"),
      QStringLiteral("Close"));
  // Closing must not start a portal service that is no longer running.
  close.setAutoStartService(false);
  session_.send(close);
}

void SleepInhibitor::release() {
  wanted_ = false;
  lock_ = QDBusUnixFileDescriptor();
  // std::exchange empties portalRequest_ before the close is sent, so held() is false straight
  // after.
  if (!portalRequest_.isEmpty()) closePortalRequest(std::exchange(portalRequest_, QString()));
}

}  // namespace tonvale::desktop
